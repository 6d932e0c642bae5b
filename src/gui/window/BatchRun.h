#pragma once
// The batch run as the main window shows it: asks the user what a Start
// refused for, forwards Stop to the session, and shows what the session
// reports of its run (current file, bars, messages, the end action) in the
// window's run strip.
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <string>

#include "convert/BatchOutcome.h"
#include "tasks/TaskRecord.h"

class QCheckBox;
class Platform;
class QHelpEvent;
class QLabel;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QWidget;
class Session;
class TBatchSummaryForm;
struct BatchRunState;

// The controls of the main window a run shows itself in.
struct RunView {
    QWidget& Window;
    QTreeWidget& List;   // its status column's tool tips tell a task's outcome
    QLabel& ConvertingFile;
    QLabel& Elapsed;
    QLabel& Remaining;
    QProgressBar& CurrentBar;
    QLabel& CurrentPercent;
    QProgressBar& TotalBar;
    QLabel& TotalPercent;
    QTimer& Clock;            // ticks the elapsed and remaining time
    QWidget& SettingsStrip;   // profile and output folder, hidden while a run shows
    QWidget& ProgressStrip;
    QWidget& StartButton;
    QWidget& StopButton;
    QCheckBox& StopAfterCurrent;   // ticked during a run: the running tasks finish and no more start
};

class BatchRun : public QObject {
    Q_OBJECT

public:
    BatchRun(Session& session, Platform& platform, BatchRunState& state, const RunView& view);
    ~BatchRun() override;

    // The session has started a run: the window's run strip shows it from
    // the start. When the run has ended, ended() is emitted (the window
    // enables its controls again on it).
    void RunStarted();
    // The check before Start found that the outputs may not fit or a folder
    // can't be written: the user is told so and asked whether to go on.
    bool AskToStartAnyway(const std::string& problem);
    // Start pressed while inputs are still being listed: the window says so,
    // and Start is pressed again once the last of them is in the list. Stop
    // meanwhile gives up the wait.
    void StartWhenListed();
    bool waitingForInputs() const { return waitingForInputs_; }
    // Stop: only while converting (or waiting); the running encoder is asked to end.
    void Stop();
    // The window is closing: a running encoder is ended before the window
    // goes (its task is stopped); no message, no completion action.
    void StopRunForClose();

    // Why the task of a row failed ("" when it has not failed); kept with
    // the task, so it moves with it when rows are reordered.
    QString FailureReason(int row) const;
    // What the status column's tool tip shows: the failure reason, the output
    // the task was given in its last run, and where an unfinished output went.
    QString StatusToolTip(int row) const;
    // The output the task of a row was given in its last run ("" before any).
    QString OutputPath(int row) const;
    // The running encoder's process id, 0 when none runs.
    qint64 encoderProcessId() const;
    // The summary of the last batch that ended with failed tasks; nullptr before one.
    TBatchSummaryForm* summaryForm() const;
signals:
    void ended();
    // Start again: the inputs a run waited for are listed.
    void startRequested();
    // Start again with the same settings, converting only the tasks not
    // complete; once it has begun the failed tasks show "OK" again. One that
    // can't begin leaves them failed, with their reasons.
    void retryRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BatchRunState& state() const;
    EndChoices endChoices() const;
    TaskOutcome outcomeOf(int row) const;

    void onTaskStarted(int row, const QString& fileName);
    void onCancelled();
    void onEncoderNotStarted();
    void onFinished(BatchEndAction action, int failedTasks, int allTasks);
    void reportFailuresOnExit();
    void showSummary();
    void endRun(bool showSettingsStrip);
    // The end of a run for docks and, when the window is not in front, a
    // notification that brings it back when clicked.
    void tellTheDesktop();
    void endWaitForInputs();

    void showProgress();
    void showRunStrip(bool running);
    void message(const QString& caption, const QString& text, bool warning);
    bool showStatusToolTip(QHelpEvent* event);

    Session& session_;
    Platform& platform_;
    BatchRunState& state_;
    RunView view_;
    bool waitingForInputs_ = false;
    bool finishing_ = false;   // completion actions under way
    int publishedPercent_ = -1;
    QPointer<TBatchSummaryForm> summary_;
};
