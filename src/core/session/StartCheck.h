#pragma once
// The check before Start: before the first encoder runs, whether the
// batch's outputs will fit into the output folder's free space (their size
// estimated from the profile's bit rates and each task's length) and whether
// the output folder and every sub-folder a task needs can be written. The
// window asks the user whether to go on, the terminal goes on only with
// --force; both read the same finding.
#include <functional>
#include <optional>
#include <string>

#include "convert/RunOptions.h"

class TaskList;

// The bytes a user may still write in a folder's file system; nothing when
// that can't be read. The real one is FreeBytes; tests give their own.
using FreeSpaceSource = std::function<std::optional<unsigned long long>(const std::string& folder)>;

// What stands against the batch, one sentence a line, naming the numbers and
// the folders; empty when nothing does. Tasks a retry leaves alone
// (options.SkipComplete) count for nothing.
std::string CheckBeforeStart(const TaskList& tasks, const RunOptions& options, const FreeSpaceSource& freeSpace);
