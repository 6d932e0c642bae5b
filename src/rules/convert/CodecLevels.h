#pragma once
// The levels of H.264 and HEVC: what picture size, picture rate and bit rate
// each lets a stream have. A device names the highest level it plays; an
// output is written at the lowest level that holds it, so a device that stops
// below the class's highest still plays what does not need more, and the
// encoder's buffer (VBV) is set to what that level allows.
#include <optional>
#include <string>

enum class LevelFamily { H264, Hevc };

struct CodecLevel {
    std::string Name;      // as written: "4.0", "5.1"
    int MaxKbps = 0;       // the highest bit rate the level lets the stream have
    int BufferKbits = 0;   // the decoder's buffer the stream may fill
};

// The lowest level that holds width x height at framesPerSecond and a peak of
// peakKbps (0: no rate is asked for), never above ceiling (empty: none). When
// nothing up to the ceiling holds, the ceiling itself; nothing when the
// ceiling is not a level of the family or the picture is not known.
std::optional<CodecLevel> LowestLevel(LevelFamily family, int width, int height, double framesPerSecond,
                                      double peakKbps, const std::string& ceiling = {});

// The level of the family called name ("4.1", "41" and "4" read as 4.1, 4.1
// and 4.0); nothing when there is none.
std::optional<CodecLevel> LevelNamed(LevelFamily family, const std::string& name);

// The number a stream's header carries for the level called name, read as
// LevelNamed reads it: H.264 counts tenths (4.1 is 41), HEVC thirtieths (5.1
// is 153); 0 when the name says no level.
int CodedLevel(LevelFamily family, const std::string& name);
