/*
 * Tests the rules of a run in the terminal: which command lines leave the window, what
 * ParseTerminalCommand reads and refuses, and when a window can open. It also tests how a run's
 * start and end trim a task, how named settings become a profile's encoder arguments, and how task
 * events are written as live, plain and JSON lines and as a summary table. Many refusals are
 * matched by a part of their reason only. Each test builds its own values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "convert/CommandLine.h"
#include "profiles/EditedProfile.h"
#include "tasks/TaskRecord.h"
#include "terminal/DisplayCheck.h"
#include "terminal/ProfileSettings.h"
#include "terminal/RunTrim.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalOptions.h"

namespace {

using Args = std::vector<std::string>;

// Why the command line is refused; "" when it is not.
std::string Problem(const Args& args)
{
    // An accepted parse gives "", so a case that expects no refusal compares with an empty string.
    const Result<TerminalOptions> parsed = ParseTerminalCommand(args);
    return parsed ? std::string() : parsed.refusal().Reason;
}

TEST(TerminalCommand, TellsTheTerminalFromTheWindow)
{
    EXPECT_TRUE(WantsTerminal({"--convert", "a.mp4"}));
    EXPECT_TRUE(WantsTerminal({"--version"}));
    EXPECT_FALSE(WantsTerminal({"a.mp4", "folder"}));
    // After "--" every argument is an input of the window.
    EXPECT_FALSE(WantsTerminal({"--", "--convert"}));
    // A lone "-" is read as an input, not as an option, so this command line opens the window.
    EXPECT_FALSE(WantsTerminal({"-", "a.mp4"}));
    // Any option is the terminal's, where an unknown one is a usage error.
    for (const Args& args : {Args{"-h"}, Args{"--bogus"}, Args{"a.mp4", "-x"}, Args{"--profile", "P", "a.mp4"}})
        EXPECT_TRUE(WantsTerminal(args)) << args.front();
}

TEST(TerminalCommand, OptionsWithoutARunAreAUsageError)
{
    const struct {
        Args args;
        std::string error;   // "" none
    } cases[] = {
        {{"-h"}, "Unknown option -h (see --help)."},
        {{"--bogus"}, "Unknown option --bogus (see --help)."},
        {{"--profile", "P", "a.mp4"},
         "The option --profile is for a run in the terminal: give --convert (or --watch DIR) with it, or no options "
         "to open the window."},
        {{"a.mp4", "--rename"},
         "The option --rename is for a run in the terminal: give --convert (or --watch DIR) "
         "with it, or no options to open the window."},
        {{"--profile", "P", "--list-profiles"}, ""},
        {{"--convert", "a.mp4"}, ""},
    };
    // These refusals are compared whole. --profile beside --list-profiles is accepted, as is a
    // plain --convert.
    for (const auto& c : cases)
        EXPECT_EQ(Problem(c.args), c.error) << c.args.front();
    EXPECT_TRUE(ParseTerminalCommand({"--help"}).value().Help);
    // The synopsis begins with the usage line and lists no options; the option list comes from
    // TerminalUsage, read in a later test.
    EXPECT_EQ(TerminalSynopsis().rfind("Usage: lumora --convert", 0), 0u);
    EXPECT_EQ(TerminalSynopsis().find("Options:"), std::string::npos);
}

TEST(DisplayCheck, TheWindowNeedsADisplayOrADrawingPlatform)
{
    const struct {
        DisplayEnvironment environment;
        bool opens;
    } cases[] = {
        {{":0", nullptr, nullptr}, true},        {{nullptr, "wayland-0", nullptr}, true},
        {{nullptr, nullptr, "offscreen"}, true}, {{"", "", "xcb"}, false},
        {{nullptr, nullptr, nullptr}, false},    {{"", nullptr, ""}, false},
    };
    // A non-empty first or second field lets the window open. Among these cases the third field
    // opens it alone only as "offscreen", not as "xcb". A null field and an empty one read alike.
    for (const auto& c : cases)
        EXPECT_EQ(NoDisplayProblem(c.environment).empty(), c.opens);
    // With nothing set, the refusal is one sentence, checked by counting its single period.
    const std::string said = NoDisplayProblem({});
    EXPECT_EQ(std::count(said.begin(), said.end(), '.'), 1) << said;   // one sentence
}

TEST(TerminalCommand, ReadsEveryOption)
{
    // Both the "--opt value" and the "--opt=value" forms appear here. After "--", arguments that
    // look like options are taken as inputs.
    const Result<TerminalOptions> command = ParseTerminalCommand({"--convert",
                                                                  "--profile",
                                                                  "iPhone HD - 1280x720",
                                                                  "--output=/out",
                                                                  "--rename",
                                                                  "--set",
                                                                  "Video Size=480x320",
                                                                  "--set",
                                                                  "Bit Rate=1 Mbps=x",
                                                                  "--start",
                                                                  "00:00:01",
                                                                  "--end",
                                                                  "00:00:05.5",
                                                                  "--jobs",
                                                                  "2",
                                                                  "--stall=30",
                                                                  "--json",
                                                                  "a.mp4",
                                                                  "--",
                                                                  "-dash.mp4",
                                                                  "--help"});
    ASSERT_TRUE(command.ok()) << command.refusal().Reason;
    const TerminalOptions& o = command.value();
    EXPECT_EQ(o.Profile, "iPhone HD - 1280x720");
    EXPECT_EQ(o.OutputFolder, "/out");
    EXPECT_EQ(o.Rename, true);
    ASSERT_EQ(o.Settings.size(), 2u);
    // --set splits at the first '=' only, so "Bit Rate=1 Mbps=x" keeps "1 Mbps=x" as its value.
    EXPECT_EQ(o.Settings[1], (std::pair<std::string, std::string>{"Bit Rate", "1 Mbps=x"}));
    EXPECT_EQ(o.StartTime, "00:00:01");
    EXPECT_EQ(o.EndTime, "00:00:05.5");
    EXPECT_EQ(o.Jobs, 2);
    EXPECT_EQ(o.StallSeconds, 30);
    // --stall 0 is kept as 0, which differs from giving no --stall at all: that leaves nullopt.
    EXPECT_EQ(ParseTerminalCommand({"--convert", "--stall", "0", "a"}).value().StallSeconds, 0);
    EXPECT_EQ(ParseTerminalCommand({"--convert", "a"}).value().StallSeconds, std::nullopt);
    EXPECT_TRUE(o.Json);
    EXPECT_FALSE(o.Help) << "after --, --help is an input";
    EXPECT_EQ(o.Inputs, (Args{"a.mp4", "-dash.mp4", "--help"}));
    // Rename has three states: --rename gives true, --overwrite gives false, and neither gives
    // nullopt.
    EXPECT_EQ(ParseTerminalCommand({"--convert", "--overwrite", "a"}).value().Rename, false);
    EXPECT_EQ(ParseTerminalCommand({"--convert", "a"}).value().Rename, std::nullopt);
    const TerminalOptions tree = ParseTerminalCommand({"--convert", "--recursive", "--force", "a"}).value();
    EXPECT_TRUE(tree.Recursive);
    EXPECT_TRUE(tree.Force);
    EXPECT_FALSE(o.Recursive);
    EXPECT_FALSE(o.Force);
    EXPECT_TRUE(ParseTerminalCommand({"--convert", "--first-audio-only", "a"}).value().FirstAudioOnly);
    EXPECT_FALSE(o.FirstAudioOnly);
    EXPECT_TRUE(ParseTerminalCommand({"--convert", "--burn-subtitles", "a"}).value().BurnSubtitles);
    EXPECT_FALSE(o.BurnSubtitles);
}

TEST(TerminalCommand, RefusesWhatCantBeUsed)
{
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--convert"}, "No input given"},
        {{"--convert", "--bogus", "a"}, "Unknown option --bogus"},
        {{"--convert", "a", "--profile"}, "needs a value"},
        {{"--convert", "--jobs", "0", "a"}, "--jobs wants"},
        {{"--convert", "--jobs", "two", "a"}, "--jobs wants"},
        {{"--convert", "--set", "NoEquals", "a"}, "--set wants"},
        {{"--convert", "--dry-run=yes", "a"}, "takes no value"},
        {{"--convert", "--jobs", "2147483648", "a"}, "--jobs wants a whole number"},
        {{"--convert", "--start", "banana", "a"},
         "--start wants a time as hh:mm:ss.t (such as 00:01:30.5), not \"banana\"."},
        {{"--convert", "--end", "00:00:-5", "a"}, "--end wants a time"},
        {{"--convert", "--start", "00:00:03", "--end", "00:00:01", "a"},
         "--end 00:00:01 is not after --start 00:00:03."},
        {{"--convert", "--start", "00:00:03", "--end", "00:00:03", "a"}, "--end 00:00:03 is not after"},
        {{"--convert", "--stall", "-1", "a"}, "--stall wants a whole number of seconds from 0 (never) to 86400"},
        {{"--convert", "--stall", "86401", "a"}, "--stall wants"},
        {{"--convert", "--stall", "1.5", "a"}, "--stall wants"},
        {{"--watch", "in", "a.mp4"}, "--watch takes no other inputs"},
        {{"--watch", "in", "--dry-run"}, "--dry-run can't be used with --watch."},
        {{"--watch", "in", "--start", "00:00:01"}, "--start and --end can't be used with --watch."},
        {{"--watch", "in", "--settle", "0"}, "--settle wants a whole number of seconds from 1 to 3600"},
        {{"--convert", "--settle", "3", "a"}, "--settle is for --watch."},
        {{"--watch"}, "needs a value"},
    };
    // Each expected error must appear somewhere in the refusal. 2147483648 is one past the largest
    // 32-bit int, so --jobs refuses it. An --end equal to --start is refused like one that falls
    // before it.
    for (const auto& c : cases) {
        const std::string error = Problem(c.args);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A watched folder is the input; the rest as for a batch.
    const Result<TerminalOptions> parsed =
        ParseTerminalCommand({"--watch", "in", "--recursive", "--settle=2", "--jobs", "2", "--json"});
    // A watch takes its folder as the value of --watch, not as an input, and takes --recursive,
    // --settle and --jobs as a batch does.
    ASSERT_TRUE(parsed.ok()) << parsed.refusal().Reason;
    const TerminalOptions& watch = parsed.value();
    EXPECT_TRUE(WantsTerminal({"--watch", "in"}));
    EXPECT_EQ(watch.WatchFolder, "in");
    EXPECT_TRUE(watch.Recursive);
    EXPECT_EQ(watch.SettleSeconds, 2);
    EXPECT_EQ(watch.Jobs, 2);
    // Asking for help or the profiles needs no input.
    for (const Args& args : {Args{"--help"}, Args{"--list-profiles"}, Args{"--version"}})
        EXPECT_EQ(Problem(args), "");
}

// --help and the parser read one table: every option --help tells is read,
// with a value where --help shows one.
TEST(TerminalCommand, EveryOptionTheHelpTellsIsRead)
{
    std::istringstream usage(TerminalUsage());
    int told = 0;
    for (std::string line; std::getline(usage, line);) {
        // Options are the lines that begin with two spaces and "--". The line for the bare "--"
        // separator is skipped.
        if (line.rfind("  --", 0) != 0 || line.rfind("  -- ", 0) == 0)
            continue;
        std::istringstream words(line);
        std::string option, value;
        words >> option >> value;
        // A value placeholder in the help is written in capitals, so a second word that starts
        // with A to Z means the option takes a value. The test then passes "1" as that value.
        const bool takesValue = !value.empty() && value[0] >= 'A' && value[0] <= 'Z';   // "NAME", "DIR", ...
        Args args{"--convert", option};
        if (takesValue)
            args.push_back("1");
        args.push_back("a");
        // Only "Unknown option" and "needs a value" are ruled out, so a refusal of the value "1"
        // itself still passes.
        EXPECT_EQ(Problem(args).find("Unknown option"), std::string::npos) << option;
        EXPECT_EQ(Problem(args).find("needs a value"), std::string::npos) << option;
        ++told;
    }
    // Requiring more than 20 options keeps the test from passing if a layout change makes the loop
    // match none.
    EXPECT_GT(told, 20);
}

TEST(TerminalCommand, NoMoreEncodersThanCores)
{
    EXPECT_EQ(JobsProblem(2, 2), "");
    // JobsProblem(jobs, cores) accepts equal counts. With 0 cores the count is unknown, and one
    // job is still allowed. The message says "core" for 1 and "cores" otherwise.
    EXPECT_EQ(JobsProblem(1, 0), "") << "a machine that can't tell still runs one";
    EXPECT_EQ(JobsProblem(999, 2), "--jobs 999 is more than the 2 cores of this machine; give at most 2.");
    EXPECT_EQ(JobsProblem(2, 1), "--jobs 2 is more than the 1 core of this machine; give at most 1.");
}

TEST(RunTrim, TrimsEveryTaskOrNamesTheOptionThatDoesNotFit)
{
    // A 4-second task. A start is checked against this length, but an end may run past it.
    const TaskRecord fourSeconds = NewTaskRecord("/in/a.avi", "00:00:04.0", " 320x240", ".mp4");
    using Time = std::optional<std::string>;
    const struct {
        Time start, end;
        const char* problem;
        const char* startTime;
        const char* endTime;
    } cases[] = {
        {"00:00:01", "00:00:03", "", "00:00:01", "00:00:03"},
        {"00:00:01", std::nullopt, "", "00:00:01", "00:00:04"},
        {std::nullopt, "00:00:09", "", "00:00:00", "00:00:09"},   // past the input's end, as the window allows
        {"00:00:04", std::nullopt, "--start 00:00:04 is at or past the end of a.avi (00:00:04).", "", ""},
        {"00:00:05", "00:00:06", "--start 00:00:05 is at or past the end of a.avi (00:00:04).", "", ""},
        {std::nullopt, "00:00:00", "--end 00:00:00 is not after the start of a.avi (00:00:00).", "", ""},
    };
    for (const auto& c : cases) {
        TaskRecord task = fourSeconds;
        // An empty problem means the task was trimmed. Any other text names the option that does
        // not fit.
        EXPECT_EQ(TrimForRun(c.start, c.end, task), c.problem) << c.start.value_or("-") << " " << c.end.value_or("-");
        if (*c.problem != '\0')
            continue;
        EXPECT_EQ(task.StartTime, c.startTime);
        EXPECT_EQ(task.EndTime, c.endTime);
        // The duration follows the trimmed start and end: a trim from 1 to 3 gives 2 seconds.
        EXPECT_DOUBLE_EQ(task.DurationSec, task.EndSec - task.StartSec);
    }
    // A length the probe could not find can't be checked against.
    TaskRecord unknown = NewTaskRecord("/in/b.avi", "", "", ".mp4");
    // An empty length reads as -1 seconds, so a start of 5 seconds is not refused.
    EXPECT_EQ(TrimForRun("00:00:05", std::nullopt, unknown), "");
}

Profile SmallProfile()
{
    // The shown choices and the encoder values are comma lists in matching order, so "Original
    // Size" pairs with an empty value. With nothing chosen, the arguments show 480x320.
    ProfileParameter size{"Video Size", 1, true, "-s", true, "Original Size,480x320,320x240,", ",480x320,320x240,", 1};
    ProfileParameter rate{"Bit Rate", 1, false, "-b:v", false, "768k", "", 0};
    // The codec shows "H.264 (libx264)" but passes "libx264", and --set can't change it.
    ProfileParameter codec{"Video Codec", 1, true, "-c:v", false, "H.264 (libx264)", "libx264", 0};
    Profile profile;
    profile.Parameters = {size, rate, codec};
    return profile;
}

// The arguments of the profile with these values chosen by name, or why a
// value can't be chosen.
Result<Args> ChosenArguments(const Profile& profile, const std::vector<std::pair<std::string, std::string>>& chosen)
{
    // The first refused choice ends the loop, and its refusal is returned in place of arguments.
    EditedProfile edited(profile);
    for (const auto& [name, value] : chosen)
        if (const Result<bool> taken = edited.choose(name, value); !taken)
            return taken.refusal();
    // ProfileSwitches reads each value through the lambda, so chosen values stand in for the
    // loaded ones. The switches come out in parameter order.
    return ProfileSwitches(profile, [&edited](int group, const std::string& name) { return edited.value(group, name); })
        .AsGiven()
        .Args;
}

TEST(ProfileSettings, ShowsTheLoadedValuesAndTakesTheRunsSettings)
{
    const Profile profile = SmallProfile();
    EXPECT_EQ(ChosenArguments(profile, {}).value(), (Args{"-s", "480x320", "-b:v", "768k", "-c:v", "libx264"}));
    // Names match whatever their case ("video size"), and a free parameter such as Bit Rate takes
    // any text, like "2M".
    EXPECT_EQ(ChosenArguments(profile, {{"video size", "320x240"}, {"Bit Rate", "2M"}}).value(),
              (Args{"-s", "320x240", "-b:v", "2M", "-c:v", "libx264"}));
    // The first choice pairs with an empty encoder value: no switch at all.
    EXPECT_EQ(ChosenArguments(profile, {{"Video Size", "Original Size"}}).value(),
              (Args{"-b:v", "768k", "-c:v", "libx264"}));

    const struct {
        std::pair<std::string, std::string> setting;
        const char* error;
    } refused[] = {
        {{"Nope", "1"}, "has no parameter \"Nope\"; its parameters are: Video Size, Bit Rate, Video Codec."},
        {{"Video Size", "1x1"},
         "\"1x1\" is not a choice of \"Video Size\"; the choices are: Original Size | 480x320 | 320x240."},
        {{"Video Codec", "mpeg4"}, "\"Video Codec\" is fixed by the profile."},
    };
    // Each refusal names the valid parameters or choices, matched here as part of the reason.
    for (const auto& c : refused) {
        const Result<Args> chosen = ChosenArguments(profile, {c.setting});
        ASSERT_FALSE(chosen.ok()) << c.error;
        EXPECT_NE(chosen.refusal().Reason.find(c.error), std::string::npos) << chosen.refusal().Reason;
    }
}

// Builds a finished task's event with a fixed output, for the line and table tests.
TaskEvent Ended(int number, int count, const std::string& input, TaskStatus status)
{
    TaskEvent event;
    event.Number = number;
    event.Count = count;
    event.Input = input;
    event.Output = "/out/a.mp4";
    event.Status = status;
    return event;
}

TEST(TerminalLines, TheLiveLineFitsTheTerminalWithCutNames)
{
    // A task of three that is at 42%, running at 2.5x speed with 75 seconds left.
    const auto running = [](const std::string& input, int number) {
        TaskEvent event;
        event.Number = number;
        event.Count = 3;
        event.Input = input;
        event.Percent = 42;
        event.Speed = 2.5;
        event.SecondsLeft = 75;
        return event;
    };
    const TaskEvent a = running("/in/a.mp4", 1);
    const TaskEvent longName = running("/in/holiday in the mountains with everyone.mp4", 2);
    const TaskEvent accented = running("/in/\xC3\xA9t\xC3\xA9 \xC3\xA0 la plage du village.mp4", 3);
    // A cut name ends in an ellipsis. Two events are joined by "  |  ", and there the second name
    // is cut first. At 20 columns the name shrinks to one letter, and then the end of the line is
    // cut too.
    const struct {
        std::vector<TaskEvent> events;
        std::size_t columns;
        std::string line;
    } cases[] = {
        {{a}, 80, "[1/3] a.mp4  42%  2.5x  00:01:15 left"},
        {{longName}, 80, "[2/3] holiday in the mountains with everyone.mp4  42%  2.5x  00:01:15 left"},
        {{longName}, 50, "[2/3] holiday in the m\xE2\x80\xA6  42%  2.5x  00:01:15 left"},
        // Characters, not bytes, are counted and never cut in half.
        {{accented}, 50, "[3/3] \xC3\xA9t\xC3\xA9 \xC3\xA0 la plage d\xE2\x80\xA6  42%  2.5x  00:01:15 left"},
        {{a, longName},
         90,
         "[1/3] a.mp4  42%  2.5x  00:01:15 left  |  [2/3] holiday i\xE2\x80\xA6  42%  2.5x  00:01:15 left"},
        // Narrower than the figures: the name is cut, then the end of the line goes.
        {{a}, 20, "[1/3] a\xE2\x80\xA6  42%  2.5\xE2\x80\xA6"},
        {{}, 80, ""},
    };
    for (const auto& c : cases) {
        const std::string line = LiveLine(c.events, c.columns);
        EXPECT_EQ(line, c.line) << c.columns;
        // Counting the bytes that are not UTF-8 continuation bytes gives the characters. The line
        // must be narrower than the columns, leaving at least one spare.
        const auto columns = std::count_if(line.begin(), line.end(),
                                           [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
        EXPECT_LT(static_cast<std::size_t>(columns), c.columns) << line;
    }
}

TEST(TerminalLines, EventsAsPlainLinesJsonAndASummary)
{
    // The input holds quotes and a newline, and the reason spans three lines, so both JSON
    // escaping and line folding are exercised.
    TaskEvent event = Ended(2, 3, "/in/a \"b\"\n.mp4", TaskState::Failed);
    event.Reason = "The encoder ended with code 1.\nline\nInvalid data found";
    EXPECT_EQ(JsonEventLine(EventKind::Finished, event),
              "{\"event\":\"finished\",\"task\":2,\"tasks\":3,\"input\":\"/in/a \\\"b\\\"\\n.mp4\","
              "\"status\":\"Failed\",\"output\":\"/out/a.mp4\","
              "\"reason\":\"The encoder ended with code 1.\\nline\\nInvalid data found\"}");
    // The plain line names the output, not the input. Only some lines of the reason reach it,
    // joined by a space; here "line" is dropped.
    EXPECT_EQ(PlainEventLine(EventKind::Finished, event),
              "finished 2/3 Failed /out/a.mp4: The encoder ended with code 1. Invalid data found");
    EXPECT_EQ(JsonString(std::string("\x01", 1)), "\"\\u0001\"");

    event.Input = "/in/a.mp4";
    event.Percent = 42;
    event.Speed = 2.5;
    event.SecondsLeft = 75;
    EXPECT_EQ(LiveLine(event), "[2/3] a.mp4  42%  2.5x  00:01:15 left");
    // The progress line omits the input's name and gives the number, percent, speed and time left.
    EXPECT_EQ(PlainEventLine(EventKind::Progress, event), "progress 2/3 42% 2.5x 00:01:15 left");

    TaskEvent done = event;
    done.Status = TaskState::Complete;
    done.Reason.clear();
    // Columns are padded to their widest entry plus two spaces, and tasks are named by file name
    // only. A row with no reason has no trailing blanks. The last line reads the four totals in
    // order: completed, failed, stopped, all.
    EXPECT_EQ(SummaryTable({done, event}, {1, 1, 0, 2}),
              "Task   Status    Output      Reason\n"
              "a.mp4  Complete  /out/a.mp4\n"
              "a.mp4  Failed    /out/a.mp4  The encoder ended with code 1. Invalid data found\n"
              "1 completed, 1 failed, 0 stopped, 2 in all.\n");
    EXPECT_EQ(JsonEndLine({1, 1, 0, 2}),
              "{\"event\":\"ended\",\"completed\":1,\"failed\":1,\"stopped\":0,\"tasks\":2}");
}

TEST(TerminalLines, AStoppedTaskNamesItsOutputAndWhatWasSetAside)
{
    TaskEvent event = Ended(1, 1, "/in/a.avi", TaskState::Stopped);
    event.Leftover = "/out/a.incomplete.mp4";
    // A stopped task shows "Stop" and an empty reason. A leftover field appears only when the
    // event has one; the failed event above has none.
    EXPECT_EQ(JsonEventLine(EventKind::Finished, event),
              "{\"event\":\"finished\",\"task\":1,\"tasks\":1,\"input\":\"/in/a.avi\",\"status\":\"Stop\","
              "\"output\":\"/out/a.mp4\",\"reason\":\"\",\"leftover\":\"/out/a.incomplete.mp4\"}");
    // The plain line and the table show the leftover path in parentheses in place of a reason.
    EXPECT_EQ(PlainEventLine(EventKind::Finished, event),
              "finished 1/1 Stop /out/a.mp4: (unfinished output kept as /out/a.incomplete.mp4)");
    EXPECT_EQ(SummaryTable({event}, {0, 0, 1, 1}),
              "Task   Status  Output      Reason\n"
              "a.avi  Stop    /out/a.mp4  (unfinished output kept as /out/a.incomplete.mp4)\n"
              "0 completed, 0 failed, 1 stopped, 1 in all.\n");
}

TEST(TerminalLines, ARefusedInputIsAFailedEntryNamedByItsInput)
{
    TaskEvent event = Ended(2, 2, "/in/notes\xff.mp4", TaskState::Failed);
    event.Output.clear();
    event.Reason = "not a video or audio file the encoder can read";
    // A refused input has no output, so the line names the input, with its invalid byte shown as a
    // replacement character. The table's Output column stays blank at the width of its header.
    EXPECT_EQ(PlainEventLine(EventKind::Finished, event),
              "finished 2/2 Failed /in/notes\xef\xbf\xbd.mp4: not a video or audio file the encoder can read");
    EXPECT_EQ(SummaryTable({event}, {0, 1, 0, 1}),
              "Task          Status  Output  Reason\n"
              "notes\xef\xbf\xbd.mp4  Failed          not a video or audio file the encoder can read\n"
              "0 completed, 1 failed, 0 stopped, 1 in all.\n");
}

TEST(TerminalLines, TextsThatAreNotUtf8AreShownWithReplacements)
{
    // Bytes that are not UTF-8 (a name, the encoder's text) never reach the JSON as they are.
    EXPECT_EQ(JsonString("a\xff\xc3(b\xc3\xa9\xf0\x9f\x8e\xac"),
              "\"a\xef\xbf\xbd\xef\xbf\xbd(b\xc3\xa9\xf0\x9f\x8e\xac\"");
    // A truncated three-byte sequence becomes one replacement per byte, two here. In the JSON case
    // above, a stray 0xff and a lone lead byte each become one replacement, while the valid
    // sequences stay.
    EXPECT_EQ(ValidUtf8("\xe2\x82"), "\xef\xbf\xbd\xef\xbf\xbd");
    // A message names a file on one line.
    EXPECT_EQ(ShownName("/in/clip\ntouch x\r\xfe.mp4"), "/in/clip\\ntouch x\\r\xef\xbf\xbd.mp4");
    // A carriage return counts as a line break; a space or a tab does not.
    EXPECT_TRUE(HoldsLineBreak("a\rb"));
    EXPECT_FALSE(HoldsLineBreak("a b\t"));
}

}   // namespace

// This test sits outside the anonymous namespace yet uses Ended, which is visible later in the
// same file.
TEST(TerminalLines, AFailureNamesItsCauseAndAnOutputWhatItLeftOut)
{
    TaskEvent failed = Ended(1, 2, "/in/a.mkv", TaskState::Failed);
    failed.Reason = "The output file type can't hold one of the input's streams.\nThe encoder ended with code 1.\n"
                    "[mp4 @ 0x1] Could not find tag for codec pcm_s16le in stream #1, codec not currently supported "
                    "in container\nConversion failed!";
    // The plain line keeps the first sentence and the encoder's message without its "[mp4 @ 0x1] "
    // prefix. It drops the exit-code line and "Conversion failed!".
    EXPECT_EQ(PlainEventLine(EventKind::Finished, failed),
              "finished 1/2 Failed /out/a.mp4: The output file type can't hold one of the input's streams. Could not "
              "find tag for codec pcm_s16le in stream #1, codec not currently supported in container");

    TaskEvent done = Ended(2, 2, "/in/b.mkv", TaskState::Complete);
    done.Output = "/out/b.mp4";
    // Notes go to JSON as "notes" with escaped newlines, and to the table's Reason column joined
    // by a space.
    done.Notes = "Left out: 1 subtitle track.\nLeft out: 1 more audio track (the first is kept).";
    EXPECT_EQ(JsonEventLine(EventKind::Finished, done),
              "{\"event\":\"finished\",\"task\":2,\"tasks\":2,\"input\":\"/in/b.mkv\",\"status\":\"Complete\","
              "\"output\":\"/out/b.mp4\",\"reason\":\"\",\"notes\":\"Left out: 1 subtitle track.\\nLeft out: 1 more "
              "audio track (the first is kept).\"}");
    EXPECT_EQ(SummaryTable({done}, {1, 0, 0, 1}),
              "Task   Status    Output      Reason\n"
              "b.mkv  Complete  /out/b.mp4  Left out: 1 subtitle track. Left out: 1 more audio track (the first is "
              "kept).\n"
              "1 completed, 0 failed, 0 stopped, 1 in all.\n");
}
