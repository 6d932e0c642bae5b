#pragma once
// Why the encoder failed, said plainly: the line of its text that names the
// cause, and for the common causes a sentence a user understands.
#include <string>
#include <string_view>

struct FailureCause {
    std::string Plain;   // e.g. "The output can't hold the stream pcm_s16le."; empty when not a known cause
    std::string Line;    // the encoder's own line, without its "[muxer @ 0x...]" prefix; empty when none
};

FailureCause FindFailureCause(std::string_view encoderText);

// True for the lines an encoder prints about itself before any work: its
// version, how it was built and the versions of its libraries.
bool IsBannerLine(std::string_view line);

// The text without the encoder's banner lines.
std::string WithoutBanner(std::string_view encoderText);

// Why an input the probe read neither video nor sound in can't be used: the
// plain cause and the encoder's own line ("The input can't be read: it is
// damaged or not a video.\n<file>: Invalid data found when processing
// input"). Empty when the probe text names no error (a probe that could not
// run, or one that told nothing), so such an input is not judged by it.
std::string UnreadableInputReason(std::string_view probeText);
