/*
 * Tests the task journal: FormatTaskJournal writes TaskRecords as text, and ParseTaskJournal reads
 * them back or refuses damaged text with a Problem and no tasks. RestoredTask turns interrupted
 * conversions back into tasks waiting to convert, and a status text no version writes reads as Ok.
 * The last field of each task line carries the probe's facts and the task's sub-folder, and a
 * journal without that field still reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tasks/TaskJournal.h"

namespace {

TaskRecord Task(const std::string& input, TaskStatus status)
{
    // Length, size and extension are fixed, so only input and status vary; "00:01:00.0" is why
    // LengthSec reads back as 60.
    TaskRecord task = NewTaskRecord(input, "00:01:00.0", "640x480", ".mp4");
    task.Status = status;
    return task;
}

void ExpectSameTexts(const TaskRecord& a, const TaskRecord& b)
{
    EXPECT_EQ(a.InputFile, b.InputFile);
    // Tasks are compared through the texts SubItemText shows for each part, not field by field.
    for (int part = 0; part < SubItemCount; ++part)
        EXPECT_EQ(SubItemText(a, part), SubItemText(b, part)) << "part " << part;
}

TEST(TaskJournal, RoundTripsAwkwardTexts)
{
    std::string everyByte;
    // Starts at 1 because a NUL byte makes the journal refused.
    for (int c = 1; c < 256; ++c)
        everyByte += static_cast<char>(c);
    TaskRecord edited = Task("/v/clip.avi", TaskStatus::ConvertingAt(42));
    // Backslashes and the letters "\t" test that escaping does not confuse real tabs with written
    // ones.
    edited.OutputName = "new\\name\\t";
    edited.StartTime = "00:00:05.0";
    edited.EndTime = "00:00:30.5";
    edited.Duration = "00:00:25.5";
    // A default record round-trips with every text empty.
    TaskRecord empty;   // every text empty
    // Leading and trailing spaces must survive, and "end\t0" imitates the journal's end line
    // inside a field.
    TaskRecord endLike = Task(" /v/ lead and trail ", TaskState::Stopped);
    endLike.OutputName = "end\t0";
    const std::vector<std::vector<TaskRecord>> lists = {
        {},
        {Task("/v/plain.mp4", TaskState::Ok)},
        {Task("/v/line\nbreak.mp4", TaskState::Complete), Task("/v/cr\rret.avi", TaskState::Stopped)},
        {Task("/v/tab\there\\back\\\\slash.mov", TaskState::Converting), edited, empty},
        {Task("/v/" + everyByte + ".mp4", TaskState::Failed), Task("/v/trailing\\", TaskState::Ok)},
        {Task("/v/\xff\xfe not UTF-8 \xc3.wmv", TaskState::Ok), endLike},
    };
    for (const auto& tasks : lists) {
        const std::string text = FormatTaskJournal(tasks);
        const TaskJournalContent read = ParseTaskJournal(text);
        ASSERT_TRUE(read.Valid) << read.Problem;
        ASSERT_EQ(read.Tasks.size(), tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i)
            ExpectSameTexts(read.Tasks[i], tasks[i]);
    }
    const TaskJournalContent edits = ParseTaskJournal(FormatTaskJournal({edited}));
    // The length comes from "00:01:00.0" as 60 s; start and end read as 5 and 30.5 seconds.
    EXPECT_DOUBLE_EQ(edits.Tasks[0].LengthSec, 60);
    EXPECT_DOUBLE_EQ(edits.Tasks[0].StartSec, 5);
    EXPECT_DOUBLE_EQ(edits.Tasks[0].EndSec, 30.5);
}

TEST(TaskJournal, DamagedTextsAreRefusedWithAReason)
{
    const std::string good =
        FormatTaskJournal({Task("/v/a.mp4", TaskState::Ok), Task("/v/b.mp4", TaskState::Complete)});
    // header is the first line with its newline; firstTask is the second line with its newline,
    // used to build damaged journals.
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string firstTask = good.substr(header.size(), good.find('\n', header.size()) + 1 - header.size());
    const struct {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"other file", "[Main]\nVersion=3.0\n"},
        {"cut off before the end line", good.substr(0, good.size() - 7)},
        {"cut off inside the end line", good.substr(0, good.size() - 1)},
        {"count does not match", header + firstTask + "end\t2\n"},
        {"bytes after the end", good + "x"},
        {"a NUL byte", good.substr(0, 30) + std::string(1, '\0') + good.substr(30)},
        {"too few fields", header + "/v/a.mp4\tOK\nend\t1\n"},
        {"too many fields", header + firstTask.substr(0, firstTask.size() - 1) + "\textra\nend\t1\n"},
        {"unknown escape", header + "\\q" + firstTask + "end\t1\n"},
        {"escape at the line's end", header + firstTask.substr(0, firstTask.size() - 1) + "\\\nend\t1\n"},
        {"too large", good + std::string(MaxTaskJournalBytes, 'x')},
    };
    for (const auto& c : cases) {
        const TaskJournalContent read = ParseTaskJournal(c.bytes);
        EXPECT_FALSE(read.Valid) << c.name;
        EXPECT_FALSE(read.Problem.empty()) << c.name;
        // Refusal is all or nothing: no partly read tasks come back.
        EXPECT_TRUE(read.Tasks.empty()) << c.name;
    }
}

TEST(TaskJournal, TasksBeingConvertedComeBackToBeConvertedAgain)
{
    const struct {
        TaskStatus before;
        TaskStatus after;
    } cases[] = {
        {TaskState::Converting, TaskState::Ok},
        {TaskStatus::ConvertingAt(0), TaskState::Ok},
        {TaskStatus::ConvertingAt(99), TaskState::Ok},
        {TaskState::Complete, TaskState::Complete},
        {TaskState::Ok, TaskState::Ok},
        {TaskState::Stopped, TaskState::Stopped},
        {TaskState::Failed, TaskState::Failed},
    };
    // Converting at any percentage comes back as Ok; finished, stopped and failed tasks keep their
    // status.
    for (const auto& c : cases)
        EXPECT_EQ(RestoredTask(Task("/v/a.mp4", c.before)).Status, c.after) << StatusText(c.before);
}

// A journal edited by hand may hold a status no version shows: the task
// is kept, to be converted.
TEST(TaskJournal, AStatusNoVersionShowsReadsAsNotConverted)
{
    for (const std::string odd : {"Convertingly", "Failed: exit 1", "Converting 101%", ""}) {
        std::string text = FormatTaskJournal({Task("/v/a.mp4", TaskState::Complete)});
        // The only "Complete" in the text is the status, eight characters, replaced by each odd
        // text, the empty one included.
        text.replace(text.find("Complete"), 8, odd);
        const TaskJournalContent read = ParseTaskJournal(text);
        ASSERT_TRUE(read.Valid) << odd;
        // The unreadable status becomes Ok, and the task itself is kept.
        EXPECT_EQ(read.Tasks.at(0).Status, TaskState::Ok) << odd;
        EXPECT_EQ(read.Tasks.at(0).InputFile, "/v/a.mp4") << odd;
    }
}

}   // namespace

namespace {

// What the probe learnt comes back with the task, and a journal written
// before it was kept still reads.
TEST(TaskJournal, KeepsWhatTheProbeLearnt)
{
    TaskRecord task = Task("/v/phone.mov", TaskState::Ok);
    task.Facts.VideoStreams = 1;
    task.Facts.Width = 1920;
    task.Facts.Height = 1080;
    task.Facts.Rotation = 90;
    task.Facts.FieldOrder = "top first";
    task.Facts.Transfer = "arib-std-b67";
    task.Facts.SubtitleCodecs = {"subrip", "dvd_subtitle"};
    const TaskJournalContent back = ParseTaskJournal(FormatTaskJournal({task}));
    ASSERT_TRUE(back.Valid) << back.Problem;
    ASSERT_EQ(back.Tasks.size(), 1u);
    EXPECT_EQ(MediaFactsText(back.Tasks[0].Facts), MediaFactsText(task.Facts));

    std::string older = FormatTaskJournal({Task("/v/old.avi", TaskState::Ok)});
    // From the last tab before "\nend" to the end line is the facts field; erasing it gives a line
    // in the older shape.
    const std::size_t factsField = older.rfind('\t', older.find("\nend"));
    older.erase(factsField, older.find("\nend") - factsField);
    const TaskJournalContent old = ParseTaskJournal(older);
    ASSERT_TRUE(old.Valid) << old.Problem << "\n" << older;
    EXPECT_EQ(old.Tasks[0].InputFile, "/v/old.avi");
    // A line without facts reads as having no video.
    EXPECT_FALSE(old.Tasks[0].Facts.HasVideo());
}

// The sub-folder a task came from comes back with it, whatever bytes its
// name holds; the facts field that carries it still reads as facts alone (as
// a reader without it sees it), and a journal without it gives none.
TEST(TaskJournal, KeepsTheSubFolderOfATree)
{
    TaskRecord deep = Task("/v/trip/day 1/a;b%3B/clip.mp4", TaskState::Ok);
    // Spaces, ";" and "%3B" in the folder name must come back unchanged.
    deep.RelativeFolder = "day 1/a;b%3B";
    deep.Facts.VideoStreams = 1;
    deep.Facts.SubtitleCodecs = {"subrip"};
    TaskRecord top = Task("/v/trip/clip.mp4", TaskState::Complete);
    const std::string text = FormatTaskJournal({deep, top});
    const TaskJournalContent back = ParseTaskJournal(text);
    ASSERT_TRUE(back.Valid) << back.Problem;
    ASSERT_EQ(back.Tasks.size(), 2u);
    EXPECT_EQ(back.Tasks[0].RelativeFolder, "day 1/a;b%3B");
    // A task at the tree's top comes back with an empty folder.
    EXPECT_EQ(back.Tasks[1].RelativeFolder, "");
    EXPECT_EQ(MediaFactsText(back.Tasks[0].Facts), MediaFactsText(deep.Facts));

    // The facts field holds no tab of its own and reads as the facts it has.
    const std::size_t lineEnd = text.find('\n', text.find('\n') + 1);
    // The first task sits on the second line; its last field, read by MediaFactsFromText alone,
    // gives the same facts, so the folder part does not disturb them.
    const std::size_t field = text.rfind('\t', lineEnd) + 1;
    EXPECT_EQ(MediaFactsText(MediaFactsFromText(text.substr(field, lineEnd - field))), MediaFactsText(deep.Facts));
}

}   // namespace
