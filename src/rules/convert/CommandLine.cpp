/*
 * Builds the encoder's argument lists for a probe and for one conversion. Each piece is a
 * CommandPieces pair whose printable text and argument vector are extended in step.
 * ProfileSwitches reads each profile parameter through the caller's shownValue callback, records
 * which parameters the user changed, and collects switches that AsGiven turns into pieces;
 * ParameterArgs chains the two. ConversionArgs then joins the input, the parameter pieces, the
 * TaskOptionArgs pieces and the output path, in that order, with both paths passed through
 * EncoderPathArgument.
 */
#include "convert/CommandLine.h"

#include <charconv>

#include "base/PathText.h"
#include "convert/OutputPlan.h"
#include "convert/StreamKeep.h"

namespace {

std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    // find_first_not_of skips runs of blanks, so "a  b " gives {"a", "b"}, and empty or all-blank
    // text gives an empty vector.
    while ((start = text.find_first_not_of(' ', start)) != std::string::npos) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // When no blank follows the word, end is npos, and the next search from npos ends the
        // loop.
        start = end;
    }
    return words;
}

// The path as the encoder gets it, in double quotes for the printable text.
std::string QuotedPathPiece(const std::string& path)
{
    return " \"" + EncoderPathArgument(path) + "\"";
}

// Seconds to thousandths, without trailing zeros and whatever the locale:
// the output lasts as long as the task's chosen part, not a whole number of
// seconds near it.
std::string SecondsText(double seconds)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 3);
    // A failed conversion leaves an empty range, which turns into "0" below.
    std::string written(text, result.ec == std::errc() ? result.ptr : text);
    // Zeros are trimmed only while a dot remains, so 12.500 gives "12.5" and 3.000 gives "3".
    while (written.find('.') != std::string::npos && (written.back() == '0' || written.back() == '.'))
        written.pop_back();
    return written.empty() ? "0" : written;
}

// A parameter whose default names no choice has no default to keep to.
bool ChangedFromDefault(const ProfileParameter& parameter, const std::string& shown)
{
    try {
        return shown != LoadedValue(parameter);
    } catch (const ProfileDefect&) {
        // A parameter whose default can't be read counts as unchanged, so it never marks a stream
        // as changed.
        return false;
    }
}

}   // namespace

void CommandPieces::Append(const CommandPieces& other)
{
    Text += other.Text;
    Args.insert(Args.end(), other.Args.begin(), other.Args.end());
}

CommandPieces ProfileArguments::AsGiven() const
{
    CommandPieces result;
    for (const ProfileSwitch& piece : Switches) {
        // For a bare switch the text keeps a blank before the empty value, while Args gets no
        // value at all.
        result.Text += " " + piece.Switch + " " + piece.Value;
        // The profile's own switch may be several words; the value never is.
        for (std::string& word : SplitAtBlanks(piece.Switch))
            result.Args.push_back(std::move(word));
        if (!piece.Bare)
            result.Args.push_back(piece.Value);
    }
    return result;
}

ProfileArguments ProfileSwitches(const Profile& profile, const ShownValueFn& shownValue)
{
    ProfileArguments result;
    result.Device = profile.Device;
    result.Type = profile.Type;
    for (const ProfileParameter& parameter : profile.Parameters) {
        const std::string shown = shownValue(parameter.Sort, parameter.Name);
        std::string value = EncoderValue(parameter, shown);
        // The change is recorded before the skip below, so the order matters for parameters that
        // add no switch.
        if (ChangedFromDefault(parameter, shown)) {
            const SwitchStream stream = StreamOfSwitch(parameter.cmd);
            if (stream == SwitchStream::Video)
                result.ChangedVideo.push_back(parameter.Name);
            else if (stream == SwitchStream::Audio)
                result.ChangedAudio.push_back(parameter.Name);
        }
        if (parameter.cmd.empty() || value.empty())
            continue;
        // In C++ "\\" is a single backslash, the profile's mark for a switch without a value.
        const bool bare = value == "\\";
        if (bare)
            value.clear();
        result.Switches.push_back({parameter.cmd, value, bare});
    }
    return result;
}

CommandPieces ParameterArgs(const Profile& profile, const ShownValueFn& shownValue)
{
    return ProfileSwitches(profile, shownValue).AsGiven();
}

CommandPieces TaskOptionArgs(const TaskRecord& task)
{
    CommandPieces result;
    // The start is written as the task's own StartTime text, and only when it differs from the
    // source's start.
    if (task.StartSec != task.SourceStartSec) {
        result.Text += " -ss " + task.StartTime;
        result.Args.insert(result.Args.end(), {"-ss", task.StartTime});
    }
    // For example, a DurationSec of 12.5 with a LengthSec of 60 adds " -t 12.5".
    if (task.DurationSec != task.LengthSec) {
        const std::string seconds = SecondsText(task.DurationSec);
        result.Text += " -t " + seconds;
        result.Args.insert(result.Args.end(), {"-t", seconds});
    }
    return result;
}

std::string OutputPathFor(const TaskRecord& task, const std::string& outputFolderText,
                          const std::string& outputExtension, bool renameExisting, int position1Based)
{
    // The planner gets a one-item list holding only this task's input, and position1Based is
    // passed on unchanged.
    return OutputPlanner({task.InputFile}, outputFolderText, outputExtension, renameExisting)
        .Decide(task, position1Based);
}

std::string EncoderPathArgument(const std::string& path)
{
    // For example, "/tmp/a.mp4" stays as it is, "-x.mp4" becomes "file:-x.mp4", and an empty path
    // becomes "file:".
    if (!path.empty() && path.front() == '/')
        return path;
    return "file:" + path;
}

CommandPieces ProbeArgs(const std::string& inputPath)
{
    return {" -i" + QuotedPathPiece(inputPath), {"-i", EncoderPathArgument(inputPath)}};
}

CommandPieces ConversionArgs(const std::string& inputPath, const CommandPieces& parameters,
                             const CommandPieces& taskOptions, const std::string& outputPath)
{
    // -y lets the encoder overwrite an existing output without asking, and the output path is
    // appended last, after all the options.
    CommandPieces result{" -y -i" + QuotedPathPiece(inputPath), {"-y", "-i", EncoderPathArgument(inputPath)}};
    result.Append(parameters);
    result.Append(taskOptions);
    result.Text += QuotedPathPiece(outputPath);
    result.Args.push_back(EncoderPathArgument(outputPath));
    return result;
}
