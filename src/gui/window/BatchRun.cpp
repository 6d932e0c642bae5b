/*
 * Shows a batch run in the main window's run strip by reacting to the session's signals. The
 * constructor connects the start, progress, reset, cancel, encoder-failure and finish signals, and
 * it filters the window's Close event and the task list's tool-tip events. RunStarted resets the
 * bars, labels and counters. Every way a run ends (finished, cancelled, encoder not started,
 * window closed) stops the clock and passes through endRun, which tells the desktop, clears Stop
 * after current and emits ended(). onFinished picks one of three endings: close the program, show
 * a completion message, or show a failure summary whose Retry emits retryRequested().
 * StartWhenListed holds back a Start until the session reports that all inputs are listed.
 */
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
#include "window/BatchRunState.h"
#include "platform/Platform.h"
#include "ui/BatchSummaryForm.h"
#include "session/Session.h"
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
    // For example, position 7 shows "7%".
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

BatchRun::BatchRun(Session& session, Platform& platform, BatchRunState& state, const RunView& view)
    : session_(session),
      platform_(platform),
      state_(state),
      view_(view)
{
    // The window filter catches Close; the list's tool tips arrive at its viewport, not at the
    // list itself.
    view_.Window.installEventFilter(this);
    view_.List.viewport()->installEventFilter(this);
    connect(&session_, &Session::taskStarted, this, &BatchRun::onTaskStarted);
    connect(&session_, &Session::progressChanged, this, &BatchRun::showProgress);
    // Only the current-file bar goes back to zero; the total bar keeps its value.
    connect(&session_, &Session::currentReset, this, [this] {
        view_.CurrentBar.setValue(0);
        showPercent(&view_.CurrentPercent, 0);
    });
    connect(&session_, &Session::runCancelled, this, &BatchRun::onCancelled);
    connect(&session_, &Session::encoderNotStarted, this, &BatchRun::onEncoderNotStarted);
    connect(&session_, &Session::runFinished, this, &BatchRun::onFinished);
    // Takes effect at once, whenever in the run it is ticked or unticked.
    connect(&view_.StopAfterCurrent, &QCheckBox::toggled, this, [this](bool on) { session_.stopAfterCurrent(on); });
}

BatchRun::~BatchRun() = default;

BatchRunState& BatchRun::state() const
{
    return state_;
}

qint64 BatchRun::encoderProcessId() const
{
    return session_.encoderProcessId();
}

EndChoices BatchRun::endChoices() const
{
    return session_.endChoices();
}

bool BatchRun::AskToStartAnyway(const std::string& problem)
{
    const QString text = QString::fromStdString(problem) + QStringLiteral("\n\nStart the conversion all the same?");
    // Only an explicit Yes starts the run; No, or dismissing the box, counts as a refusal.
    return platform_.showMessage(&view_.Window, QStringLiteral("Before Start"), text, MessageIcon::Warning,
                                 MessageButtons::YesNo) == MessageAnswer::Yes;
}

void BatchRun::RunStarted()
{
    for (QLabel* label : {&view_.ConvertingFile, &view_.Elapsed, &view_.Remaining})
        label->clear();
    view_.CurrentBar.setValue(0);
    view_.TotalBar.setValue(0);
    showPercent(&view_.CurrentPercent, 0);
    showPercent(&view_.TotalPercent, 0);
    showRunStrip(true);
    finishing_ = false;
    // Set to -1 so that the first progress report, even at 0%, always differs and is published.
    publishedPercent_ = -1;
    state().ElapsedSeconds = 0;
    state().RemainingSeconds = 0;
    view_.Clock.start();
    // Ticked while the inputs were still being listed.
    session_.stopAfterCurrent(view_.StopAfterCurrent.isChecked());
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
    // Held for the rest of this handler, so the Close sent by view_.Window.close() below reaches
    // StopRunForClose, which then does nothing instead of aborting.
    finishing_ = true;
    // For example, a reporting end action with 2 of 10 tasks failed shows the summary; with 0
    // failed it shows the completion message instead.
    const bool summary = action.isReport() && failedTasks > 0;
    if (action.EndsProgram)
        reportFailuresOnExit();
    // Before any message: nobody may be there to dismiss it.
    platform_.requestMachine(action.Machine);
    if (action.EndsProgram) {
        view_.Window.close();
    } else if (!summary) {   // a summary shows after the run has ended, so the window is free for a retry
        message(CompleteCaption, FromStd(BatchEndText(failedTasks, allTasks, session_.notStarted())), false);
        // The folder opens only after the completion message has been shown.
        if (endChoices()[EndAction::OpenFolder])
            platform_.openWithDesktop(&view_.Window, session_.outputFolder());
    }
    finishing_ = false;
    // A closing window keeps its progress strip until it is gone.
    endRun(action.isReport());
    // The summary is built after endRun, so the run has already ended when its Retry can be
    // pressed.
    if (summary)
        showSummary();
}

