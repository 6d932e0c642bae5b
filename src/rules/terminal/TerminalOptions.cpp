/*
 * Parses the command line of a terminal run against one table of option rows, and writes --help
 * from the same table. Each row's Store function writes into TerminalOptions. ParseTerminalCommand
 * finds rows by name, takes a value attached with '=' or from the next argument, stores it, and
 * checks the combination only after every argument. Rows with an empty name only add lines to
 * --help, and Hidden rows are parsed but never shown. WantsTerminal decides beforehand whether the
 * arguments call for a terminal run at all.
 */
#include "terminal/TerminalOptions.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/TimeText.h"

namespace {

// Where --help tells an option; Hidden rows are read, never told.
enum class HelpSection { Options, Watch, Hidden };

// How an option is given: alone (a flag) or with a value.
enum class OptionKind { Flag, Value };

// One option: its names, what it takes, where its value goes, and its lines
// of --help. A new option is one row.
struct OptionRow {
    const char* Name;        // "--profile"; "" for a row that only tells something
    const char* ShortName;   // "-j", or nullptr
    OptionKind Kind;
    // Stores the option (the value as given, "" for a flag) in the options.
    Outcome (*Store)(TerminalOptions& options, const std::string& value);
    // A row that acts alone is never named as the first option in the refusal that asks for
    // --convert.
    bool ActsAlone;   // a mode of its own (--convert, --help, ...), not an option of a run
    HelpSection Section;
    const char* Shown;   // as --help shows it ("--profile NAME"); nullptr: the name
    const char* Help;    // its lines, the first beside it
};

// Every store that succeeds returns this; only a refusal carries a text.
Outcome Stored()
{
    return Done{};
}

// The field is a pointer to member fixed at compile time, so each instantiation is a plain
// function a row can point to.
template <bool TerminalOptions::*Field>
Outcome SetFlag(TerminalOptions& options, const std::string&)
{
    options.*Field = true;
    return Stored();
}

// Two rows set one field with opposite values (--rename and --overwrite, --keep-fitting and
// --encode-all). The later of the two on the line wins, and an optional left unset means neither
// was given.
template <std::optional<bool> TerminalOptions::*Field, bool Value>
Outcome SetChoice(TerminalOptions& options, const std::string&)
{
    options.*Field = Value;
    return Stored();
}

template <std::optional<std::string> TerminalOptions::*Field>
Outcome SetText(TerminalOptions& options, const std::string& value)
{
    options.*Field = value;
    return Stored();
}

// A whole number from `least` to `most`, digits only.
std::optional<int> ReadCount(const std::string& text, int least, int most)
{
    int value = 0;
    // from_chars accepts a leading minus but no plus sign or spaces. The end check refuses
    // trailing text, so "4x" and "" give nothing, as does a number too big for an int.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// A time of --start or --end: hh:mm:ss.t, not negative.
Outcome ReadTime(const char* option, std::optional<std::string>& into, const std::string& value)
{
    // Only whether the time reads is checked here. The order of start and end is left to
    // CombinationProblem, and whether the times fit a task is left to TrimForRun.
    if (ParseTimeText(value) < 0)
        return Refusal{std::string(option) + " wants a time as hh:mm:ss.t (such as 00:01:30.5), not \"" + value +
                       "\"."};
    into = value;
    return Stored();
}

Outcome SetSetting(TerminalOptions& options, const std::string& value)
{
    // The split is at the first '=', so the value may itself hold '=': "a=b=c" gives "a" and
    // "b=c". An empty name is refused; an empty value is kept.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0)
        return Refusal{"--set wants \"Parameter=Value\", not \"" + value + "\"."};
    // Settings keep the order they were given in, repeated names included.
    options.Settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return Stored();
}

Outcome SetJobs(TerminalOptions& options, const std::string& value)
{
    // Only the lower bound is checked here; JobsProblem compares a count with the cores.
    const std::optional<int> jobs = ReadCount(value, 1, std::numeric_limits<int>::max());
    if (!jobs)
        return Refusal{"--jobs wants a whole number of at least 1, not \"" + value + "\"."};
    options.Jobs = *jobs;
    return Stored();
}

// Seconds from `least` to `most`; `wanted` says what the option wants, up to `most`.
Outcome SetSeconds(std::optional<int>& into, const std::string& value, int least, int most, const std::string& wanted)
{
    // The field is set even on a refusal. The message ends with the upper bound, appended to the
    // option's own text.
    into = ReadCount(value, least, most);
    if (!into)
        return Refusal{wanted + std::to_string(most) + ", not \"" + value + "\"."};
    return Stored();
}

using O = TerminalOptions;
// Short names keep each table row compact; Run stands for the Options section.
constexpr OptionKind Flag = OptionKind::Flag;
constexpr OptionKind Value = OptionKind::Value;
constexpr HelpSection Run = HelpSection::Options;
constexpr HelpSection Watch = HelpSection::Watch;
constexpr HelpSection Hidden = HelpSection::Hidden;

// In the order --help tells them.
const OptionRow OptionTable[] = {
    {"--convert", nullptr, Flag, SetFlag<&O::Convert>, true, Hidden, nullptr, ""},
    {"--profile", nullptr, Value, SetText<&O::Profile>, false, Run, "--profile NAME",
     "the profile, as --list-profiles names it\n(default: the one the preferences hold)"},
    {"--output", nullptr, Value, SetText<&O::OutputFolder>, false, Run, "--output DIR",
     "the output folder, which must exist\n(default: the preferences')"},
    {"--rename", nullptr, Flag, SetChoice<&O::Rename, true>, false, Run, nullptr,
     "give a new name instead of replacing a file"},
    {"--overwrite", nullptr, Flag, SetChoice<&O::Rename, false>, false, Run, nullptr,
     "replace existing files (default: the preferences')"},
    {"--keep-fitting", nullptr, Flag, SetChoice<&O::KeepFitting, true>, false, Run, nullptr,
     "copy a video that already plays on the profile's\ndevice as it is (default: the preferences', on)"},
    {"--encode-all", nullptr, Flag, SetChoice<&O::KeepFitting, false>, false, Run, nullptr,
     "encode every video, even one that would play"},
    {"--set", nullptr, Value, SetSetting, false, Run, "--set PARAM=VALUE",
     "set a parameter of the profile for this run;\nmay be given more than once"},
    {"--start", nullptr, Value, [](O& o, const std::string& v) { return ReadTime("--start", o.StartTime, v); }, false,
     Run, "--start TIME", "start every task at TIME (hh:mm:ss.t); before\nthe end of every task"},
    {"--end", nullptr, Value, [](O& o, const std::string& v) { return ReadTime("--end", o.EndTime, v); }, false, Run,
     "--end TIME", "end every task at TIME; after its start"},
    {"--jobs", "-j", Value, SetJobs, false, Run, "--jobs N", "encoders at once, at most one per core (default 1)"},
    {"--stall", nullptr, Value,
     [](O& o, const std::string& v) {
         // The text ends in "to ", so SetSeconds appends MaxStallSeconds after it.
         return SetSeconds(o.StallSeconds, v, 0, MaxStallSeconds,
                           "--stall wants a whole number of seconds from 0 (never) to ");
     },
     false, Run, "--stall SECONDS",
     "fail a task whose encoder shows no progress this\nlong; 0 never (default: the preferences', 120)"},
    {"--dry-run", nullptr, Flag, SetFlag<&O::DryRun>, false, Run, nullptr,
     "print each task's encoder command line, one per\nline, and convert nothing; a name holding a\nline break is "
     "refused"},
    {"--json", nullptr, Flag, SetFlag<&O::Json>, false, Run, nullptr, "print one JSON object per event"},
    {"--recursive", nullptr, Flag, SetFlag<&O::Recursive>, false, Run, nullptr,
     "a folder gives the media files of its whole tree\n(hidden ones left out); each output goes to the\nsame "
     "sub-folder of the output folder"},
    {"--force", nullptr, Flag, SetFlag<&O::Force>, false, Run, nullptr,
     "start even when the check before the start finds\nthat the outputs may not fit or can't be written"},
    {"--first-audio-only", nullptr, Flag, SetFlag<&O::FirstAudioOnly>, false, Run, nullptr,
     "keep only the first audio track, for players that\nchoke on several (the others are said left out)"},
    {"--burn-subtitles", nullptr, Flag, SetFlag<&O::BurnSubtitles>, false, Run, nullptr,
     "burn a picture subtitle track (DVD, Blu-ray) into\nthe video: the forced one, else the first (a forced\ntrack "
     "is burned even without this option)"},
    {"--list-profiles", nullptr, Flag, SetFlag<&O::ListProfiles>, true, Run, nullptr,
     "print the profiles and their parameters"},
    {"--help", nullptr, Flag, SetFlag<&O::Help>, true, Run, nullptr, "print this text"},
    {"--version", nullptr, Flag, SetFlag<&O::Version>, true, Run, nullptr, "print the version"},
    {"", nullptr, Flag, nullptr, false, Run, "--", "what follows are inputs, even if they begin with '-'"},
    {"--watch", nullptr, Value, SetText<&O::WatchFolder>, true, Watch, "--watch DIR",
     "keep running and convert each media file that\nappears in DIR (or changes) once it is whole,\nuntil SIGTERM or "
     "Ctrl+C; --profile, --output,\n--rename/--overwrite, --set, --jobs, --stall and\n--json work as above. "
     "OUT/.lumora-watch keeps\nwhat was converted or failed, so a restart\nconverts only what is new or changed, "
     "and a\nfailed file is tried again only once it changes"},
    {"", nullptr, Flag, nullptr, false, Watch, "--recursive",
     "watch DIR's sub-folders too; outputs go to the\nsame sub-folders of the output folder"},
    {"--settle", nullptr, Value,
     [](O& o, const std::string& v) {
         // The settling time starts at 1, so --settle 0 is refused.
         return SetSeconds(o.SettleSeconds, v, 1, MaxSettleSeconds,
                           "--settle wants a whole number of seconds from 1 to ");
     },
     false, Watch, "--settle SECONDS",
     "a file is whole once its size and time written\nstayed the same this long (default 5)"},
};

// Rows without Store only tell something in --help and are never matched. A short name matches
// only when the row has one.
const OptionRow* FindOption(const std::string& argument)
{
    for (const OptionRow& row : OptionTable)
        if (row.Store && (argument == row.Name || (row.ShortName && argument == row.ShortName)))
            return &row;
    return nullptr;
}

// The rows of a section as --help shows them: the option in a column of its
// own, its lines beside it.
std::string HelpLines(HelpSection section)
{
    // Example: "--profile NAME" is padded to 21 columns. A longer text is padded to its own size
    // plus one, so at least one space separates it from its help.
    constexpr std::size_t Column = 21;
    const std::string indent(2 + Column, ' ');
    std::string text;
    for (const OptionRow& row : OptionTable) {
        if (row.Section != section)
            continue;
        std::string shown = row.Shown ? row.Shown : row.Name;
        shown.resize(std::max(Column, shown.size() + 1), ' ');
        std::string help = row.Help;
        // Testing start <= size lets the last line print even when it is empty, so an empty Help
        // still gives one line with the option alone.
        for (std::size_t start = 0, line = 0; start <= help.size(); ++line) {
            const std::size_t end = std::min(help.find('\n', start), help.size());
            text += (line == 0 ? "  " + shown : indent) + help.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text;
}

// Why a --watch command line can't be used, or empty.
std::string WatchProblem(const TerminalOptions& options)
{
    // The first conflict found is the one reported.
    if (!options.Inputs.empty())
        return "--watch takes no other inputs: what appears in its folder is converted.";
    if (options.DryRun)
        return "--dry-run can't be used with --watch.";
    if (options.StartTime || options.EndTime)
        return "--start and --end can't be used with --watch.";
    return {};
}

// What the options asked for together can't be run, or empty.
std::string CombinationProblem(const TerminalOptions& options, const std::string& firstOption)
{
    // This is checked before the mode, so an end not after the start is refused even alongside
    // --help. Both times already read, since ReadTime stored only readable ones.
    if (options.StartTime && options.EndTime && ParseTimeText(*options.EndTime) <= ParseTimeText(*options.StartTime))
        return "--end " + *options.EndTime + " is not after --start " + *options.StartTime + ".";
    // --help, --version and --list-profiles skip the run's checks below.
    const bool converts = !options.Help && !options.Version && !options.ListProfiles;
    // firstOption names the option that made this a run: "--json a.mp4" without a mode is refused
    // naming --json.
    if (converts && !options.Convert && !options.WatchFolder)
        return "The option " + firstOption +
               " is for a run in the terminal: give --convert (or --watch DIR) with it, or no options to open the "
               "window.";
    if (converts && options.WatchFolder)
        return WatchProblem(options);
    // Reached only without --watch, since a watched run has already returned above, so this
    // refuses --settle with --convert.
    if (options.SettleSeconds && converts)
        return "--settle is for --watch.";
    if (converts && options.Inputs.empty())
        return "No input given: name video or audio files, folders or a .tmp list file.";
    return {};
}

}   // namespace

bool LooksLikeOption(const std::string& argument)
{
    // A lone "-" is not an option, matching the parser, which takes it as an input.
    return argument.size() > 1 && argument[0] == '-';
}

bool WantsTerminal(const std::vector<std::string>& arguments)
{
    // Any option is the terminal's: an unknown one is told there as a usage
    // error, never taken for an input of the window.
    for (const std::string& argument : arguments) {
        // Everything after "--" is an input, so an option-like name there does not make a terminal
        // run; an option before "--" still does.
        if (argument == "--")
            return false;
        if (LooksLikeOption(argument))
            return true;
    }
    return false;
}

Result<TerminalOptions> ParseTerminalCommand(const std::vector<std::string>& arguments)
{
    TerminalOptions options;
    bool onlyInputs = false;
    std::string firstOption;   // the first option that is not a mode of its own
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // Empty arguments, a lone "-" and everything after "--" count as inputs.
        if (onlyInputs || argument.empty() || argument[0] != '-' || argument == "-") {
            options.Inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyInputs = true;
            continue;
        }
        std::optional<std::string> attached;
        // Only long options take "=value": "--jobs=4" splits into "--jobs" and "4", while "-j=4"
        // stays whole and is unknown.
        if (const std::size_t equals = argument.find('=');
            argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const OptionRow* row = FindOption(argument);
        // This is recorded before the unknown-option check, so an unknown option that comes first
        // is the first option. A mode of its own is skipped.
        if (firstOption.empty() && !(row && row->ActsAlone))
            firstOption = argument;
        if (!row)
            return Refusal{"Unknown option " + argument + " (see --help)."};
        std::string value;
        if (row->Kind == OptionKind::Flag && attached)
            return Refusal{"The option " + argument + " takes no value."};
        if (row->Kind == OptionKind::Value) {
            if (!attached && i + 1 >= arguments.size())
                return Refusal{"The option " + argument + " needs a value."};
            // A separate value is taken from the next argument even when it begins with '-':
            // "--output -x" stores "-x".
            value = attached ? *attached : arguments[++i];
        }
        // A bad value is refused at once, and the arguments after it are not read.
        if (const Outcome stored = row->Store(options, value); !stored)
            return stored.refusal();
    }
    // The combination is checked once everything is stored, so the order of the options does not
    // change its outcome.
    if (const std::string problem = CombinationProblem(options, firstOption); !problem.empty())
        return Refusal{problem};
    return options;
}

std::string JobsProblem(int jobs, int cores)
{
    // A core count of 0 or less is taken as 1.
    cores = std::max(1, cores);
    if (jobs <= cores)
        return {};
    // Example: 4 jobs on 2 cores give "--jobs 4 is more than the 2 cores of this machine; give at
    // most 2."
    return "--jobs " + std::to_string(jobs) + " is more than the " + std::to_string(cores) +
           (cores == 1 ? " core" : " cores") + " of this machine; give at most " + std::to_string(cores) + ".";
}

std::string TerminalSynopsis()
{
    return "Usage: lumora --convert [options] INPUT...\n"
           "       lumora --watch DIR [options]\n"
           "       lumora [FILE|FOLDER|LIST.tmp]...   (the window)\n";
}

std::string TerminalUsage()
{
    // The option sections are written from the option table, so a new row shows here without
    // editing this text, and Hidden rows stay out.
    return TerminalSynopsis() +
           "\n"
           "Converts video and audio files (any the encoder reads, whatever their\n"
           "extension), the media files of folders, or the paths of a .tmp list\n"
           "file (one per line) with a profile, without a window. An input that\n"
           "can't be converted is a failed entry of the summary.\n"
           "\n"
           "Options:\n" +
           HelpLines(HelpSection::Options) +
           "\n"
           "Watched folder:\n" +
           HelpLines(HelpSection::Watch) +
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
