#pragma once
// What tells one version of a file from another without reading it: its
// size and the time it was last written, to the nanosecond.
#include <optional>
#include <string>

struct FileStamp {
    long long Size = 0;
    long long ModifiedNs = 0;   // since the epoch

    bool operator==(const FileStamp&) const = default;
};

// The stamp of a regular file (a link followed); nothing for anything else
// or a file that can't be looked at.
std::optional<FileStamp> StampOf(const std::string& path);
