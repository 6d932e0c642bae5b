/*
 * Runs a list of conversion tasks with one or several encoders at once, plus free functions that
 * preview the output paths, outcome counts and command lines a run would use. Start plans every
 * output, sizes the slots and queues fillSlots, which gives free slots the next rows in list
 * order. Encoder signals come back through onChunk, feedProgress and onFinished. A successful exit
 * is verified from the file's MP4 index or by an OutputCheck probe before concludeCheck puts the
 * output in place. afterTask frees the slot and queues fillSlots again. Every way of ending goes
 * through endRun, which bumps runId_ so steps queued for the old run do nothing.
 */
#include "convert/BatchEngine.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>

#include "base/PathText.h"
#include "base/TimeText.h"
#include "encoder/AsyncProbe.h"
#include "convert/DeviceFit.h"
#include "encoder/EncoderRun.h"
#include "convert/Mp4Index.h"
#include "convert/StreamKeep.h"
#include "convert/OutputMove.h"
#include "tasks/TaskList.h"

namespace {

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every row's input is given to the planner, skipped rows included, so numbering and clashes are
// judged against the whole list.
OutputPlanner PlannerFor(const TaskList& tasks, const RunOptions& options)
{
    std::vector<std::string> inputs;
    inputs.reserve(static_cast<std::size_t>(tasks.Count()));
    for (int row = 0; row < tasks.Count(); ++row)
        inputs.push_back(tasks.At(row).InputFile);
    return OutputPlanner(inputs, options.OutputFolder, options.OutputExtension, options.Rename);
}

}   // namespace

// Each task is decided with its 1-based position, row + 1, the same number Start's plan uses.
std::vector<std::string> PlanOutputPaths(const TaskList& tasks, const RunOptions& options)
{
    OutputPlanner planner = PlannerFor(tasks, options);
    std::vector<std::string> paths;
    for (int row = 0; row < tasks.Count(); ++row)
        paths.push_back(planner.Decide(tasks.At(row), row + 1));
    return paths;
}

BatchCounts CountOutcomes(const TaskList& tasks)
{
    BatchCounts counts;
    for (int row = 0; row < tasks.Count(); ++row)
        counts.Add(tasks.At(row).Status);
    return counts;
}

// Unlike a real run, each command here writes straight to the planned output path, not to the
// temporary part file startTask hands the encoder.
std::vector<CommandPieces> PlanCommandLines(const TaskList& tasks, const RunOptions& options)
{
    const std::vector<std::string> outputs = PlanOutputPaths(tasks, options);
    std::vector<CommandPieces> lines;
    for (int row = 0; row < tasks.Count(); ++row) {
        const TaskRecord& task = tasks.At(row);
        lines.push_back(ConversionArgs(task.InputFile, FitToDevice(options.Parameters, task.Facts, Trimmed(task)).Args,
                                       TaskOptionArgs(task), outputs[static_cast<std::size_t>(row)]));
    }
    return lines;
}

BatchEngine::BatchEngine(TaskList& tasks, QObject* parent)
    : QObject(parent),
      tasks_(tasks)
{
}

BatchEngine::~BatchEngine() = default;

// The encoder is made once per slot and kept across tasks, so its signals are connected only once.
// The captured slot index stays valid because slots_ is resized only in Start, and the slot's
// encoder is destroyed there along with it.
EncoderRun& BatchEngine::encoder(std::size_t slot)
{
    std::unique_ptr<EncoderRun>& run = slots_[slot].Encoder;
    if (!run) {
        run = std::make_unique<EncoderRun>();
        connect(run.get(), &EncoderRun::chunk, this, [this, slot](const QByteArray& bytes) { onChunk(slot, bytes); });
        connect(run.get(), &EncoderRun::finished, this,
                [this, slot](int exitCode, bool crashed) { onFinished(slot, exitCode, crashed); });
        connect(run.get(), &EncoderRun::failedToStart, this,
                [this, slot](const QString& reason) { onFailedToStart(slot, reason); });
    }
    return *run;
}

