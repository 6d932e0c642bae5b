/*
 * Applies --start and --end to one task through the same TaskOptionsToStore the options grid uses.
 * It first refuses, with a message, the times the grid would silently replace.
 */
#include "terminal/RunTrim.h"

#include "base/PathText.h"
#include "base/TimeText.h"
#include "tasks/TaskOptions.h"
#include "terminal/TerminalLines.h"

namespace {

std::string Refused(const std::string& option, const std::string& time, const std::string& what, const TaskRecord& task,
                    double seconds)
{
    return option + " " + time + " is " + what + " of " + ShownName(ExtractFileName(task.InputFile)) + " (" +
           FormatTimeText(seconds) + ").";
}

}   // namespace

std::string TrimForRun(const std::optional<std::string>& start, const std::optional<std::string>& end, TaskRecord& task)
{
    if (!start && !end)
        return {};
    // Only a task with a known, positive source end is checked; for a task of unknown length the
    // times go straight to TaskOptionsToStore.
    if (task.SourceEndSec > 0) {
        const double from = start ? ParseTimeText(*start) : task.StartSec;
        const double to = end ? ParseTimeText(*end) : task.EndSec;
        if (start && from >= task.SourceEndSec)
            return Refused("--start", *start, "at or past the end", task, task.SourceEndSec);
        // Example: --end 00:00:10.0 with the task's own start at 20 s is refused, naming 20 s as
        // the start.
        if (end && to <= from)
            return Refused("--end", *end, "not after the start", task, from);
    }
    // The output name is passed whole and nothing but the times is stored back, so the name and
    // extension stay as they were.
    const StoredTaskOptions stored = TaskOptionsToStore(
        task, {task.OutputName + task.OutputExt, start.value_or(task.StartTime), end.value_or(task.EndTime)});
    task.Duration = stored.Duration;
    task.StartTime = stored.StartTime;
    task.EndTime = stored.EndTime;
    // All seconds are recomputed because three time texts changed.
    RecomputeAllSeconds(task);
    return {};
}
