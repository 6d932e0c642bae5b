#pragma once
// What a terminal run works on, made from its options, the preferences and
// the profiles: the run options and the tasks (inputs probed and trimmed).
#include <QString>

#include <string>

#include "convert/RunOptions.h"
#include "terminal/TerminalOptions.h"

class TaskList;

struct TerminalSetup {
    RunOptions Options;
    std::string ProfileName;
    std::string Error;   // not empty: the run can't go on (a usage error)
};

// The profile, the output folder and the choices; the tasks come after.
TerminalSetup PrepareTerminalRun(const TerminalOptions& options, const QString& programFolder);

// Lists the inputs (files, folders' supported files, a list file's lines) as
// tasks with their probe results and the --start/--end times. Inputs that
// can't be used are named on `warnings`, one line each. Returns why the
// times don't fit a task (a usage error, one line a task), else empty.
std::string ListTerminalInputs(const TerminalOptions& options, const RunOptions& run, TaskList& tasks,
                               std::string& warnings);

// The profiles, one display name a line; with a profile chosen, its
// parameters too. Empty when there are none.
std::string ListProfilesText(const TerminalOptions& options, const QString& programFolder, std::string& error);
