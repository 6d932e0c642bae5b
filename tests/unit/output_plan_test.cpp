#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/OutputMove.h"
#include "convert/OutputPlan.h"
#include "convert/ProgressParser.h"

namespace fs = std::filesystem;

namespace {

class OutputPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumora-plan-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text = "x") const
    {
        fs::create_directories(fs::path(dir + name).parent_path());
        std::ofstream(dir + name, std::ios::binary) << text;
        return dir + name;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static TaskRecord Task(const std::string& input, const std::string& outputName,
                           const std::string& outputExt = ".mp4")
    {
        TaskRecord task;
        task.InputFile = input;
        task.OutputName = outputName;
        task.OutputExt = outputExt;
        return task;
    }
    // Every task's output, in list order, as the batch decides them.
    std::vector<std::string> Plan(const std::vector<TaskRecord>& tasks, bool rename,
                                  const std::string& outputExtension = ".mp4",
                                  const std::vector<std::string>& kept = {}) const
    {
        std::vector<std::string> inputs;
        for (const TaskRecord& task : tasks)
            inputs.push_back(task.InputFile);
        OutputPlanner planner(inputs, dir + "out", outputExtension, rename);
        for (const std::string& path : kept)
            planner.Reserve(path);
        std::vector<std::string> outputs;
        for (std::size_t i = 0; i < tasks.size(); ++i)
            outputs.push_back(planner.Decide(tasks[i], static_cast<int>(i) + 1));
        return outputs;
    }

    std::string dir;
};

TEST_F(OutputPlanTest, NoTaskWritesOverAnInputOrAnotherTasksOutput)
{
    fs::create_directories(dir + "out");
    const std::string vAvi = Write("out/v.avi");
    const std::string vMp4 = Write("out/v.mp4");
    const std::string c = Write("out/c.mp4");
    const std::string c1 = Write("out/c_1.mp4");
    const std::string a1 = Write("one/a.mp4");
    const std::string a2 = Write("two/a.mp4");
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename" : "overwrite");
        // v.avi's output would be the listed v.mp4.
        EXPECT_EQ(Plan({Task(vAvi, "v"), Task(vMp4, "v")}, rename),
                  (std::vector<std::string>{dir + "out/v_1.mp4", dir + "out/v_2.mp4"}));
        // c.mp4's renamed form c_1.mp4 is the other input: it grows.
        EXPECT_EQ(Plan({Task(c, "c"), Task(c1, "c_1")}, rename),
                  (std::vector<std::string>{dir + "out/c_1_1.mp4", dir + "out/c_1_2.mp4"}));
        // Two inputs of one name from two folders into one output folder.
        EXPECT_EQ(Plan({Task(a1, "a"), Task(a2, "a")}, rename)[1], dir + "out/a_2.mp4");
    }
}

// Tasks of a folder tree: each output in its own sub-folder of the output
// folder, so one name in two sub-folders is no clash and one name twice in
// a sub-folder is; a New Filename keeps the sub-folder.
TEST_F(OutputPlanTest, TasksOfATreeArePlannedInTheirSubFolders)
{
    const auto inTree = [](TaskRecord task, const std::string& folder) {
        task.RelativeFolder = folder;
        return task;
    };
    const std::vector<TaskRecord> tasks = {
        inTree(Task(Write("in/clip.mp4"), "clip"), ""),        inTree(Task(Write("in/a/clip.mp4"), "clip"), "a"),
        inTree(Task(Write("in/a/b/clip.mp4"), "clip"), "a/b"), inTree(Task(Write("in/a/b/clip.avi"), "clip"), "a/b"),
        inTree(Task(Write("in/a/named.mp4"), "holiday"), "a"), inTree(Task(Write("in/c/x.mp4"), "x"), "../escape"),
    };
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename" : "overwrite");
        EXPECT_EQ(Plan(tasks, rename),
                  (std::vector<std::string>{dir + "out/clip.mp4", dir + "out/a/clip.mp4", dir + "out/a/b/clip.mp4",
                                            dir + "out/a/b/clip_4.mp4", dir + "out/a/holiday.mp4", dir + "out/x.mp4"}));
    }
}

TEST_F(OutputPlanTest, ARenamedNameNeverLandsOnAnExistingFile)
{
    const std::string input = Write("in/a.mp4");
    Write("out/a.mp4");
    Write("out/a_1.mp4", "the user's own");
    EXPECT_EQ(Plan({Task(input, "a")}, true), std::vector<std::string>{dir + "out/a_1_1.mp4"});
    // Overwrite chosen: an ordinary file that is neither input nor output is replaced.
    EXPECT_EQ(Plan({Task(input, "a")}, false), std::vector<std::string>{dir + "out/a.mp4"});
}

