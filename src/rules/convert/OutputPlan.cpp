#include "convert/OutputPlan.h"

#include "base/PathText.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"

#include <sys/stat.h>

#include <charconv>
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
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 1).ptr;
    return std::string(text, end);
}

}   // namespace

OutputPlanner::OutputPlanner(const std::vector<std::string>& inputs, std::string outputFolderText,
                             std::string outputExtension, bool renameExisting)
    : folder_(AddTrailingBackslash(outputFolderText)),
      outputExtension_(std::move(outputExtension)),
      renameExisting_(renameExisting)
{
    for (const std::string& input : inputs) {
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

bool OutputPlanner::Taken(const std::string& path) const
{
    return IsInput(path) || IsDecided(path) || EntryExists(path);
}

std::string OutputPlanner::FolderOf(const TaskRecord& task) const
{
    // A sub-folder that would leave the output folder (a journal edited by
    // hand) is no sub-folder: such an output goes to the output folder itself.
    return MirroredOutputFolder(folder_, task.RelativeFolder).value_or(folder_);
}

std::string OutputPlanner::Decide(const TaskRecord& task, int position1Based)
{
    const std::string path = FolderOf(task) + task.OutputName + outputExtension_;
    if (IsInput(path) || IsDecided(path) || (renameExisting_ && EntryExists(path)))
        return NextFree(task, position1Based);
    Reserve(path);
    return path;
}

std::string OutputPlanner::NextFree(const TaskRecord& task, int position1Based)
{
    const std::string suffix = "_" + std::to_string(position1Based);
    // The stored extension may be an earlier profile's; only its absence is the user's.
    const std::string extension = task.OutputExt.empty() ? std::string() : outputExtension_;
    const std::string folder = FolderOf(task);
    std::string stem = task.OutputName + suffix;
    // Each try is a longer new name; a folder holds only so many entries.
    while (Taken(folder + stem + extension))
        stem += suffix;
    const std::string path = folder + stem + extension;
    Reserve(path);
    return path;
}

void OutputPlanner::Reserve(const std::string& path)
{
    decided_.insert(CanonicalPath(path));
}

std::string OutputShortfall(bool exists, long long size, double outputSeconds, double expectedSeconds)
{
    // The output file is made before the encoder starts: empty, it was never written.
    if (!exists || size == 0)
        return "The output file was not written.";
    if (outputSeconds < 0)
        return "The output cannot be read as a video.";
    if (expectedSeconds > 0) {
        const double missing = expectedSeconds - outputSeconds;
        const double excess = outputSeconds - expectedSeconds;
        if ((missing > 1 && missing > expectedSeconds * 0.05) || (excess > 2 && excess > expectedSeconds * 0.1))
            return "The output is " + Trimmed(outputSeconds) + " s long, but " + Trimmed(expectedSeconds) +
                   " s were expected.";
    }
    return {};
}

std::string MissingStream(bool expectsVideo, bool expectsAudio, const OutputStreams& found)
{
    if (expectsVideo && found.Video == 0)
        return "The output has no video stream, but the input has one.";
    if (expectsAudio && found.Audio == 0)
        return "The output has no audio stream, but the input has one.";
    return {};
}
