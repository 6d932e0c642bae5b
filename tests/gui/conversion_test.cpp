// The batch run on the main window with the fake encoder, where a run's
// timing or failure must be staged: Stop, closing during a run, an encoder
// that can't start or fails, progress in one-byte reads, the completion
// actions and the checks Start makes before anything runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QPushButton>
#include <QTreeWidget>

#include <signal.h>

#include <cerrno>

#include "ui/BatchSummaryForm.h"
#include "ui/SettingForm.h"
#include "support/EventWait.h"
#include "support/ConversionTestKit.h"
#include "support/ProfileTestKit.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "ui/ImageButton.h"
#include "ui/ValueListGrid.h"
#include "support/WindowControls.h"

namespace {

const QString kComplete = QStringLiteral("Complete");
const QString kConverting = QStringLiteral("Converting");

// The controls a run disables, all enabled or all disabled.
void ExpectRunControls(const MainWindowKit& main, bool running)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{
             &main.control<QToolButton>("sbtnAddFile"), &main.control<QToolButton>("sbtnAddDir"),
             &main.control<QToolButton>("sbtnUp"), &main.control<QToolButton>("sbtnDown"),
             &main.control<QToolButton>("sbtnDelete"), &main.control<QToolButton>("sbtnClear"),
             &main.control<QToolButton>("sbtnOptions"), &main.taskList()})
        EXPECT_EQ(widget->isEnabled(), !running) << widget->objectName().toStdString();
    for (QAction* command : {&main.control<QAction>("tbtnAddFile"), &main.control<QAction>("tbtnAddDir"),
                             &main.control<QAction>("tbtnSetting")})
        EXPECT_EQ(command->isEnabled(), !running) << command->objectName().toStdString();
    EXPECT_EQ(main.control<ImageButton>("imgStart").isHidden(), running);
    EXPECT_EQ(main.control<ImageButton>("imgStop").isHidden(), !running);
    EXPECT_EQ(main.control<QFrame>("panBottomLeft").isHidden(), !running);
    EXPECT_EQ(main.control<QFrame>("panBottomCenter").isHidden(), running);
    EXPECT_EQ(main.control<QTimer>("timerTime").isActive(), running);
}

bool ProcessIsGone(qint64 pid)
{
    return kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

}   // namespace

TEST(ConversionRun, StopDuringTheSecondOfThreeTasks)
{
    TestProgram program;
    const MainWindowKit& main =
        StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:00:20.00"), QStringLiteral("00:00:40.00"),
                                                      QStringLiteral("00:00:60.00"), QStringLiteral("00:01:20.00")},
                                                     150));
    // Stop when nothing runs does nothing.
    main.click("imgStop");
    EXPECT_EQ(main.convertState(), 0);
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());

    main.clickStart();
    EXPECT_EQ(main.convertState(), 1);
    // The first output is checked beside the second task's encoder.
    ASSERT_TRUE(RunEventsUntil(
        [&main] { return Statuses(main).value(1) == kConverting && Statuses(main).value(0) == kComplete; }));
    ExpectRunControls(main, true);
    EXPECT_EQ(main.control<QLabel>("labConvertingFile").text(), QStringLiteral("clip2.avi"));
    EXPECT_EQ(Statuses(main).value(0), kComplete);

    main.click("imgStop");
    EXPECT_EQ(main.convertState(), 2);
    ASSERT_TRUE(WaitForRunEnd(main));

    EXPECT_EQ(Statuses(main), (QStringList{kComplete, QStringLiteral("Stop"), QStringLiteral("OK")}));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Cancel"));
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("The Coversion is canceled."));
    EXPECT_EQ(program.Desktop.Messages[0].Icon, MessageIcon::Information);
    ExpectRunControls(main, false);
    // No completion action after a stop.
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
    EXPECT_EQ(program.Desktop.PowerOffRequests, 0);
    EXPECT_TRUE(main.widget().isVisible());
}

