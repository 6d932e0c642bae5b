/*
 * Walks a folder tree depth first, collecting every matching file together with the sub-folder
 * path it was found under, and maps such a sub-folder path onto an output folder.
 * ListSupportedTree builds a one-shot TreeWalk. Its Walk stats the root, then Visit reads each
 * folder through ReadFolderEntries, lists the folder's files and recurses into the sub-folders
 * that ShouldEnter admits. One walk shares a single listing, the canonical root and a set of
 * device and inode pairs already entered. MirroredOutputFolder stands apart and touches no file
 * system.
 */
#include "tasks/FolderTree.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "base/PathText.h"
#include "tasks/MediaIntake.h"

namespace fs = std::filesystem;

namespace {

using FolderIdentity = std::pair<dev_t, ino_t>;

std::string CannotRead(int error)
{
    return std::string("the folder could not be read (") + std::strerror(error) + ")";
}

// True when path lies in folder or is folder (both canonical, no trailing separator).
bool LiesWithin(const std::string& path, const std::string& folder)
{
    // A prefix test comes first, then a boundary check. With folder "/a/b", both "/a/b" and
    // "/a/b/c" lie within, but "/a/bc" is rejected because the character after the prefix is 'c'.
    // The root "/" needs its own case because its separator is already part of the prefix.
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || path[folder.size()] == PathSeparator || folder == "/";
}

class TreeWalk {
public:
    TreeWalk(std::string root, std::string patterns)
        : root_(std::move(root)),
          patterns_(std::move(patterns))
    {
        std::error_code ec;
        // When this fails canonicalRoot_ stays empty, and ShouldEnter then refuses every symbolic
        // link instead of comparing against an empty prefix.
        canonicalRoot_ = fs::canonical(root_, ec).string();
    }

    FolderTreeListing Walk()
    {
        struct stat status {};
        if (::stat(root_.c_str(), &status) != 0) {
            listing_.Problems.push_back({root_, CannotRead(errno)});
            return std::move(listing_);
        }
        // The root's identity goes in first, so no sub-folder that resolves to the root's device
        // and inode is entered again.
        visited_.insert({status.st_dev, status.st_ino});
        Visit(root_, "");
        return std::move(listing_);
    }

private:
    void Visit(const std::string& path, const std::string& relative)
    {
        const std::string folder = AddTrailingBackslash(path);
        const FolderEntries entries = ReadFolderEntries(folder, patterns_);
        // An unreadable folder gives one problem, and none of its entries are listed, not even
        // those read before the error.
        if (entries.Error != 0) {
            listing_.Problems.push_back({path, CannotRead(entries.Error)});
            return;
        }
        for (const std::string& name : entries.Files) {
            const std::string file = folder + name;
            if (const std::string problem = InputPathProblem(file); !problem.empty())
                listing_.Problems.push_back({file, problem});
            else
                listing_.Files.push_back({file, relative});
        }
        for (const std::string& name : entries.Folders) {
            const std::string sub = folder + name;
            // Its name becomes an output folder's name: it must be one that can be shown and made.
            if (const std::string problem = InputPathProblem(sub); !problem.empty()) {
                listing_.Problems.push_back({sub, problem});
                continue;
            }
            // Relative paths grow one name per level: files in the root get "", files in child "a"
            // get "a", and files in its child "b" get "a", PathSeparator, "b".
            if (ShouldEnter(sub))
                Visit(sub, relative.empty() ? name : relative + PathSeparator + name);
        }
    }

    bool ShouldEnter(const std::string& path)
    {
        struct stat status {};
        // Only a symbolic link is judged by its target. A link whose target can't be resolved, or
        // whose target lies inside the root, is skipped, since a target inside the root is reached
        // under its own name.
        if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            std::error_code ec;
            const std::string target = fs::canonical(path, ec).string();
            if (ec || canonicalRoot_.empty() || LiesWithin(target, canonicalRoot_))
                return false;
        }
        if (::stat(path.c_str(), &status) != 0) {
            listing_.Problems.push_back({path, CannotRead(errno)});
            return false;
        }
        // stat follows the link. The insert's second member is false for a device and inode seen
        // before, and that is what stops loops through links that lead outside the root.
        return visited_.insert({status.st_dev, status.st_ino}).second;
    }

    std::string root_;
    std::string patterns_;
    std::string canonicalRoot_;
    std::set<FolderIdentity> visited_;
    FolderTreeListing listing_;
};

}   // namespace

FolderTreeListing ListSupportedTree(const std::string& root, const std::string& patterns)
{
    return TreeWalk(root, patterns).Walk();
}

std::optional<std::string> MirroredOutputFolder(const std::string& outputFolder, const std::string& relativeFolder)
{
    // A leading separator would make the path absolute. Refusing it, and any ".." part below,
    // keeps the result under outputFolder.
    if (!relativeFolder.empty() && relativeFolder.front() == PathSeparator)
        return std::nullopt;
    std::string folder = AddTrailingBackslash(outputFolder);
    std::size_t start = 0;
    // Example: "a/./b//c" splits into "a", ".", "b", "" and "c". The dot and the empty part are
    // dropped, so a, b and c are appended, each followed by a separator.
    while (start < relativeFolder.size()) {
        std::size_t end = relativeFolder.find(PathSeparator, start);
        if (end == std::string::npos)
            end = relativeFolder.size();
        const std::string part = relativeFolder.substr(start, end - start);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            folder += part + PathSeparator;
        start = end + 1;
    }
    return folder;
}
