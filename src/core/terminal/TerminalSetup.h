#pragma once
// What a terminal run works on, set up in its session from its options, the
// preferences and the profiles: the profile with the run's values, the output
// folder, the run choices, and the tasks (inputs probed and trimmed).
#include <QString>

#include <string>
#include <vector>

#include "base/Result.h"
#include "session/StartRequest.h"
#include "terminal/TerminalOptions.h"

class Session;

// The profile, the output folder and the choices; the tasks come after.
// Refused, in one sentence, when the run can't go on (a usage error).
Outcome PrepareTerminalRun(const TerminalOptions& options, Session& session);

// What every start of the run asks beyond the session's settings.
StartRequest TerminalStartRequest(const TerminalOptions& options);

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
TerminalInputs ListTerminalInputs(const TerminalOptions& options, Session& session);

// The line standard error shows for a refused input.
std::string RefusalLine(const TerminalInput& input);

// The profiles, one display name a line; with a profile chosen, its
// parameters too. Empty when there are none.
Result<std::string> ListProfilesText(const TerminalOptions& options, const QString& programFolder);
