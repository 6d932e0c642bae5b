// "Stop after the current task" in the run strip: ticked while two encoders
// run, they finish and no more start; the end of the batch follows as usual.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QThread>

#include <algorithm>

#include "session/Session.h"
#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "tasks/TaskList.h"

namespace {

// The status text of every task, in list order.
QStringList Statuses(const Session& session)
{
    QStringList statuses;
    for (int row = 0; row < session.tasks().Count(); ++row)
        statuses << QString::fromStdString(StatusText(session.tasks().At(row).Status));
    return statuses;
}

// A running task's status begins with "Converting" followed by its percentage, so matching the
// prefix counts every running task.
int Running(const Session& session)
{
    const QStringList statuses = Statuses(session);
    return static_cast<int>(std::count_if(statuses.begin(), statuses.end(),
                                          [](const QString& s) { return s.startsWith(QStringLiteral("Converting")); }));
}

}   // namespace

TEST(StopAfterCurrent, TickedDuringARunOfTwoAtOnceTheRunningFinishAndTheRestStayOk)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one core: the settings allow one encoder only";
    TestProgram program;
    program.installEncoder(Encoder::Fake);
    // Each conversion shows some progress, then waits for the test's go.
    const QString go = program.path(QStringLiteral("go"));
    // Real newlines end the fake encoder's script commands, while the backslash sequences stay
    // inside a print's text. Each run reports a 100-second clip, reaches half of it at 50 seconds,
    // then waits for the go file before finishing.
    program.writeFile(
        QStringLiteral("durodu.dll.script"),
        QStringLiteral("print Input #0, avi, from '{input}':\\n  Duration: 00:01:40.00, start: 0.000000\\n"
                       "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 10 fps\\n\n"
                       "end-probe\n"
                       "print frame=1 size=1kB time=00:00:50.00 bitrate=1\\r\n"
                       "waitfor %1\n"
                       "print frame=2 size=2kB time=00:01:40.00 bitrate=1\\r\n")
            .arg(go)
            .toUtf8());
    program.start();
    program.show();
    QWidget& window = program.window();
    Session& session = program.session();
    FindControl<QLineEdit>(window, "edtOutputdir").setText(program.folder());
    PreferenceValues choices = session.settings();
    // Two jobs let two encoders run side by side, which leaves two of the four tasks waiting.
    choices.Jobs = 2;
    session.setRunChoices(choices);
    QStringList clips;
    // The clips are empty, since the script supplies every line of encoder output.
    for (const char* name : {"clip1.avi", "clip2.avi", "clip3.avi", "clip4.avi"}) {
        clips << program.path(QLatin1String(name));
        program.writeFile(QLatin1String(name), {});
    }
    // This queues the file list that the next Add File dialog will return.
    program.Desktop.NextOpenFiles.push_back(clips);
    ASSERT_TRUE(TriggerCommand(window, "tbtnAddFile"));
    ASSERT_TRUE(RunEventsUntil(
        [&] { return session.tasks().Count() == 4 && FindControl<QAction>(window, "tbtnStart").isEnabled(); }));

    QCheckBox& stopAfter = FindControl<QCheckBox>(window, "chkStopAfterCurrent");
    ASSERT_TRUE(TriggerCommand(window, "tbtnStart"));
    // Both encoders are now held at the waitfor line, so the tick lands while exactly two tasks
    // run.
    ASSERT_TRUE(RunEventsUntil([&] { return Running(session) == 2; }));
    EXPECT_TRUE(stopAfter.isVisible());
    EXPECT_EQ(stopAfter.text(), QStringLiteral("Stop after the current task"));
    stopAfter.click();
    // The temporary QFile creates the empty go file, which releases both waiting encoders at once.
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(RunEventsUntil([&] { return !session.isRunning(); }));

    // The two tasks that ran are complete; the two never started keep their "OK" status.
    EXPECT_EQ(Statuses(session), (QStringList{QStringLiteral("Complete"), QStringLiteral("Complete"),
                                              QStringLiteral("OK"), QStringLiteral("OK")}));
    // The end of the batch still runs: the report, then the output folder.
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages.front().Text,
              QStringLiteral("Stopped after the current task: 2 of 4 tasks not started."));
    // The batch's end opens the output folder set earlier, after the report.
    EXPECT_EQ(program.Desktop.Opened, QStringList{program.folder()});
    // A choice for that run only.
    EXPECT_FALSE(stopAfter.isChecked());
}
