#include "window/BatchRun.h"

#include "ui/ElidedText.h"

#include <QCheckBox>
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
#include "convert/BatchEngine.h"
#include "window/BatchRunState.h"
#include "platform/Platform.h"
#include "ui/BatchSummaryForm.h"
#include "session/Session.h"
#include "window/IntakeQueue.h"
#include "tasks/TaskList.h"
#include "tasks/TaskRecord.h"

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

BatchRun::BatchRun(Session& session, Platform& platform, IntakeQueue& intake, BatchRunState& state, const RunView& view)
    : session_(session),
      platform_(platform),
      intake_(intake),
      state_(state),
      view_(view)
{
    view_.Window.installEventFilter(this);
    view_.List.viewport()->installEventFilter(this);
    BatchEngine& run = engine();
    connect(&run, &BatchEngine::taskStarted, this, &BatchRun::onTaskStarted);
    connect(&run, &BatchEngine::progressChanged, this, &BatchRun::showProgress);
    connect(&run, &BatchEngine::currentReset, this, [this] {
        view_.CurrentBar.setValue(0);
        showPercent(&view_.CurrentPercent, 0);
    });
    connect(&run, &BatchEngine::cancelled, this, &BatchRun::onCancelled);
    connect(&run, &BatchEngine::encoderNotStarted, this, &BatchRun::onEncoderNotStarted);
    connect(&run, &BatchEngine::finished, this, &BatchRun::onFinished);
    // Takes effect at once, whenever in the run it is ticked or unticked.
    connect(&view_.StopAfterCurrent, &QCheckBox::toggled, this, [this](bool on) { session_.stopAfterCurrent(on); });
}

BatchRun::~BatchRun() = default;

BatchRunState& BatchRun::state() const
{
    return state_;
}

BatchEngine& BatchRun::engine() const
{
    return session_.engine();
}

qint64 BatchRun::encoderProcessId() const
{
    return engine().EncoderProcessId();
}

EndChoices BatchRun::endChoices() const
{
    return session_.endChoices();
}

RunOptions BatchRun::runOptions(const ProfileArguments& parameters) const
{
    RunOptions options = session_.runOptions(parameters);
    options.SkipComplete = retrying_;
    return options;
}

bool BatchRun::ConfirmStart(const ProfileArguments& parameters)
{
    const std::string problem = session_.checkBeforeStart(runOptions(parameters));
    if (problem.empty())
        return true;
    const QString text = QString::fromStdString(problem) + QStringLiteral("\n\nStart the conversion all the same?");
    return platform_.showMessage(&view_.Window, QStringLiteral("Before Start"), text, MessageIcon::Warning,
                                 MessageButtons::YesNo) == MessageAnswer::Yes;
}

void BatchRun::ConvertTasks(const ProfileArguments& parameters)
{
    for (QLabel* label : {&view_.ConvertingFile, &view_.Elapsed, &view_.Remaining})
        label->clear();
    view_.CurrentBar.setValue(0);
    view_.TotalBar.setValue(0);
    showPercent(&view_.CurrentPercent, 0);
    showPercent(&view_.TotalPercent, 0);
    showRunStrip(true);
    finishing_ = false;
    publishedPercent_ = -1;
    state().ElapsedSeconds = 0;
    state().RemainingSeconds = 0;
    view_.Clock.start();
    session_.start(runOptions(parameters));
    // Ticked while the inputs were still being listed.
    session_.stopAfterCurrent(view_.StopAfterCurrent.isChecked());
    retrying_ = false;
}

void BatchRun::onTaskStarted(int, const QString& fileName)
{
    // A long name would run over the time labels beside it.
    ShowElided(view_.ConvertingFile, fileName);
}

