/*
 * Finds supported files under a root by listing it, either on a tick after a change notice, while
 * files are settling, or every few quiet ticks. Each file's stamp is handed to a FileSettling
 * tracker, which tells a first sighting from a settled file; these raise found and settled. Files
 * the ignore callback accepts, or that have no stamp, are dropped from the tracker, and files no
 * longer listed are forgotten after each look. start must come first, because it starts the clock
 * that times each observation.
 */
#include "watch/FolderWatch.h"

#include <algorithm>
#include <vector>

#include "settings/StartupValues.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"

namespace {

// A look at least this often, notice or not.
constexpr int TicksBetweenLooks = 5;

}   // namespace

FolderWatch::FolderWatch(std::string root, bool recursive, double settleSeconds,
                         std::function<bool(const std::string&, const FileStamp&)> ignore, QObject* parent)
    : QObject(parent),
      root_(std::move(root)),
      recursive_(recursive),
      // Whatever the probe reads is taken, as the terminal's folders are.
      patterns_(BuildSupportedPatterns(BuildMediaExtensions())),
      ignore_(std::move(ignore)),
      settling_(settleSeconds)
{
    // Often enough that a file is taken soon after it settled.
    ticks_.setInterval(std::clamp(static_cast<int>(settleSeconds * 500), 200, 1000));
    connect(&ticks_, &QTimer::timeout, this, [this] {
        // With nothing changed and nothing settling, a look still comes on every fifth tick, which
        // is every 5 s at a 1000 ms interval.
        if (changed_ || settling_.Pending() || ++quietTicks_ >= TicksBetweenLooks)
            look();
    });
    // A notice only sets the flag, so a burst of notices between ticks leads to a single look.
    const auto notice = [this] { changed_ = true; };
    connect(&notices_, &QFileSystemWatcher::directoryChanged, this, notice);
    connect(&notices_, &QFileSystemWatcher::fileChanged, this, notice);
}

void FolderWatch::start()
{
    clock_.start();
    watchFolder(root_);
    look();
    ticks_.start();
}

void FolderWatch::stop()
{
    ticks_.stop();
}

void FolderWatch::watchFolder(const std::string& folder)
{
    // watched_ keeps each folder from being added twice. Folders are only added here, never
    // removed.
    if (watched_.insert(folder).second)
        notices_.addPath(QString::fromStdString(folder));
}

void FolderWatch::look()
{
    // Cleared first, so a notice handled after this look still brings another one.
    changed_ = false;
    quietTicks_ = 0;
    std::vector<TreeFile> files;
    if (recursive_) {
        files = ListSupportedTree(root_, patterns_).Files;
    } else {
        for (const std::string& name : ListSupportedFiles(root_, patterns_))
            files.push_back({root_ + name, {}});
    }
    // Seconds since start(); FileSettling compares these to decide that a file has stopped
    // changing.
    const double now = static_cast<double>(clock_.elapsed()) / 1000.0;
    std::set<std::string> present;
    for (const TreeFile& file : files) {
        // In a tree a folder is watched once it holds a supported file: "a/b" gives root + "a/b/",
        // and "" gives the root itself.
        if (recursive_)
            watchFolder(root_ + (file.RelativeFolder.empty() ? "" : file.RelativeFolder + "/"));
        const std::optional<FileStamp> stamp = StampOf(file.Path);
        if (!stamp || ignore_(file.Path, *stamp)) {
            settling_.Forget(file.Path);
            continue;
        }
        present.insert(file.Path);
        switch (settling_.Observe(file.Path, *stamp, now)) {
        case FileSettling::Look::First: emit found(file.Path); break;
        case FileSettling::Look::Settled: emit settled(file.Path, file.RelativeFolder, *stamp); break;
        default: break;
        }
    }
    // Anything not listed this time, or ignored, loses its settling record.
    settling_.KeepOnly(present);
}