// The probe is owned by the OutputCheck in checks_. The lambda captures a raw pointer, which
// onChecked looks up in checks_ before using it. The signal is connected before start so no
// finished signal is missed.
void BatchEngine::startCheck(int row, std::string partPath)
{
    auto check = std::make_unique<OutputCheck>();
    check->Row = row;
    check->PartPath = std::move(partPath);
    check->Probe = std::make_unique<AsyncProbe>();
    OutputCheck* raw = check.get();
    connect(raw->Probe.get(), &AsyncProbe::finished, this,
            [this, raw](const ProbeResult& result) { onChecked(raw, result); });
    checks_.push_back(std::move(check));
    raw->Probe->start(options_.EncoderPath, raw->PartPath);
}

// A pending output check counts as activity, so the batch cannot end or stop while a probe still
// has to judge an output.
bool BatchEngine::anyActive() const
{
    for (const Slot& slot : slots_)
        if (slot.Row >= 0)
            return true;
    return !checks_.empty();
}

// The running slot with the lowest row, or nullptr when every slot is free. Ties cannot happen
// because a row runs in only one slot.
const BatchEngine::Slot* BatchEngine::earliest() const
{
    const Slot* first = nullptr;
    for (const Slot& slot : slots_)
        if (slot.Row >= 0 && (!first || slot.Row < first->Row))
            first = &slot;
    return first;
}

int BatchEngine::CurrentBar() const
{
    // When the followed slot is free, its progress from the last task is still shown.
    return slots_.empty() ? 0 : slots_[shown_].Progress.CurrentBar();
}

// With several slots, the done seconds of finished tasks plus the current seconds of running ones
// are measured against totalSeconds_. For example, with 200 s done of 600 and two tasks at 50 s
// and 30 s, BarPosition gets 280 and 600. The result is 0 when BarPosition gives no value.
int BatchEngine::TotalBar() const
{
    if (slots_.size() <= 1)
        return slots_.empty() ? 0 : slots_.front().Progress.TotalBar();
    double seconds = doneSeconds_;
    for (const Slot& slot : slots_)
        if (slot.Row >= 0)
            seconds += slot.Progress.CurrentSeconds();
    return BarPosition(seconds, totalSeconds_).value_or(0);
}

// The row >= 0 test stops a query for -1 from matching a free slot.
const ProgressState* BatchEngine::ProgressOf(int row) const
{
    for (const Slot& slot : slots_)
        if (slot.Row == row && row >= 0)
            return &slot.Progress;
    return nullptr;
}

// Returns 0 when no slot runs or the earliest slot's encoder was never made.
qint64 BatchEngine::EncoderProcessId() const
{
    const Slot* first = earliest();
    return first && first->Encoder ? first->Encoder->processId() : 0;
}

// Defers the step to the event loop with a zero timer. The run id is captured so that a step
// queued before endRun or a new Start is dropped; for example, a fillSlots queued by afterTask
// does nothing if Abort ran in between.
void BatchEngine::queueStep(void (BatchEngine::*step)())
{
    const unsigned run = runId_;
    QTimer::singleShot(0, this, [this, run, step] {
        if (run == runId_)
            (this->*step)();
    });
}

// Resets every per-run counter, and bumping runId_ voids anything still queued from an earlier
// run. Clearing slots_ destroys the previous slots' encoders and timers.
void BatchEngine::Start(const RunOptions& options)
{
    options_ = options;
    failed_ = 0;
    startFailed_ = false;
    stopAfterCurrent_ = false;
    notStarted_ = 0;
    ++runId_;
    state_ = Converting;
    rowCount_ = tasks_.Count();
    planOutputs();
    totalSeconds_ = 0;
    // Skipped rows are left out of totalSeconds_, so the total bar measures only the work this run
    // does.
    for (int row = 0; row < rowCount_; ++row)
        if (!skipped(row))
            totalSeconds_ += outputs_[static_cast<std::size_t>(row)].Task.DurationSec;
    doneSeconds_ = 0;
    slots_.clear();
    // A Jobs value of 0 or below still gives one slot.
    slots_.resize(static_cast<std::size_t>(std::max(1, options_.Jobs)));
    for (Slot& slot : slots_)
        slot.Progress.StartRun(totalSeconds_);
    shown_ = 0;
    nextRow_ = 0;
    queueStep(&BatchEngine::fillSlots);
}

