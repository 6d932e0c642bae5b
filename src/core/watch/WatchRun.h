#pragma once
// A watched folder converted as files appear: each file that has settled is
// queued; whenever the session is idle the queue becomes a batch (the files
// of one sub-folder, probed first), converted with the same output plan,
// Rename/Overwrite rule and engine as any batch. What each file came to is
// kept in the state file beside the outputs, so it is not converted again
// until it changes.
#include <QObject>

#include <deque>
#include <map>
#include <set>
#include <string>

#include "session/StartRequest.h"
#include "terminal/WatchLines.h"
#include "watch/FolderWatch.h"
#include "watch/WatchState.h"
#include "watch/WatchStateFile.h"
#include "watch/WatchedTree.h"

class Session;

struct WatchSettings {
    std::string Folder;   // ends with the separator
    bool Recursive = false;
    double SettleSeconds = 5;
    bool Json = false;
};

class WatchRun : public QObject {
    Q_OBJECT
public:
    // The session's output folder is the root of the outputs; every batch
    // starts with the request (and the outputs of earlier conversions kept).
    WatchRun(Session& session, StartRequest request, WatchSettings settings, QObject* parent = nullptr);

    // Takes the output folder for this watcher; false, with the reason, when
    // another watcher has it.
    bool hold(std::string& problem);
    // Reads the state file (once held); false, with the reason, when it can't be used.
    bool load(std::string& problem);
    void start();
    // Watches no more; the batch under way ends as the session was told
    // (finishing its tasks, or stopped). Then ended().
    void finish();

signals:
    void ended();

private:
    struct Waiting {
        std::string Path;
        std::string RelativeFolder;
        FileStamp Stamp;
    };

    void onSettled(const std::string& path, const std::string& relativeFolder, const FileStamp& stamp);
    void next();
    void onListed();
    void convertListed();
    void onTaskFinished(int row);
    void onEngineEnded();
    void endIfIdle();

    // Keeps what a version of a file came to, on disk at once.
    void record(const Waiting& file, bool completed, const std::string& output, const std::string& reason);
    void fail(const Waiting& file, const std::string& reason);
    // Every task of the batch fails for the reason, and the next batch begins.
    void failBatch(const std::string& reason);
    TaskEvent eventOf(int row) const;
    void print(WatchEvent kind, const TaskEvent& event) const;

    Session& session_;
    StartRequest request_;
    std::string outputRoot_;
    WatchSettings settings_;
    std::string statePath_;
    WatchState state_;
    WatchStateFile stateFile_;
    WatchedTree tree_;
    FolderWatch watch_;
    std::deque<Waiting> queue_;
    std::map<std::string, Waiting> batch_;   // by input path: the files of the batch under way
    std::set<std::string> busy_;             // queued or in the batch
    bool listing_ = false;
    bool finishing_ = false;
    bool ended_ = false;
};
