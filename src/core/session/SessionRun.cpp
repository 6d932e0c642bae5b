// The session's run: the one place the options of a run are made, the
// refusals of a Start, and the engine's reports passed on.
#include "session/Session.h"

#include <QFileInfo>

#include "convert/BatchEngine.h"
#include "tasks/TaskIntake.h"

// The profile is read before anything else so that a profile that throws becomes a ProfileUnusable
// refusal carrying the exception's text. FirstAudioOnly is set after the profile's arguments, so
// the request's value replaces whatever the profile gave. Rename is the inverse of the Overwrite
// setting, and SkipComplete simply follows Retry.
Result<RunOptions, StartRefusal> Session::runOptions(const StartRequest& request) const
{
    RunOptions options;
    try {
        options.Parameters = profileArguments();
    } catch (const std::runtime_error& error) {   // ProfileDefect or IniFileError
        return StartRefusal{StartRefusal::Kind::ProfileUnusable, error.what()};
    }
    options.Parameters.FirstAudioOnly = request.FirstAudioOnly;
    options.EncoderPath = encoderPath_;
    options.OutputFolder = settings_.OutputPath;
    options.OutputExtension = outputExtension_.toStdString();
    options.Rename = !settings_.Overwrite;
    options.Jobs = settings_.Jobs;
    options.StallSeconds = settings_.StallSeconds;
    options.End = endChoices();
    options.SkipComplete = request.Retry;
    options.KeepOutputs = request.KeepOutputs;
    return options;
}

// The checks run in this order and the first that holds is returned, so a running batch is
// reported even when the folder is also missing. None holding gives nullopt.
std::optional<StartRefusal> Session::startBlocker() const
{
    using Kind = StartRefusal::Kind;
    // A stopped run may still be ending: a second run never starts on top of it.
    if (isRunning())
        return StartRefusal{Kind::Running, {}};
    if (!QFileInfo(outputFolder()).isDir())
        return StartRefusal{Kind::NoOutputFolder, {}};
    // Inputs still being listed belong to the batch: it never starts half-listed.
    if (isAdding())
        return StartRefusal{Kind::Adding, {}};
    if (tasks_.Count() == 0)
        return StartRefusal{Kind::NoTasks, {}};
    return std::nullopt;
}

// All refusals (blockers, an unusable profile, and the check unless Force is set) come before any
// effect. A refused Start therefore leaves the intake unpaused and sends no runningChanged. The
// pause set here is lifted only by the engine's ended signal, in forwardEngineSignals.
Result<Done, StartRefusal> Session::start(const StartRequest& request)
{
    if (const std::optional<StartRefusal> blocker = startBlocker())
        return *blocker;
    const Result<RunOptions, StartRefusal> options = runOptions(request);
    if (!options)
        return options.refusal();
    if (!request.Force) {
        if (const std::string problem = CheckBeforeStart(tasks_, *options, freeSpace_); !problem.empty())
            return StartRefusal{StartRefusal::Kind::CheckFailed, problem};
    }
    // A batch walks the rows; no probe lists a task meanwhile.
    intake_->setPaused(true);
    emit runningChanged(true);
    engine_->Start(*options);
    if (request.Retry) {
        // The engine has taken the tasks but starts none before the next turn.
        TaskRecord reset;
        // reset carries only a Status and is written under PartStatus to every row still Failed
        // after the engine has taken the tasks.
        reset.Status = TaskState::Ok;
        for (int row = 0; row < tasks_.Count(); ++row)
            if (tasks_.At(row).Status == TaskState::Failed)
                tasks_.Write(row, PartStatus, reset);
    }
    return Done{};
}

Result<Done, StartRefusal> Session::retryFailed()
{
    // A default request with Retry set: Force stays false, so the check before the start still
    // runs, and FirstAudioOnly and KeepOutputs stay empty.
    StartRequest request;
    request.Retry = true;
    return start(request);
}

void Session::stop()
{
    engine_->Stop();
}

void Session::stopAfterCurrent(bool on)
{
    engine_->SetStopAfterCurrent(on);
}

void Session::abort()
{
    engine_->Abort();
}

bool Session::isRunning() const
{
    // Any state other than Idle counts, so a stopped run that has not yet ended still blocks a new
    // Start.
    return engine_->ConvertState() != BatchEngine::Idle;
}

int Session::runState() const
{
    return engine_->ConvertState();
}

int Session::currentPercent() const
{
    return engine_->CurrentBar();
}

int Session::totalPercent() const
{
    return engine_->TotalBar();
}

const ProgressState* Session::progressOf(int row) const
{
    return engine_->ProgressOf(row);
}

qint64 Session::encoderProcessId() const
{
    return engine_->EncoderProcessId();
}

int Session::notStarted() const
{
    return engine_->NotStarted();
}

BatchCounts Session::countOutcomes() const
{
    // Counted from the task list's rows, not asked of the engine.
    return CountOutcomes(tasks_);
}

std::vector<QString> Session::failureLines() const
{
    return engine_->FailureLines();
}

// ended is the one signal that does more than forward. It resumes the intake paused in start
// before telling listeners the run is over, so listing can go on by the time runningChanged(false)
// and runEnded arrive.
void Session::forwardEngineSignals()
{
    BatchEngine* engine = engine_.get();
    connect(engine, &BatchEngine::taskStarted, this, &Session::taskStarted);
    connect(engine, &BatchEngine::taskFinished, this, &Session::taskFinished);
    connect(engine, &BatchEngine::progressChanged, this, &Session::progressChanged);
    connect(engine, &BatchEngine::currentReset, this, &Session::currentReset);
    connect(engine, &BatchEngine::cancelled, this, &Session::runCancelled);
    connect(engine, &BatchEngine::encoderNotStarted, this, &Session::encoderNotStarted);
    connect(engine, &BatchEngine::finished, this, &Session::runFinished);
    connect(engine, &BatchEngine::ended, this, [this] {
        intake_->setPaused(false);
        emit runningChanged(false);
        emit runEnded();
    });
}
