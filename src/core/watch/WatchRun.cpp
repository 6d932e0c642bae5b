/*
 * Turns a folder watch into conversions. A settled file passes the path checks, is marked busy and
 * joins queue_. When the session is idle, next moves the queued files of the first one's
 * sub-folder into batch_ and lists them in the session. Once they are listed, non-media tasks
 * fail, the mirrored output folder is made and the session starts. Each finished task is recorded
 * in WatchState and written to the state file, then leaves busy_ and batch_. The flags listing_,
 * finishing_ and ended_ keep to one batch at a time and emit ended once, after finish, when
 * nothing is listed or running.
 */
#include "watch/WatchRun.h"

#include <QDir>
#include <QTimer>

#include <cstdio>

#include "session/Session.h"
#include "settings/FileStore.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskList.h"

namespace {

const std::string NotMedia = "not a video or audio file the encoder can read";

TaskEvent Event(const std::string& input, const std::string& output = {}, const std::string& reason = {})
{
    TaskEvent event;
    event.Input = input;
    event.Output = output;
    event.Reason = reason;
    return event;
}

}   // namespace

WatchRun::WatchRun(Session& session, StartRequest request, WatchSettings settings, QObject* parent)
    : QObject(parent),
      session_(session),
      request_(std::move(request)),
      outputRoot_(session.outputFolder().toStdString()),
      settings_(std::move(settings)),
      statePath_(WatchState::PathIn(outputRoot_)),
      stateFile_(outputRoot_),
      tree_(settings_.Folder, outputRoot_),
      watch_(settings_.Folder, settings_.Recursive, settings_.SettleSeconds,
             [this](const std::string& path, const FileStamp& stamp) {
                 // A file that is queued or in the batch, or whose current stamp the state already
                 // handled, isn't reported again. A changed stamp makes it new again.
                 return busy_.count(path) != 0 || state_.Handled(path, stamp);
             })
{
    connect(&watch_, &FolderWatch::found, this,
            [this](const std::string& path) { print(WatchEvent::Found, Event(path)); });
    connect(&watch_, &FolderWatch::settled, this, &WatchRun::onSettled);
    // Nobody is there to answer the check before the start: each batch starts as it comes.
    request_.Force = true;
    connect(&session_, &Session::allListed, this, &WatchRun::onListed);
    connect(&session_, &Session::taskStarted, this,
            [this](int row, const QString&) { print(WatchEvent::Converting, eventOf(row)); });
    connect(&session_, &Session::taskFinished, this, &WatchRun::onTaskFinished);
    connect(&session_, &Session::runEnded, this, &WatchRun::onEngineEnded);
}

bool WatchRun::hold(std::string& problem)
{
    return stateFile_.Hold(problem);
}

bool WatchRun::load(std::string& problem)
{
    std::string bytes;
    try {
        bytes = stateFile_.Read();
        // An empty state file means nothing was handled yet. A read error or a text that Parse
        // rejects becomes the reason given to RunWatch.
        if (bytes.empty())
            return true;
    } catch (const FileStoreError& error) {
        problem = error.what();
        return false;
    }
    return state_.Parse(bytes, problem);
}

void WatchRun::start()
{
    print(WatchEvent::Watching, Event(settings_.Folder, outputRoot_));
    watch_.start();
}

void WatchRun::finish()
{
    finishing_ = true;
    watch_.stop();
    // Queued files were never recorded, so the next start finds them again.
    queue_.clear();
    // After the signal's own turn of the loop, so the session has taken it.
    QTimer::singleShot(0, this, &WatchRun::endIfIdle);
}

void WatchRun::endIfIdle()
{
    // Called after finish, after listing and after the engine ends. ended_ makes sure ended is
    // emitted only once.
    if (ended_ || listing_ || session_.isRunning())
        return;
    ended_ = true;
    print(WatchEvent::Ended, Event(settings_.Folder));
    emit ended();
}

void WatchRun::onSettled(const std::string& path, const std::string& relativeFolder, const FileStamp& stamp)
{
    const Waiting file{path, relativeFolder, stamp};
    // Planted links lead nowhere the watcher was not given; a name the encoder
    // would be handed changed (not UTF-8, too long) can't be converted.
    std::string problem = tree_.Problem(path);
    if (problem.empty())
        problem = InputPathProblem(path);
    if (!problem.empty()) {
        fail(file, problem);
        return;
    }
    // Marked busy before it is queued, so the watcher's ignore callback skips it from the next
    // look on.
    busy_.insert(path);
    queue_.push_back(file);
    next();
}

void WatchRun::next()
{
    // One batch at a time: nothing new while finishing, while a batch is being listed or while the
    // engine runs.
    if (finishing_ || listing_ || session_.isRunning() || queue_.empty())
        return;
    // One batch, one output folder: the files of the first one's sub-folder.
    const std::string relative = queue_.front().RelativeFolder;
    // Keeps none of the previous batch's rows, so the session's tasks are exactly this batch.
    session_.arrangeTasks({});
    batch_.clear();
    listing_ = true;
    std::vector<Waiting> taken;
    std::vector<SortedInput> inputs;
    // With a queue of a/x, b/y, a/z whose first file is in "a", the batch takes x and z and leaves
    // b/y queued.
    for (auto file = queue_.begin(); file != queue_.end();) {
        if (file->RelativeFolder != relative) {
            ++file;
            continue;
        }
        batch_[file->Path] = *file;
        taken.push_back(*file);
        inputs.push_back({file->Path, {}, {}, false});
        file = queue_.erase(file);
    }
    // The session marks each input it took as Queued. One it didn't take fails as a duplicate.
    session_.queue(inputs);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (!inputs[i].Queued)
            fail(taken[i], "it is listed twice");
    // While the session is still adding, its allListed signal brings onListed later; otherwise the
    // listing is over now.
    if (!session_.isAdding())
        onListed();
}

