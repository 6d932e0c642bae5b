// The conversion run on the main window: the handlers stay short; the run
// itself is BatchRun.
#include "window/MainForm.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <vector>

#include "base/TimeText.h"
#include "window/BatchRun.h"
#include "window/BatchRunState.h"
#include "convert/ProgressParser.h"
#include "platform/Platform.h"
#include "session/Session.h"
#include "ui/ImageButton.h"
#include "ui/ProfileSelector.h"

// Starts with a default request. The force flag is set only inside StartConversion, once the user
// agrees to go on past a failed check.
void TMainForm::tbtnStartClick()
{
    StartConversion({});
}

// Calls session_.start in a loop. Each refusal ends the attempt, hands it to BatchRun, or, when
// the user overrides a failed check, tries again with Force set; only that last case goes round
// the loop again.
void TMainForm::StartConversion(StartRequest request)
{
    using Kind = StartRefusal::Kind;
    ltvTask->setFocus();
    for (;;) {
        const Result<Done, StartRefusal> started = session_.start(request);
        if (started) {
            DisableForRun();
            batchRun().RunStarted();   // ended() enables the controls again
            return;
        }
        const StartRefusal& refusal = started.refusal();
        switch (refusal.Why) {
        case Kind::Running:
        case Kind::NoTasks: return;
        case Kind::NoOutputFolder:
            platform_.showMessage(this, QStringLiteral("Output path does not exist"),
                                  QStringLiteral("The output path does not exist. Please specify another one."),
                                  MessageIcon::Information, MessageButtons::Ok);
            edtOutputdir->setFocus();
            return;
        // While inputs are still being added, the start is handed to BatchRun through
        // StartWhenListed and this call returns.
        case Kind::Adding: batchRun().StartWhenListed(); return;
        case Kind::ProfileUnusable:
            // DisableForRun and EnableAfterRun bracket the message, so once it closes each command
            // gets back the state it had before.
            DisableForRun();
            ReportProfileProblem(
                platform_, this,
                QStringLiteral("The profile \"%1\" can't be used:\n%2\n\nNo task was converted.")
                    .arg(QString::fromStdString(session_.profileName()), QString::fromStdString(refusal.Reason)));
            EnableAfterRun();
            return;
        case Kind::CheckFailed: {
            DisableForRun();
            const bool goOn = batchRun().AskToStartAnyway(refusal.Reason);
            EnableAfterRun();
            if (!goOn)
                return;
            // Tries again with Force set; the next pass ends in success or in another refusal.
            request.Force = true;
            break;
        }
        }
    }
}

void TMainForm::tbtnStopClick()
{
    batchRun().Stop();
}

void TMainForm::imgStartClick()
{
    // Starts only when there are tasks or inputs are still being added; the latter reaches the
    // Adding refusal and is handed to BatchRun.
    if (session_.tasks().Count() > 0 || session_.isAdding())
        tbtnStartClick();
}

void TMainForm::imgStopClick()
{
    imgStop->hide();
    imgStart->show();
    tbtnStopClick();
}

void TMainForm::timerTimeTimer()
{
    // Adds one to the elapsed count on each tick of the one-second timer. When RemainingSeconds
    // gives no estimate, the last estimate stays on show.
    BatchRunState& run = *batch_;
    ++run.ElapsedSeconds;
    labElapsed->setText(QString::fromStdString(FormatTimeText(static_cast<double>(run.ElapsedSeconds))));
    if (const auto remaining = RemainingSeconds(run.ElapsedSeconds, session_.totalPercent()))
        run.RemainingSeconds = *remaining;
    labRemaining->setText(QString::fromStdString(FormatTimeText(static_cast<double>(run.RemainingSeconds))));
}

TMainForm::RunLockedControls TMainForm::LockedControls() const
{
    return {{sbtnAddFile, sbtnAddDir, sbtnAddTree, sbtnUp, sbtnDown, sbtnDelete, sbtnClear, sbtnOptions, ltvTask},
            {tbtnAddFile, tbtnAddDir, tbtnAddTree, tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnSetting}};
}

void TMainForm::DisableForRun()
{
    // Stops the preview, just as its Stop button does.
    sbtnStopClick();
    const RunLockedControls locked = LockedControls();
    for (QWidget* widget : locked.Widgets)
        widget->setEnabled(false);
    // Records each command's enabled state before disabling it, so EnableAfterRun gives back
    // exactly those states. If Up was off before the run, it stays off afterwards. The widgets are
    // all simply enabled again.
    batch_->CommandsBeforeRun.clear();
    for (QAction* command : locked.Commands) {
        batch_->CommandsBeforeRun.emplace_back(command, command->isEnabled());
        command->setEnabled(false);
    }
    imgStart->hide();
    imgStop->show();
}

void TMainForm::EnableAfterRun()
{
    const RunLockedControls locked = LockedControls();
    for (QWidget* widget : locked.Widgets)
        widget->setEnabled(true);
    for (const auto& [command, enabled] : batch_->CommandsBeforeRun)
        command->setEnabled(enabled);
    batch_->CommandsBeforeRun.clear();
    imgStart->show();
    imgStop->hide();
}