void BatchRun::showSummary()
{
    const TaskList& tasks = session_.tasks();
    BatchSummary summary;
    summary.Counts = session_.countOutcomes();
    summary.OutputFolder = session_.outputFolder();
    // Collects only the failed rows, in list order, each with its input, reason and output.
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
    // folder is captured by value, so the buttons open the folder of this run even if the
    // session's output folder changes later.
    summary_->onOpenFolder = [this, folder] { platform_.openWithDesktop(summary_, folder); };
    summary_->onRetry = [this] { emit retryRequested(); };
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

void BatchRun::reportFailuresOnExit()
{
    const std::vector<QString> lines = session_.failureLines();
    // With no failures the exit status is left as it is.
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
    // Clears the dock progress on every end, even when no notification follows.
    platform_.publishProgress(0, false);
    if (view_.Window.isActiveWindow())
        return;
    if (!session_.settings().DesktopNotify)
        return;
    const BatchCounts counts = session_.countOutcomes();
    // A QPointer, so a click on the notification after the window is gone does nothing.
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
    // A second Start during the wait is ignored, so only one wait is ever set up at a time.
    if (waitingForInputs_)
        return;
    waitingForInputs_ = true;
    ShowElided(view_.ConvertingFile, QStringLiteral("Waiting for the inputs still being added..."));
    for (QLabel* label : {&view_.Elapsed, &view_.Remaining})
        label->clear();
    showRunStrip(true);
    view_.StartButton.hide();
    view_.StopButton.show();
    // The connection goes after the first allListed. If Stop gave up the wait first,
    // waitingForInputs_ is false by then and the slot returns without starting.
    connect(
        &session_, &Session::allListed, this,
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
        // The signals are not blocked here, so unticking also reaches the session through toggled.
        view_.StopAfterCurrent.setChecked(false);
        return;
    }
    session_.stop();
}

void BatchRun::StopRunForClose()
{
    // Does nothing when no run is going, or while onFinished is closing the window itself.
    if (!session_.isRunning() || finishing_)
        return;
    // abort, not stop: the window is going, so the run can't wait for the current task to finish.
    session_.abort();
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
    // A reason is returned only while the row's status is Failed.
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
    // For example, a failed task with output "a.mp4" gives "reason", a blank line, then "Output:
    // a.mp4".
    return parts.join(QStringLiteral("\n\n"));
}

void BatchRun::showProgress()
{
    const int current = session_.currentPercent();
    const int total = session_.totalPercent();
    view_.CurrentBar.setValue(current);
    view_.TotalBar.setValue(total);
    showPercent(&view_.CurrentPercent, current);
    showPercent(&view_.TotalPercent, total);
    // A dock is updated only when the total percent changes; 42 is published as 0.42.
    if (total != publishedPercent_) {   // docks need no more than whole percents
        publishedPercent_ = total;
        platform_.publishProgress(publishedPercent_ / 100.0, true);
    }
}

void BatchRun::showRunStrip(bool running)
{
    // The two strips are never shown together.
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
    // Outside the status column, false lets Qt handle the tool tip as usual.
    if (!item || list.columnAt(event->pos().x()) != StatusColumn)
        return false;
    const QString text = StatusToolTip(list.indexOfTopLevelItem(item));
    if (text.isEmpty())
        return false;
    // Returning true consumes the event, so Qt does not show a tool tip of its own over this one.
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
