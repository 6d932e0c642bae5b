#pragma once
// Whether a stream that already plays on the profile's device is copied as
// it is instead of encoded again: decided per stream from the input's facts
// (only facts of the machine-readable probe count), the device's limits and
// what the profile asks for. A value of the profile the user changed is a
// wish to encode that stream; so is a trim, since a copy could only start at
// the key frame before the chosen time.
#include <initializer_list>
#include <string>
#include <vector>

#include "convert/CommandLine.h"
#include "media/MediaFacts.h"

// Which stream a switch of a profile sets; Other for the container's and
// the run's own switches (fast start, tags, bit-exact flags).
enum class SwitchStream { Video, Audio, Other };
SwitchStream StreamOfSwitch(const std::string& flag);

// The value the profile gives the last switch of these names; empty when none.
std::string SwitchValueOf(const ProfileArguments& profile, std::initializer_list<const char*> flags);
// Whether the profile gives a switch of one of these names.
bool HasSwitch(const ProfileArguments& profile, std::initializer_list<const char*> flags);

constexpr const char* VideoKeptNote = "video kept as it is (already plays on the device)";
constexpr const char* AudioKeptNote = "audio kept as it is (already plays on the device)";

struct KeepDecision {
    bool Keep = false;
    // For the task's tip: VideoKeptNote, or "video encoded: " and why; empty
    // when keeping was not asked for or the stream is not made at all.
    std::string Note;
};

// burning: a subtitle track goes into the picture, which a copy can't carry.
KeepDecision DecideVideoKeep(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed,
                             bool burning = false);
KeepDecision DecideAudioKeep(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed);

// The profile's switches with a kept stream copied: its codec "copy" and the
// switches that only its encoding takes left out.
ProfileArguments WithKeptStreams(const ProfileArguments& profile, bool video, bool audio);

// Whether the task's output is a part of its input (its start or length moved).
bool Trimmed(const TaskRecord& task);
