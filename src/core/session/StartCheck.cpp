/*
 * Collects every finding that stands against a run as lines of text: first the output folder's
 * write problem, then each distinct sub-folder the planned outputs fall in, then a free-space
 * shortfall when free space can be read. Output paths are planned once and indexed by row.
 * Duplicate lines are dropped, the rest are joined with newlines, and an empty string means
 * nothing was found.
 */
#include "session/StartCheck.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "base/PathText.h"
#include "convert/BatchEngine.h"
#include "convert/SpaceCheck.h"
#include "convert/StreamKeep.h"
#include "tasks/TaskList.h"

namespace {

unsigned long long FileBytes(const std::string& path)
{
    // A file that can't be stat'ed, or whose size is not positive, counts as 0 bytes.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0 ? static_cast<unsigned long long>(info.st_size) : 0;
}

void AddOnce(std::vector<std::string>& lines, const std::string& line)
{
    // An empty line is taken as no finding and dropped, as is a line already present.
    if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
}

}   // namespace

std::string CheckBeforeStart(const TaskList& tasks, const RunOptions& options, const FreeSpaceSource& freeSpace)
{
    const std::string root = AddTrailingBackslash(options.OutputFolder);
    const std::vector<std::string> outputs = PlanOutputPaths(tasks, options);
    std::vector<std::string> lines;
    // The output folder first, then each sub-folder in the order its first task comes.
    AddOnce(lines, FolderWriteProblem(root));
    std::vector<std::string> folders;
    std::vector<SpaceTask> sizes;
    for (int row = 0; row < tasks.Count(); ++row) {
        const TaskRecord& task = tasks.At(row);
        // A task a retry skips adds neither a folder to check nor bytes to the estimate.
        if (options.SkipComplete && task.Status == TaskState::Complete)
            continue;
        const std::string folder = ExtractFilePath(outputs[static_cast<std::size_t>(row)]);
        if (folder != root && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
        sizes.push_back({task.DurationSec, FileBytes(task.InputFile),
                         DecideVideoKeep(options.Parameters, task.Facts, Trimmed(task)).Keep});
    }
    for (const std::string& folder : folders)
        AddOnce(lines, FolderWriteProblem(folder));
    // When free space can't be read, the space check is left out and only folder problems can be
    // reported.
    if (const std::optional<unsigned long long> available = freeSpace(root)) {
        const OutputRates rates = RatesOfRun(options.Parameters);
        AddOnce(lines, ShortSpaceMessage(EstimateBatchBytes(rates, sizes), *available, rates.VideoEstimated));
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}
