// A watched folder's rules: when a file is whole, what its state file keeps,
// and the lines it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/WatchLines.h"
#include "watch/FileSettling.h"
#include "watch/WatchState.h"

namespace {

// With a settle time of 2 seconds, Observe gives First for an unknown path and Changing when the
// stamp differs from the last look. It gives Waiting while the stamp has held for less than 2
// seconds, and Settled once it has held exactly 2. In the growing case, the last change is at 3 s,
// so 4.5 s waits and 5 s settles. A path that has settled is forgotten, so it comes back as First.
TEST(FileSettling, AFileIsWholeOnceItStayedTheSameForTheSettleTime)
{
    using Look = FileSettling::Look;
    const struct {
        const char* what;
        // A change in either stamp number restarts the wait, even when the first number stays 10.
        std::vector<std::pair<FileStamp, double>> looks;   // stamp, seconds
        std::vector<Look> expected;
    } cases[] = {
        {"unchanged for the settle time",
         {{{10, 1}, 0}, {{10, 1}, 1}, {{10, 1}, 2}},
         {Look::First, Look::Waiting, Look::Settled}},
        {"growing, so the wait starts again",
         {{{10, 1}, 0}, {{20, 2}, 1.5}, {{30, 3}, 3}, {{30, 3}, 4.5}, {{30, 3}, 5}},
         {Look::First, Look::Changing, Look::Changing, Look::Waiting, Look::Settled}},
        {"rewritten to the same size",
         {{{10, 1}, 0}, {{10, 2}, 1.9}, {{10, 2}, 2}},
         {Look::First, Look::Changing, Look::Waiting}},
        {"seen again after it settled",
         {{{10, 1}, 0}, {{10, 1}, 2}, {{10, 1}, 3}},
         {Look::First, Look::Settled, Look::First}},
    };
    for (const auto& c : cases) {
        FileSettling settling(2);
        std::vector<Look> seen;
        for (const auto& [stamp, now] : c.looks)
            seen.push_back(settling.Observe("/in/a.mp4", stamp, now));
        EXPECT_EQ(seen, c.expected) << c.what;
    }
    // KeepOnly drops paths not listed, so a.mp4 starts over. b.mp4 keeps its first look at 0 and
    // settles by 5.
    FileSettling settling(2);
    settling.Observe("/in/a.mp4", {1, 1}, 0);
    settling.Observe("/in/b.mp4", {1, 1}, 0);
    settling.KeepOnly({"/in/b.mp4"});   // a.mp4 is gone
    EXPECT_EQ(settling.Observe("/in/a.mp4", {1, 1}, 5), FileSettling::Look::First);
    EXPECT_EQ(settling.Observe("/in/b.mp4", {1, 1}, 5), FileSettling::Look::Settled);
}

TEST(WatchState, KeepsEachVersionsOutcomeAcrossARestart)
{
    WatchState state;
    // The tab, newline and backslash must be escaped by Text so that Parse rebuilds the same
    // state.
    const std::string odd = "/in/tab\there\nand \\ line.mp4";
    state.Record(odd, {{100, 7}, true, "/out/tab\there\nand \\ line.mp4", ""});
    // Each record holds the stamp, whether it converted, its output, and a failure reason.
    state.Record("/in/bad.mpg", {{5, 9}, false, "", "not a video or audio file the encoder can read"});
    state.Record("/in/b.mov", {{6, 9}, true, "/out/b.mp4", ""});

    WatchState read;
    std::string problem;
    ASSERT_TRUE(read.Parse(state.Text(), problem)) << problem;
    EXPECT_EQ(read.Text(), state.Text());
    // The same version is left alone, converted or failed; a changed one is not.
    EXPECT_TRUE(read.Handled(odd, {100, 7}));
    EXPECT_TRUE(read.Handled("/in/bad.mpg", {5, 9}));
    // Handled needs both stamp numbers to match the recorded ones.
    EXPECT_FALSE(read.Handled("/in/bad.mpg", {5, 10}));
    EXPECT_FALSE(read.Handled("/in/bad.mpg", {6, 9}));
    EXPECT_FALSE(read.Handled("/in/new.mp4", {1, 1}));
    // Another input's finished output is taken; its own and a failure's are not.
    EXPECT_EQ(read.OutputsBesides("/in/b.mov"), std::vector<std::string>{"/out/tab\there\nand \\ line.mp4"});

    // Each of these must be refused with a problem text: empty bytes, a wrong header, the outcome
    // "Done", and a stamp of "x".
    for (const std::string bytes : {"", "something else\n", "Lumora watched folder 1\n/in/a\t1\t2\tDone\t\t\n",
                                    "Lumora watched folder 1\n/in/a\tx\t2\tComplete\t\t\n"}) {
        WatchState damaged;
        EXPECT_FALSE(damaged.Parse(bytes, problem)) << bytes;
        EXPECT_FALSE(problem.empty());
    }
    // The state file is named ".lumora-watch" inside the folder given.
    EXPECT_EQ(WatchState::PathIn("/out/"), "/out/.lumora-watch");
}

TEST(WatchLines, OneLineOrOneJsonObjectPerEvent)
{
    TaskEvent event;
    event.Input = "/in/a \"b\".mov";
    event.Output = "/out/a \"b\".mp4";
    // The plain form is the event word and the input, and done adds "-> output". The JSON form
    // escapes the quotes.
    EXPECT_EQ(WatchEventLine(WatchEvent::Found, event, false), "found /in/a \"b\".mov");
    EXPECT_EQ(WatchEventLine(WatchEvent::Done, event, false), "done /in/a \"b\".mov -> /out/a \"b\".mp4");
    EXPECT_EQ(WatchEventLine(WatchEvent::Done, event, true),
              R"({"event":"done","input":"/in/a \"b\".mov","output":"/out/a \"b\".mp4"})");
    event.Reason = "The input can't be read.\nThe encoder ended with code 1.";
    // The reason on one line, as the batch's lines give it.
    EXPECT_EQ(WatchEventLine(WatchEvent::Failed, event, false),
              "failed /in/a \"b\".mov: The input can't be read. The encoder ended with code 1.");
    // The JSON form keeps the reason's newline as \n, while the plain form joins its lines with a
    // space.
    EXPECT_EQ(WatchEventLine(WatchEvent::Failed, event, true),
              R"({"event":"failed","input":"/in/a \"b\".mov","output":"/out/a \"b\".mp4",)"
              R"("reason":"The input can't be read.\nThe encoder ended with code 1."})");
    TaskEvent folder;
    folder.Input = "/in/";
    // An ended event reports its Input under the key "folder".
    EXPECT_EQ(WatchEventLine(WatchEvent::Ended, folder, true), R"({"event":"ended","folder":"/in/"})");
}

}   // namespace
