#include "tasks/TaskIntake.h"

#include <QThread>

#include <algorithm>

#include "encoder/AsyncProbe.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskList.h"
#include "tasks/TaskRecord.h"

TaskIntake::TaskIntake(TaskList& tasks, QObject* parent)
    : QObject(parent),
      tasks_(tasks)
{
    // Probes mostly wait on the encoder's reading and decoding: one per core
    // keeps the machine busy, and even a single core gains from two.
    slots_.resize(static_cast<std::size_t>(std::max(2, QThread::idealThreadCount())));
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].probe = std::make_unique<AsyncProbe>();
        connect(slots_[i].probe.get(), &AsyncProbe::finished, this,
                [this, i](const ProbeResult& probe) { onProbed(slots_[i], probe); });
    }
}

TaskIntake::~TaskIntake()
{
    // The task list may be gone already: end the probes without a word to it.
    for (Slot& slot : slots_)
        slot.probe->disconnect(this);
    slots_.clear();
}

bool TaskIntake::enqueue(const std::string& path, const std::string& relativeFolder)
{
    std::string key = CanonicalPath(path);
    if (queued_.count(key) > 0 || tasks_.ContainsCanonical(key))
        return false;
    queued_.insert(key);
    Entry entry;
    entry.id = nextId_++;
    entry.path = path;
    entry.key = std::move(key);
    entry.relativeFolder = relativeFolder;
    entries_.push_back(std::move(entry));
    pump();
    return true;
}

void TaskIntake::cancel()
{
    ++generation_;
    for (Slot& slot : slots_) {
        slot.probe->cancel();
        slot.entryId = 0;
    }
    entries_.clear();
    queued_.clear();
    started_ = 0;
}

void TaskIntake::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    paused_ = paused;
    if (!paused_)
        pump();
}

void TaskIntake::onProbed(Slot& slot, const ProbeResult& probe)
{
    Entry* entry = entryOf(slot.entryId);
    slot.entryId = 0;
    if (entry) {
        entry->probed = true;
        entry->probe = probe;
    }
    pump();
}

TaskIntake::Entry* TaskIntake::entryOf(std::uint64_t id)
{
    if (entries_.empty() || id < entries_.front().id)
        return nullptr;
    const std::uint64_t index = id - entries_.front().id;   // ids run without gaps
    return index < entries_.size() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

void TaskIntake::pump()
{
    // A slot of listed() may queue more or cancel: the outer pump goes on.
    if (pumping_) {
        pumpAgain_ = true;
        return;
    }
    pumping_ = true;
    const std::uint64_t generation = generation_;
    bool listedAny = false;
    do {
        pumpAgain_ = false;
        listedAny = listReady() || listedAny;
        startProbes();
    } while (pumpAgain_);
    pumping_ = false;
    // A cancelled queue ends without a report, as closing the window wants.
    if (listedAny && entries_.empty() && generation == generation_)
        emit drained();
}

bool TaskIntake::listReady()
{
    bool listedAny = false;
    while (!paused_ && !entries_.empty() && entries_.front().probed) {
        Entry entry = std::move(entries_.front());
        entries_.pop_front();
        --started_;
        queued_.erase(entry.key);
        listedAny = true;
        // Someone may have listed the input meanwhile, under another spelling.
        if (tasks_.ContainsCanonical(entry.key))
            continue;
        const std::string extension = outputExtension_ ? outputExtension_() : std::string();
        TaskRecord record =
            NewTaskRecord(entry.path, entry.probe.Length, entry.probe.Size, extension, entry.probe.Facts);
        record.RelativeFolder = std::move(entry.relativeFolder);
        // Marked at once, not "OK" until a Start fails on it.
        if (!entry.probe.Unreadable.empty()) {
            record.Status = TaskState::Failed;
            record.Outcome.FailureReason = entry.probe.Unreadable;
        }
        const int row = tasks_.Append(record, entry.key);
        emit listed(row, entry.probe);
    }
    return listedAny;
}

void TaskIntake::startProbes()
{
    // Probes start in the order given, so the started entries are a prefix.
    for (Slot& slot : slots_) {
        if (paused_ || started_ >= entries_.size())
            return;
        if (slot.entryId != 0)
            continue;
        Entry& entry = entries_[started_++];
        slot.entryId = entry.id;
        slot.probe->start(encoderPath_, entry.path, probeTimeoutMs_);
    }
}
