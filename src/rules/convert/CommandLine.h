#pragma once
// The encoder's command line for a probe and for one conversion, and where a
// task's output goes. Every piece keeps two forms: the argument vector that is
// passed to the encoder (never through a shell) and a printable text for
// messages and tests.
#include "profiles/ProfileModel.h"
#include "tasks/TaskRecord.h"

#include <functional>
#include <string>
#include <vector>

struct CommandPieces {
    std::string Text;                // e.g. " -vcodec libx264 -s 640x480"
    std::vector<std::string> Args;   // e.g. {"-vcodec", "libx264", "-s", "640x480"}

    void Append(const CommandPieces& other);
};

// One contributing parameter of a profile: the switch as the profile writes
// it (a "cmd" of several words gives several arguments) and the value, which
// is always one argument: what a user types never becomes options or files
// of its own. A bare switch (the value "\" in the profile) has none.
struct ProfileSwitch {
    std::string Switch;
    std::string Value;
    bool Bare = false;
};

// The profile's part of a run: its switches in the profile's order and the
// limits of the device it is made for. Each task's command line is fitted to
// the task's input (DeviceFit.h).
struct ProfileArguments {
    std::vector<ProfileSwitch> Switches;
    DeviceLimits Device;
    std::string Type = "mp4";      // the output's extension, without the dot
    bool FirstAudioOnly = false;   // one audio track even where the container holds more
    // Copy a stream that already plays on the device (StreamKeep.h).
    bool KeepFitting = false;
    // Burn a picture subtitle track into the video even when the input
    // marks none forced (SubtitleBurn.h).
    bool BurnSubtitles = false;
    // The parameters the user changed from the profile's default, by the
    // stream their switch sets: such a stream is encoded.
    std::vector<std::string> ChangedVideo = {};
    std::vector<std::string> ChangedAudio = {};

    // The switches as the profile gives them, fitted to nothing.
    CommandPieces AsGiven() const;
};

// The text shown in the grid of a group (GroupVideo...) in the row whose key
// is name (letter case ignored); empty when there is no such row.
using ShownValueFn = std::function<std::string(int group, const std::string& name)>;

// One switch per contributing parameter, in the profile's order: nothing when
// the switch or the encoder value is empty; the switch alone for "\".
// Throws ProfileDefect when a shown choice has no encoder value.
ProfileArguments ProfileSwitches(const Profile& profile, const ShownValueFn& shownValue);
// The same as the pieces the profile gives: each a blank, the switch, a blank
// and the value (the text shows a bare switch followed by one blank).
CommandPieces ParameterArgs(const Profile& profile, const ShownValueFn& shownValue);

// The task's own options: " -ss <StartTime>" when the start was moved,
// " -t <seconds>" (to thousandths) when the duration differs from the length.
CommandPieces TaskOptionArgs(const TaskRecord& task);

// The output file of a task run on its own: OutputPlanner's rule with the
// task's input as the only input of the list.
std::string OutputPathFor(const TaskRecord& task, const std::string& outputFolderText,
                          const std::string& outputExtension, bool renameExisting, int position1Based);

// A path as the encoder must receive it: an absolute path as it is; any other
// path behind "file:", so a name beginning with '-' is not read as an option
// and one such as "a:b.mp4" not as a protocol.
std::string EncoderPathArgument(const std::string& path);

// "-i <input>": the probe.
CommandPieces ProbeArgs(const std::string& inputPath);

// "-y -i <input> <parameters> <task options> <output>"; the text quotes the
// two paths in double quotes (nothing escaped) and starts with a blank.
CommandPieces ConversionArgs(const std::string& inputPath, const CommandPieces& parameters,
                             const CommandPieces& taskOptions, const std::string& outputPath);
