#pragma once
// The batch run: every task of the list converted in turn, one encoder run at
// a time, driven by the encoder's signals and queued steps (no nested event
// loop), so whatever shows it stays responsive. It knows no window: it sets
// the tasks' statuses in the list and reports what happened through signals.
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "convert/BatchOutcome.h"
#include "convert/EncoderText.h"
#include "convert/OutputPlan.h"
#include "convert/ProbeParser.h"
#include "convert/ProgressParser.h"
#include "convert/RunOptions.h"

class AsyncProbe;
class EncoderRun;
class TaskList;

// Every task's output as a batch with these options would decide it, in list
// order, before any encoder runs.
std::vector<std::string> PlanOutputPaths(const TaskList& tasks, const RunOptions& options);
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
    // Stop: only while converting; the running encoder is asked to end.
    void Stop();
    // Ends at once (the program is closing): a running encoder is ended and
    // waited for, its task becomes "Stop". No signal but ended().
    void Abort();

    int ConvertState() const { return state_; }
    const ProgressState& Progress() const { return progress_; }
    qint64 EncoderProcessId() const;

    // By input path, so they move with their task when rows are reordered.
    QString FailureReason(const std::string& inputFile) const;
    QString OutputPath(const std::string& inputFile) const;
    QString Leftover(const std::string& inputFile) const;   // where an unfinished output went
    // "Failed: <input>: <reason>" for every failed task of the list.
    std::vector<QString> FailureLines() const;

signals:
    void taskStarted(int row, const QString& fileName);
    void progressChanged();
    // The next task starts from 0.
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
    void queueStep(void (BatchEngine::*step)());
    EncoderRun& encoder();
    AsyncProbe& check();

    void planOutputs();
    std::string outputFor(int row);
    void startTask();
    void onChunk(const QByteArray& bytes);
    void feedProgress(const std::vector<std::string>& lines);
    void onFinished(int exitCode, bool crashed);
    void onChecked(const ProbeResult& result);
    void onFailedToStart(const QString& reason);
    void afterTask();
    void nextTask();
    void handleStop();
    void endAfterStartFailure();
    void finishBatch();
    void endRun();

    const std::string& currentInput() const;
    const std::string& currentOutput() const;
    void setStatus(int row, const std::string& status);
    void failTask(const QString& reason);
    void setAsideCurrentOutput();

    TaskList& tasks_;
    RunOptions options_;
    State state_ = Idle;
    std::unique_ptr<EncoderRun> encoder_;
    std::unique_ptr<AsyncProbe> check_;   // looks at an output before it counts as complete
    ProgressState progress_;
    int row_ = 0;
    int rowCount_ = 0;
    int failed_ = 0;
    bool encoderActive_ = false;   // started and its end not yet handled
    bool checking_ = false;
    unsigned runId_ = 0;
    LineAssembler lines_;
    TextTail tail_;

    // Every task's output, decided before the first encoder starts.
    struct PlannedOutput {
        ltvItemData Task;
        std::string Path;
    };
    std::vector<PlannedOutput> outputs_;
    std::unique_ptr<OutputPlanner> planner_;
    OutputStamp outputBefore_;
    std::map<std::string, QString> failureReasons_;
    std::map<std::string, QString> outputPaths_;
    std::map<std::string, QString> leftovers_;
};
