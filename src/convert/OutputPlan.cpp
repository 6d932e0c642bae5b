/*
 * Picks each batch task's output path and cleans up after failed runs. OutputPlanner records every
 * input by its CanonicalPath form and by device and inode. Decide, called once per task in list
 * order, then picks a free name and reserves it. OutputStamp::Of is taken before an encoder
 * starts, so SetAsideIncomplete can later tell whether that run touched the output.
 * OutputShortfall judges a run that ended well.
 */
#include "convert/OutputPlan.h"

#include "app/PathText.h"
#include "tasks/MediaIntake.h"

#include <sys/stat.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool EntryExists(const std::string& path)
{
    struct stat info {};
    // A dangling symbolic link is an entry too.
    return lstat(path.c_str(), &info) == 0;
}

std::string Trimmed(double seconds)
{
    // Not printf: the user's locale may want a decimal comma.
    char text[32];
    // Fixed notation with one decimal and no locale, so 12.345 becomes "12.3".
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
}

}  // namespace

OutputPlanner::OutputPlanner(const std::vector<std::string>& inputs, std::string outputFolderText,
                             std::string outputExtension, bool renameExisting)
    : folder_(AddTrailingBackslash(outputFolderText)),
      outputExtension_(std::move(outputExtension)),
      renameExisting_(renameExisting)
{
    for (const std::string& input : inputs) {
        // The name catches the same path spelled differently, while device and inode catch hard
        // links; an input that stat can't reach is kept by name only.
        inputNames_.insert(CanonicalPath(input));
        struct stat info {};
        if (stat(input.c_str(), &info) == 0)
            inputFiles_.emplace(info.st_dev, info.st_ino);
    }
}

bool OutputPlanner::IsInput(const std::string& path) const
{
    if (inputNames_.count(CanonicalPath(path)) > 0)
        return true;
    // The same file under another name: a hard link, or a link to an input.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && inputFiles_.count({info.st_dev, info.st_ino}) > 0;
}

bool OutputPlanner::IsDecided(const std::string& path) const
{
    return decided_.count(CanonicalPath(path)) > 0;
}

std::string OutputPlanner::Decide(const ltvItemData& task, int position1Based)
{
    std::string path = folder_ + task.OutputName + outputExtension_;
    // renameExisting_ only decides whether an existing entry forces a rename; an input or an
    // already decided output always does.
    if (IsInput(path) || IsDecided(path) || (renameExisting_ && EntryExists(path))) {
        const std::string suffix = "_" + std::to_string(position1Based);
        std::string stem = task.OutputName + suffix;
        // Each try is a longer new name; a folder holds only so many entries.
        while (IsInput(folder_ + stem + task.OutputExt) || IsDecided(folder_ + stem + task.OutputExt) ||
               EntryExists(folder_ + stem + task.OutputExt))
            stem += suffix;
        path = folder_ + stem + task.OutputExt;
    }
    // Reserved whether or not it was renamed, so a later task with the same OutputName gets its
    // own suffix.
    decided_.insert(CanonicalPath(path));
    return path;
}

OutputStamp OutputStamp::Of(const std::string& path)
{
    OutputStamp stamp;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return stamp;
    stamp.Exists = true;
    stamp.Device = info.st_dev;
    stamp.Inode = info.st_ino;
    stamp.Size = info.st_size;
    stamp.ModifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

std::string ReplaceSymbolicLink(const std::string& path)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return {};
    if (!fs::remove(path, error) || error)
        return "The symbolic link " + path + " could not be replaced: " + error.message();
    return {};
}

std::string SetAsideIncomplete(const std::string& path, const OutputStamp& before)
{
    const OutputStamp after = OutputStamp::Of(path);
    // An unchanged stamp means the encoder never wrote here, so a file that was already there is
    // left alone.
    if (!after.Exists || after == before)
        return {};
    std::error_code error;
    // A failed removal is ignored and still reports nothing left.
    if (after.Size == 0) {
        fs::remove(path, error);
        return {};
    }
    const std::string name = ExtractFileName(path);
    const std::string folder = ExtractFilePath(path);
    const std::string ext = ExtractFileExt(name);
    const std::string stem = RemoveExtension(name);
    std::string target = folder + stem + ".incomplete" + ext;
    // For "a.mp4" the tries are "a.incomplete.mp4", then "a.incomplete_2.mp4", and so on.
    for (int n = 2; EntryExists(target); ++n)
        target = folder + stem + ".incomplete_" + std::to_string(n) + ext;
    fs::rename(path, target, error);
    return error ? std::string() : target;
}

std::string OutputShortfall(bool exists, long long size, double outputSeconds, double expectedSeconds)
{
    if (!exists)
        return "The output file was not written.";
    if (size == 0)
        return "The output file is empty.";
    if (outputSeconds >= 0 && expectedSeconds > 0) {
        const double missing = expectedSeconds - outputSeconds;
        // Both limits must be passed: when 100 s is expected, 96 s is accepted and 94 s is not;
        // when 10 s is expected, 9.2 s is accepted.
        if (missing > 1 && missing > expectedSeconds * 0.05)
            return "The output is " + Trimmed(outputSeconds) + " s long, but " + Trimmed(expectedSeconds) +
                   " s were expected.";
    }
    return {};
}