TEST(ConversionRun, StartWhileAStoppedRunIsStillEndingIsIgnored)
{
    TestProgram program;
    // An encoder that ignores the request to end lingers until it is killed.
    QStringList script{QStringLiteral("ignoreterm")};
    script << ProgressScript({QStringLiteral("00:00:10.00")}) << QStringLiteral("hang");
    MainWindowKit main = StartWithFakeEncoder(program, script, 2);

    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&main] { return main.control<QProgressBar>("pgbCurrent").value() == 10; }));
    const qint64 pid = main.session().encoderProcessId();
    main.click("imgStop");
    EXPECT_FALSE(main.control<ImageButton>("imgStart").isHidden());
    main.clickStart();   // the Start image is back before the run has ended
    EXPECT_EQ(main.convertState(), 2);
    EXPECT_EQ(main.session().encoderProcessId(), pid);
    ASSERT_TRUE(WaitForRunEnd(main));

    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("Stop"), QStringLiteral("OK")}));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Cancel"));
    ExpectRunControls(main, false);
    EXPECT_TRUE(ProcessIsGone(pid));

    // Once it has ended, Start runs again.
    WriteEncoderScript(program, ProgressScript({QStringLiteral("00:00:10.00")}));
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete}));
}

TEST(ConversionRun, ClosingTheWindowDuringARunEndsTheEncoderFirst)
{
    TestProgram program;
    // Even an encoder that ignores the request to end is gone with the window.
    QStringList script{QStringLiteral("ignoreterm")};
    script << ProgressScript({QStringLiteral("00:00:10.00")}) << QStringLiteral("hang");
    MainWindowKit main = StartWithFakeEncoder(program, script, 2);

    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&main] { return main.control<QProgressBar>("pgbCurrent").value() == 10; }));
    const qint64 pid = main.session().encoderProcessId();
    program.close();

    EXPECT_TRUE(ProcessIsGone(pid));
    EXPECT_FALSE(main.widget().isVisible());
    EXPECT_EQ(main.convertState(), 0);
    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("Stop"), QStringLiteral("OK")}));
    // Closing is not a cancel the user must confirm, and nothing else follows.
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
}

TEST(ConversionRun, ALongNameOnTheProgressStripEndsWithAnEllipsis)
{
    TestProgram program;
    QStringList script = ProgressScript({QStringLiteral("00:00:10.00")});
    script << QStringLiteral("hang");
    MainWindowKit main = StartWithFakeEncoder(program, script, 0);
    AddTestTask(main, TestTask("a holiday video whose name is far too long for the progress strip of the window"));

    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&main] { return main.control<QProgressBar>("pgbCurrent").value() == 10; }));
    const QLabel& label = main.control<QLabel>("labConvertingFile");
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("a holiday video"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
    EXPECT_TRUE(label.toolTip().endsWith(QStringLiteral("of the window.avi"))) << label.toolTip().toStdString();
    program.close();
}

TEST(ConversionRun, AnEncoderThatCannotStartEndsTheBatch)
{
    TestProgram program;
    MainWindowKit main = StartWithFakeEncoder(program, {}, 2);
    program.installEncoder(Encoder::None);

    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));

    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("Error on CreateProcess()"));
    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("Failed"), QStringLiteral("OK")}));
    EXPECT_TRUE(main.failureReason(0).contains(main.session().encoderPath()));
    ExpectRunControls(main, false);
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
    EXPECT_EQ(program.Desktop.PowerOffRequests, 0);
}

TEST(ConversionRun, ProgressFromOneByteReads)
{
    // The time as seconds and as a time text; each progress line arrives one
    // byte a read, and the first two lines (the banner) never count.
    for (const QString& time : {QStringLiteral("25.0"), QStringLiteral("00:00:25.00")}) {
        TestProgram program;
        QStringList script{QStringLiteral("chunk 1")};
        script << ProgressScript({QStringLiteral("00:00:10.00"), time});
        MainWindowKit main = StartWithFakeEncoder(program, script, 2);

        main.clickStart();
        ASSERT_TRUE(WaitForRunEnd(main));

        EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete}));
        // The last task keeps its bar; the total counts the first task whole:
        // (100 + 25) / 200 = 62.5%, shown as 62%.
        EXPECT_EQ(main.control<QProgressBar>("pgbCurrent").value(), 25) << time.toStdString();
        EXPECT_EQ(main.control<QLabel>("labCurProgress").text(), QStringLiteral("25%"));
        EXPECT_EQ(main.control<QProgressBar>("pgbTotal").value(), 62);
        EXPECT_EQ(main.control<QLabel>("labTotalProgress").text(), QStringLiteral("62%"));
        EXPECT_EQ(main.control<QLabel>("labConvertingFile").text(), QStringLiteral("clip2.avi"));
    }
}