void WatchRun::onListed()
{
    // Acts only on a listing begun by next.
    if (!listing_)
        return;
    listing_ = false;
    if (finishing_) {   // not converted: found again at the next start
        for (const auto& [path, file] : batch_)
            busy_.erase(path);
        batch_.clear();
        endIfIdle();
        return;
    }
    convertListed();
}

void WatchRun::convertListed()
{
    const TaskList& tasks = session_.tasks();
    std::vector<int> kept;
    for (int row = 0; row < tasks.Count(); ++row) {
        const TaskRecord& task = tasks.At(row);
        // A task whose probe found neither video nor audio is failed and dropped from the
        // session's list.
        if (task.Facts.HasVideo() || task.Facts.HasAudio())
            kept.push_back(row);
        else if (const auto file = batch_.find(task.InputFile); file != batch_.end())
            fail(file->second, NotMedia);
    }
    if (static_cast<int>(kept.size()) != tasks.Count())
        session_.arrangeTasks(kept);
    // tasks is read again after arrangeTasks. When no task is left, the next sub-folder's batch is
    // tried.
    if (tasks.Count() == 0) {
        next();
        return;
    }
    // Every file in batch_ shares one sub-folder, so the first entry names it.
    const std::string relative = batch_.begin()->second.RelativeFolder;
    // With no mirrored folder, or one that can't be made, every task of the batch fails.
    const std::optional<std::string> folder = MirroredOutputFolder(outputRoot_, relative);
    if (!folder || !QDir().mkpath(QString::fromStdString(*folder))) {
        failBatch("its output folder " + folder.value_or(relative) + " can't be made");
        return;
    }
    session_.setOutputFolder(QString::fromStdString(*folder));
    // A copy per batch, so the kept outputs of one batch don't build up in request_.
    StartRequest request = request_;
    // No task takes the name of an earlier input's output; a changed file may
    // replace its own (with Overwrite).
    for (int row = 0; row < tasks.Count(); ++row)
        for (std::string& output : state_.OutputsBesides(tasks.At(row).InputFile))
            request.KeepOutputs.push_back(std::move(output));
    if (const auto started = session_.start(request); !started)
        failBatch(started.refusal().Reason);
}

void WatchRun::failBatch(const std::string& reason)
{
    // Only files still listed as tasks are failed, so the non-media ones already failed aren't
    // failed twice.
    const TaskList& tasks = session_.tasks();
    for (int row = 0; row < tasks.Count(); ++row)
        fail(batch_[tasks.At(row).InputFile], reason);
    session_.arrangeTasks({});
    next();
}

void WatchRun::onTaskFinished(int row)
{
    const TaskRecord& task = session_.tasks().At(row);
    const auto file = batch_.find(task.InputFile);
    const TaskEvent event = eventOf(row);
    // A stopped task is neither recorded nor failed, so its version counts as unhandled at the
    // next start.
    if (task.Status == TaskState::Stopped) {
        print(WatchEvent::Stopped, event);   // converted again at the next start
    } else if (file != batch_.end()) {
        const bool completed = task.Status == TaskState::Complete;
        record(file->second, completed, task.Outcome.Output, completed ? std::string() : task.Outcome.FailureReason);
        print(completed ? WatchEvent::Done : WatchEvent::Failed, event);
    }
    if (file != batch_.end()) {
        // Leaving busy_ lets ignore fall back on the state: the same stamp is skipped, and a
        // changed file is taken again.
        busy_.erase(file->first);
        batch_.erase(file);
    }
}

void WatchRun::onEngineEnded()
{
    // Tasks the batch did not start (stopped after the current task) are
    // neither recorded nor busy: the next start finds them again.
    for (const auto& [path, file] : batch_)
        busy_.erase(path);
    batch_.clear();
    if (finishing_) {
        endIfIdle();
        return;
    }
    // After the engine's own signal has returned.
    QTimer::singleShot(0, this, &WatchRun::next);
}

void WatchRun::record(const Waiting& file, bool completed, const std::string& output, const std::string& reason)
{
    // The stamp is stored with the outcome, so Handled recognises this version later. The whole
    // state text is written each time.
    state_.Record(file.Path, {file.Stamp, completed, output, reason});
    try {
        stateFile_.Write(state_.Text());
    } catch (const FileStoreError& error) {
        // A write failure is reported but doesn't stop the run; the record stays in memory for
        // this run.
        std::fprintf(stderr, "lumora: the state of the watched folder can't be kept in %s: %s\n", statePath_.c_str(),
                     error.what());
        std::fflush(stderr);
    }
}

void WatchRun::fail(const Waiting& file, const std::string& reason)
{
    // Recorded as not completed, so this version isn't tried again until the file changes.
    record(file, false, {}, reason);
    busy_.erase(file.Path);
    print(WatchEvent::Failed, Event(file.Path, {}, reason));
}

TaskEvent WatchRun::eventOf(int row) const
{
    const TaskRecord& task = session_.tasks().At(row);
    TaskEvent event;
    event.Input = task.InputFile;
    event.Output = task.Outcome.Output;
    event.Reason = task.Outcome.FailureReason;
    event.Leftover = task.Outcome.Leftover;
    event.Notes = task.Outcome.NotesText();
    return event;
}

void WatchRun::print(WatchEvent kind, const TaskEvent& event) const
{
    // One line per event, as JSON or as text, flushed at once so a reader of a pipe sees each
    // event as it happens.
    std::fputs((WatchEventLine(kind, event, settings_.Json) + "\n").c_str(), stdout);
    std::fflush(stdout);
}
