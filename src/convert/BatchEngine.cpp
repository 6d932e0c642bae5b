/*
 * Converts every task of a TaskList in turn without a nested event loop. Start fixes every output
 * path up front, and each later step is posted through queueStep. startTask launches the encoder,
 * and onChunk feeds its output into the progress state. onFinished either fails the task or hands
 * the output to the probe, and onChecked settles Complete or Failed before afterTask queues
 * nextTask, which ends in finishBatch. Stop only sets StopRequested; the next step to run turns it
 * into handleStop. Statuses go into the list, while reasons, output paths and leftovers are kept
 * by input path.
 */
#include "convert/BatchEngine.h"

#include <QFileInfo>
#include <QTimer>

#include "app/PathText.h"
#include "app/TimeText.h"
#include "convert/AsyncProbe.h"
#include "convert/EncoderRun.h"
#include "tasks/TaskList.h"

namespace {

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A missing key gives an empty QString, which callers treat as nothing known.
QString Found(const std::map<std::string, QString>& texts, const std::string& key)
{
    const auto found = texts.find(key);
    return found == texts.end() ? QString() : found->second;
}

// The planner is built with every input of the list at once, before any single task's output is
// decided.
OutputPlanner PlannerFor(const TaskList& tasks, const RunOptions& options)
{
    std::vector<std::string> inputs;
    inputs.reserve(static_cast<std::size_t>(tasks.Count()));
    for (int row = 0; row < tasks.Count(); ++row)
        inputs.push_back(tasks.At(row).InputFile);
    return OutputPlanner(inputs, options.OutputFolder, options.OutputExtension, options.Rename);
}

}  // namespace

// Decide takes a 1-based position, so row 0 is asked as 1 and row 4 as 5, in the same list order
// that Start's planning uses.
std::vector<std::string> PlanOutputPaths(const TaskList& tasks, const RunOptions& options)
{
    OutputPlanner planner = PlannerFor(tasks, options);
    std::vector<std::string> paths;
    for (int row = 0; row < tasks.Count(); ++row)
        paths.push_back(planner.Decide(tasks.At(row), row + 1));
    return paths;
}

// Indexes outputs by row, relying on PlanOutputPaths returning one path per row of the same list.
std::vector<CommandPieces> PlanCommandLines(const TaskList& tasks, const RunOptions& options)
{
    const std::vector<std::string> outputs = PlanOutputPaths(tasks, options);
    std::vector<CommandPieces> lines;
    for (int row = 0; row < tasks.Count(); ++row) {
        const ltvItemData& task = tasks.At(row);
        lines.push_back(ConversionArgs(task.InputFile, options.Parameters, TaskOptionArgs(task),
                                       outputs[static_cast<std::size_t>(row)]));
    }
    return lines;
}

BatchEngine::BatchEngine(TaskList& tasks, QObject* parent)
    : QObject(parent), tasks_(tasks)
{
}

BatchEngine::~BatchEngine() = default;

// Created and connected on first use; after Abort resets it, the next call builds and connects a
// fresh one.
EncoderRun& BatchEngine::encoder()
{
    if (!encoder_) {
        encoder_ = std::make_unique<EncoderRun>();
        connect(encoder_.get(), &EncoderRun::chunk, this, &BatchEngine::onChunk);
        connect(encoder_.get(), &EncoderRun::finished, this, &BatchEngine::onFinished);
        connect(encoder_.get(), &EncoderRun::failedToStart, this, &BatchEngine::onFailedToStart);
    }
    return *encoder_;
}

AsyncProbe& BatchEngine::check()
{
    if (!check_) {
        check_ = std::make_unique<AsyncProbe>();
        connect(check_.get(), &AsyncProbe::finished, this, &BatchEngine::onChecked);
    }
    return *check_;
}

qint64 BatchEngine::EncoderProcessId() const
{
    return encoder_ ? encoder_->processId() : 0;
}

// Each step carries the run id current when it was posted, and Start and endRun both bump runId_.
// A step posted under id 3 that fires after endRun moved the id to 4 does nothing. With this as
// context, Qt also drops the call if the engine is destroyed first.
void BatchEngine::queueStep(void (BatchEngine::*step)())
{
    const unsigned run = runId_;
    QTimer::singleShot(0, this, [this, run, step] {
        if (run == runId_)
            (this->*step)();
    });
}

// The failure count is reset and runId_ bumped before planning, so steps left from an earlier run
// are ignored. The run's total is the sum of the planned durations. With no rows, finishBatch is
// the first step and reports 0 failed of 0.
void BatchEngine::Start(const RunOptions& options)
{
    options_ = options;
    failed_ = 0;
    ++runId_;
    state_ = Converting;
    rowCount_ = tasks_.Count();
    planOutputs();
    double total = 0;
    for (const PlannedOutput& planned : outputs_)
        total += planned.Task.DurationSec;
    progress_.StartRun(total);
    row_ = 0;
    queueStep(rowCount_ > 0 ? &BatchEngine::startTask : &BatchEngine::finishBatch);
}