TEST(ConversionRun, FailedEncoderRunsAreMarkedKeptAndCounted)
{
    const struct {
        QStringList script;
        QString reason;
    } cases[] = {
        {{QStringLiteral("print clip1.avi: Invalid data found when processing input\\n"), QStringLiteral("exit 3")},
         QStringLiteral("The input can't be read: it is damaged or not a video.\nThe encoder ended with code 3.\n"
                        "clip1.avi: Invalid data found when processing input")},
        {{QStringLiteral("print Segmentation\\n"), QStringLiteral("crash")},
         QStringLiteral("The encoder was ended abnormally.\nSegmentation")},
    };
    for (const auto& c : cases) {
        TestProgram program;
        MainWindowKit main = StartWithFakeEncoder(program, c.script, 1);
        main.clickStart();
        ASSERT_TRUE(WaitForRunEnd(main));

        EXPECT_EQ(Statuses(main), QStringList{QStringLiteral("Failed")});
        EXPECT_EQ(main.failureReason(0), c.reason);
        // The summary takes the place of the end message.
        EXPECT_TRUE(program.Desktop.Messages.isEmpty());
        TBatchSummaryForm* summary = main.summaryForm();
        ASSERT_NE(summary, nullptr);
        ASSERT_EQ(Child<QTreeWidget>(*summary, "ltvFailed")->topLevelItemCount(), 1);
        EXPECT_EQ(Child<QTreeWidget>(*summary, "ltvFailed")->topLevelItem(0)->toolTip(1), c.reason);
        // The end-of-batch actions still follow the user's choice once it is closed.
        Child<QPushButton>(*summary, "btnClose")->click();
        ASSERT_TRUE(RunEventsUntil([&] { return !program.Desktop.Opened.isEmpty(); }));
        EXPECT_EQ(program.Desktop.Opened, QStringList{program.folder()});
    }
}

TEST(ConversionRun, FailureReasonTravelsWithItsTaskAndShowsOnTheStatus)
{
    TestProgram program;
    const MainWindowKit& main =
        StartWithFakeEncoder(program, {QStringLiteral("print cannot read {input}\\n"), QStringLiteral("exit 1")}, 2);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    ASSERT_TRUE(main.failureReason(0).endsWith(QStringLiteral("cannot read /videos/clip1.avi")));

    // Moving a task swaps the rows' data; the reason goes with its task.
    const TaskRecord first = ReadTask(main, 0);
    main.session().editTask(0, PartWhole, ReadTask(main, 1));
    main.session().editTask(1, PartWhole, first);
    EXPECT_TRUE(main.failureReason(1).endsWith(QStringLiteral("/videos/clip1.avi")));
    EXPECT_TRUE(main.failureReason(0).endsWith(QStringLiteral("/videos/clip2.avi")));
    // A task that has not failed has none.
    TaskRecord notFailed = ReadTask(main, 0);
    notFailed.Status = TaskState::Ok;
    main.session().editTask(0, PartStatus, notFailed);
    EXPECT_TRUE(main.failureReason(0).isEmpty());

    // Hovering over the status cell shows it, with the output the task was given.
    QTreeWidget& list = main.taskList();
    const QRect cell = list.visualItemRect(list.topLevelItem(1));
    const QPoint at(list.header()->sectionViewportPosition(3) + 5, cell.center().y());
    QHelpEvent hover(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &hover);
    EXPECT_TRUE(QToolTip::text().startsWith(main.failureReason(1)));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Output: ") + main.outputFolder().text()))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

TEST(ConversionRun, OptionsStoredDuringTheRunTakeEffectWhenTheirTaskStarts)
{
    TestProgram program;
    // The fake prints its arguments and fails, so they are kept for us to read.
    MainWindowKit main = StartWithFakeEncoder(
        program, {QStringLiteral("sleep 200"), QStringLiteral("echoargs"), QStringLiteral("exit 1")}, 2);
    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&main] { return Statuses(main).value(0) == kConverting; }));
    TaskRecord trimmed = ReadTask(main, 1);
    trimmed.StartTime = "00:00:05";
    trimmed.Duration = "00:01:35";
    main.session().editTask(1, PartStartTime, trimmed);
    main.session().editTask(1, PartDuration, trimmed);
    ASSERT_TRUE(WaitForRunEnd(main));

    EXPECT_FALSE(main.failureReason(0).contains(QStringLiteral("-ss")));
    EXPECT_TRUE(main.failureReason(1).contains(QStringLiteral("\n-ss\n00:00:05\n-t\n95\n")));
}

