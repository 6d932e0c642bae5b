// Whole batches with the real encoder on clips made here, driven through the
// main window: shipped profiles, trims typed into the options grid, where the
// outputs go, and an input the encoder can't read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "base/TimeText.h"
#include "ui/BatchSummaryForm.h"
#include "encoder/Probe.h"
#include "ui/SettingForm.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/IntakeWait.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
const QString kComplete = QStringLiteral("Complete");
const QString kQuickCopy = QStringLiteral("Quick Copy - Same Streams MP4");

// Makes the clip and adds it as the user would.
void AddClip(TestProgram& program, const QString& name, double seconds, const QString& size = QStringLiteral("160x120"))
{
    const QString path = program.path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(MakeClip(path, seconds, size)) << name.toStdString();
    program.main().drop({path});
    WaitForIntake(program.main());
}

// Types a task's times into the options grid and leaves the cells.
void TypeTimes(const MainWindowKit& main, int row, const QString& start, const QString& end)
{
    ClickTaskRow(main, row);
    main.grid("vleOutput").setValueOf(QStringLiteral("Start Time"), start);
    main.typeInGrid("vleOutput", QStringLiteral("End Time"), end);
}

ProbeResult ProbeOutput(const QString& path)
{
    return ProbeMedia(kFfmpeg.toStdString(), path.toStdString());
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunBatch(const MainWindowKit& main)
{
    main.clickStart();
    return WaitForRunEnd(main);
}

}   // namespace

TEST(ConversionEndToEnd, TrimsAndPictureSizeOfAShippedProfile)
{
    TestProgram program;
    MainWindowKit main = StartWithFfmpeg(program, QStringLiteral("iPhone and iPod - 640x480"));
    main.grid("vleAdvanced").setValueOf(QStringLiteral("Encoder Speed"), QStringLiteral("Ultrafast"));
    // Blanks, quotes, a non-ASCII letter and an upper-case extension.
    AddClip(program, QStringLiteral("in/clip 'one' \u00e9.MP4"), 4, QStringLiteral("320x240"));
    AddClip(program, QStringLiteral("in/second.mov"), 3);
    TypeTimes(main, 0, QStringLiteral("0:0:1"), QStringLiteral("0:0:3"));
    ASSERT_EQ(ReadTask(main, 0).Duration, "00:00:02");

    ASSERT_TRUE(RunBatch(main));

    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete}));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("The coversion is completed successfully."));
    // The encoder's own progress text moved the bars.
    EXPECT_GT(main.control<QProgressBar>("pgbTotal").value(), 50);
    EXPECT_GT(main.control<QProgressBar>("pgbCurrent").value(), 0);
    // The profile's 640x480 is a box: smaller pictures keep their size.
    const struct {
        QString output;
        double seconds;
        std::string size;
    } outputs[] = {
        {QStringLiteral("out/clip 'one' \u00e9.mp4"), 2.0, " 320x240"},
        {QStringLiteral("out/second.mp4"), 3.0, " 160x120"},
    };
    for (const auto& output : outputs) {
        const ProbeResult probe = ProbeOutput(program.path(output.output));
        // Within a frame or two at 10 frames a second.
        EXPECT_NEAR(ParseTimeText(probe.Length), output.seconds, 0.25) << output.output.toStdString();
        EXPECT_EQ(probe.Size.rfind(output.size, 0), 0u) << probe.Size;
    }
}

TEST(ConversionEndToEnd, RenameRuleKeepsAnExistingOutput)
{
    TestProgram program;
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy);
    Child<QRadioButton>(*program.windows().SettingForm, "rdbRename")->setChecked(true);
    // Two inputs whose outputs would both be clip.mp4, and a clip.mp4 already there.
    AddClip(program, QStringLiteral("in/a/clip.mp4"), 1);
    AddClip(program, QStringLiteral("in/b/clip.mov"), 1);
    program.writeFile(QStringLiteral("out/clip.mp4"), "keep me");

    ASSERT_TRUE(RunBatch(main));

    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete}));
    EXPECT_EQ(Contents(program.path(QStringLiteral("out/clip.mp4"))), QByteArray("keep me"));
    for (const QString& output : {QStringLiteral("out/clip_1.mp4"), QStringLiteral("out/clip_2.mp4")})
        EXPECT_NEAR(ParseTimeText(ProbeOutput(program.path(output)).Length), 1.0, 0.25) << output.toStdString();
}

TEST(ConversionEndToEnd, OverwritingNeverTakesTheInput)
{
    TestProgram program;
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy);
    Child<QRadioButton>(*program.windows().SettingForm, "rdbOverWrite")->setChecked(true);
    AddClip(program, QStringLiteral("in/clip.mp4"), 1);
    const QByteArray input = Contents(program.path(QStringLiteral("in/clip.mp4")));
    ASSERT_TRUE(QFile::link(program.path(QStringLiteral("in")), program.path(QStringLiteral("link"))));

    // The input's own folder, typed plainly and through a symbolic link; the
    // second run converts the task that the first completed.
    for (const QString& folder : {QStringLiteral("in"), QStringLiteral("link/")}) {
        SCOPED_TRACE(folder.toStdString());
        QFile::remove(program.path(QStringLiteral("in/clip_1.mp4")));
        main.outputFolder().setText(program.path(folder));
        ASSERT_TRUE(RunBatch(main));

        EXPECT_EQ(Statuses(main), QStringList{kComplete});
        EXPECT_EQ(Contents(program.path(QStringLiteral("in/clip.mp4"))), input);
        EXPECT_NEAR(ParseTimeText(ProbeOutput(program.path(QStringLiteral("in/clip_1.mp4"))).Length), 1.0, 0.25);
    }
}

TEST(ConversionEndToEnd, AnUnreadableInputFailsAndTheBatchGoesOn)
{
    TestProgram program;
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy);
    AddClip(program, QStringLiteral("in/first.mp4"), 1);
    program.writeFile(QStringLiteral("in/broken.mp4"), "this is not a video\n");
    main.drop({program.path(QStringLiteral("in/broken.mp4"))});
    WaitForIntake(main);
    AddClip(program, QStringLiteral("in/third.mp4"), 1);

    ASSERT_TRUE(RunBatch(main));

    EXPECT_EQ(Statuses(main), (QStringList{kComplete, QStringLiteral("Failed"), kComplete}));
    EXPECT_TRUE(main.failureReason(1).contains(QStringLiteral("Invalid data found")))
        << main.failureReason(1).toStdString();
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/third.mp4"))));
    // The summary takes the place of the message; the folder opens once it is closed.
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    TBatchSummaryForm* summary = main.summaryForm();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(Child<QLabel>(*summary, "labCounts")->text(),
              QStringLiteral("2 completed, 1 failed, 0 stopped. The outputs are in ") + main.outputFolder().text());
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
    Child<QPushButton>(*summary, "btnClose")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !program.Desktop.Opened.isEmpty(); }));
    EXPECT_EQ(program.Desktop.Opened, QStringList{main.outputFolder().text()});
}