// Outputs are reserved in three passes: the kept outputs, then the outputs of skipped rows, then
// decisions for the rows to run. No new output can take a name already held. Each row that will
// run gets its Output written into the list before any encoder starts.
void BatchEngine::planOutputs()
{
    outputs_.clear();
    for (int row = 0; row < rowCount_; ++row)
        outputs_.push_back({tasks_.At(row), {}});
    planner_ = std::make_unique<OutputPlanner>(PlannerFor(tasks_, options_));
    for (const std::string& kept : options_.KeepOutputs)
        planner_->Reserve(kept);
    // A retry keeps the finished outputs, so they are taken first, wherever
    // their rows are: no task of the retry may write over one.
    for (int row = 0; row < rowCount_; ++row) {
        PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
        if (!skipped(row))
            continue;
        const std::string& finished = planned.Task.Outcome.Output;
        // Finished in an earlier session: where this batch would have put it.
        planned.Path = finished.empty() ? planner_->Decide(planned.Task, row + 1) : finished;
        planner_->Reserve(planned.Path);
    }
    for (int row = 0; row < rowCount_; ++row) {
        PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
        if (skipped(row))
            continue;
        planned.Path = planner_->Decide(planned.Task, row + 1);
        TaskOutcome outcome = tasks_.At(row).Outcome;
        outcome.Output = planned.Path;
        setOutcome(row, outcome);
    }
}

// Compares the live record with the planning snapshot. Only a changed name or extension triggers a
// new decision; otherwise the planned path stands. The snapshot is refreshed in both cases, so
// later reads use the record as it was at the task's start.
std::string BatchEngine::outputFor(int row)
{
    PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
    const TaskRecord& task = tasks_.At(row);
    const bool renamed = task.OutputName != planned.Task.OutputName || task.OutputExt != planned.Task.OutputExt;
    planned.Task = task;
    // A name given while the run went on is decided now, against the whole plan.
    if (renamed) {
        planned.Path = planner_->Decide(task, row + 1);
        TaskOutcome outcome = task.Outcome;
        outcome.Output = planned.Path;
        setOutcome(row, outcome);
    }
    return planned.Path;
}

const std::string& BatchEngine::outputOf(int row) const
{
    return outputs_[static_cast<std::size_t>(row)].Path;
}

// Both stop states come before starting anything, and each ends the run only once no slot or check
// is active. skipDoneRows runs before every slot, so a skipped row never takes a slot. If
// startTask fails at once, afterTask frees its slot and queues another fillSlots, which fills that
// slot later.
void BatchEngine::fillSlots()
{
    if (state_ == StopRequested) {   // stopped between two tasks: nothing more starts
        if (!anyActive())
            startFailed_ ? endAfterStartFailure() : handleStop();
        return;
    }
    if (stopAfterCurrent_) {   // the running tasks finish; no more start
        if (!anyActive())
            finishBatch();
        return;
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        skipDoneRows();
        if (nextRow_ >= rowCount_)
            break;
        if (slots_[slot].Row < 0)
            startTask(slot, nextRow_++);
    }
    skipDoneRows();
    if (!anyActive() && nextRow_ >= rowCount_)
        finishBatch();
}

// Reads the snapshot, not the live list. A row this run marks Complete therefore never counts as
// skipped, which keeps totalSeconds_ and notStarted_ consistent.
bool BatchEngine::skipped(int row) const
{
    return options_.SkipComplete && outputs_[static_cast<std::size_t>(row)].Task.Status == TaskState::Complete;
}

void BatchEngine::skipDoneRows()
{
    while (nextRow_ < rowCount_ && skipped(nextRow_))
        ++nextRow_;
}

