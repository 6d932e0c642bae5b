// The task list survives a session that does not end normally: the next start
// offers it back before the command-line inputs; a normal close leaves nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QToolButton>
#include <QTreeWidget>

#include "settings/FileStore.h"
#include "support/IntakeWait.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "tasks/TaskJournal.h"
#include "tasks/TaskList.h"
#include "session/Session.h"
#include "window/SessionJournal.h"

namespace {

// The turn after the changes and the journal's writing thread.
void Settle(const MainWindowKit& main)
{
    // The first turn delivers the events queued by the edits before the journal is flushed, and
    // the second turn runs whatever the flush queued in turn.
    QCoreApplication::processEvents();
    main.session().flushJournal();
    QCoreApplication::processEvents();
}

// Only Status is filled in; PartStatus limits the edit to that part, which is why the output name
// and times set earlier on a row survive a later status change.
void SetStatus(const MainWindowKit& main, int row, TaskStatus status)
{
    TaskRecord task;
    task.Status = status;
    main.session().editTask(row, PartStatus, task);
}

// Rows are read in list order, so a reordered list shows up as a reordered vector.
std::vector<std::string> Statuses(const MainWindowKit& main)
{
    std::vector<std::string> statuses;
    for (int row = 0; row < main.session().tasks().Count(); ++row)
        statuses.push_back(StatusText(main.session().tasks().At(row).Status));
    return statuses;
}

// A session with changes of every kind, left without closing its window.
void LeaveASessionBehind(TestProgram& program)
{
    // The window is never closed, so the journal is left on disk the way a session that ends
    // abnormally would leave it.
    MainWindowKit main = program.start();
    AddTestTasks(main, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                        QStringLiteral("gone")});
    // Deleting "gone" leaves four tasks, the count the restore question names.
    SelectRows(main, {4});
    main.click("sbtnDelete");
    TaskRecord options = ReadTask(main, 2);
    // The tab character checks that the journal keeps control characters inside a field.
    options.OutputName = "new\tname";
    options.StartTime = "00:00:10.0";
    options.EndTime = "00:00:20.0";
    options.Duration = "00:00:10.0";
    main.session().editTask(2, PartWhole, options);
    SelectRows(main, {3});
    // After the move the order is a, b, d, c, so the record edited above as row 2 becomes row 3.
    main.click("sbtnUp");   // d before c
    SetStatus(main, 0, TaskState::Complete);
    // Rows 1 and 2 are left mid-conversion; the restore is expected to bring both back as OK.
    SetStatus(main, 1, TaskStatus::ConvertingAt(40));
    SetStatus(main, 2, TaskState::Converting);
    SetStatus(main, 3, TaskState::Stopped);
    // Flushing here is what puts this list on disk before the kit goes out of scope.
    Settle(main);
}

QString JournalPath(const TestProgram& program)
{
    return program.path(TaskJournalName);
}

