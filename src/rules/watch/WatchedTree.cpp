/*
 * Decides whether one file under the watched folder may be converted by checking it twice. First
 * each step of its path below the folder is examined with lstat, without following links. Then the
 * whole path is resolved and compared with the watched and output folders, which are resolved
 * once, at construction.
 */
#include "watch/WatchedTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "base/PathText.h"

namespace {

// An empty string stands for any failure to resolve, a missing file included.
std::string Canonical(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? std::string() : canonical.string();
}

// True when path is folder or lies below it (both canonical).
bool Within(const std::string& path, const std::string& folder)
{
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == PathSeparator || folder == "/";
}

}   // namespace

WatchedTree::WatchedTree(const std::string& root, const std::string& outputFolder)
    : root_(AddTrailingBackslash(root)),
      canonicalRoot_(Canonical(root)),
      canonicalOutput_(Canonical(outputFolder))
{
}

std::string WatchedTree::Problem(const std::string& path) const
{
    if (path.compare(0, root_.size(), root_) != 0)
        return "it lies outside the watched folder";
    // Each step below the watched folder, the file itself last.
    for (std::size_t end = root_.size(); end <= path.size(); ++end) {
        if (end < path.size() && path[end] != PathSeparator)
            continue;
        // Here the prefix is the watched folder itself, which happens only when path equals root_
        // or a second separator follows it; the folder itself is never examined, only the steps
        // below it.
        if (end == root_.size())
            continue;
        struct stat status {};
        if (::lstat(path.substr(0, end).c_str(), &status) != 0)
            return "it is gone";
        if (S_ISLNK(status.st_mode) && status.st_uid != ::geteuid())
            return "it is reached through a link that belongs to another user";
    }
    const std::string canonical = Canonical(path);
    if (canonical.empty())
        return "it is gone";
    if (!Within(canonical, canonicalRoot_))
        return "a link leads out of the watched folder";
    // When the output folder could not be resolved, canonicalOutput_ is empty and Within is false
    // for every path, so this test refuses nothing.
    if (Within(canonical, canonicalOutput_))
        return "a link leads into the output folder";
    return {};
}