void BatchRun::onCancelled()
{
    view_.Clock.stop();
    message(QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."), false);
    endRun(true);
}

void BatchRun::onEncoderNotStarted()
{
    // QProcess can't tell a pipe that could not be made from a program that
    // could not be run, so both report as the process.
    message(view_.Window.windowTitle(), QStringLiteral("Error on CreateProcess()"), false);
    view_.Clock.stop();
    endRun(true);
}

void BatchRun::onFinished(BatchEndAction action, int failedTasks, int allTasks)
{
    view_.Clock.stop();
    finishing_ = true;
    const bool summary = action.isReport() && failedTasks > 0;
    if (action.EndsProgram)
        reportFailuresOnExit();
    // Before any message: nobody may be there to dismiss it.
    platform_.requestMachine(action.Machine);
    if (action.EndsProgram) {
        view_.Window.close();
    } else if (!summary) {   // a summary shows after the run has ended, so the window is free for a retry
        message(CompleteCaption, FromStd(BatchEndText(failedTasks, allTasks, engine().NotStarted())), false);
        if (endChoices()[EndAction::OpenFolder])
            platform_.openWithDesktop(&view_.Window, session_.outputFolder());
    }
    finishing_ = false;
    // A closing window keeps its progress strip until it is gone.
    endRun(action.isReport());
    if (summary)
        showSummary();
}

void BatchRun::showSummary()
{
    const TaskList& tasks = session_.tasks();
    BatchSummary summary;
    summary.Counts = CountOutcomes(tasks);
    summary.OutputFolder = session_.outputFolder();
    for (int row = 0; row < tasks.Count(); ++row) {
        const TaskRecord& task = tasks.At(row);
        if (task.Status != TaskState::Failed)
            continue;
        summary.FailedTasks.push_back(
            {FromStd(task.InputFile), FromStd(task.Outcome.FailureReason), FromStd(task.Outcome.Output)});
    }
    if (summary_)
        summary_->deleteLater();
    summary_ = new TBatchSummaryForm(&view_.Window, summary);
    const QString folder = session_.outputFolder();
    summary_->onOpenFolder = [this, folder] { platform_.openWithDesktop(summary_, folder); };
    summary_->onRetry = [this] { RetryFailed(); };
    // The user's choice to see the folder holds once the report is dismissed.
    summary_->onClose = [this, folder] {
        if (endChoices()[EndAction::OpenFolder])
            platform_.openWithDesktop(&view_.Window, folder);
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
    emit startRequested();
    retrying_ = false;
    // A retry that could not start (the output folder is gone, the profile
    // can't be used) leaves the failures and their reasons as they were.
    if (engine().ConvertState() == BatchEngine::Idle)
        return;
    // The engine has taken the tasks but starts none before the next turn.
    TaskRecord reset;
    reset.Status = TaskState::Ok;
    TaskList& tasks = session_.tasks();
    for (int row = 0; row < tasks.Count(); ++row)
        if (tasks.At(row).Status == TaskState::Failed)
            tasks.Write(row, PartStatus, reset);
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
    platform_.publishProgress(0, false);
    if (view_.Window.isActiveWindow())
        return;
    if (!session_.settings().DesktopNotify)
        return;
    const BatchCounts counts = CountOutcomes(session_.tasks());
    QPointer<QWidget> window(&view_.Window);
    platform_.notify(QStringLiteral("Conversion finished"),
                     QStringLiteral("%1 completed, %2 failed").arg(counts.Completed).arg(counts.Failed), [window] {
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
    const QSignalBlocker quiet(view_.StopAfterCurrent);
    view_.StopAfterCurrent.setChecked(false);
    if (showSettingsStrip)
        showRunStrip(false);
    emit ended();
}

void BatchRun::StartWhenListed()
{
    if (waitingForInputs_)
        return;
    waitingForInputs_ = true;
    ShowElided(view_.ConvertingFile, QStringLiteral("Waiting for the inputs still being added..."));
    for (QLabel* label : {&view_.Elapsed, &view_.Remaining})
        label->clear();
    showRunStrip(true);
    view_.StartButton.hide();
    view_.StopButton.show();
    connect(
        &intake_, &IntakeQueue::drained, this,
        [this] {
            if (!waitingForInputs_)
                return;
            endWaitForInputs();
            emit startRequested();
        },
        Qt::SingleShotConnection);
}

void BatchRun::endWaitForInputs()
{
    waitingForInputs_ = false;
    showRunStrip(false);
    view_.StopButton.hide();
    view_.StartButton.show();
}

void BatchRun::Stop()
{
    if (waitingForInputs_) {
        endWaitForInputs();
        view_.StopAfterCurrent.setChecked(false);
        return;
    }
    engine().Stop();
}

void BatchRun::StopRunForClose()
{
    if (engine().ConvertState() == BatchEngine::Idle || finishing_)
        return;
    engine().Abort();
    view_.Clock.stop();
    endRun(true);
}

TaskOutcome BatchRun::outcomeOf(int row) const
{
    TaskRecord task;
    session_.tasks().Read(row, PartOutcome, task);
    return task.Outcome;
}

QString BatchRun::FailureReason(int row) const
{
    TaskRecord task;
    session_.tasks().Read(row, PartStatus, task);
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
    view_.CurrentBar.setValue(engine().CurrentBar());
    view_.TotalBar.setValue(engine().TotalBar());
    showPercent(&view_.CurrentPercent, view_.CurrentBar.value());
    showPercent(&view_.TotalPercent, view_.TotalBar.value());
    if (view_.TotalBar.value() != publishedPercent_) {   // docks need no more than whole percents
        publishedPercent_ = view_.TotalBar.value();
        platform_.publishProgress(publishedPercent_ / 100.0, true);
    }
}

void BatchRun::showRunStrip(bool running)
{
    view_.SettingsStrip.setVisible(!running);
    view_.ProgressStrip.setVisible(running);
}

void BatchRun::message(const QString& caption, const QString& text, bool warning)
{
    platform_.showMessage(&view_.Window, caption, text, warning ? MessageIcon::Warning : MessageIcon::Information,
                          MessageButtons::Ok);
}

bool BatchRun::showStatusToolTip(QHelpEvent* event)
{
    QTreeWidget& list = view_.List;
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
    if (watched == &view_.Window && event->type() == QEvent::Close)
        StopRunForClose();
    else if (watched == view_.List.viewport() && event->type() == QEvent::ToolTip)
        return showStatusToolTip(static_cast<QHelpEvent*>(event));
    return QObject::eventFilter(watched, event);
}