TEST(SessionJournal, YesListsTheLastSessionAgainBeforeTheCommandLineInputs)
{
    TestProgram program;
    program.installEncoder(Encoder::Real);
    const QString clip = program.path(QStringLiteral("given.mp4"));
    ASSERT_TRUE(MakeClip(clip));
    LeaveASessionBehind(program);
    ASSERT_TRUE(QFile::exists(JournalPath(program)));

    program.Desktop.Messages.clear();
    // The queued Yes answers the single restore question; the command-line clip is only taken in
    // afterwards.
    program.Desktop.NextAnswers = {MessageAnswer::Yes};
    MainWindowKit main = program.start({clip});
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("Restore the 4 tasks of the last session?"));
    EXPECT_EQ(program.Desktop.Messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(program.Desktop.Messages[0].Buttons, MessageButtons::YesNo);
    WaitForIntake(main);

    EXPECT_EQ(RowCaptions(main), (QStringList{QStringLiteral("/videos/a.avi"), QStringLiteral("/videos/b.avi"),
                                              QStringLiteral("/videos/d.avi"), QStringLiteral("/videos/c.avi"), clip}));
    // The two converting states come back as "OK"; "Complete" and "Stop" are kept, and the new
    // clip is "OK".
    EXPECT_EQ(Statuses(main), (std::vector<std::string>{"Complete", "OK", "OK", "Stop", "OK"}));
    const TaskRecord edited = ReadTask(main, 3);
    EXPECT_EQ(edited.OutputName, "new\tname");
    EXPECT_EQ(edited.StartTime, "00:00:10.0");
    // EndSec is taken from EndTime "00:00:20.0", so it is 20 seconds.
    EXPECT_DOUBLE_EQ(edited.EndSec, 20);
    EXPECT_TRUE(main.control<QAction>("tbtnStart").isEnabled());

    // The journal now follows this session's list.
    Settle(main);
    // After the restore, the journal is rewritten from the current list, so it holds five tasks
    // and row 1 (b) is stored as Ok rather than its old converting state.
    const TaskJournalContent journal = ParseTaskJournal(ReadFileBytes(JournalPath(program).toStdString()));
    ASSERT_TRUE(journal.Valid);
    ASSERT_EQ(journal.Tasks.size(), 5u);
    EXPECT_EQ(journal.Tasks[1].Status, TaskState::Ok);
    EXPECT_EQ(journal.Tasks[4].InputFile, clip.toStdString());
}

TEST(SessionJournal, NoForgetsTheLastSession)
{
    TestProgram program;
    LeaveASessionBehind(program);
    program.Desktop.Messages.clear();

    // With no queued answer the question gets No, which empties the list and deletes the journal.
    MainWindowKit main = program.start();   // the fake answers No
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Icon, MessageIcon::Question);
    EXPECT_EQ(main.session().tasks().Count(), 0);
    EXPECT_FALSE(QFile::exists(JournalPath(program)));

    // Messages are not cleared, so a count still at 1 proves this start asked nothing.
    program.start();
    EXPECT_EQ(program.Desktop.Messages.size(), 1);
}

TEST(SessionJournal, ANormalCloseRemovesTheJournal)
{
    TestProgram program;
    MainWindowKit main = program.start();
    // Showing the window gives the following close a window to close.
    program.show();
    AddTestTasks(main, {QStringLiteral("a")});
    Settle(main);
    ASSERT_TRUE(QFile::exists(JournalPath(program)));

    program.close();
    EXPECT_FALSE(QFile::exists(JournalPath(program)));
    // Once the window is closed, further list changes must not create a new journal.
    AddTestTasks(main, {QStringLiteral("late")});   // nothing follows the list any more
    Settle(main);
    EXPECT_FALSE(QFile::exists(JournalPath(program)));

    program.start();
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST(SessionJournal, ADamagedJournalIsSetAsideWithAMessage)
{
    const std::string valid = FormatTaskJournal({TestTask("a")});
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"foreign text", "[Main]\nVersion=3.0\n"},
        {"a NUL byte", QByteArray::fromStdString(valid).insert(10, '\0')},
        {"cut off", QByteArray::fromStdString(valid.substr(0, valid.size() - 4))},
        {"empty", ""},
        {"too large", QByteArray()},   // made sparse below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram program;
        program.writeFile(TaskJournalName, c.bytes);
        if (std::string(c.name) == "too large")
            QFile(JournalPath(program)).resize(qint64(MaxTaskJournalBytes) + 1);
        const qint64 size = QFileInfo(JournalPath(program)).size();
        // The earlier ".damaged" file takes that name, so the new one must be set aside as
        // ".damaged-2" and the old one left byte for byte.
        program.writeFile(TaskJournalName + QStringLiteral(".damaged"), "an earlier one");

        MainWindowKit main = program.start();
        ASSERT_EQ(program.Desktop.Messages.size(), 1);
        const RecordedMessage& message = program.Desktop.Messages[0];
        EXPECT_EQ(message.Icon, MessageIcon::Warning);
        EXPECT_TRUE(message.Text.contains(JournalPath(program))) << message.Text.toStdString();
        EXPECT_TRUE(message.Text.contains(JournalPath(program) + QStringLiteral(".damaged-2")))
            << message.Text.toStdString();
        EXPECT_EQ(main.session().tasks().Count(), 0);
        EXPECT_FALSE(QFile::exists(JournalPath(program)));
        // The size matches the original, so the file is moved whole, not rewritten.
        EXPECT_EQ(QFileInfo(JournalPath(program) + QStringLiteral(".damaged-2")).size(), size);
        EXPECT_EQ(program.readFile(TaskJournalName + QStringLiteral(".damaged")), QByteArray("an earlier one"));

        // This session is journaled as usual.
        AddTestTasks(main, {QStringLiteral("new")});
        Settle(main);
        EXPECT_TRUE(QFile::exists(JournalPath(program)));
    }
}

