#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/ProfileSettings.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(TerminalCommand, TellsTheTerminalFromTheWindow)
{
    EXPECT_TRUE(WantsTerminal({"--convert", "a.mp4"}));
    EXPECT_TRUE(WantsTerminal({"--version"}));
    EXPECT_FALSE(WantsTerminal({"a.mp4", "folder"}));
    // After "--" every argument is an input of the window.
    EXPECT_FALSE(WantsTerminal({"--", "--convert"}));
}

TEST(TerminalCommand, ReadsEveryOption)
{
    const TerminalCommand command = ParseTerminalCommand(
        {"--convert", "--profile", "iPhone HD - 1280x720", "--output=/out", "--rename", "--set", "Video Size=480x320",
         "--set", "Bit Rate=1 Mbps=x", "--start", "00:00:01", "--end", "00:00:05.5", "--jobs", "2", "--json",
         "a.mp4", "--", "-dash.mp4", "--help"});
    ASSERT_EQ(command.Error, "");
    const TerminalOptions& o = command.Options;
    EXPECT_EQ(o.Profile, "iPhone HD - 1280x720");
    EXPECT_EQ(o.OutputFolder, "/out");
    EXPECT_EQ(o.Rename, true);
    ASSERT_EQ(o.Settings.size(), 2u);
    EXPECT_EQ(o.Settings[1], (std::pair<std::string, std::string>{"Bit Rate", "1 Mbps=x"}));
    EXPECT_EQ(o.StartTime, "00:00:01");
    EXPECT_EQ(o.EndTime, "00:00:05.5");
    EXPECT_EQ(o.Jobs, 2);
    EXPECT_TRUE(o.Json);
    EXPECT_FALSE(o.Help) << "after --, --help is an input";
    EXPECT_EQ(o.Inputs, (Args{"a.mp4", "-dash.mp4", "--help"}));
    EXPECT_EQ(ParseTerminalCommand({"--convert", "--overwrite", "a"}).Options.Rename, false);
    EXPECT_EQ(ParseTerminalCommand({"--convert", "a"}).Options.Rename, std::nullopt);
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
    };
    for (const auto& c : cases) {
        const std::string error = ParseTerminalCommand(c.args).Error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Asking for help or the profiles needs no input.
    for (const Args& args : {Args{"--help"}, Args{"--list-profiles"}, Args{"--version"}})
        EXPECT_EQ(ParseTerminalCommand(args).Error, "");
}

Profile SmallProfile()
{
    ProfileParameter size{"Video Size", 1, true, "-s", true, "Original Size,480x320,320x240,", ",480x320,320x240,", 1};
    ProfileParameter rate{"Bit Rate", 1, false, "-b:v", false, "768k", "", 0};
    ProfileParameter codec{"Video Codec", 1, true, "-c:v", false, "H.264 (libx264)", "libx264", 0};
    Profile profile;
    profile.Parameters = {size, rate, codec};
    return profile;
}

TEST(ProfileSettings, ShowsTheLoadedValuesAndTakesTheRunsSettings)
{
    const Profile profile = SmallProfile();
    const ProfileRunParameters loaded = ParametersForRun(profile, {});
    ASSERT_EQ(loaded.Error, "");
    EXPECT_EQ(loaded.Parameters.AsGiven().Args, (Args{"-s", "480x320", "-b:v", "768k", "-c:v", "libx264"}));

    const ProfileRunParameters set = ParametersForRun(profile, {{"video size", "320x240"}, {"Bit Rate", "2M"}});
    ASSERT_EQ(set.Error, "");
    EXPECT_EQ(set.Parameters.AsGiven().Args, (Args{"-s", "320x240", "-b:v", "2M", "-c:v", "libx264"}));
    // The first choice pairs with an empty encoder value: no switch at all.
    EXPECT_EQ(ParametersForRun(profile, {{"Video Size", "Original Size"}}).Parameters.AsGiven().Args,
              (Args{"-b:v", "768k", "-c:v", "libx264"}));

    const struct {
        std::pair<std::string, std::string> setting;
        const char* error;
    } refused[] = {
        {{"Nope", "1"}, "has no parameter \"Nope\"; its parameters are: Video Size, Bit Rate, Video Codec."},
        {{"Video Size", "1x1"}, "\"1x1\" is not a choice of \"Video Size\"; the choices are: Original Size | 480x320 | 320x240."},
        {{"Video Codec", "mpeg4"}, "\"Video Codec\" is fixed by the profile."},
    };
    for (const auto& c : refused) {
        const std::string error = ParametersForRun(profile, {c.setting}).Error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(TerminalLines, EventsAsPlainLinesJsonAndASummary)
{
    TaskEvent event;
    event.Number = 2;
    event.Count = 3;
    event.Input = "/in/a \"b\"\n.mp4";
    event.Output = "/out/a.mp4";
    event.Status = "Failed";
    event.Reason = "The encoder ended with code 1.\nline\nInvalid data found";
    EXPECT_EQ(JsonEventLine(EventKind::Finished, event),
              "{\"event\":\"finished\",\"task\":2,\"tasks\":3,\"input\":\"/in/a \\\"b\\\"\\n.mp4\","
              "\"status\":\"Failed\",\"output\":\"/out/a.mp4\","
              "\"reason\":\"The encoder ended with code 1.\\nline\\nInvalid data found\"}");
    EXPECT_EQ(PlainEventLine(EventKind::Finished, event),
              "finished 2/3 Failed /out/a.mp4: The encoder ended with code 1. Invalid data found");
    EXPECT_EQ(JsonString(std::string("\x01", 1)), "\"\\u0001\"");

    event.Input = "/in/a.mp4";
    event.Percent = 42;
    event.Speed = 2.5;
    event.SecondsLeft = 75;
    EXPECT_EQ(LiveLine(event), "[2/3] a.mp4  42%  2.5x  00:01:15 left");
    EXPECT_EQ(PlainEventLine(EventKind::Progress, event), "progress 2/3 42% 2.5x 00:01:15 left");

    TaskEvent done = event;
    done.Status = "Complete";
    done.Reason.clear();
    EXPECT_EQ(SummaryTable({done, event}, {1, 1, 0, 2}),
              "Task   Status    Output      Reason\n"
              "a.mp4  Complete  /out/a.mp4\n"
              "a.mp4  Failed    /out/a.mp4  The encoder ended with code 1. Invalid data found\n"
              "1 completed, 1 failed, 0 stopped, 2 in all.\n");
    EXPECT_EQ(JsonEndLine({1, 1, 0, 2}), "{\"event\":\"ended\",\"completed\":1,\"failed\":1,\"stopped\":0,\"tasks\":2}");
}

}  // namespace