TEST_F(OutputPlanTest, TheNumberedNameTakesTheExtensionOfTheFormatWritten)
{
    const std::string input = Write("in/clip.avi");
    Write("out/clip.m4a");
    // Listed under a video profile, converted under an audio one: both names
    // end as the file is written; a name typed without an extension keeps none.
    EXPECT_EQ(Plan({Task(input, "clip", ".mp4")}, true, ".m4a"), std::vector<std::string>{dir + "out/clip_1.m4a"});
    EXPECT_EQ(Plan({Task(input, "clip", "")}, true, ".m4a"), std::vector<std::string>{dir + "out/clip_1"});
    EXPECT_EQ(Plan({Task(input, "clip", ".mp4")}, false, ".m4a"), std::vector<std::string>{dir + "out/clip.m4a"});
}

TEST_F(OutputPlanTest, AReservedOutputIsNeverTakenWhateverTheChoice)
{
    // A retry: one task's output is finished and kept; a task of the same name goes beside it.
    const std::string one = Write("one/clip.mp4");
    const std::string two = Write("two/clip.mp4");
    const std::string finished = Write("out/clip.mp4", "finished");
    for (const bool rename : {false, true})
        EXPECT_EQ(Plan({Task(two, "clip")}, rename, ".mp4", {finished}),
                  std::vector<std::string>{dir + "out/clip_1.mp4"})
            << rename;
    EXPECT_EQ(Plan({Task(one, "clip")}, false), std::vector<std::string>{finished});
}

TEST_F(OutputPlanTest, OverwriteReplacesASymbolicLinkItselfNeverItsTarget)
{
    const std::string target = Write("elsewhere/precious.mp4", "precious");
    fs::create_directories(dir + "out");
    fs::create_symlink(target, dir + "out/clip.mp4");
    fs::create_symlink(dir + "nowhere.mp4", dir + "out/dangling.mp4");
    for (const char* name : {"clip.mp4", "dangling.mp4", "absent.mp4"}) {
        const std::string part = Write("out/part", "output");
        EXPECT_EQ(MoveReplacing(part, dir + "out/" + name).Outcome, MoveOutcome::Moved) << name;
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir + "out/" + name))) << name;
        EXPECT_EQ(Read(dir + "out/" + name), "output");
    }
    EXPECT_EQ(Read(target), "precious");
    // A link that points at a listed input is that input: renamed, whatever the choice.
    const std::string input = Write("in/b.mp4");
    fs::create_symlink(input, dir + "out/b.mp4");
    EXPECT_EQ(Plan({Task(input, "b")}, false), std::vector<std::string>{dir + "out/b_1.mp4"});
}

TEST_F(OutputPlanTest, AnOutputIsWrittenUnderAHiddenNameOfItsOwnThatKeepsItsExtensionLast)
{
    const std::string final = dir + "clip.mp4";
    const mode_t userMask = umask(022);
    const PartFile first = MakePartFile(final);
    umask(userMask);
    const PartFile second = MakePartFile(final);
    ASSERT_EQ(first.Error, "");
    const std::string name = fs::path(first.Path).filename().string();
    EXPECT_EQ(name.rfind(".clip.", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 16), ".lumora-part.mp4") << name;
    EXPECT_EQ(fs::path(first.Path).parent_path(), fs::path(dir + "clip.mp4").parent_path());
    EXPECT_NE(first.Path, second.Path) << "two runs of one name share a file";
    EXPECT_EQ(fs::file_size(first.Path), 0u);
    // Made as the encoder would make the output, not private to the user.
    EXPECT_EQ(fs::status(first.Path).permissions(), fs::perms(0644));
    // A name near the longest a folder takes still gets a part file.
    EXPECT_EQ(MakePartFile(dir + std::string(250, 'a') + ".mp4").Error, "");
    // No folder: a clear reason.
    EXPECT_NE(MakePartFile(dir + "gone/clip.mp4").Error.find(dir + "gone/"), std::string::npos);
}

TEST_F(OutputPlanTest, AFinishedOutputNeverReplacesWhatTookItsNameMeanwhile)
{
    const std::string part = Write(".clip.x.lumora-part.mp4", "output");
    Write("clip.mp4", "made meanwhile");
    EXPECT_EQ(MoveWithoutReplacing(part, dir + "clip.mp4").Outcome, MoveOutcome::Taken);
    EXPECT_EQ(Read(dir + "clip.mp4"), "made meanwhile");
    EXPECT_EQ(MoveWithoutReplacing(part, dir + "clip_1.mp4").Outcome, MoveOutcome::Moved);
    EXPECT_EQ(Read(dir + "clip_1.mp4"), "output");
    EXPECT_FALSE(fs::exists(part));
    EXPECT_EQ(MoveWithoutReplacing(part, dir + "clip_2.mp4").Outcome, MoveOutcome::Failed);
}

TEST_F(OutputPlanTest, AnUnfinishedOutputNeverKeepsItsFinalName)
{
    const std::string final = dir + "new.mp4";
    // Written by the encoder: set aside, and a second one beside it gets its own name.
    std::string part = Write(".new.1.lumora-part.mp4", "partial");
    EXPECT_EQ(SetAsideIncomplete(part, final), dir + "new.incomplete.mp4");
    part = Write(".new.2.lumora-part.mp4", "partial again");
    EXPECT_EQ(SetAsideIncomplete(part, final), dir + "new.incomplete_2.mp4");
    EXPECT_EQ(Read(dir + "new.incomplete.mp4"), "partial");
    EXPECT_FALSE(fs::exists(part));
    EXPECT_FALSE(fs::exists(final));
    // Empty: the encoder never wrote, nothing is worth keeping.
    part = Write(".new.3.lumora-part.mp4", "");
    EXPECT_EQ(SetAsideIncomplete(part, final), "");
    EXPECT_FALSE(fs::exists(part));
    // Gone already: nothing to do.
    EXPECT_EQ(SetAsideIncomplete(part, final), "");
}

