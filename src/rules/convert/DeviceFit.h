#pragma once
// Fitting a profile's switches to one input so the output plays right on the
// device the profile names: the picture keeps the shape it is shown with
// (rotation and pixel shape counted), fits the chosen size as a box, never
// grows, has even sides and square pixels; frame rate (by its peaks), level
// (the lowest that holds the output) and sound stay within the device's
// limits; sound keeps its place beside the picture; "Auto" is constant quality; interlaced pictures are deinterlaced
// when asked
// ("auto": when the input is interlaced); HDR is tone-mapped where the output
// has 8 bits; every video filter goes into one chain, since the encoder keeps
// only its last.
#include <string>
#include <vector>

#include "convert/CommandLine.h"
#include "media/MediaFacts.h"

struct PictureSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const PictureSize&) const = default;
};

// The picture the output gets: the input as shown, fitted into box (0x0: no
// box) and the device's box, both turned for an upright picture, never larger
// than shown, even sides. aspect, when not empty, is the shape the user says
// the picture has ("16:9"), turned for an upright picture.
PictureSize FittedPictureSize(const MediaFacts& facts, PictureSize box, PictureSize deviceBox,
                              const std::string& aspect = {});

// The frame rate to ask for, as the encoder takes it ("30000/1001"), when the
// wanted rate (the input's when 0) is above the device's; empty when it fits.
// A rate above the limit is divided by the smallest whole number that brings
// it within, when that gives a usual rate; otherwise the limit itself.
std::string FittedFrameRate(double wanted, double limit);

// The sample rate to ask for when the wanted one (the input's when 0) is above
// the limit; 0 when it fits. Rates of the 44.1 kHz family stay in it.
int FittedSampleRate(int wanted, int limit);

// The encoder's constant quality that "Auto" stands for: "-crf 23" for
// H.264; nothing for a codec without one.
struct ConstantQuality {
    std::string Switch;
    std::string Value;
};
ConstantQuality ConstantQualityOf(const std::string& videoCodec);

struct FittedArguments {
    CommandPieces Args;
    // What the output leaves out or converts beyond the profile's choices,
    // one sentence each, for the task's tip and the summary.
    std::vector<std::string> Notes;
    // The streams the output must have, where the input's are known.
    bool ExpectsVideo = false;
    bool ExpectsAudio = false;
};

// A stream that already plays on the device is copied instead (StreamKeep.h);
// a picture subtitle track may go into the picture (SubtitleBurn.h);
// trimmed: the task's output is a part of its input.
FittedArguments FitToDevice(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed = false);