// Tasks are copied first, so the plan holds the list as it was at Start; paths are then decided
// row by row.
void BatchEngine::planOutputs()
{
    outputs_.clear();
    for (int row = 0; row < rowCount_; ++row)
        outputs_.push_back({tasks_.At(row), {}});
    planner_ = std::make_unique<OutputPlanner>(PlannerFor(tasks_, options_));
    for (int row = 0; row < rowCount_; ++row) {
        PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
        planned.Path = planner_->Decide(planned.Task, row + 1);
        outputPaths_[planned.Task.InputFile] = FromStd(planned.Path);
    }
}

// Only a changed name or extension reruns Decide. The copy is refreshed either way, so other task
// options stored since Start reach this task.
std::string BatchEngine::outputFor(int row)
{
    PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
    const ltvItemData& task = tasks_.At(row);
    // A name given while the run went on is decided now, against the whole plan.
    if (task.OutputName != planned.Task.OutputName || task.OutputExt != planned.Task.OutputExt) {
        planned.Task = task;
        planned.Path = planner_->Decide(task, row + 1);
        outputPaths_[task.InputFile] = FromStd(planned.Path);
    }
    planned.Task = task;
    return planned.Path;
}

const std::string& BatchEngine::currentInput() const
{
    return outputs_[static_cast<std::size_t>(row_)].Task.InputFile;
}

const std::string& BatchEngine::currentOutput() const
{
    return outputs_[static_cast<std::size_t>(row_)].Path;
}

// Drops the reason and leftover an earlier run stored for this input, so a task that now succeeds
// shows neither. A symbolic-link problem fails the task and moves on through afterTask without
// starting the encoder.
void BatchEngine::startTask()
{
    if (state_ == StopRequested) {   // stopped between two tasks: nothing runs
        handleStop();
        return;
    }
    // Read at its start, so options stored while the run goes on take effect.
    const std::string output = outputFor(row_);
    const ltvItemData& task = outputs_[static_cast<std::size_t>(row_)].Task;
    setStatus(row_, "Converting");
    failureReasons_.erase(task.InputFile);
    leftovers_.erase(task.InputFile);
    emit taskStarted(row_, FromStd(ExtractFileName(task.InputFile)));

    progress_.StartTask(task.DurationSec);
    lines_.Clear();
    tail_.Clear();
    if (!options_.Rename) {
        // Overwrite replaces a symbolic link, never the file it points to.
        if (const std::string problem = ReplaceSymbolicLink(output); !problem.empty()) {
            failTask(FromStd(problem));
            afterTask();
            return;
        }
    }
    // Taken before the encoder runs; SetAsideIncomplete gets it if this output must be set aside.
    outputBefore_ = OutputStamp::Of(output);
    const CommandPieces args = ConversionArgs(task.InputFile, options_.Parameters, TaskOptionArgs(task), output);
    // Set before start, so the finished or failedToStart signal of this start is accepted.
    encoderActive_ = true;
    encoder().start(options_.EncoderPath, EncoderRun::toArguments(args.Args));
}

void BatchEngine::onChunk(const QByteArray& bytes)
{
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The tail keeps recent raw text for EncoderFailureText.
    tail_.Append(text);
    // Whole lines, so a progress line split over several reads still counts.
    feedProgress(lines_.Feed(text));
}

void BatchEngine::feedProgress(const std::vector<std::string>& lines)
{
    // FeedChunk sits first in the or, so every line is fed even after one was examined.
    // progressChanged goes out at most once per chunk.
    bool examined = false;
    for (const std::string& line : lines)
        examined = progress_.FeedChunk(line) || examined;
    if (examined)
        emit progressChanged();
}

// The guard drops an end already handled, or one that arrives after Abort. The last unterminated
// line is flushed first. A stop overrides the exit code, a crash or nonzero code fails the task,
// and only a clean exit goes on to the probe.
void BatchEngine::onFinished(int exitCode, bool crashed)
{
    if (!encoderActive_)
        return;
    encoderActive_ = false;
    if (std::string rest = lines_.Flush(); !rest.empty())
        feedProgress({rest});
    if (state_ == StopRequested) {
        // Ended by our Stop: neither complete nor failed.
        setStatus(row_, "Stop");
        setAsideCurrentOutput();
        queueStep(&BatchEngine::handleStop);
        return;
    }
    if (crashed || exitCode != 0) {
        failTask(FromStd(EncoderFailureText(exitCode, crashed, tail_.Text())));
        setAsideCurrentOutput();
        afterTask();
        return;
    }
    // An exit code of 0 is not proof: the output is probed before the task
    // counts as complete.
    checking_ = true;
    check().start(options_.EncoderPath, currentOutput());
}

void BatchEngine::onChecked(const ProbeResult& result)
{
    if (!checking_)
        return;
    checking_ = false;
    const QFileInfo output(FromStd(currentOutput()));
    // -1 stands for a length the probe did not report.
    const double length = result.Length.empty() ? -1 : ParseTimeText(result.Length);
    const double expected = outputs_[static_cast<std::size_t>(row_)].Task.DurationSec;
    const std::string shortfall = OutputShortfall(output.exists(), output.size(), length, expected);
    if (shortfall.empty()) {
        setStatus(row_, "Complete");
    } else {
        failTask(FromStd(shortfall));
        setAsideCurrentOutput();
    }
    // The task is settled as Complete or Failed before a pending stop is honored, so a stop
    // pressed during the check does not undo a finished output.
    if (state_ == StopRequested) {   // Stop pressed while the output was checked
        queueStep(&BatchEngine::handleStop);
        return;
    }
    afterTask();
}

