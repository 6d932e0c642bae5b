/*
 * The list's thread builds the journal text in handOver and stores it as the single pending Job
 * under mutex_. The worker thread in run takes it, writes or removes the file, and posts the
 * outcome back through a queued call to finished. A job not yet taken is replaced by the next
 * handover. busy_ marks a write in progress so that flush and discard can wait for it. failing_
 * keeps failed to one signal per stretch of failures.
 */
#include "tasks/JournalWriter.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "settings/FileStore.h"
#include "tasks/TaskJournal.h"
#include "tasks/TaskList.h"

namespace {

namespace fs = std::filesystem;

// An input given relative to the working folder is kept with its whole path:
// the next start may run from another folder, where the same relative name
// is another video.
TaskRecord WithAbsoluteInput(TaskRecord task)
{
    std::error_code error;
    const fs::path whole = fs::absolute(task.InputFile, error);
    if (!error)
        task.InputFile = whole.string();
    return task;
}

}   // namespace

JournalWriter::JournalWriter(const TaskList& tasks, const QString& path, QObject* parent)
    : QObject(parent),
      tasks_(tasks),
      path_(path),
      nativePath_(QFile::encodeName(path).toStdString()),
      worker_([this] { run(); })
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &JournalWriter::handOver);
    connect(&tasks_, &TaskList::appended, this, &JournalWriter::schedule);
    // Of the changed notifications, only outcome changes and status changes with a non-negative
    // Percent are skipped; every other change schedules a write.
    connect(&tasks_, &TaskList::changed, this, [this](int row, int part) {
        // A running task's percentage restores as its plain converting did:
        // no need to write the whole list again for each step of it. The
        // outcome of a run is not kept at all.
        if (part == PartOutcome || (part == PartStatus && tasks_.At(row).Status.Percent >= 0))
            return;
        schedule();
    });
    connect(&tasks_, &TaskList::arranged, this, &JournalWriter::schedule);
    connect(&tasks_, &TaskList::cleared, this, &JournalWriter::schedule);
}

JournalWriter::~JournalWriter()
{
    {
        // quit_ is set under the lock that run waits with. run returns only when no job is
        // pending, so a job already handed over is still written before join; a change only
        // scheduled on the timer is not.
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void JournalWriter::flush()
{
    // A change still waiting on the timer is handed over now. The wait then ends once no job is
    // pending and none is running, which run signals after clearing busy_.
    if (timer_.isActive()) {
        timer_.stop();
        handOver();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !pending_ && !busy_; });
}

void JournalWriter::keep()
{
    flush();
    stopFollowing();
}

void JournalWriter::stopFollowing()
{
    stopped_ = true;
    timer_.stop();
    disconnect(&tasks_, nullptr, this, nullptr);
}

void JournalWriter::discard()
{
    // Following stops first so no new handover can arrive. The pending job is dropped and a
    // running write awaited before the file is removed, so no write can recreate it afterwards.
    stopFollowing();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        pending_.reset();
        wake_.wait(lock, [this] { return !busy_; });
    }
    QFile::remove(path_);
}

void JournalWriter::schedule()
{
    if (!stopped_ && !timer_.isActive())
        timer_.start();
}

void JournalWriter::handOver()
{
    // Counts every handover, including removals and texts later replaced before they were written.
    ++writes_;
    Job job;
    job.Remove = tasks_.Count() == 0;
    if (!job.Remove) {
        TaskJournalText text;
        for (int row = 0; row < tasks_.Count(); ++row) {
            const TaskRecord& task = tasks_.At(row);
            // Absolute inputs go in unchanged; for others, WithAbsoluteInput keeps the original
            // name if the absolute path can't be made.
            if (fs::path(task.InputFile).is_absolute())
                text.Add(task);
            else
                text.Add(WithAbsoluteInput(task));
        }
        job.Text = text.Finish();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = std::move(job);
    }
    wake_.notify_all();
}

void JournalWriter::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Wakes for a job or for quit; quit with no job pending ends the thread.
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (!pending_)
            return;
        const Job job = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        // The lock is released while writing, so handOver can store a newer job and flush can wait
        // without blocking the disk work.
        lock.unlock();
        const QString problem = QString::fromStdString(perform(job));
        // Delivered on the list's thread; dropped if the writer is gone by then.
        QMetaObject::invokeMethod(
            this, [this, problem] { finished(problem); }, Qt::QueuedConnection);
        lock.lock();
        busy_ = false;
        wake_.notify_all();
    }
}

std::string JournalWriter::perform(const Job& job) const
{
    if (!job.Remove) {
        try {
            WriteFileBytes(nativePath_, job.Text);
        } catch (const FileStoreError& error) {
            return error.what();
        }
        return {};
    }
    // A journal that is already absent counts as removed.
    if (std::remove(nativePath_.c_str()) != 0 && errno != ENOENT)
        return "Can't remove \"" + nativePath_ + "\": " + std::system_category().message(errno);
    return {};
}

void JournalWriter::finished(const QString& problem)
{
    // A success clears failing_; only the first failure after a success sends failed.
    if (problem.isEmpty()) {
        failing_ = false;
        return;
    }
    if (!failing_) {
        failing_ = true;
        emit failed(problem);
    }
}
