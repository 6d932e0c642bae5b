#include "convert/FailureCause.h"

#include <vector>

namespace {

struct KnownCause {
    const char* pattern;
    const char* plain;
};

// From the most telling to the least: the first pattern found anywhere wins.
const KnownCause KnownCauses[] = {
    {"codec not currently supported in container", "The output file type can't hold one of the input's streams."},
    {"Could not find tag for codec", "The output file type can't hold one of the input's streams."},
    {"not divisible by 2", "The picture size must have even sides."},
    {"does not contain any stream", "Nothing to convert: the input has no stream this profile keeps "
                                    "(an audio profile needs sound)."},
    {"Output file is empty, nothing was encoded", "Nothing was converted: the input holds no picture or sound."},
    {"too small", "The picture is too small for the encoder."},
    {"Picture size", "The picture size can't be used by the encoder."},
    {"No space left on device", "The disk is full."},
    {"Permission denied", "A file can't be opened: permission denied."},
    {"No such file or directory", "A file or folder can't be found."},
    {"Invalid data found when processing input", "The input can't be read: it is damaged or not a video."},
    {"moov atom not found", "The input can't be read: it is damaged or was never finished."},
    {"Error opening input", "The input can't be read."},
    {"Unknown encoder", "The encoder can't make this format."},
    {"Error while opening encoder", "The encoder can't work with these settings."},
};

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// "[mp4 @ 0x55d0c1a2b3c0] Could not ..." loses its bracket.
std::string WithoutContext(std::string_view line)
{
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    if (!line.empty() && line.front() == '[') {
        const std::size_t close = line.find("] ");
        if (close != std::string_view::npos)
            line.remove_prefix(close + 2);
    }
    return std::string(line);
}

bool IsNoise(std::string_view line)
{
    for (const char* noise : {"Conversion failed!", "Last message repeated", "frame=", "size=", "video:", "Press [q]"})
        if (line.find(noise) != std::string_view::npos)
            return true;
    return false;
}

bool SoundsLikeAnError(std::string_view line)
{
    for (const char* word : {"Error", "error", "Invalid", "invalid", "failed", "Failed", "not ", "Cannot", "Could not",
                             "Unable", "unable"})
        if (line.find(word) != std::string_view::npos)
            return true;
    return false;
}

}   // namespace

FailureCause FindFailureCause(std::string_view encoderText)
{
    const std::vector<std::string_view> lines = Lines(encoderText);
    for (const KnownCause& known : KnownCauses)
        for (std::string_view line : lines)
            if (line.find(known.pattern) != std::string_view::npos)
                return {known.plain, WithoutContext(line)};
    // Unknown: the last line that sounds like an error, else the last real line.
    std::string_view chosen;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (IsNoise(*line))
            continue;
        if (SoundsLikeAnError(*line)) {
            chosen = *line;
            break;
        }
        if (chosen.empty())
            chosen = *line;
    }
    return {{}, chosen.empty() ? std::string() : WithoutContext(chosen)};
}