TEST(OutputShortfall, JudgesAnOutputAgainstTheExpectedLength)
{
    const struct {
        bool exists;
        long long size;
        double seconds;
        double expected;
        bool fine;
    } cases[] = {
        {false, 0, -1, 20, false},      // never written, or its folder went away
        {true, 0, -1, 20, false},       // empty
        {true, 100, 4.6, 20, false},    // a truncated input's output
        {true, 100, 18.9, 20, false},   // more than 1 s and more than 5 % short
        {true, 100, 19.1, 20, true},    // within 1 s
        {true, 100, 95, 100, true},     // within 5 %
        {true, 100, 20.4, 20, true},    // a little longer is fine
        {true, 100, 21.9, 20, true},    // within 2 s
        {true, 100, 105, 100, true},    // within 10 %
        {true, 100, 2000, 10, false},   // a frame rate of 0.01 stretched it
        {true, 100, 23, 20, false},     // more than 2 s and more than 10 % long
        {true, 100, -1, 20, false},     // length unreadable: not a video
        {true, 100, 0.2, 0, true},      // nothing expected
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutputShortfall(c.exists, c.size, c.seconds, c.expected).empty(), c.fine)
            << c.exists << " " << c.size << " " << c.seconds << " of " << c.expected;
    EXPECT_EQ(OutputShortfall(true, 100, 4.6, 20), "The output is 4.6 s long, but 20.0 s were expected.");
    EXPECT_EQ(OutputShortfall(true, 100, -1, 20), "The output cannot be read as a video.");
}

TEST(OutputShortfall, AnOutputWithoutAStreamTheInputHasFails)
{
    const struct {
        bool video;
        bool audio;
        OutputStreams found;
        std::string problem;
    } cases[] = {
        {true, true, {1, 1}, ""},
        {true, true, {0, 1}, "The output has no video stream, but the input has one."},
        {true, true, {1, 0}, "The output has no audio stream, but the input has one."},
        {false, true, {0, 1}, ""},    // an audio profile
        {true, false, {1, 0}, ""},    // a silent input
        {false, false, {0, 0}, ""},   // the input's streams unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingStream(c.video, c.audio, c.found), c.problem) << c.video << c.audio;
}

TEST(ProgressLines, OnlyStatisticsLinesMoveTheBars)
{
    ProgressState state;
    state.StartRun(10);
    state.StartTask(10);
    const char* const echoes[] = {
        "fake banner\n",
        "second banner line\n",
        "Input #0, avi, from '/videos/Showtime 2000 x.avi':\n",
        "Input #0, avi, from '/videos/time=00:00:09.00 x.avi':\n",
        "    title           : time 9 frame=1 time=9 \n",
        "    comment         : frame=2 time=00:00:09.50 bitrate=1\n",
        "Output #0, mp4, to '/out/frame=1 time=9 .mp4':\n",
        "  Duration: 00:00:10.00, start: 0.000000, bitrate: 5 kb/s\n",
    };
    for (const char* line : echoes)
        state.FeedChunk(line);
    EXPECT_EQ(state.CurrentBar(), 0);
    EXPECT_EQ(state.TotalBar(), 0);
    state.FeedChunk("frame=   25 fps=0.0 q=-1.0 size=       1kB time=00:00:02.00 bitrate=   4.1kbits/s\r");
    EXPECT_EQ(state.CurrentBar(), 20);
    state.FeedChunk("size=       9kB time=00:00:03.00 bitrate=  24.6kbits/s speed= 100x\r");
    EXPECT_EQ(state.CurrentBar(), 30);
}

}   // namespace

TEST_F(OutputPlanTest, AnOutputIsReadableByNoMorePeopleThanItsInput)
{
    const std::string input = Write("in.avi");
    const struct {
        fs::perms input;
        unsigned output;
    } cases[] = {{fs::perms(0600), 0600}, {fs::perms(0640), 0660}, {fs::perms(0604), 0606}, {fs::perms(0644), 0666}};
    for (const auto& c : cases) {
        fs::permissions(input, c.input);
        EXPECT_EQ(OutputModeFor(input), c.output) << std::oct << static_cast<unsigned>(c.input);
    }
    EXPECT_EQ(OutputModeFor(dir + "missing.avi"), 0666u);
    fs::permissions(input, fs::perms(0600));
    const mode_t userMask = umask(022);
    const PartFile part = MakePartFile(dir + "private.mp4", OutputModeFor(input));
    umask(userMask);
    EXPECT_EQ(fs::status(part.Path).permissions(), fs::perms(0600));
}
