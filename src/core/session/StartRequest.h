#pragma once
// What a Start asks of the session beyond its settings and profile, and why
// a Start can't be made: the window and the terminal each show the refusal
// in their own way.
#include <string>
#include <vector>

struct StartRequest {
    // A retry: tasks already complete are left alone, and the failed ones
    // show "OK" again once the run has begun.
    bool Retry = false;
    // Start even when the check before the start finds that the outputs may
    // not fit or a folder can't be written.
    bool Force = false;
    // One audio track, for players that choke on several.
    bool FirstAudioOnly = false;
    // Outputs of earlier batches no task of this one may take.
    std::vector<std::string> KeepOutputs;
};

struct StartRefusal {
    enum class Kind {
        Running,           // a run (or a stopped one still ending) is under way
        NoOutputFolder,    // the output folder does not exist
        Adding,            // inputs are still being listed
        NoTasks,           // nothing to convert
        ProfileUnusable,   // the profile in use can't give its arguments
        CheckFailed,       // the check before the start found problems (Force starts all the same)
    };
    Kind Why;
    std::string Reason;   // one sentence a line: the profile's fault, what the check found
};
