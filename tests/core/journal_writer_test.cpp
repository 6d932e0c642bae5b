// The journal follows the task list with at most one write per event-loop turn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "settings/FileStore.h"
#include "tasks/JournalWriter.h"
#include "tasks/TaskJournal.h"
#include "tasks/TaskList.h"

namespace {

// The turn after the changes, then the writing thread's work and its report.
void Settle(JournalWriter& writer)
{
    QCoreApplication::processEvents();
    writer.flush();
    QCoreApplication::processEvents();
}

TaskRecord Task(int number)
{
    return NewTaskRecord("/videos/clip " + std::to_string(number) + ".avi", "00:01:00.0", "640x480", ".mp4");
}

// The list as the journal file holds it.
std::vector<std::string> JournalInputs(const QString& path)
{
    const TaskJournalContent content = ParseTaskJournal(ReadFileBytes(path.toStdString()));
    EXPECT_TRUE(content.Valid) << content.Problem;
    std::vector<std::string> inputs;
    for (const TaskRecord& task : content.Tasks)
        inputs.push_back(task.InputFile + " | " + StatusText(task.Status) + " | " + task.OutputName);
    return inputs;
}

std::vector<std::string> ListInputs(const TaskList& tasks)
{
    std::vector<std::string> inputs;
    for (int row = 0; row < tasks.Count(); ++row)
        inputs.push_back(tasks.At(row).InputFile + " | " + StatusText(tasks.At(row).Status) + " | " +
                         tasks.At(row).OutputName);
    return inputs;
}

TEST(JournalWriter, ManyChangesInOneTurnAreOneWriteOfTheWholeList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tasks.journal"));
    TaskList tasks;
    JournalWriter writer(tasks, path);

    for (int i = 0; i < 1000; ++i)
        tasks.Append(Task(i));
    TaskRecord edit = tasks.At(3);
    edit.Status = TaskStatus::ConvertingAt(12);
    edit.OutputName = "renamed\tname";
    tasks.Write(3, PartWhole, edit);
    tasks.Arrange({3, 0, 1, 2});
    EXPECT_EQ(writer.writes(), 0);
    EXPECT_FALSE(QFile::exists(path));

    Settle(writer);
    EXPECT_EQ(writer.writes(), 1);
    EXPECT_EQ(JournalInputs(path), ListInputs(tasks));

    // Each later turn with a change writes again; a turn without one does not.
    edit.Status = TaskState::Complete;
    tasks.Write(0, PartStatus, edit);
    Settle(writer);
    Settle(writer);
    EXPECT_EQ(writer.writes(), 2);
    EXPECT_EQ(JournalInputs(path), ListInputs(tasks));
    // A running task's percentage comes back as its plain converting would:
    // it writes nothing, while the converting it follows does.
    edit.Status = TaskState::Converting;
    tasks.Write(1, PartStatus, edit);
    Settle(writer);
    EXPECT_EQ(writer.writes(), 3);
    for (int percent : {10, 20}) {
        edit.Status = TaskStatus::ConvertingAt(percent);
        tasks.Write(1, PartStatus, edit);
        Settle(writer);
    }
    EXPECT_EQ(writer.writes(), 3);
    // Nor does what a run left on a task: the journal does not keep it.
    edit.Outcome.Output = "/out/clip.mp4";
    tasks.Write(1, PartOutcome, edit);
    Settle(writer);
    EXPECT_EQ(writer.writes(), 3);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tasks.journal")});

    // An emptied list leaves no journal.
    tasks.Clear();
    Settle(writer);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(JournalWriter, DiscardRemovesTheJournalAndStopsFollowing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tasks.journal"));
    TaskList tasks;
    JournalWriter writer(tasks, path);
    tasks.Append(Task(1));
    writer.flush();
    EXPECT_TRUE(QFile::exists(path));

    tasks.Append(Task(2));   // pending when the session ends
    writer.discard();
    tasks.Append(Task(3));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(JournalWriter, AFailingWriteIsReportedOnceUntilAWriteWorks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/Tasks.journal"));
    TaskList tasks;
    JournalWriter writer(tasks, path);
    QStringList reasons;
    QObject::connect(&writer, &JournalWriter::failed, &writer, [&](const QString& reason) { reasons << reason; });
    for (int i = 0; i < 3; ++i) {
        tasks.Append(Task(i));
        Settle(writer);
    }
    ASSERT_EQ(reasons.size(), 1);
    EXPECT_TRUE(reasons[0].contains(path)) << reasons[0].toStdString();

    QDir().mkpath(dir.filePath(QStringLiteral("missing")));
    tasks.Append(Task(9));
    Settle(writer);
    EXPECT_EQ(JournalInputs(path), ListInputs(tasks));
    EXPECT_EQ(reasons.size(), 1);
}

}   // namespace
