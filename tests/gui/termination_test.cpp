// The program ends like a close when it is told to end, its encoder never
// outlives it, and an unattended exit after failures says so.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>

#include <signal.h>

#include <cerrno>
#include <csignal>

#include "base/ExitStatus.h"
#include "window/SessionJournal.h"
#include "window/WindowSignals.h"
#include "ui/SettingForm.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"

namespace {

// Gone for good: no such process, or one that is only waiting to be reaped.
bool ProcessHasEnded(qint64 pid)
{
    // Signal 0 only probes the pid; ESRCH means no such process exists.
    if (kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
        return true;
    // The process may still exist as a zombie, so its state is read from /proc; an unreadable stat
    // file counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')' and one space, since the command name in parentheses
    // may itself contain ')'.
    const qsizetype after = text.lastIndexOf(')');
    return after > 0 && text.mid(after + 2, 1) == "Z";
}

// An encoder that shows 10 % of the first task and then hangs.
QStringList HangingAtTenPercent()
{
    return ProgressScript({QStringLiteral("00:00:10.00")}) << QStringLiteral("hang");
}

bool StartAndWaitForTenPercent(const MainWindowKit& main)
{
    main.clickStart();
    return RunEventsUntil([&main] { return main.control<QProgressBar>("pgbCurrent").value() == 10; });
}

// The signal as the desktop sends it: the window closes, and the signal's
// own handling is put back for the tests that follow (the exit status it
// set is the caller's to read and clear).
bool CloseBySignal(const MainWindowKit& main, int number)
{
    CloseOnTerminationSignals(main.windows());
    // raise delivers the signal to this process, and the handler installed just before turns it
    // into a window close that the event loop must then carry out.
    std::raise(number);
    const bool closed = RunEventsUntil([&main] { return !main.widget().isVisible(); });
    // The default handling is restored even if the window never closed, so later tests are
    // unaffected.
    std::signal(number, SIG_DFL);
    return closed;
}

}   // namespace

TEST(Termination, ASignalClosesTheWindowStopsTheEncoderAndSavesThePreferences)
{
    TestProgram program;
    MainWindowKit main = StartWithFakeEncoder(program, HangingAtTenPercent(), 2);
    ASSERT_TRUE(StartAndWaitForTenPercent(main));
    const qint64 pid = main.session().encoderProcessId();
    ASSERT_GT(pid, 0);

    ASSERT_TRUE(CloseBySignal(main, SIGTERM));

    EXPECT_TRUE(ProcessHasEnded(pid));
    // The interrupted first task reads Stop and the unstarted second one stays OK.
    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("Stop"), QStringLiteral("OK")}));
    // The preferences file holding the test folder's path shows it was written during the close.
    EXPECT_TRUE(program.readFile(QStringLiteral("Preferences.ini")).contains(program.folder().toUtf8()));
    // The exit status is 128 plus the signal number; it is reset to 0 so later tests start clean.
    EXPECT_EQ(ExitStatus(), 128 + SIGTERM);
    SetExitStatus(0);
}

TEST(Termination, ASignalKeepsTheTasksLeftToConvertForTheNextStart)
{
    for (const int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(number);
        TestProgram program;
        MainWindowKit main = StartWithFakeEncoder(program, HangingAtTenPercent(), 2);
        ASSERT_TRUE(StartAndWaitForTenPercent(main));

        ASSERT_TRUE(CloseBySignal(main, number));
        SetExitStatus(0);

        // The journal of unfinished tasks must survive the close for the next start to offer a
        // restore.
        ASSERT_TRUE(QFile::exists(program.path(TaskJournalName)));
        program.Desktop.Messages.clear();
        // Answering Yes to the one restore question brings back both tasks with the statuses they
        // had.
        program.Desktop.NextAnswers = {MessageAnswer::Yes};
        MainWindowKit next = program.start();
        ASSERT_EQ(program.Desktop.Messages.size(), 1);
        EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("Restore the 2 tasks of the last session?"));
        EXPECT_EQ(Statuses(next), (QStringList{QStringLiteral("Stop"), QStringLiteral("OK")}));
    }
}

TEST(Termination, ASignalAfterEveryTaskCompletedLeavesNothingToRestore)
{
    TestProgram program;
    MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:01:40.00")}), 2);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    ASSERT_EQ(Statuses(main), (QStringList{QStringLiteral("Complete"), QStringLiteral("Complete")}));

    ASSERT_TRUE(CloseBySignal(main, SIGTERM));
    SetExitStatus(0);

    // With every task complete, no journal is left, so the next start offers nothing to restore.
    EXPECT_FALSE(QFile::exists(program.path(TaskJournalName)));
}

TEST(Termination, TheEncoderDiesWithAProgramThatIsKilled)
{
    QProcess parent;
    // The helper program starts the fake encoder as its child and prints the encoder's pid on one
    // line.
    parent.start(QStringLiteral(LUMORA_ENCODER_PARENT), {QStringLiteral(LUMORA_FAKE_ENCODER), QStringLiteral("hang")});
    // Waiting also ends if the helper exits early, so a failed start cannot hang the test; the pid
    // then parses as 0 and the next assertion fails.
    ASSERT_TRUE(RunEventsUntil([&parent] { return parent.canReadLine() || parent.state() == QProcess::NotRunning; }));
    const qint64 encoder = parent.readLine().trimmed().toLongLong();
    ASSERT_GT(encoder, 0);
    ASSERT_FALSE(ProcessHasEnded(encoder));

    parent.kill();   // SIGKILL: the program can do nothing about it
    parent.waitForFinished(-1);
    // After its parent is killed outright, the encoder must end on its own within the wait.
    EXPECT_TRUE(RunEventsUntil([encoder] { return ProcessHasEnded(encoder); }));
}

TEST(Termination, AnAutomaticExitAfterFailuresEndsWithAFailureStatus)
{
    TestProgram program;
    const MainWindowKit& main =
        StartWithFakeEncoder(program, {QStringLiteral("print cannot read {input}\\n"), QStringLiteral("exit 1")}, 2);
    // With automatic exit checked, the window closes once the run ends.
    FindControl<QCheckBox>(*program.windows().SettingForm, "chkExit").setChecked(true);
    // Standard error is captured across the whole run, so each failure line printed for the
    // unattended exit can be checked.
    testing::internal::CaptureStderr();
    main.clickStart();
    const bool ended = WaitForRunEnd(main);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);

    EXPECT_FALSE(main.widget().isVisible());
    EXPECT_EQ(ExitStatus(), 1);
    // Each failed input is reported as "Failed: " plus its path, one line per task.
    EXPECT_NE(errors.find("Failed: /videos/clip1.avi: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("Failed: /videos/clip2.avi: "), std::string::npos) << errors;
    SetExitStatus(0);
}
