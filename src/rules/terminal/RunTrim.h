#pragma once
// The --start and --end of a terminal run, applied to each task. The window
// quietly keeps a task's old times when typed ones don't fit; a command line
// has no one to see that, so a time that doesn't fit a task is refused.
#include <optional>
#include <string>

#include "tasks/TaskRecord.h"

// Trims the task to the times given (either may be missing: the task's own
// then counts) and returns empty, or leaves it as it is and returns why the
// times don't fit it, naming the option and the file. A task whose length is
// unknown is trimmed as far as it can be and never refused.
std::string TrimForRun(const std::optional<std::string>& start, const std::optional<std::string>& end,
                       TaskRecord& task);
