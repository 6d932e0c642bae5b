#pragma once
// The batch run as the main window shows it: fills the run options from the
// window's controls, forwards Start and Stop to the engine, and shows what
// the engine reports (current file, bars, messages, the end action).
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include "convert/BatchOutcome.h"
#include "convert/CommandLine.h"
#include "convert/RunOptions.h"
#include "tasks/TaskRecord.h"

class BatchEngine;
class QHelpEvent;
class TBatchSummaryForm;
class TMainForm;
struct BatchRunState;

class BatchRun : public QObject {
    Q_OBJECT

public:
    explicit BatchRun(TMainForm& form);
    ~BatchRun() override;

    // The profile's part of every task's command line: the profile shown in
    // cmbProfile with the values its grids show now. Empty when the profile
    // file does not exist; nothing (after a message) when it can't be used.
    std::optional<ProfileArguments> ParameterString();
    // Prepares the window and has the engine convert the tasks from the first
    // row to the last; returns at once. When the run has ended the controls
    // are enabled again (EnableAfterRun) and ended() is emitted.
    void ConvertTasks(const ProfileArguments& parameters);
    // The check before Start: when the outputs may not fit or a folder can't
    // be written, the user is told so once and asked whether to go on. True
    // when the run may start.
    bool ConfirmStart(const ProfileArguments& parameters);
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
    // Start runs again with the same settings, converting only the tasks not
    // complete; once it has begun the failed tasks show "OK" again. One that
    // can't begin leaves them failed, with their reasons.
    void RetryFailed();

signals:
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BatchRunState& state() const;
    BatchEngine& engine() const;
    EndChoices endChoices() const;
    RunOptions runOptions(const ProfileArguments& parameters) const;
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

    TMainForm& form_;
    bool waitingForInputs_ = false;
    bool finishing_ = false;   // completion actions under way
    int publishedPercent_ = -1;
    bool retrying_ = false;   // the next run leaves completed tasks alone
    QPointer<TBatchSummaryForm> summary_;
};