// What the user types and picks in the parameter grids is what the encoder gets.
TEST(ConversionRun, ValuesTypedAndPickedInTheGridsReachTheEncoder)
{
    TestProgram program;
    WriteProfile(program, QStringLiteral("Small.apf"), SmallProfile);
    const QString argumentsFile = program.path(QStringLiteral("arguments.txt"));
    MainWindowKit main =
        StartWithFakeEncoder(program, {QStringLiteral("argsto ") + argumentsFile, QStringLiteral("exit 1")}, 1);
    ASSERT_EQ(main.profileSelector().currentText(), QStringLiteral("Small"));
    main.typeInGrid("vleAdvanced", QStringLiteral("Title"), QStringLiteral("my trip"));
    ValueListGrid& video = main.grid("vleVideo");
    video.setCurrentGridRow(video.findRow(QStringLiteral("Video Size")));
    video.edit(video.currentIndex());
    auto* list = qobject_cast<QComboBox*>(video.openEditor());
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(list->findText(QStringLiteral("640x480")));
    emit list->activated(list->currentIndex());
    QCoreApplication::processEvents();

    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    // The picked size is the box the picture is fitted into.
    QFile file(argumentsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString arguments = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(arguments.contains(QStringLiteral("\n-metadata\nmy trip\n"))) << arguments.toStdString();
    EXPECT_TRUE(arguments.contains(QStringLiteral("scale=w='min(640,iw)':h='min(480,ih)'"))) << arguments.toStdString();
}

TEST(ConversionRun, CompletionActionsFollowTheSettingsAtTheEnd)
{
    const struct {
        bool turnOff, exit, openDir;
        bool message, opened, closed;
    } cases[] = {
        {false, false, true, true, true, false},   // the defaults
        {false, false, false, true, false, false}, {true, true, true, false, false, true},
        {true, false, false, false, false, true},  {false, true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turnOff << c.exit << c.openDir);
        TestProgram program;
        MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:01:40.00")}), 2);
        // The folder exactly as typed, without a separator at its end.
        const QString typed = program.folder().chopped(1);
        main.outputFolder().setText(typed);
        main.clickStart();
        // Read when the batch ends, not when it starts.
        TSettingForm& settings = *program.windows().SettingForm;
        FindControl<QCheckBox>(settings, "chkTurnoff").setChecked(c.turnOff);
        FindControl<QCheckBox>(settings, "chkExit").setChecked(c.exit);
        FindControl<QCheckBox>(settings, "chkOpenDir").setChecked(c.openDir);
        ASSERT_TRUE(WaitForRunEnd(main));

        EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete}));
        EXPECT_EQ(main.control<QProgressBar>("pgbTotal").value(), 100);
        EXPECT_EQ(program.Desktop.PowerOffRequests, c.turnOff ? 1 : 0);
        EXPECT_EQ(main.widget().isVisible(), !c.closed);
        if (c.message) {
            ASSERT_EQ(program.Desktop.Messages.size(), 1);
            EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Complete"));
            EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("The coversion is completed successfully."));
            EXPECT_EQ(program.Desktop.Messages[0].Icon, MessageIcon::Information);
            ExpectRunControls(main, false);
        } else {
            EXPECT_TRUE(program.Desktop.Messages.isEmpty());
        }
        EXPECT_EQ(program.Desktop.Opened, c.opened ? QStringList{typed} : QStringList{});
    }
}

