// Where a batch writes and what it leaves: outputs decided for the whole
// batch so nothing the user keeps is overwritten, outputs checked before a
// task counts as complete, and unfinished outputs that never look finished.
// The real encoder where the fault lives there, the fake where it must be staged.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>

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
const QString kFailed = QStringLiteral("Failed");
const QString kQuickCopy = QStringLiteral("Quick Copy - Same Streams MP4");

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double LengthOf(const QString& path)
{
    return ParseTimeText(ProbeMedia(kFfmpeg.toStdString(), path.toStdString()).Length);
}

// Clicks Start, then returns whatever WaitForRunEnd reports, so a run that never ends fails the
// calling ASSERT rather than letting the checks read a batch still in progress.
bool RunBatch(const MainWindowKit& main)
{
    main.clickStart();
    return WaitForRunEnd(main);
}

QString Output(const MainWindowKit& main, int row)
{
    return main.outputPath(row);
}

}   // namespace

TEST(BatchOutputs, NoInputOrOtherOutputIsOverwrittenWhateverTheChoice)
{
    TestProgram program;
    const QString media = program.path(QStringLiteral("media/"));
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy, media);
    // All three inputs share the stem "v", and the output folder is the media folder itself, so
    // every output would be media/v.mp4, which is also the name of the second listed input.
    const QStringList inputs{media + QStringLiteral("v.avi"), media + QStringLiteral("v.mp4"),
                             program.path(QStringLiteral("other/v.mp4"))};
    // Each input gets a different length, so measuring an output shows which input it came from.
    const double seconds[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        QDir().mkpath(QFileInfo(inputs[i]).absolutePath());
        ASSERT_TRUE(MakeClip(inputs[i], seconds[i]));
        main.drop({inputs[i]});
    }
    WaitForIntake(main);
    // Snapshot of the listed mp4 taken before the run, to prove afterwards that the batch left it
    // byte for byte.
    const QByteArray listedMp4 = Contents(inputs[1]);
    // Overwrite is chosen (the default).
    ASSERT_FALSE(Child<QRadioButton>(*program.windows().SettingForm, "rdbRename")->isChecked());

    ASSERT_TRUE(RunBatch(main));
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete, kComplete}));
    EXPECT_EQ(Contents(inputs[1]), listedMp4) << "a listed input was written over";
    // Even with Overwrite chosen, the clashing names get numbered suffixes in row order: row 0 (1
    // s) becomes v_1.mp4, row 1 (2 s) v_2.mp4 and row 2 (3 s) v_3.mp4, as the length checks below
    // confirm.
    const QStringList expected{media + QStringLiteral("v_1.mp4"), media + QStringLiteral("v_2.mp4"),
                               media + QStringLiteral("v_3.mp4")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Output(main, i), expected[i]);
        EXPECT_NEAR(LengthOf(expected[i]), seconds[i], 0.2) << expected[i].toStdString();
    }
}

TEST(BatchOutputs, OverwriteReplacesASymbolicLinkNotTheFileItPointsTo)
{
    TestProgram program;
    const QString out = program.path(QStringLiteral("out/"));
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy, out);
    program.writeFile(QStringLiteral("precious.mp4"), "keep me");
    // Puts a symbolic link at the name the Quick Copy output of clip.avi will take, pointing at a
    // file outside the output folder.
    ASSERT_TRUE(QFile::link(program.path(QStringLiteral("precious.mp4")), out + QStringLiteral("clip.mp4")));
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("clip.avi")), 1));
    main.drop({program.path(QStringLiteral("clip.avi"))});
    WaitForIntake(main);

    ASSERT_TRUE(RunBatch(main));
    EXPECT_EQ(Statuses(main), QStringList{kComplete});
    // The link's target must keep its text, and the output name must end up as a regular file
    // holding the new 1 s clip.
    EXPECT_EQ(program.readFile(QStringLiteral("precious.mp4")), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(out + QStringLiteral("clip.mp4")).isSymLink());
    EXPECT_NEAR(LengthOf(out + QStringLiteral("clip.mp4")), 1, 0.2);
}

TEST(BatchOutputs, AnOutputClearlyShorterThanItsTaskFails)
{
    TestProgram program;
    const QString out = program.path(QStringLiteral("out/"));
    MainWindowKit main = StartWithFfmpeg(program, kQuickCopy, out);
    // A 20 s clip with its index first, cut to a quarter: the encoder reads
    // what is there and ends with 0.
    const QString whole = program.path(QStringLiteral("whole.mp4"));
    // The faststart flag moves the index to the front, so a file cut short still declares the full
    // 20 s while holding only part of the frames.
    ASSERT_EQ(QProcess::execute(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                          QStringLiteral("lavfi"), QStringLiteral("-i"),
                                          QStringLiteral("testsrc=size=160x120:rate=25:duration=20"),
                                          QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                          QStringLiteral("-movflags"), QStringLiteral("+faststart"), whole}),
              0);
    const QByteArray bytes = Contents(whole);
    // Keeps the first quarter of the bytes, so the encoder copies roughly 5 s where the probe
    // promised 20 s and still exits with 0.
    program.writeFile(QStringLiteral("cut.mp4"), bytes.left(bytes.size() / 4));
    main.drop({program.path(QStringLiteral("cut.mp4"))});
    WaitForIntake(main);

    ASSERT_TRUE(RunBatch(main));
    EXPECT_EQ(Statuses(main), QStringList{kFailed});
    // Only the length check can catch this case, because the exit code is 0; its reason mentions
    // what "were expected".
    EXPECT_TRUE(main.failureReason(0).contains(QStringLiteral("were expected"))) << main.failureReason(0).toStdString();
    // The short result is never given the final name; it stays under the ".incomplete" name next
    // to where the output would have gone.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("cut.mp4")));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("cut.incomplete.mp4")));
    // No success message: the summary tells of the failure.
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    ASSERT_NE(main.summaryForm(), nullptr);
    EXPECT_TRUE(main.summaryForm()->isVisible());
    EXPECT_EQ(Child<QLabel>(*main.summaryForm(), "labCounts")->text(),
              QStringLiteral("0 completed, 1 failed, 0 stopped. The outputs are in ") + main.outputFolder().text());
}