// Row is set first so earliest() sees this slot. For example, if slot 1 runs row 3 and slot 0 now
// starts row 4, shown_ stays on slot 1.
void BatchEngine::startTask(std::size_t index, int row)
{
    Slot& slot = slots_[index];
    slot.Row = row;
    slot.ShownPercent = -1;
    if (const Slot* first = earliest(); first == &slot)
        shown_ = index;
    // Read at its start, so options stored while the run goes on take effect.
    const std::string output = outputFor(row);
    const TaskRecord& task = outputs_[static_cast<std::size_t>(row)].Task;
    TaskOutcome outcome = tasks_.At(row).Outcome;
    // Leftovers of an earlier attempt, such as a failure reason or an earlier note, are cleared so
    // they cannot outlive a new result.
    outcome.FailureReason.clear();
    outcome.Leftover.clear();
    outcome.OutputNote.clear();
    setOutcome(row, outcome);
    setStatus(row, TaskState::Converting);
    emit taskStarted(row, FromStd(ExtractFileName(task.InputFile)));

    slot.Progress.StartTask(task.DurationSec);
    slot.Lines.Clear();
    slot.Tail.Clear();
    // The encoder writes under a temporary name; the output gets its own
    // name when it is finished and checked.
    const std::string folderProblem = MakeOutputFolder(output);
    // A folder problem becomes the error of an empty PartFile, which sends the task down the
    // failure path below.
    const PartFile part =
        folderProblem.empty() ? MakePartFile(output, OutputModeFor(task.InputFile)) : PartFile{{}, folderProblem};
    slot.PartPath = part.Path;
    // With no part file nothing is set aside, and afterTask still counts the task's seconds as
    // done.
    if (part.Path.empty()) {
        endTask(row, TaskState::Failed, slot.PartPath, part.Error);
        afterTask(index);
        return;
    }
    slot.Stalled = false;
    watch(index);
    const FittedArguments fitted = FitToDevice(options_.Parameters, task.Facts, Trimmed(task));
    // These expectations are stored for concludeCheck, which fails an output missing a stream the
    // fitted arguments called for.
    outputs_[static_cast<std::size_t>(row)].ExpectsVideo = fitted.ExpectsVideo;
    outputs_[static_cast<std::size_t>(row)].ExpectsAudio = fitted.ExpectsAudio;
    outcome.Notes = fitted.Notes;
    setOutcome(row, outcome);
    const CommandPieces args = ConversionArgs(task.InputFile, fitted.Args, TaskOptionArgs(task), part.Path);
    // Set before start because onFailedToStart and onFinished ignore a slot whose encoder is not
    // marked active.
    slot.EncoderActive = true;
    encoder(index).start(options_.EncoderPath, EncoderRun::toArguments(args.Args));
}

void BatchEngine::onChunk(std::size_t slot, const QByteArray& bytes)
{
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // The raw tail is kept for the failure text when the encoder exits badly.
    slots_[slot].Tail.Append(text);
    // Whole lines, so a progress line split over several reads still counts.
    feedProgress(slot, slots_[slot].Lines.Feed(text));
}

// A StallSeconds of 0 or below disables the watchdog. The single-shot timer is made once per slot
// and restarted on each call, so it fires only after a full StallSeconds without a statistics
// line; 120 gives 120000 ms.
void BatchEngine::watch(std::size_t index)
{
    Slot& slot = slots_[index];
    if (options_.StallSeconds <= 0)
        return;
    if (!slot.Watchdog) {
        slot.Watchdog = std::make_unique<QTimer>();
        slot.Watchdog->setSingleShot(true);
        connect(slot.Watchdog.get(), &QTimer::timeout, this, [this, index] { onStalled(index); });
    }
    slot.Watchdog->start(static_cast<int>(options_.StallSeconds * 1000));
}

// Ignored once the encoder's end was handled or a stop is under way. Stalled is read by
// onFinished, so the task fails instead of counting as stopped.
void BatchEngine::onStalled(std::size_t index)
{
    Slot& slot = slots_[index];
    if (!slot.EncoderActive || state_ != Converting)
        return;
    // Ended by us, but it is the encoder's failure: the batch goes on.
    slot.Stalled = true;
    slot.Encoder->stop();
}

