#include "window/BatchRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>
#include <QEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdio>

#include "base/ExitStatus.h"
#include "window/MainForm.h"
#include "convert/BatchEngine.h"
#include "window/BatchRunState.h"
#include "platform/Platform.h"
#include "ui/ProfileGrids.h"
#include "profiles/ProfileModel.h"
#include "ui/ProfileSelector.h"
#include "ui/BatchSummaryForm.h"
#include "session/Session.h"
#include "window/IntakeQueue.h"
#include "tasks/TaskList.h"
#include "tasks/TaskRecord.h"
#include "ui/ImageButton.h"
#include "ui/ValueListGrid.h"

namespace {

// The task list's column that shows the status.
constexpr int StatusColumn = PartStatus + 1;
// The caption of the message a batch that ran to its end shows.
const QString CompleteCaption = QStringLiteral("Complete");

// A bar's label shows the position the bar holds; the label grows with its
// text, so "100%" is not cut off.
void showPercent(QLabel* label, int position)
{
    label->setText(QString::number(position) + QLatin1Char('%'));
    label->adjustSize();
}

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}   // namespace

BatchRunState::BatchRunState() = default;
BatchRunState::~BatchRunState() = default;

BatchRun::BatchRun(TMainForm& form)
    : form_(form)
{
    form_.installEventFilter(this);
    form_.ltvTask->viewport()->installEventFilter(this);
    BatchEngine& run = engine();
    connect(&run, &BatchEngine::taskStarted, this, &BatchRun::onTaskStarted);
    connect(&run, &BatchEngine::progressChanged, this, &BatchRun::showProgress);
    connect(&run, &BatchEngine::currentReset, this, [this] {
        form_.pgbCurrent->setValue(0);
        showPercent(form_.labCurProgress, 0);
    });
    connect(&run, &BatchEngine::cancelled, this, &BatchRun::onCancelled);
    connect(&run, &BatchEngine::encoderNotStarted, this, &BatchRun::onEncoderNotStarted);
    connect(&run, &BatchEngine::finished, this, &BatchRun::onFinished);
    // Takes effect at once, whenever in the run it is ticked or unticked.
    connect(form_.chkStopAfterCurrent, &QCheckBox::toggled, this,
            [this](bool on) { form_.session().stopAfterCurrent(on); });
}

BatchRun::~BatchRun() = default;

BatchRunState& BatchRun::state() const
{
    return form_.runState();
}

BatchEngine& BatchRun::engine() const
{
    return form_.engine();
}

qint64 BatchRun::encoderProcessId() const
{
    return engine().EncoderProcessId();
}

std::optional<ProfileArguments> BatchRun::ParameterString()
{
    // The file the selector listed, without listing the folder again.
    const std::string file = SelectedProfileFile(form_.programFolder(), form_.cmbProfile);
    if (!QFileInfo(FromStd(file)).isFile())
        return ProfileArguments{};
    const ParameterGrids grids{form_.vleVideo, form_.vleAudio, form_.vleAdvanced};
    try {
        return ProfileSwitches(ReadProfile(file), [&grids](int group, const std::string& parameter) {
            return grids.shownValue(group, parameter);
        });
    } catch (const std::runtime_error& error) {   // ProfileDefect or IniFileError
        ReportProfileProblem(form_.platform(), &form_,
                             QStringLiteral("The profile \"%1\" can't be used:\n%2\n\nNo task was converted.")
                                 .arg(form_.cmbProfile->currentText(), QString::fromStdString(error.what())));
        return std::nullopt;
    }
}

EndChoices BatchRun::endChoices() const
{
    return form_.session().endChoices();
}

void BatchRun::ConvertTasks(const ProfileArguments& parameters)
{
    for (QLabel* label : {form_.labConvertingFile, form_.labElapsed, form_.labRemaining})
        label->clear();
    form_.pgbCurrent->setValue(0);
    form_.pgbTotal->setValue(0);
    showPercent(form_.labCurProgress, 0);
    showPercent(form_.labTotalProgress, 0);
    showRunStrip(true);
    finishing_ = false;
    publishedPercent_ = -1;
    state().ElapsedSeconds = 0;
    state().RemainingSeconds = 0;
    form_.timerTime->start();
    RunOptions options = form_.session().runOptions(parameters);
    options.SkipComplete = retrying_;
    form_.session().start(options);
    // Ticked while the inputs were still being listed.
    form_.session().stopAfterCurrent(form_.chkStopAfterCurrent->isChecked());
    retrying_ = false;
}