TEST(BatchOutputs, AnEncoderThatEndsWellButWroteNothingFails)
{
    TestProgram program;
    // Runs one task whose fake encoder follows the "no-output" script, so only the check for a
    // written file can tell that it failed.
    MainWindowKit main = StartWithFakeEncoder(program, {QStringLiteral("no-output")}, 1);
    ASSERT_TRUE(RunBatch(main));
    EXPECT_EQ(Statuses(main), QStringList{kFailed});
    EXPECT_EQ(main.failureReason(0), QStringLiteral("The output file was not written."));
}

TEST(BatchOutputs, AStoppedTasksPartialOutputIsSetAsideAndAnUntouchedFileKept)
{
    TestProgram program;
    const QString written = program.path(QStringLiteral("written"));
    // The script writes partial data, touches a marker file and then hangs, so the task is still
    // running when Stop is clicked.
    MainWindowKit main = StartWithFakeEncoder(
        program, {QStringLiteral("partial-output"), QStringLiteral("touch ") + written, QStringLiteral("hang")}, 1);
    main.clickStart();
    const QString output = Output(main, 0);
    ASSERT_FALSE(output.isEmpty());
    // Waits for the marker rather than a fixed time, because the marker is touched only after the
    // partial data has been written.
    ASSERT_TRUE(RunEventsUntil([&written] { return QFile::exists(written); }));
    // What the encoder writes has a hidden name of its own until it is finished.
    EXPECT_FALSE(QFile::exists(output));
    // Exactly one hidden part file with the input's stem must exist in the folder while the task
    // runs.
    EXPECT_EQ(
        QDir(program.folder()).entryList({QStringLiteral(".clip1.*.lumora-part")}, QDir::Files | QDir::Hidden).size(),
        1);
    main.click("imgStop");
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_EQ(Statuses(main), QStringList{QStringLiteral("Stop")});
    EXPECT_FALSE(QFile::exists(output)) << "a partial file kept the final name";
    // The fake tasks' outputs have no extension (no profile is loaded).
    ASSERT_TRUE(QFileInfo(output).suffix().isEmpty()) << output.toStdString();
    // With no suffix, ".incomplete" is appended straight to the whole name, and the file must keep
    // the bytes the encoder had written.
    const QString kept = output + QStringLiteral(".incomplete");
    EXPECT_EQ(Contents(kept), QByteArray("partial\n"));
    EXPECT_TRUE(main.statusToolTip(0).contains(kept));

    // An encoder that fails before it writes leaves the file that was there.
    WriteEncoderScript(program, {QStringLiteral("exit 1")});
    // Second phase: a user's file now sits at the output name, and the new script fails without
    // writing anything.
    program.writeFile(QFileInfo(output).fileName(), "the user's");
    TaskRecord task = ReadTask(main, 0);
    // Marks the stopped task as Ok again so that the next Start converts it.
    task.Status = TaskState::Ok;
    main.session().editTask(0, PartStatus, task);
    ASSERT_TRUE(RunBatch(main));
    EXPECT_EQ(Statuses(main), QStringList{kFailed});
    // A failure before any output is written must leave the file that was already there untouched.
    EXPECT_EQ(Contents(output), QByteArray("the user's"));
}

TEST(BatchOutputs, WithRenameAFileMadeWhileATaskRunsIsKeptAndTheToolTipSaysWhereTheOutputWent)
{
    TestProgram program;
    // The encoder makes a file of the output's name before it finishes, as
    // another program or a second run into the folder could.
    const MainWindowKit& main =
        StartWithFakeEncoder(program, {QStringLiteral("touch ") + program.path(QStringLiteral("clip1"))}, 1);
    // Chooses Rename, so a name taken during the run must be kept and a numbered name used
    // instead.
    Child<QRadioButton>(*program.windows().SettingForm, "rdbRename")->setChecked(true);
    ASSERT_TRUE(RunBatch(main));

    EXPECT_EQ(Statuses(main), QStringList{kComplete});
    // The file the encoder touched stays empty, which shows that the finished output was not moved
    // over it.
    EXPECT_EQ(program.readFile(QStringLiteral("clip1")), QByteArray()) << "the file made meanwhile was replaced";
    // The taken name "clip1" pushes the output to "clip1_1", and the tooltip must report both the
    // new place and the file that appeared.
    const QString output = program.path(QStringLiteral("clip1_1"));
    EXPECT_EQ(Output(main, 0), output);
    EXPECT_EQ(Contents(output), QByteArray("fake output\n"));
    const QString tip = main.statusToolTip(0);
    EXPECT_TRUE(tip.contains(QStringLiteral("Output: ") + output)) << tip.toStdString();
    EXPECT_TRUE(tip.contains(program.path(QStringLiteral("clip1")) + QStringLiteral(" appeared while the task ran")))
        << tip.toStdString();
}
