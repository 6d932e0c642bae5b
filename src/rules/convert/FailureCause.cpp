/*
 * Reads an encoder's or probe's text to name why it failed. FindFailureCause tries the known
 * patterns in their listed order and gives a plain sentence with the matching line. Failing that,
 * it takes the last line that sounds like an error, skipping banner and progress noise, else the
 * last real line. WithoutContext strips the bracketed source prefix from the chosen line, and
 * UnreadableInputReason builds on FindFailureCause for probe text.
 */
#include "convert/FailureCause.h"

#include <vector>

bool IsBannerLine(std::string_view line)
{
    // The libraries' banner lines are indented, so leading spaces are skipped; a line of spaces
    // only is no banner.
    std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return false;
    line.remove_prefix(start);
    for (std::string_view head : {"ffmpeg version", "ffprobe version", "built with", "configuration:"})
        if (line.substr(0, head.size()) == head)
            return true;
    // "libavutil      57. 28.100 / 57. 28.100"
    return line.substr(0, 3) == "lib" && line.find(" / ") != std::string_view::npos &&
           line.find_first_of("0123456789") != std::string_view::npos;
}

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
        // Splits at each "\r" or "\n"; "\r\n" leaves an empty piece between them, which is
        // skipped, as are runs of line ends.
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
        // Only "] " ends the bracket; a line that starts with "[" but has none is kept whole.
        const std::size_t close = line.find("] ");
        if (close != std::string_view::npos)
            line.remove_prefix(close + 2);
    }
    return std::string(line);
}

bool IsNoise(std::string_view line)
{
    if (IsBannerLine(line))
        return true;
    // The last is what every probe ends with: it is given no output on purpose.
    for (const char* noise : {"Conversion failed!", "Last message repeated", "frame=", "size=", "video:", "Press [q]",
                              "At least one output file must be specified"})
        if (line.find(noise) != std::string_view::npos)
            return true;
    return false;
}

bool SoundsLikeAnError(std::string_view line)
{
    // Any of these anywhere counts, so "not " also matches phrases such as "does not exist".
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
    // Patterns are the outer loop, so an earlier pattern wins even when its line comes after a
    // later pattern's line in the text.
    for (const KnownCause& known : KnownCauses)
        for (std::string_view line : lines)
            if (line.find(known.pattern) != std::string_view::npos)
                return {known.plain, WithoutContext(line)};
    // Unknown: the last line that sounds like an error, else the last real line.
    std::string_view chosen;
    // Walking back, the first non-noise line is kept as a fallback, and the walk goes on until a
    // line that sounds like an error replaces it and stops the search.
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
    // Plain stays empty here: only a known pattern gives a sentence.
    return {{}, chosen.empty() ? std::string() : WithoutContext(chosen)};
}

std::string WithoutBanner(std::string_view encoderText)
{
    std::string kept;
    std::size_t start = 0;
    while (start < encoderText.size()) {
        std::size_t end = encoderText.find('\n', start);
        // Each line keeps its "\n", so the kept lines join back unchanged; only "\n" ends a line
        // here, unlike Lines.
        end = end == std::string_view::npos ? encoderText.size() : end + 1;
        const std::string_view line = encoderText.substr(start, end - start);
        if (!IsBannerLine(line))
            kept.append(line);
        start = end;
    }
    return kept;
}

std::string UnreadableInputReason(std::string_view probeText)
{
    const FailureCause cause = FindFailureCause(probeText);
    // FindFailureCause falls back to the last real line, which may be harmless; without a known
    // pattern, that line must sound like an error itself, so a probe that printed only ordinary
    // lines gives no reason.
    if (cause.Line.empty() || (cause.Plain.empty() && !SoundsLikeAnError(cause.Line)))
        return {};
    // A line that sounds like an error but matches no known pattern gets this general sentence.
    const std::string plain = cause.Plain.empty() ? "The encoder reads neither video nor sound in it." : cause.Plain;
    return plain + "\n" + cause.Line;
}
