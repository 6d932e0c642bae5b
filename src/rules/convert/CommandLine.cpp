#include "convert/CommandLine.h"

#include "base/PathText.h"
#include "base/Rounding.h"
#include "convert/OutputPlan.h"

namespace {

std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(' ', start)) != std::string::npos) {
        const std::size_t end = text.find(' ', start);
        words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end;
    }
    return words;
}

// The path as the encoder gets it, in double quotes for the printable text.
std::string QuotedPathPiece(const std::string& path)
{
    return " \"" + EncoderPathArgument(path) + "\"";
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
        std::string value = EncoderValue(parameter, shownValue(parameter.Sort, parameter.Name));
        if (parameter.cmd.empty() || value.empty())
            continue;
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

CommandPieces TaskOptionArgs(const ltvItemData& task)
{
    CommandPieces result;
    if (task.StartSec != task.SourceStartSec) {
        result.Text += " -ss " + task.StartTime;
        result.Args.insert(result.Args.end(), {"-ss", task.StartTime});
    }
    if (task.DurationSec != task.LengthSec) {
        const std::string seconds = std::to_string(RoundHalfEven(task.DurationSec));
        result.Text += " -t " + seconds;
        result.Args.insert(result.Args.end(), {"-t", seconds});
    }
    return result;
}

std::string OutputPathFor(const ltvItemData& task, const std::string& outputFolderText,
                          const std::string& outputExtension, bool renameExisting, int position1Based)
{
    return OutputPlanner({task.InputFile}, outputFolderText, outputExtension, renameExisting)
        .Decide(task, position1Based);
}

std::string EncoderPathArgument(const std::string& path)
{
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
    CommandPieces result{" -y -i" + QuotedPathPiece(inputPath), {"-y", "-i", EncoderPathArgument(inputPath)}};
    result.Append(parameters);
    result.Append(taskOptions);
    result.Text += QuotedPathPiece(outputPath);
    result.Args.push_back(EncoderPathArgument(outputPath));
    return result;
}
