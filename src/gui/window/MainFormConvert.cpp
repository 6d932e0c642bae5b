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

#include <optional>
#include <vector>

#include "base/TimeText.h"
#include "convert/BatchEngine.h"
#include "window/BatchRun.h"
#include "window/BatchRunState.h"
#include "convert/ProgressParser.h"
#include "platform/Platform.h"
#include "session/Session.h"
#include "window/IntakeQueue.h"
#include "ui/ImageButton.h"
#include "ui/ProfileSelector.h"

void TMainForm::tbtnStartClick()
{
    ltvTask->setFocus();
    // A stopped run may still be ending: a second run never starts on top of it.
    if (engine().ConvertState() != BatchEngine::Idle)
        return;
    if (!QFileInfo(edtOutputdir->text()).isDir()) {
        platform_.showMessage(this, QStringLiteral("Output path does not exist"),
                              QStringLiteral("The output path does not exist. Please specify another one."),
                              MessageIcon::Information, MessageButtons::Ok);
        edtOutputdir->setFocus();
        return;
    }
    // Inputs still being listed belong to the batch: the run waits for them.
    if (intakeQueue().busy()) {
        batchRun().StartWhenListed();
        return;
    }
    if (ltvTask->topLevelItemCount() == 0)
        return;
    DisableForRun();
    BatchRun& run = batchRun();
    const std::optional<ProfileArguments> parameters = profileArguments();
    if (!parameters || !run.ConfirmStart(*parameters)) {
        EnableAfterRun();
        return;
    }
    run.ConvertTasks(*parameters);   // ended() enables the controls again
}

std::optional<ProfileArguments> TMainForm::profileArguments()
{
    try {
        return session_.profileArguments();
    } catch (const std::runtime_error& error) {   // ProfileDefect or IniFileError
        ReportProfileProblem(platform_, this,
                             QStringLiteral("The profile \"%1\" can't be used:\n%2\n\nNo task was converted.")
                                 .arg(cmbProfile->currentText(), QString::fromStdString(error.what())));
        return std::nullopt;
    }
}

void TMainForm::tbtnStopClick()
{
    batchRun().Stop();
}

void TMainForm::imgStartClick()
{
    if (ltvTask->topLevelItemCount() > 0 || intakeQueue().busy())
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
    BatchRunState& run = *batch_;
    ++run.ElapsedSeconds;
    labElapsed->setText(QString::fromStdString(FormatTimeText(static_cast<double>(run.ElapsedSeconds))));
    if (const auto remaining = RemainingSeconds(run.ElapsedSeconds, pgbTotal->value()))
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
    sbtnStopClick();
    const RunLockedControls locked = LockedControls();
    for (QWidget* widget : locked.Widgets)
        widget->setEnabled(false);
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