void BatchEngine::feedProgress(std::size_t index, const std::vector<std::string>& lines)
{
    Slot& slot = slots_[index];
    bool examined = false;
    for (const std::string& line : lines) {
        // FeedChunk is written first so it runs for every line; the || does not skip it once an
        // earlier line was recognised.
        examined = slot.Progress.FeedChunk(line) || examined;
        // A slow encoder still prints its statistics: it is working.
        if (slot.EncoderActive && IsStatisticsLine(line))
            watch(index);
    }
    if (!examined)
        return;
    // With several at once, each running row shows its own percentage.
    if (slots_.size() > 1 && slot.Row >= 0 && slot.Progress.CurrentBar() != slot.ShownPercent) {
        slot.ShownPercent = slot.Progress.CurrentBar();
        setStatus(slot.Row, TaskStatus::ConvertingAt(slot.ShownPercent));
    }
    emit progressChanged();
}

// The cases are checked in this order: stall, user stop, bad exit, then verification. The trailing
// partial line is flushed first so the final statistics still count.
void BatchEngine::onFinished(std::size_t index, int exitCode, bool crashed)
{
    Slot& slot = slots_[index];
    if (!slot.EncoderActive)
        return;
    slot.EncoderActive = false;
    if (slot.Watchdog)
        slot.Watchdog->stop();
    if (std::string rest = slot.Lines.Flush(); !rest.empty())
        feedProgress(index, {rest});
    if (slot.Stalled) {
        endTask(slot.Row, TaskState::Failed, slot.PartPath,
                QStringLiteral("no progress for %1 s").arg(options_.StallSeconds).toStdString());
        afterTask(index);
        return;
    }
    if (state_ == StopRequested) {
        // Ended by our Stop: neither complete nor failed.
        endTask(slot.Row, TaskState::Stopped, slot.PartPath);
        // freeSlot rather than afterTask, so a stopped task's seconds are not added to the done
        // total and the bar is not reset.
        freeSlot(index);
        queueStep(&BatchEngine::fillSlots);
        return;
    }
    if (crashed || exitCode != 0) {
        endTask(slot.Row, TaskState::Failed, slot.PartPath, EncoderFailureText(exitCode, crashed, slot.Tail.Text()));
        afterTask(index);
        return;
    }
    // An exit code of 0 is not proof: the output's length is read from its
    // index where it has one, else probed beside the next task's encoder.
    if (const std::optional<Mp4Contents> mp4 = ReadMp4Index(slot.PartPath)) {
        concludeCheck(slot.Row, slot.PartPath, mp4->Seconds, {mp4->VideoTracks, mp4->AudioTracks});
    } else {
        // The part path moves into the check and the slot's copy is cleared, so the slot can take
        // the next task while the probe runs.
        startCheck(slot.Row, std::move(slot.PartPath));
        slot.PartPath.clear();
    }
    afterTask(index);
}

// The first problem found wins: a short or missing file, then a missing stream, then a failed
// placement. A length of -1 means the probe reported none. On success placeOutput clears partPath,
// so endTask sets nothing aside.
void BatchEngine::concludeCheck(int row, std::string& partPath, double length, const OutputStreams& streams)
{
    const QFileInfo output(FromStd(partPath));
    const PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
    std::string problem = OutputShortfall(output.exists(), output.size(), length, planned.Task.DurationSec);
    if (problem.empty())
        problem = MissingStream(planned.ExpectsVideo, planned.ExpectsAudio, streams);
    if (problem.empty())
        problem = placeOutput(row, partPath);
    if (problem.empty())
        endTask(row, TaskState::Complete, partPath);
    else
        endTask(row, TaskState::Failed, partPath, problem);
}

