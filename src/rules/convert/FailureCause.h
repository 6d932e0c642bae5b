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
