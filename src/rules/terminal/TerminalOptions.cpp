#include "terminal/TerminalOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/TimeText.h"

namespace {

bool IsModeFlag(const std::string& argument)
{
    return argument == "--convert" || argument == "--watch" || argument == "--list-profiles" || argument == "--help" ||
           argument == "--version";
}

// A whole number from `least` to `most`, digits only.
std::optional<int> ReadCount(const std::string& text, int least, int most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// A time of --start or --end: hh:mm:ss.t, not negative.
bool ReadsAsTime(const std::string& text)
{
    return ParseTimeText(text) >= 0;
}

// Why a --watch command line can't be used, or empty.
std::string WatchProblem(const TerminalOptions& options)
{
    if (!options.Inputs.empty())
        return "--watch takes no other inputs: what appears in its folder is converted.";
    if (options.DryRun)
        return "--dry-run can't be used with --watch.";
    if (options.StartTime || options.EndTime)
        return "--start and --end can't be used with --watch.";
    return {};
}

}   // namespace

bool LooksLikeOption(const std::string& argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

bool WantsTerminal(const std::vector<std::string>& arguments)
{
    // Any option is the terminal's: an unknown one is told there as a usage
    // error, never taken for an input of the window.
    for (const std::string& argument : arguments) {
        if (argument == "--")
            return false;
        if (LooksLikeOption(argument))
            return true;
    }
    return false;
}

TerminalCommand ParseTerminalCommand(const std::vector<std::string>& arguments)
{
    TerminalCommand command;
    TerminalOptions& options = command.Options;
    bool onlyInputs = false;
    bool convert = false;
    std::string firstOption;   // the first option that is not a mode of its own
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        if (onlyInputs || argument.empty() || argument[0] != '-' || argument == "-") {
            options.Inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyInputs = true;
            continue;
        }
        std::optional<std::string> attached;
        if (const std::size_t equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const auto value = [&](std::string& into) {
            if (attached) {
                into = *attached;
                return true;
            }
            if (i + 1 >= arguments.size()) {
                command.Error = "The option " + argument + " needs a value.";
                return false;
            }
            into = arguments[++i];
            return true;
        };
        const auto flag = [&](bool& into) {
            if (attached) {
                command.Error = "The option " + argument + " takes no value.";
                return false;
            }
            into = true;
            return true;
        };
        std::string text;
        bool set = false;
        if (firstOption.empty() && !IsModeFlag(argument) && argument != "-h")
            firstOption = argument;
        if (argument == "--convert") {
            if (!flag(convert))
                return command;
        } else if (argument == "--help" || argument == "-h") {
            if (!flag(options.Help))
                return command;
        } else if (argument == "--version") {
            if (!flag(options.Version))
                return command;
        } else if (argument == "--list-profiles") {
            if (!flag(options.ListProfiles))
                return command;
        } else if (argument == "--watch") {
            if (!value(text))
                return command;
            options.WatchFolder = text;
        } else if (argument == "--recursive") {
            if (!flag(options.Recursive))
                return command;
        } else if (argument == "--settle") {
            if (!value(text))
                return command;
            options.SettleSeconds = ReadCount(text, 1, MaxSettleSeconds);
            if (!options.SettleSeconds) {
                command.Error = "--settle wants a whole number of seconds from 1 to " +
                                std::to_string(MaxSettleSeconds) + ", not \"" + text + "\".";
                return command;
            }
        } else if (argument == "--dry-run") {
            if (!flag(options.DryRun))
                return command;
        } else if (argument == "--json") {
            if (!flag(options.Json))
                return command;
        } else if (argument == "--force") {
            if (!flag(options.Force))
                return command;
        } else if (argument == "--first-audio-only") {
            if (!flag(options.FirstAudioOnly))
                return command;
        } else if (argument == "--burn-subtitles") {
            if (!flag(options.BurnSubtitles))
                return command;
        } else if (argument == "--rename" || argument == "--overwrite") {
            if (!flag(set))
                return command;
            options.Rename = argument == "--rename";
        } else if (argument == "--keep-fitting" || argument == "--encode-all") {
            if (!flag(set))
                return command;
            options.KeepFitting = argument == "--keep-fitting";
        } else if (argument == "--profile") {
            if (!value(text))
                return command;
            options.Profile = text;
        } else if (argument == "--output") {
            if (!value(text))
                return command;
            options.OutputFolder = text;
        } else if (argument == "--start" || argument == "--end") {
            if (!value(text))
                return command;
            if (!ReadsAsTime(text)) {
                command.Error = argument + " wants a time as hh:mm:ss.t (such as 00:01:30.5), not \"" + text + "\".";
                return command;
            }
            (argument == "--start" ? options.StartTime : options.EndTime) = text;
        } else if (argument == "--set") {
            if (!value(text))
                return command;
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos || equals == 0) {
                command.Error = "--set wants \"Parameter=Value\", not \"" + text + "\".";
                return command;
            }
            options.Settings.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        } else if (argument == "--jobs" || argument == "-j") {
            if (!value(text))
                return command;
            const auto jobs = ReadCount(text, 1, std::numeric_limits<int>::max());
            if (!jobs) {
                command.Error = "--jobs wants a whole number of at least 1, not \"" + text + "\".";
                return command;
            }
            options.Jobs = *jobs;
        } else if (argument == "--stall") {
            if (!value(text))
                return command;
            options.StallSeconds = ReadCount(text, 0, MaxStallSeconds);
            if (!options.StallSeconds) {
                command.Error = "--stall wants a whole number of seconds from 0 (never) to " +
                                std::to_string(MaxStallSeconds) + ", not \"" + text + "\".";
                return command;
            }
        } else {
            command.Error = "Unknown option " + argument + " (see --help).";
            return command;
        }
    }
    if (options.StartTime && options.EndTime && ParseTimeText(*options.EndTime) <= ParseTimeText(*options.StartTime)) {
        command.Error = "--end " + *options.EndTime + " is not after --start " + *options.StartTime + ".";
        return command;
    }
    const bool converts = !options.Help && !options.Version && !options.ListProfiles;
    if (converts && !convert && !options.WatchFolder) {
        command.Error = "The option " + firstOption +
                        " is for a run in the terminal: give --convert (or --watch DIR) with it, or no options to "
                        "open the window.";
        return command;
    }
    if (converts && options.WatchFolder) {
        command.Error = WatchProblem(options);
        return command;
    }
    if (options.SettleSeconds && converts) {
        command.Error = "--settle is for --watch.";
        return command;
    }
    if (converts && options.Inputs.empty())
        command.Error = "No input given: name video or audio files, folders or a .tmp list file.";
    return command;
}

std::string JobsProblem(int jobs, int cores)
{
    cores = std::max(1, cores);
    if (jobs <= cores)
        return {};
    return "--jobs " + std::to_string(jobs) + " is more than the " + std::to_string(cores) +
           (cores == 1 ? " core" : " cores") + " of this machine; give at most " + std::to_string(cores) + ".";
}

std::string TerminalSynopsis()
{
    const std::string usage = TerminalUsage();
    return usage.substr(0, usage.find("\n\n") + 1);
}

std::string TerminalUsage()
{
    return "Usage: lumora --convert [options] INPUT...\n"
           "       lumora --watch DIR [options]\n"
           "       lumora [FILE|FOLDER|LIST.tmp]...   (the window)\n"
           "\n"
           "Converts video and audio files (any the encoder reads, whatever their\n"
           "extension), the media files of folders, or the paths of a .tmp list\n"
           "file (one per line) with a profile, without a window. An input that\n"
           "can't be converted is a failed entry of the summary.\n"
           "\n"
           "Options:\n"
           "  --profile NAME       the profile, as --list-profiles names it\n"
           "                       (default: the one the preferences hold)\n"
           "  --output DIR         the output folder, which must exist\n"
           "                       (default: the preferences')\n"
           "  --rename             give a new name instead of replacing a file\n"
           "  --overwrite          replace existing files (default: the preferences')\n"
           "  --keep-fitting       copy a video that already plays on the profile's\n"
           "                       device as it is (default: the preferences', on)\n"
           "  --encode-all         encode every video, even one that would play\n"
           "  --set PARAM=VALUE    set a parameter of the profile for this run;\n"
           "                       may be given more than once\n"
           "  --start TIME         start every task at TIME (hh:mm:ss.t); before\n"
           "                       the end of every task\n"
           "  --end TIME           end every task at TIME; after its start\n"
           "  --jobs N             encoders at once, at most one per core (default 1)\n"
           "  --stall SECONDS      fail a task whose encoder shows no progress this\n"
           "                       long; 0 never (default: the preferences', 120)\n"
           "  --dry-run            print each task's encoder command line, one per\n"
           "                       line, and convert nothing; a name holding a\n"
           "                       line break is refused\n"
           "  --json               print one JSON object per event\n"
           "  --recursive          a folder gives the media files of its whole tree\n"
           "                       (hidden ones left out); each output goes to the\n"
           "                       same sub-folder of the output folder\n"
           "  --force              start even when the check before the start finds\n"
           "                       that the outputs may not fit or can't be written\n"
           "  --first-audio-only   keep only the first audio track, for players that\n"
           "                       choke on several (the others are said left out)\n"
           "  --burn-subtitles     burn a picture subtitle track (DVD, Blu-ray) into\n"
           "                       the video: the forced one, else the first (a forced\n"
           "                       track is burned even without this option)\n"
           "  --list-profiles      print the profiles and their parameters\n"
           "  --help               print this text\n"
           "  --version            print the version\n"
           "  --                   what follows are inputs, even if they begin with '-'\n"
           "\n"
           "Watched folder:\n"
           "  --watch DIR          keep running and convert each media file that\n"
           "                       appears in DIR (or changes) once it is whole,\n"
           "                       until SIGTERM or Ctrl+C; --profile, --output,\n"
           "                       --rename/--overwrite, --set, --jobs, --stall and\n"
           "                       --json work as above. OUT/.lumora-watch keeps\n"
           "                       what was converted or failed, so a restart\n"
           "                       converts only what is new or changed, and a\n"
           "                       failed file is tried again only once it changes\n"
           "  --recursive          watch DIR's sub-folders too; outputs go to the\n"
           "                       same sub-folders of the output folder\n"
           "  --settle SECONDS     a file is whole once its size and time written\n"
           "                       stayed the same this long (default 5)\n"
           "\n"
           "Ctrl+C lets the running tasks finish and starts no more; a second\n"
           "Ctrl+C stops them. SIGTERM stops them at once.\n"
           "\n"
           "Before the first encoder starts, the outputs' size is estimated from the\n"
           "profile's bit rates and each task's length; when the output folder has\n"
           "less free space, or it or a sub-folder can't be written, that is said\n"
           "on standard error and nothing is converted unless --force is given.\n"
           "\n"
           "Exit status: 0 every task completed, 1 a task failed or was stopped or\n"
           "an input was refused, 2 the command line can't be used, 3 the check\n"
           "before the start stopped the run (see --force), 130 interrupted by\n"
           "Ctrl+C. --watch ends with 0 after SIGTERM or Ctrl+C.\n";
}