// The lookup returns early when the check is no longer in checks_. Ownership is taken out before
// erasing, so the check outlives the call to concludeCheck.
void BatchEngine::onChecked(OutputCheck* check, const ProbeResult& result)
{
    const auto found = std::find_if(checks_.begin(), checks_.end(),
                                    [check](const std::unique_ptr<OutputCheck>& c) { return c.get() == check; });
    if (found == checks_.end())
        return;
    const std::unique_ptr<OutputCheck> done = std::move(*found);
    checks_.erase(found);
    // An empty length text becomes -1 rather than going through ParseTimeText.
    concludeCheck(done->Row, done->PartPath, result.Length.empty() ? -1 : ParseTimeText(result.Length),
                  {result.Facts.VideoStreams, result.Facts.AudioStreams});
    // The probe ends in its own signal; it is deleted once that has returned.
    done->Probe.release()->deleteLater();
    // The check may have been the last activity, so fillSlots must run again to end or stop the
    // batch.
    queueStep(&BatchEngine::fillSlots);
}

// One encoder failing to start stops the whole batch. The other encoders' onFinished then sees
// StopRequested and marks their tasks Stopped. startFailed_ makes fillSlots end with
// encoderNotStarted instead of cancelled.
void BatchEngine::onFailedToStart(std::size_t index, const QString& reason)
{
    Slot& slot = slots_[index];
    if (!slot.EncoderActive)
        return;
    slot.EncoderActive = false;
    endTask(
        slot.Row, TaskState::Failed, slot.PartPath,
        QStringLiteral("The encoder could not be started:\n%1\n%2").arg(options_.EncoderPath, reason).toStdString());
    freeSlot(index);
    // The batch ends: the others are stopped and nothing more starts.
    startFailed_ = true;
    state_ = StopRequested;
    for (Slot& other : slots_)
        if (other.EncoderActive && other.Encoder)
            other.Encoder->stop();
    queueStep(&BatchEngine::fillSlots);
}

// The slot reference stays valid after freeSlot because slots_ is not resized. The bar is reset
// only for the followed slot and only if rows remain, so after the last row it keeps its value.
void BatchEngine::afterTask(std::size_t index)
{
    Slot& slot = slots_[index];
    slot.Progress.CompleteTask();
    doneSeconds_ += outputs_[static_cast<std::size_t>(slot.Row)].Task.DurationSec;
    const bool followed = index == shown_;
    freeSlot(index);
    skipDoneRows();   // the last task converted keeps its bar
    if (followed && nextRow_ < rowCount_) {
        slot.Progress.ResetCurrentBar();
        emit currentReset();
    }
    queueStep(&BatchEngine::fillSlots);
}

void BatchEngine::freeSlot(std::size_t index)
{
    // If nothing is running, shown_ keeps its old slot.
    slots_[index].Row = -1;
    // The current bar follows the earliest task still running.
    if (const Slot* first = earliest())
        shown_ = static_cast<std::size_t>(first - slots_.data());
}

void BatchEngine::handleStop()
{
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

// The end action is read from options_.End now, so choices changed during the run count.
// notStarted_ counts the unskipped rows from nextRow_ on; it is nonzero only when
// stop-after-current ended the run early.
void BatchEngine::finishBatch()
{
    const BatchEndAction action = ChooseBatchEndAction(options_.End);
    skipDoneRows();
    notStarted_ = 0;
    for (int row = nextRow_; row < rowCount_; ++row)
        notStarted_ += skipped(row) ? 0 : 1;
    // Idle before the end action: closing the window on the way is no stop.
    endRun();
    emit finished(action, failed_, rowCount_);
    emit ended();
}

// Bumping runId_ turns every step already queued into a no-op.
void BatchEngine::endRun()
{
    state_ = Idle;
    ++runId_;
}

// Pending output checks are not cancelled; fillSlots waits for them, because anyActive counts
// checks and onChecked queues fillSlots.
void BatchEngine::Stop()
{
    if (state_ != Converting)
        return;
    state_ = StopRequested;
    for (Slot& slot : slots_)
        if (slot.Encoder)
            slot.Encoder->stop();
}

// The queued fillSlots ends the batch at once when nothing is running, or starts tasks again when
// the flag is cleared.
void BatchEngine::SetStopAfterCurrent(bool on)
{
    if (state_ != Converting || stopAfterCurrent_ == on)
        return;
    stopAfterCurrent_ = on;
    // Ticked between two tasks, or unticked after the last running one ended.
    queueStep(&BatchEngine::fillSlots);
}

// Runs synchronously with no queued follow-up, and endRun voids any steps already queued. Clearing
// checks_ destroys their probes, so onChecked never fires for them.
void BatchEngine::Abort()
{
    if (state_ == Idle)
        return;
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        Slot& slot = slots_[index];
        if (slot.EncoderActive) {
            slot.EncoderActive = false;
            slot.Encoder.reset();   // ends the encoder and waits until it is gone
            endTask(slot.Row, TaskState::Stopped, slot.PartPath);
        }
        slot.Row = -1;
    }
    // An encoder that ended well, but an output never checked does not count
    // as finished: it is kept aside like a stopped one.
    for (const std::unique_ptr<OutputCheck>& check : checks_)
        endTask(check->Row, TaskState::Stopped, check->PartPath);
    checks_.clear();
    endRun();
    emit ended();
}