TEST(ConversionRun, StartChecksTheOutputFolderThenTheList)
{
    const struct {
        bool folderExists;
        int tasks;
        bool viaImage;
        bool message;
    } cases[] = {
        {false, 1, false, true},   // the folder is checked first
        {false, 0, false, false},
        {false, 0, true, false},   // on an empty list Start is disabled, the image does nothing
        {true, 0, false, false},
        {false, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folderExists << c.tasks << c.viaImage);
        TestProgram program;
        // Rows listed as adding them lists them, so the Start command is as a user finds it.
        MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({}), 0);
        if (c.tasks > 0)
            ListTasks(main, {QStringLiteral("clip1")});
        if (!c.folderExists)
            main.outputFolder().setText(program.path(QStringLiteral("missing/")));
        if (c.viaImage)
            main.clickStart();
        else
            main.trigger("tbtnStart");   // the command, as F5 or the tool bar runs it

        EXPECT_EQ(main.convertState(), 0);
        ExpectRunControls(main, false);
        if (c.message) {
            ASSERT_EQ(program.Desktop.Messages.size(), 1);
            EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Output path does not exist"));
            EXPECT_EQ(program.Desktop.Messages[0].Text,
                      QStringLiteral("The output path does not exist. Please specify another one."));
            EXPECT_EQ(program.Desktop.Messages[0].Icon, MessageIcon::Information);
            EXPECT_EQ(main.widget().focusWidget(), &main.outputFolder());
        } else {
            EXPECT_TRUE(program.Desktop.Messages.isEmpty());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Statuses(main), QStringList(c.tasks, QStringLiteral("OK")));
    }
}

TEST(ConversionRun, AProfileThatBreaksItsRulesConvertsNothing)
{
    TestProgram program;
    const char* profile = "[Main]\nType=mp4\nPara=1\n0=Size\n[Size]\nSort=1\nList=1\ncmd=-s\n"
                          "Caption=A,B,C,\nValue=a,b,c,\nIndex=2\n";
    WriteProfile(program, QStringLiteral("Broken.apf"), profile);
    MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({}), 2);
    ASSERT_EQ(main.grid("vleVideo").valueOf(QStringLiteral("Size")), QStringLiteral("C"));
    // The file loses the encoder value of the shown choice after it was loaded.
    WriteProfile(program, QStringLiteral("Broken.apf"),
                 "[Main]\nType=mp4\nPara=1\n0=Size\n[Size]\nSort=1\nList=1\ncmd=-s\nCaption=A,B,C,\nValue=a,b,\n");

    main.clickStart();
    QCoreApplication::processEvents();

    EXPECT_EQ(main.convertState(), 0);
    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("OK"), QStringLiteral("OK")}));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("Broken")));
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("No task was converted.")));
    ExpectRunControls(main, false);
}

// A limit no device has would give outputs no device plays (a frame rate of
// 0.5 made a 2000 s output of a short clip): the profile is refused.
TEST(ConversionRun, AProfileWithAbsurdDeviceLimitsConvertsNothing)
{
    TestProgram program;
    WriteProfile(program, QStringLiteral("Absurd.apf"),
                 "[Main]\nType=mp4\nPara=1\n0=Size\n[Size]\nSort=1\nList=1\ncmd=-s\n"
                 "Caption=A,\nValue=320x240,\nIndex=0\n[Device Limits]\nFrame Rate=0.5\n");
    MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({}), 1);
    main.clickStart();
    QCoreApplication::processEvents();

    EXPECT_EQ(main.convertState(), 0);
    EXPECT_EQ(Statuses(main), QStringList{QStringLiteral("OK")});
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("\"Frame Rate\"")));
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("No task was converted.")));
}

