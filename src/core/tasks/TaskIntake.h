#pragma once
// The inputs on their way into the task list: paths go in, each is probed
// without waiting (several probes at once), and the tasks come out in the
// order the paths were given, each with its own probe results. A later path
// whose probe ends first waits for the earlier ones; a probe that hangs is
// ended after its timeout and gives its task empty results, holding up the
// others no longer than that. Knows no widgets: a window or a terminal
// drives it.
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "encoder/Probe.h"

class AsyncProbe;
class TaskList;

class TaskIntake : public QObject {
    Q_OBJECT
public:
    explicit TaskIntake(TaskList& tasks, QObject* parent = nullptr);
    ~TaskIntake() override;

    // What a new task needs beyond its probe: the encoder that probes, and
    // the output extension current when the task is listed.
    void setEncoderPath(const QString& path) { encoderPath_ = path; }
    void setOutputExtension(std::function<std::string()> current) { outputExtension_ = std::move(current); }

    // Queues the path after those already waiting. False when it is refused:
    // its input is listed already, or waiting or being probed. relativeFolder:
    // the sub-folder of a listed folder tree the path lies in (its task's
    // RelativeFolder).
    bool enqueue(const std::string& path, const std::string& relativeFolder = {});
    // Drops what is waiting and ends the probes that run, without a report.
    void cancel();
    // While paused no probe starts and no task is listed; what is ready waits.
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }

    bool busy() const { return !entries_.empty(); }
    // How long one probe may take before its encoder is ended.
    int probeTimeoutMs() const { return probeTimeoutMs_; }
    void setProbeTimeoutMs(int milliseconds) { probeTimeoutMs_ = milliseconds; }
    // How many probes run at once: one per core, at least two.
    int maxProbes() const { return static_cast<int>(slots_.size()); }

signals:
    // A task has been appended at row with the probe results it got.
    void listed(int row, const ProbeResult& probe);
    // The last waiting path has been listed (or refused).
    void drained();

private:
    struct Entry {
        std::uint64_t id = 0;
        std::string path;
        std::string key;   // canonical path, for refusing a second spelling
        std::string relativeFolder;
        bool probed = false;
        ProbeResult probe;
    };
    struct Slot {
        std::unique_ptr<AsyncProbe> probe;
        std::uint64_t entryId = 0;   // meaningful while the probe runs
    };

    void onProbed(Slot& slot, const ProbeResult& probe);
    Entry* entryOf(std::uint64_t id);
    // Lists what is ready at the front and starts probes on free slots, until
    // nothing more changes; reports drained() when the queue ran dry.
    void pump();
    bool listReady();
    void startProbes();

    TaskList& tasks_;
    QString encoderPath_;
    std::function<std::string()> outputExtension_;
    std::deque<Entry> entries_;                // in the order given
    std::unordered_set<std::string> queued_;   // the keys of entries_
    std::size_t started_ = 0;                  // entries at the front whose probe began
    std::vector<Slot> slots_;
    std::uint64_t nextId_ = 1;
    std::uint64_t generation_ = 0;   // counts cancels
    int probeTimeoutMs_ = ProbeTimeoutMs;
    bool paused_ = false;
    bool pumping_ = false;
    bool pumpAgain_ = false;
};