// Reads the live list, so failures left from earlier runs appear too.
std::vector<QString> BatchEngine::FailureLines() const
{
    std::vector<QString> lines;
    for (int row = 0; row < tasks_.Count(); ++row) {
        const TaskRecord& task = tasks_.At(row);
        if (task.Status != TaskState::Failed)
            continue;
        lines.push_back(QStringLiteral("Failed: %1: %2")
                            .arg(FromStd(task.InputFile), FromStd(task.Outcome.FailureReason).simplified()));
    }
    return lines;
}

// A blank record carrying only the status is written with PartStatus.
void BatchEngine::setStatus(int row, const TaskStatus& status)
{
    TaskRecord task;
    task.Status = status;
    tasks_.Write(row, PartStatus, task);
}

void BatchEngine::setOutcome(int row, const TaskOutcome& outcome)
{
    TaskRecord task;
    task.Outcome = outcome;
    tasks_.Write(row, PartOutcome, task);
}

// failed_ counts only Failed endings. partPath is cleared through the reference, so the slot or
// check that held it cannot set it aside a second time. Leftover is recorded only when
// SetAsideIncomplete returned a path.
void BatchEngine::endTask(int row, TaskState state, std::string& partPath, const std::string& reason)
{
    TaskOutcome outcome = tasks_.At(row).Outcome;
    if (state == TaskState::Failed) {
        outcome.FailureReason = reason;
        ++failed_;
    }
    if (!partPath.empty()) {
        const std::string kept = SetAsideIncomplete(partPath, outputOf(row));
        partPath.clear();
        if (!kept.empty())
            outcome.Leftover = kept;
    }
    // The outcome first, so whoever follows the status finds it complete.
    setOutcome(row, outcome);
    setStatus(row, state);
    emit taskFinished(row);
}

// Overwrite replaces the planned path. Rename loops: when the target exists, the planner's
// NextFree gives another name, until the move succeeds or fails. If the name changed, the task's
// Output and a note are updated along with planned.Path.
std::string BatchEngine::placeOutput(int row, std::string& partPath)
{
    PlannedOutput& planned = outputs_[static_cast<std::size_t>(row)];
    if (!options_.Rename) {
        // Overwrite: whatever has the name is replaced in one step, so the
        // name never stands empty or half-written.
        const MoveResult moved = MoveReplacing(partPath, planned.Path);
        if (moved.Outcome == MoveOutcome::Failed)
            return moved.Error;
        partPath.clear();
        return {};
    }
    // Rename: a file that took the name while the task ran (another program,
    // another run into this folder) is kept; the output takes the next free name.
    std::string target = planned.Path;
    for (;;) {
        const MoveResult moved = MoveWithoutReplacing(partPath, target);
        if (moved.Outcome == MoveOutcome::Failed)
            return moved.Error;
        if (moved.Outcome == MoveOutcome::Moved)
            break;
        target = planner_->NextFree(planned.Task, row + 1);
    }
    partPath.clear();
    if (target != planned.Path) {
        TaskOutcome outcome = tasks_.At(row).Outcome;
        outcome.OutputNote = planned.Path + " appeared while the task ran, so the output took the next free name.";
        outcome.Output = target;
        setOutcome(row, outcome);
        planned.Path = target;
    }
    return {};
}