void BatchRun::onTaskStarted(int, const QString& fileName)
{
    form_.labConvertingFile->setText(fileName);
}

void BatchRun::onCancelled()
{
    form_.timerTime->stop();
    message(QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."), false);
    endRun(true);
}

void BatchRun::onEncoderNotStarted()
{
    // QProcess can't tell a pipe that could not be made from a program that
    // could not be run, so both report as the process.
    message(form_.windowTitle(), QStringLiteral("Error on CreateProcess()"), false);
    form_.timerTime->stop();
    endRun(true);
}

void BatchRun::onFinished(BatchEndAction action, int failedTasks, int allTasks)
{
    form_.timerTime->stop();
    finishing_ = true;
    const bool summary = action == BatchEndAction::Report && failedTasks > 0;
    switch (action) {
    case BatchEndAction::TurnOff:
        reportFailuresOnExit();
        form_.platform().powerOff();
        form_.close();
        break;
    case BatchEndAction::Exit:
        reportFailuresOnExit();
        form_.close();
        break;
    case BatchEndAction::Report:
        if (summary)   // after the run has ended, so the window is free for a retry
            break;
        message(CompleteCaption, FromStd(BatchEndText(failedTasks, allTasks, engine().NotStarted())), false);
        if (endChoices().OpenDir)
            form_.platform().openWithDesktop(&form_, form_.session().outputFolder());
        break;
    }
    finishing_ = false;
    // A closing window keeps its progress strip until it is gone.
    endRun(action == BatchEndAction::Report);
    if (summary)
        showSummary();
}

void BatchRun::showSummary()
{
    const TaskList& tasks = form_.tasks();
    BatchSummary summary;
    summary.Counts = CountOutcomes(tasks);
    for (int row = 0; row < tasks.Count(); ++row) {
        const ltvItemData& task = tasks.At(row);
        if (task.Status != TaskState::Failed)
            continue;
        summary.FailedTasks.push_back(
            {FromStd(task.InputFile), FromStd(task.Outcome.FailureReason), FromStd(task.Outcome.Output)});
    }
    if (summary_)
        summary_->deleteLater();
    summary_ = new TBatchSummaryForm(&form_, summary);
    const QString folder = form_.session().outputFolder();
    summary_->onOpenFolder = [this, folder] { form_.platform().openWithDesktop(summary_, folder); };
    summary_->onRetry = [this] { RetryFailed(); };
    // The user's choice to see the folder holds once the report is dismissed.
    summary_->onClose = [this, folder] {
        if (endChoices().OpenDir)
            form_.platform().openWithDesktop(&form_, folder);
    };
    summary_->showOwned();
}

TBatchSummaryForm* BatchRun::summaryForm() const
{
    return summary_;
}

void BatchRun::RetryFailed()
{
    retrying_ = true;
    form_.tbtnStartClick();
    retrying_ = false;
    // A retry that could not start (the output folder is gone, the profile
    // can't be used) leaves the failures and their reasons as they were.
    if (engine().ConvertState() == BatchEngine::Idle)
        return;
    // The engine has taken the tasks but starts none before the next turn.
    ltvItemData reset;
    reset.Status = TaskState::Ok;
    for (int row = 0; row < form_.tasks().Count(); ++row)
        if (form_.tasks().At(row).Status == TaskState::Failed)
            form_.SetItemData(row, PartStatus, reset);
}

void BatchRun::reportFailuresOnExit()
{
    const std::vector<QString> lines = engine().FailureLines();
    if (lines.empty())
        return;
    // Nobody is left to read a message: a script or the session sees the
    // exit status, and the reasons go to standard error.
    SetExitStatus(1);
    for (const QString& line : lines)
        std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void BatchRun::tellTheDesktop()
{
    form_.platform().publishProgress(0, false);
    if (form_.isActiveWindow())
        return;
    if (!form_.session().settings().DesktopNotify)
        return;
    const BatchCounts counts = CountOutcomes(form_.tasks());
    QPointer<TMainForm> window(&form_);
    form_.platform().notify(QStringLiteral("Conversion finished"),
                            QStringLiteral("%1 completed, %2 failed").arg(counts.Completed).arg(counts.Failed),
                            [window] {
                                if (!window)
                                    return;
                                window->showNormal();
                                window->raise();
                                window->activateWindow();
                            });
}

void BatchRun::endRun(bool showSettingsStrip)
{
    tellTheDesktop();
    // A choice for this run only: the next Start converts the whole list again.
    const QSignalBlocker quiet(form_.chkStopAfterCurrent);
    form_.chkStopAfterCurrent->setChecked(false);
    if (showSettingsStrip)
        showRunStrip(false);
    form_.EnableAfterRun();
    emit ended();
}

void BatchRun::StartWhenListed()
{
    if (waitingForInputs_)
        return;
    waitingForInputs_ = true;
    form_.labConvertingFile->setText(QStringLiteral("Waiting for the inputs still being added..."));
    for (QLabel* label : {form_.labElapsed, form_.labRemaining})
        label->clear();
    showRunStrip(true);
    form_.imgStart->hide();
    form_.imgStop->show();
    connect(
        &form_.intakeQueue(), &IntakeQueue::drained, this,
        [this] {
            if (!waitingForInputs_)
                return;
            endWaitForInputs();
            form_.tbtnStartClick();
        },
        Qt::SingleShotConnection);
}

void BatchRun::endWaitForInputs()
{
    waitingForInputs_ = false;
    showRunStrip(false);
    form_.imgStop->hide();
    form_.imgStart->show();
}

void BatchRun::Stop()
{
    if (waitingForInputs_) {
        endWaitForInputs();
        form_.chkStopAfterCurrent->setChecked(false);
        return;
    }
    engine().Stop();
}

void BatchRun::StopRunForClose()
{
    if (engine().ConvertState() == BatchEngine::Idle || finishing_)
        return;
    engine().Abort();
    form_.timerTime->stop();
    endRun(true);
}

TaskOutcome BatchRun::outcomeOf(int row) const
{
    ltvItemData task;
    form_.GetItemData(row, PartOutcome, task);
    return task.Outcome;
}

QString BatchRun::FailureReason(int row) const
{
    ltvItemData task;
    form_.GetItemData(row, PartStatus, task);
    if (task.Status != TaskState::Failed)
        return {};
    return FromStd(outcomeOf(row).FailureReason);
}

QString BatchRun::OutputPath(int row) const
{
    return FromStd(outcomeOf(row).Output);
}

QString BatchRun::StatusToolTip(int row) const
{
    QStringList parts;
    if (const QString reason = FailureReason(row); !reason.isEmpty())
        parts << reason;
    if (const QString output = OutputPath(row); !output.isEmpty())
        parts << QStringLiteral("Output: %1").arg(output);
    const TaskOutcome outcome = outcomeOf(row);
    if (!outcome.OutputNote.empty())
        parts << FromStd(outcome.OutputNote);
    if (!outcome.Leftover.empty())
        parts << QStringLiteral("The unfinished output was kept as %1").arg(FromStd(outcome.Leftover));
    if (!outcome.Notes.empty())
        parts << FromStd(outcome.NotesText());
    return parts.join(QStringLiteral("\n\n"));
}

void BatchRun::showProgress()
{
    form_.pgbCurrent->setValue(engine().CurrentBar());
    form_.pgbTotal->setValue(engine().TotalBar());
    showPercent(form_.labCurProgress, form_.pgbCurrent->value());
    showPercent(form_.labTotalProgress, form_.pgbTotal->value());
    if (form_.pgbTotal->value() != publishedPercent_) {   // docks need no more than whole percents
        publishedPercent_ = form_.pgbTotal->value();
        form_.platform().publishProgress(publishedPercent_ / 100.0, true);
    }
}

void BatchRun::showRunStrip(bool running)
{
    form_.panBottomCenter->setVisible(!running);
    form_.panBottomLeft->setVisible(running);
}

void BatchRun::message(const QString& caption, const QString& text, bool warning)
{
    form_.platform().showMessage(&form_, caption, text, warning ? MessageIcon::Warning : MessageIcon::Information,
                                 MessageButtons::Ok);
}

bool BatchRun::showStatusToolTip(QHelpEvent* event)
{
    QTreeWidget& list = *form_.ltvTask;
    QTreeWidgetItem* item = list.itemAt(event->pos());
    if (!item || list.columnAt(event->pos().x()) != StatusColumn)
        return false;
    const QString text = StatusToolTip(list.indexOfTopLevelItem(item));
    if (text.isEmpty())
        return false;
    QToolTip::showText(event->globalPos(), text, list.viewport());
    return true;
}

bool BatchRun::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &form_ && event->type() == QEvent::Close)
        StopRunForClose();
    else if (watched == form_.ltvTask->viewport() && event->type() == QEvent::ToolTip)
        return showStatusToolTip(static_cast<QHelpEvent*>(event));
    return QObject::eventFilter(watched, event);
}
