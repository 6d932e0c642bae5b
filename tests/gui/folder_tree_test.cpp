// Add Folder Tree on the real window: a folder's whole tree into the task
// list, each task keeping its sub-folder, converted by the real encoder into
// the same sub-folders of the output folder; and the check before Start
// asking the user when the outputs may not fit.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>

#include <optional>
#include <string>

#include "session/Session.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "tasks/TaskList.h"

namespace {

const QString kQuickCopy = QStringLiteral("Quick Copy - Same Streams MP4");

// Runs a command and waits until the session has ended the run it started.
bool RunStart(TestProgram& program)
{
    bool ended = false;
    const QMetaObject::Connection done =
        QObject::connect(&program.session(), &Session::runningChanged, &program.window(),
                         [&ended](bool running) { ended = ended || !running; });
    const bool triggered = TriggerCommand(program.window(), "tbtnStart");
    const bool waited = triggered && program.session().isRunning() && RunEventsUntil([&ended] { return ended; });
    QObject::disconnect(done);
    return waited;
}

}   // namespace

TEST(FolderTree, AddFolderTreeListsTheTreeAndTheRunMirrorsItAfterTheCheckBeforeStart)
{
    TestProgram program;
    StartWithFfmpeg(program, kQuickCopy);
    QWidget& window = program.window();
    // The command as the user finds it: a button beside Add Dir and a menu entry beside Add Directorys...
    EXPECT_EQ(FindControl<QToolButton>(window, "sbtnAddTree").text(), QStringLiteral("Add Tree"));
    EXPECT_EQ(FindControl<QAction>(window, "mnuAddTree").text(), QStringLiteral("Add Folder Tree..."));

    const QString tree = program.path(QStringLiteral("media/"));
    for (const char* folder : {"a/b", ".hidden"})
        ASSERT_TRUE(QDir().mkpath(tree + QLatin1String(folder)));
    for (const char* clip : {"top.avi", "a/clip.avi", "a/b/clip.avi", ".hidden/clip.avi", ".skip.avi"})
        ASSERT_TRUE(MakeClip(tree + QLatin1String(clip))) << clip;

    bool listed = false;
    QObject::connect(&program.session(), &Session::allListed, &window, [&listed] { listed = true; });
    program.Desktop.NextFolders.push_back(tree);
    ASSERT_TRUE(TriggerCommand(window, "tbtnAddTree"));
    ASSERT_TRUE(RunEventsUntil([&listed] { return listed; }));
    EXPECT_EQ(program.Desktop.FolderTitles.last(), QStringLiteral("Add a folder tree to the Task List"));
    const TaskList& tasks = program.session().tasks();
    ASSERT_EQ(tasks.Count(), 3);
    const std::string expected[][2] = {{"top.avi", ""}, {"a/clip.avi", "a"}, {"a/b/clip.avi", "a/b"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(tasks.At(row).InputFile, tree.toStdString() + expected[row][0]);
        EXPECT_EQ(tasks.At(row).RelativeFolder, expected[row][1]);
    }

    // The outputs can't fit: the user is asked once, naming the numbers, and
    // cancelling converts nothing.
    program.session().setFreeSpaceSource([](const std::string&) { return std::optional<unsigned long long>(1000); });
    const QString out = program.path(QStringLiteral("out/"));
    EXPECT_TRUE(TriggerCommand(window, "tbtnStart"));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    const RecordedMessage asked = program.Desktop.Messages.first();
    EXPECT_EQ(asked.Caption, QStringLiteral("Before Start"));
    EXPECT_TRUE(asked.Text.startsWith(QStringLiteral("The outputs ")) &&
                asked.Text.contains(QStringLiteral(" but the output folder has 0 MB free.")))
        << asked.Text.toStdString();
    EXPECT_EQ(asked.Buttons, MessageButtons::YesNo);
    EXPECT_FALSE(program.session().isRunning());
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_TRUE(FindControl<QAction>(window, "tbtnAddTree").isEnabled());

    // Going on converts the tree into the same tree.
    program.Desktop.NextAnswers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(RunStart(program));
    for (const char* output : {"top.mp4", "a/clip.mp4", "a/b/clip.mp4"})
        EXPECT_TRUE(QFile::exists(out + QLatin1String(output))) << output;
    EXPECT_FALSE(QDir(out + QStringLiteral(".hidden")).exists());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(tasks.At(row).Status, TaskState::Complete) << row;
}