// The clock counts the run's seconds; the remaining time is estimated from
// how far the run has come, as the session tells it.
TEST(ConversionTimer, ElapsedAndRemainingTimes)
{
    TestProgram program;
    // One task of 100 seconds, a quarter of it done.
    MainWindowKit main =
        StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:00:25.00")}) << QStringLiteral("hang"), 1);
    main.clickStart();
    main.control<QTimer>("timerTime").stop();   // the test gives the clock's ticks
    // No turn of the event loop yet, so nothing from the encoder: no estimate.
    for (int tick = 0; tick < 3; ++tick)
        main.tickClock();
    EXPECT_EQ(main.control<QLabel>("labElapsed").text(), QStringLiteral("00:00:03"));
    EXPECT_EQ(main.control<QLabel>("labRemaining").text(), QStringLiteral("00:00:00"));
    ASSERT_TRUE(RunEventsUntil([&main] { return main.control<QProgressBar>("pgbTotal").value() > 0; }));
    ASSERT_EQ(main.control<QProgressBar>("pgbTotal").value(), 25);
    // 25% after 30 seconds leaves 90 seconds.
    for (int tick = 3; tick < 30; ++tick)
        main.tickClock();
    EXPECT_EQ(main.control<QLabel>("labElapsed").text(), QStringLiteral("00:00:30"));
    EXPECT_EQ(main.control<QLabel>("labRemaining").text(), QStringLiteral("00:01:30"));
    main.click("imgStop");
    ASSERT_TRUE(WaitForRunEnd(main));
}

TEST(ConversionRun, ProgressIsReadOnlyFromTheEncodersStatistics)
{
    TestProgram program;
    // The encoder echoes a name and metadata with "time" and digits in them
    // before its first statistics line.
    MainWindowKit main = StartWithFakeEncoder(
        program,
        {QStringLiteral("print banner\\n"), QStringLiteral("print   built for tests\\n"),
         QStringLiteral("print Input #0, avi, from '/videos/Showtime 2000 x.avi':\\n"),
         QStringLiteral("print     title           : frame=1 time=99 bitrate=1\\n"),
         QStringLiteral("print     comment         : time 00:10:00.00 \\n"),
         QStringLiteral("print frame=   10 fps=0.0 q=-1.0 size=  1kB time=00:00:10.00 bitrate=  8.2kbits/s\\r"),
         QStringLiteral("hang")},
        1);
    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&main] { return main.control<QProgressBar>("pgbCurrent").value() > 0; }));
    EXPECT_EQ(main.control<QProgressBar>("pgbCurrent").value(), 10);
    EXPECT_EQ(main.control<QProgressBar>("pgbTotal").value(), 10);
    main.tickClock();
    EXPECT_NE(main.control<QLabel>("labRemaining").text(), QStringLiteral("00:00:00"));
    main.click("imgStop");
    ASSERT_TRUE(WaitForRunEnd(main));
}

TEST(ConversionRun, StartWaitsForTheInputsStillBeingListed)
{
    TestProgram program;
    program.installEncoder(Encoder::Fake);
    // Every probe takes a while, so Start comes while inputs are still pending.
    WriteEncoderScript(program,
                       QStringList{QStringLiteral("sleep 50")} + ProgressScript({QStringLiteral("00:00:01.00")}));
    QStringList inputs;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("in%1.avi").arg(i, 2, 10, QLatin1Char('0'));
        program.writeFile(name, "video");
        inputs << program.path(name);
    }
    MainWindowKit main = program.start(inputs);
    program.show();
    main.outputFolder().setText(program.folder());
    ASSERT_TRUE(RunEventsUntil([&main] { return main.taskList().topLevelItemCount() >= 2; }));
    ASSERT_LT(main.taskList().topLevelItemCount(), 20) << "every input was listed before Start could be pressed";

    main.clickStart();
    EXPECT_EQ(main.convertState(), 0);
    EXPECT_TRUE(main.control<QLabel>("labConvertingFile").text().startsWith(QStringLiteral("Waiting")));
    EXPECT_FALSE(main.control<ImageButton>("imgStop").isHidden());
    ASSERT_TRUE(RunEventsUntil([&program] { return !program.Desktop.Messages.isEmpty(); }));
    ASSERT_TRUE(WaitForRunEnd(main));

    EXPECT_EQ(Statuses(main), QStringList(QList<QString>(20, kComplete)));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("The coversion is completed successfully."));
}
