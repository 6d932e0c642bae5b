#pragma once
// The state file of a watched folder's outputs, kept by one watcher at a
// time. The output folder may be one other people can write: the file is
// never read or written through a link (a link found under its name is
// replaced, its target untouched), and a new version is written to a
// temporary file made there and renamed over the old, so a crash leaves the
// old version or the new, never half of one. The folder is held (a lock on
// it) while the watcher runs, so a second watcher into it refuses to start.
#include <memory>
#include <string>

#include "base/FileDescriptor.h"

class WatchStateFile {
public:
    // outputFolder ends with the separator.
    explicit WatchStateFile(std::string outputFolder);

    // Opens and locks the output folder for this watcher; false, with the
    // reason, when another watcher holds it or it can't be opened.
    bool Hold(std::string& problem);
    // The state file's bytes: "" when there is none (or only a link under
    // its name). Throws FileStoreError. Only while held.
    std::string Read() const;
    // Replaces the state file with content (private to its owner). Throws
    // FileStoreError. Only while held.
    void Write(const std::string& content) const;

private:
    std::string folder_;
    std::unique_ptr<FileDescriptor> held_;
};
