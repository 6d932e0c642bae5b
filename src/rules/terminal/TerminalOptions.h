#pragma once
// The command line of a batch run from the terminal:
//   lumora --convert [options] INPUT...
// Plain rules: what was asked for, or why the command line can't be used.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "settings/Preferences.h"

struct TerminalOptions {
    bool Convert = false;   // --convert: a batch of the inputs
    bool Help = false;
    bool Version = false;
    bool ListProfiles = false;
    bool DryRun = false;
    bool Json = false;
    bool Recursive = false;        // a folder gives the media files of its whole tree; --watch its sub-folders too
    bool Force = false;            // start even when the outputs may not fit or be written
    bool FirstAudioOnly = false;   // one audio track, for players that choke on several
    bool BurnSubtitles = false;    // a picture subtitle track into the video; else as the preferences say
    std::optional<std::string> Profile;   // display name; else the preferences'
    std::optional<std::string> OutputFolder;
    std::optional<bool> Rename;                                  // --rename / --overwrite; else the preferences'
    std::optional<bool> KeepFitting;                             // --keep-fitting / --encode-all; else the preferences'
    std::vector<std::pair<std::string, std::string>> Settings;   // --set "Parameter=Value", in order
    std::optional<std::string> StartTime;
    std::optional<std::string> EndTime;
    int Jobs = 1;
    std::optional<int> StallSeconds;   // --stall; else the preferences'
    std::vector<std::string> Inputs;
    // --watch DIR: convert what appears in the folder until ended by a signal.
    std::optional<std::string> WatchFolder;
    std::optional<int> SettleSeconds;   // --settle; else DefaultSettleSeconds
};

// How long a watched file's size and time written must stay the same before
// it counts as whole.
constexpr int DefaultSettleSeconds = 5;
constexpr int MaxSettleSeconds = 3600;

// True when the arguments (without the program's name) ask for the terminal
// rather than the window: any option (an argument that begins with '-' and is
// not "-" alone) before a lone "--". Options without --convert or --watch are
// then a usage error, not inputs of the window.
bool WantsTerminal(const std::vector<std::string>& arguments);

// Reads the arguments (without the program's name). "--" ends the options, so
// an input whose name begins with '-' can be given. Options take their value
// as the next argument or after '=' (--profile=NAME). A command line that
// can't be used is refused in one sentence.
Result<TerminalOptions> ParseTerminalCommand(const std::vector<std::string>& arguments);

// Why --jobs can't be run on a machine of `cores` cores (empty when it can):
// more encoders than cores only slow each other down.
std::string JobsProblem(int jobs, int cores);

// The text of --help.
std::string TerminalUsage();
// Its "Usage:" lines, shown after a usage error.
std::string TerminalSynopsis();
