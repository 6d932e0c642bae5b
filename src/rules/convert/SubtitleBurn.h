#pragma once
// Burning a picture subtitle track (DVD, Blu-ray, DVB) into the video: no
// device of these profiles shows picture subtitles, and MP4 can't hold them.
// A track the input marks forced (lines meant to show always, such as a
// foreign language translated) is burned whenever the output has encoded
// video; when the user asks, the forced track or else the first picture track
// is. One track at most.
#include <cstddef>
#include <optional>
#include <string>

#include "convert/CommandLine.h"
#include "media/MediaFacts.h"

struct SubtitleBurn {
    std::size_t Track = 0;   // position among the input's subtitle streams
    bool Forced = false;
};

// The track to burn; none when the output has no video of its own (sound
// only, or the video copied), the profile leaves subtitles out, or the input's
// streams were not read by the machine-readable probe.
std::optional<SubtitleBurn> ChooseSubtitleBurn(const ProfileArguments& profile, const MediaFacts& facts);

// The label of the burned picture in the filter graph, which the output maps.
constexpr const char* BurnedPictureLabel = "[v]";

// The filter graph that lays the track over the picture before the chain
// (deinterlace, scale, pixel format, ...), so the subtitles are scaled and
// placed with the picture. The track's canvas is brought to the picture's size
// first: a canvas of another size (DVB's 720x576 on HD) would land in a corner.
std::string BurnFilterGraph(const SubtitleBurn& burn, const MediaFacts& facts, const std::string& chain);

// For the task's tip and the summary: "Burned into the picture: subtitle track 2 (forced)."
std::string BurnNote(const SubtitleBurn& burn);