// A start failure ends the whole run instead of moving to the next task; the remaining rows keep
// their status.
void BatchEngine::onFailedToStart(const QString& reason)
{
    if (!encoderActive_)
        return;
    encoderActive_ = false;
    failTask(QStringLiteral("The encoder could not be started:\n%1\n%2").arg(options_.EncoderPath, reason));
    queueStep(&BatchEngine::endAfterStartFailure);
}

void BatchEngine::afterTask()
{
    progress_.CompleteTask();
    // The current bar is reset only when another row follows, so after the last task it stays at
    // its end.
    if (row_ + 1 < rowCount_) {
        progress_.ResetCurrentBar();
        emit currentReset();
    }
    queueStep(&BatchEngine::nextTask);
}

void BatchEngine::nextTask()
{
    ++row_;
    if (row_ < rowCount_)
        startTask();
    else
        finishBatch();
}

void BatchEngine::handleStop()
{
    // Idle is set before the signals, so their handlers already see it and no stale queued step
    // can follow.
    endRun();
    emit cancelled();
    emit ended();
}

void BatchEngine::endAfterStartFailure()
{
    endRun();
    emit encoderNotStarted();
    emit ended();
}

void BatchEngine::finishBatch()
{
    if (state_ == StopRequested) {   // stopped after the last task had ended
        handleStop();
        return;
    }
    // options_.End is read now, so choices given through SetEndChoices during the run apply;
    // TurnOff takes precedence over Exit.
    const BatchEndAction action = ChooseBatchEndAction(options_.End.TurnOff, options_.End.Exit);
    // Idle before the end action: closing the window on the way is no stop.
    endRun();
    // Abort returns at once when Idle, so a window closed from a finished handler marks no task
    // Stop.
    emit finished(action, failed_, rowCount_);
    emit ended();
}

void BatchEngine::endRun()
{
    state_ = Idle;
    // Bumping runId_ drops every step still queued for the ending run.
    ++runId_;
}

// Between tasks no encoder may be running; the request is then acted on by the next of startTask,
// onFinished, onChecked or finishBatch.
void BatchEngine::Stop()
{
    if (state_ != Converting)
        return;
    state_ = StopRequested;
    if (encoder_)
        encoder_->stop();
}

// No step is queued here: endRun drops any pending ones, and only ended() is emitted.
void BatchEngine::Abort()
{
    if (state_ == Idle)
        return;
    if (encoderActive_) {
        encoderActive_ = false;
        encoder_.reset();   // ends the encoder and waits until it is gone
        setStatus(row_, "Stop");
        setAsideCurrentOutput();
    } else if (checking_) {
        // The encoder had ended well; only the look at its output is cut short.
        checking_ = false;
        check_.reset();
        const QFileInfo output(FromStd(currentOutput()));
        // Without the probe's answer, the output is judged by existence and size alone, with
        // length -1 and an expected 0.
        setStatus(row_, OutputShortfall(output.exists(), output.size(), -1, 0).empty() ? "Complete" : "Stop");
    }
    endRun();
    emit ended();
}

QString BatchEngine::FailureReason(const std::string& inputFile) const
{
    return Found(failureReasons_, inputFile);
}

QString BatchEngine::OutputPath(const std::string& inputFile) const
{
    return Found(outputPaths_, inputFile);
}

QString BatchEngine::Leftover(const std::string& inputFile) const
{
    return Found(leftovers_, inputFile);
}

// Statuses are read from the list as it is now, so the lines follow the current row order.
std::vector<QString> BatchEngine::FailureLines() const
{
    std::vector<QString> lines;
    for (int row = 0; row < tasks_.Count(); ++row) {
        const ltvItemData& task = tasks_.At(row);
        if (task.Status != "Failed")
            continue;
        lines.push_back(QStringLiteral("Failed: %1: %2")
                            .arg(FromStd(task.InputFile), FailureReason(task.InputFile).simplified()));
    }
    return lines;
}

void BatchEngine::setStatus(int row, const std::string& status)
{
    ltvItemData task;
    task.Status = status;
    tasks_.Write(row, PartStatus, task);
}

// Keyed by the running row's planned input, and counted in the failed total sent with finished.
void BatchEngine::failTask(const QString& reason)
{
    failureReasons_[currentInput()] = reason;
    ++failed_;
    setStatus(row_, "Failed");
}

void BatchEngine::setAsideCurrentOutput()
{
    const std::string kept = SetAsideIncomplete(currentOutput(), outputBefore_);
    // A leftover is recorded only when SetAsideIncomplete returns a non-empty path.
    if (!kept.empty())
        leftovers_[currentInput()] = FromStd(kept);
}
