#pragma once
// The batch run: every task of the list converted, in list order, by one
// encoder at a time or by several at once, driven by the encoders' signals and
// queued steps (no nested event loop), so whatever shows it stays responsive.
// It knows no window: it sets the tasks' statuses and outcomes in the list and
// reports what happened through signals.
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "convert/BatchOutcome.h"
#include "convert/EncoderText.h"
#include "convert/OutputPlan.h"
#include "media/ProbeParser.h"
#include "convert/ProgressParser.h"
#include "convert/RunOptions.h"
#include "tasks/TaskStatus.h"

class AsyncProbe;
class EncoderRun;
class QTimer;
class TaskList;

// Every task's output as a batch with these options would decide it, in list
// order, before any encoder runs.
std::vector<std::string> PlanOutputPaths(const TaskList& tasks, const RunOptions& options);
// How the tasks of the list stand, counted from their statuses.
BatchCounts CountOutcomes(const TaskList& tasks);
// Every task's encoder arguments (without the encoder itself) as the batch
// would run them.
std::vector<CommandPieces> PlanCommandLines(const TaskList& tasks, const RunOptions& options);

class BatchEngine : public QObject {
    Q_OBJECT
public:
    enum State { Idle = 0, Converting = 1, StopRequested = 2 };

    explicit BatchEngine(TaskList& tasks, QObject* parent = nullptr);
    ~BatchEngine() override;

    // Converts the tasks from the first to the last; returns at once. Every
    // output is decided before the first encoder starts.
    void Start(const RunOptions& options);
    // Changed by the user while the batch runs; read when it ends.
    void SetEndChoices(const EndChoices& choices) { options_.End = choices; }
    // Stop: only while converting; every running encoder is asked to end.
    void Stop();
    // Stop after the current task: the running tasks finish, no more start,
    // and the batch ends as one that ran to its end (the end choices count);
    // the tasks not started keep their status. Off again lets the batch go
    // on. Every Start begins with it off.
    void SetStopAfterCurrent(bool on);
    bool StopsAfterCurrent() const { return stopAfterCurrent_; }
    // The tasks the last batch left unstarted because it stopped after the
    // current task.
    int NotStarted() const { return notStarted_; }
    // Ends at once (the program is closing): running encoders are ended and
    // waited for, their tasks become stopped. No signal but taskFinished()
    // of those tasks and ended().
    void Abort();

    int ConvertState() const { return state_; }
    // The bars: the earliest running task's, and the whole batch's media
    // seconds done (0..100).
    int CurrentBar() const;
    int TotalBar() const;
    // The progress of a running task; nullptr when the row is not running.
    const ProgressState* ProgressOf(int row) const;
    // The earliest running encoder's process id, 0 when none runs.
    qint64 EncoderProcessId() const;

    // "Failed: <input>: <reason>" for every failed task of the list.
    std::vector<QString> FailureLines() const;

signals:
    void taskStarted(int row, const QString& fileName);
    // The task of a row has ended (complete, failed or stopped); its status
    // and outcome are in the list.
    void taskFinished(int row);
    void progressChanged();
    // The task the current bar follows starts from 0.
    void currentReset();
    // Stopped by the user; the tasks left keep their status.
    void cancelled();
    // The encoder could not be run at all.
    void encoderNotStarted();
    // Ran to its last task: what the end choices ask for, and how it went.
    void finished(BatchEndAction action, int failedTasks, int allTasks);
    // Always last: the engine is idle again.
    void ended();

private:
    // One encoder at work on one task.
    struct Slot {
        int Row = -1;   // -1: free
        std::unique_ptr<EncoderRun> Encoder;
        bool EncoderActive = false;   // started and its end not yet handled
        ProgressState Progress;
        LineAssembler Lines;
        TextTail Tail;
        std::string PartPath;   // where the encoder writes until its output is finished
        int ShownPercent = -1;
        std::unique_ptr<QTimer> Watchdog;   // runs out when no statistics line came for too long
        bool Stalled = false;
    };

    // An output being looked at before its task counts as complete; it runs
    // beside the encoder of the next task.
    struct OutputCheck {
        int Row = -1;
        std::string PartPath;
        std::unique_ptr<AsyncProbe> Probe;
    };

    void queueStep(void (BatchEngine::*step)());
    EncoderRun& encoder(std::size_t slot);
    void startCheck(int row, std::string partPath);
    bool anyActive() const;
    const Slot* earliest() const;

    void planOutputs();
    std::string outputFor(int row);
    void fillSlots();
    bool skipped(int row) const;
    void skipDoneRows();
    void startTask(std::size_t slot, int row);
    void onChunk(std::size_t slot, const QByteArray& bytes);
    void feedProgress(std::size_t slot, const std::vector<std::string>& lines);
    void onFinished(std::size_t slot, int exitCode, bool crashed);
    void onChecked(OutputCheck* check, const ProbeResult& result);
    // The output of a task whose encoder ended well, of this length and with
    // these streams: complete and in place, or failed and set aside.
    void concludeCheck(int row, std::string& partPath, double length, const OutputStreams& streams);
    void onFailedToStart(std::size_t slot, const QString& reason);
    void afterTask(std::size_t slot);
    void watch(std::size_t slot);
    void onStalled(std::size_t slot);
    void freeSlot(std::size_t slot);
    void handleStop();
    void endAfterStartFailure();
    void finishBatch();
    void endRun();

    const std::string& outputOf(int row) const;
    void setStatus(int row, const TaskStatus& status);
    void setOutcome(int row, const TaskOutcome& outcome);
    // Ends the task of a row: a failure keeps its reason, an unfinished
    // output is set aside; then its status, and taskFinished().
    void endTask(int row, TaskState state, std::string& partPath, const std::string& reason = {});
    std::string placeOutput(int row, std::string& partPath);

    TaskList& tasks_;
    RunOptions options_;
    State state_ = Idle;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<OutputCheck>> checks_;
    int nextRow_ = 0;
    int rowCount_ = 0;
    int failed_ = 0;
    double totalSeconds_ = 0;
    double doneSeconds_ = 0;
    bool startFailed_ = false;
    bool stopAfterCurrent_ = false;
    int notStarted_ = 0;
    std::size_t shown_ = 0;   // the slot the current bar follows
    unsigned runId_ = 0;

    // Every task's output, decided before the first encoder starts.
    struct PlannedOutput {
        TaskRecord Task;
        std::string Path;
        bool ExpectsVideo = false;   // the streams the output must hold
        bool ExpectsAudio = false;
    };
    std::vector<PlannedOutput> outputs_;
    std::unique_ptr<OutputPlanner> planner_;
};