TEST(SessionJournal, AnInputGivenRelativeIsRestoredFromWhereItWas)
{
    TestProgram program;
    program.installEncoder(Encoder::Real);
    const QDir first(program.path(QStringLiteral("first")));
    const QDir second(program.path(QStringLiteral("second")));
    ASSERT_TRUE(QDir().mkpath(first.path()) && QDir().mkpath(second.path()));
    ASSERT_TRUE(MakeClip(first.filePath(QStringLiteral("clip.mp4"))));
    // The same clip also sits in the second folder, so a path re-resolved against the new working
    // folder would exist too; only the absolute path from the first folder passes.
    ASSERT_TRUE(QFile::copy(first.filePath(QStringLiteral("clip.mp4")), second.filePath(QStringLiteral("clip.mp4"))));
    const struct KeptWorkingFolder {
        QString Path = QDir::currentPath();
        // The destructor restores the working folder even when an ASSERT leaves the test early.
        ~KeptWorkingFolder() { QDir::setCurrent(Path); }
    } kept;

    QDir::setCurrent(first.path());
    MainWindowKit main = program.start({QStringLiteral("clip.mp4")});
    WaitForIntake(main);
    ASSERT_EQ(main.session().tasks().Count(), 1);
    Settle(main);

    QDir::setCurrent(second.path());
    program.Desktop.NextAnswers = {MessageAnswer::Yes};
    MainWindowKit next = program.start();
    ASSERT_EQ(next.session().tasks().Count(), 1);
    // The relative argument was stored resolved against the folder that was current at the first
    // start.
    EXPECT_EQ(next.session().tasks().At(0).InputFile, first.filePath(QStringLiteral("clip.mp4")).toStdString());
}

TEST(SessionJournal, OneTaskIsOfferedInTheSingular)
{
    TestProgram program;
    program.writeFile(TaskJournalName, QByteArray::fromStdString(FormatTaskJournal({TestTask("a")})));
    program.start();
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("Restore the task of the last session?"));
}

TEST(SessionJournal, RestoredTasksAreShownInsteadOfTheEmptyListsCover)
{
    // 50000 rows check that a long restore still ends with the list shown and the cover hidden.
    for (const int count : {1, 50000}) {
        SCOPED_TRACE(count);
        TestProgram program;
        TaskJournalText journal;
        for (int task = 0; task < count; ++task)
            journal.Add(TestTask("clip" + std::to_string(task)));
        program.writeFile(TaskJournalName, QByteArray::fromStdString(journal.Finish()));
        program.Desktop.NextAnswers = {MessageAnswer::Yes};
        MainWindowKit main = program.start();
        program.show();

        EXPECT_EQ(main.taskList().topLevelItemCount(), count);
        EXPECT_TRUE(main.control<QFrame>("panbg").isHidden());
        EXPECT_TRUE(main.taskList().isVisible());
        EXPECT_TRUE(main.control<QToolButton>("sbtnClear").isVisible());
    }
}

TEST(SessionJournal, AJournalWithoutTasksIsRemovedWithoutAQuestion)
{
    TestProgram program;
    program.writeFile(TaskJournalName, QByteArray::fromStdString(FormatTaskJournal({})));
    program.start();
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    EXPECT_FALSE(QFile::exists(JournalPath(program)));
}

}   // namespace
