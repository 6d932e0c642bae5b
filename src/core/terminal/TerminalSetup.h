#pragma once
// What a terminal run works on, made from its options, the preferences and
// the profiles: the run options and the tasks (inputs probed and trimmed).
#include <QString>

#include <string>
#include <vector>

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

// One input of a terminal run, in the order given: the next task of the
// list, or an input that can't be converted and why.
struct TerminalInput {
    std::string Path;
    std::string Refusal;   // empty: a task
};

// What the inputs came to: each one in the order given (the tasks among them
// in the list's order), and why the --start/--end times don't fit a task (a
// usage error, one line a task), else empty.
struct TerminalInputs {
    std::vector<TerminalInput> Inputs;
    std::string TimesRefused;

    bool AnyRefused() const;
};

// Lists the inputs (files whatever their extension, the media files of
// folders, a list file's lines) as tasks with their probe results and the
// --start/--end times. An input that can't be used, or that the probe reads
// as neither video nor audio, is refused, not listed.
TerminalInputs ListTerminalInputs(const TerminalOptions& options, const RunOptions& run, TaskList& tasks);

// The line standard error shows for a refused input.
std::string RefusalLine(const TerminalInput& input);

// The profiles, one display name a line; with a profile chosen, its
// parameters too. Empty when there are none.
std::string ListProfilesText(const TerminalOptions& options, const QString& programFolder, std::string& error);
