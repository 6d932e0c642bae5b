// Whole batches through the core alone: the task model and the engine with the
// real encoder on clips made here, no window anywhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include "base/TimeText.h"
#include "convert/BatchEngine.h"
#include "encoder/Probe.h"
#include "tasks/TaskList.h"

namespace {

// The real encoder: it makes the clips, probes them, and is the engine's encoder in the real-clip
// tests.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);

// A 160x120 test pattern at 10 frames a second; true only when the encoder exits with 0. The
// container follows the extension, so .avi and .mp4 names both work.
bool MakeClip(const QString& path, int seconds)
{
    return QProcess::execute(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc=size=160x120:rate=10:duration=%1").arg(seconds),
                                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path}) == 0;
}

// The task's length and size texts come from a probe with the real encoder, and every output gets
// .mp4; a file that fails to probe is still appended as a task.
void AddTask(TaskList& tasks, const QString& path)
{
    const ProbeResult probe = ProbeMedia(kFfmpeg.toStdString(), path.toStdString());
    tasks.Append(NewTaskRecord(path.toStdString(), probe.Length, probe.Size, ".mp4"));
}

// Runs the event loop until the engine is idle again; false on a hang.
bool RunToEnd(BatchEngine& engine)
{
    bool ended = false;
    const QObject waiting;   // the engine outlives this wait
    // The local object is the connection's context, so the lambda holding a reference to the local
    // flag is disconnected when this function returns.
    QObject::connect(&engine, &BatchEngine::ended, &waiting, [&ended] { ended = true; });
    const QDeadlineTimer guard(600000);   // only keeps a broken test from hanging the suite
    // Waits at most 50 ms per call, so the deadline is checked even when no event arrives.
    while (!ended && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ended;
}

// Status texts in row order, so a whole list compares in one check, e.g. {"Complete", "Failed"}.
std::vector<std::string> Statuses(const TaskList& tasks)
{
    std::vector<std::string> statuses;
    for (int row = 0; row < tasks.Count(); ++row)
        statuses.push_back(StatusText(tasks.At(row).Status));
    return statuses;
}

// What the last run of a row left on its task.
QString FailureOf(const TaskList& tasks, int row)
{
    return QString::fromStdString(tasks.At(row).Outcome.FailureReason);
}

QString OutputOf(const TaskList& tasks, int row)
{
    return QString::fromStdString(tasks.At(row).Outcome.Output);
}

QString LeftoverOf(const TaskList& tasks, int row)
{
    return QString::fromStdString(tasks.At(row).Outcome.Leftover);
}

// The fake encoder's banner; a probe ends after it.
// What the encoder prints first; its input's length is the output's.
QByteArray Banner(const char* length = "00:00:10.00")
{
    // The default length matches the 10-second length addTasks gives tasks, so a progress line at
    // time 00:00:05.00 shows as 50%, which several tests wait for.
    return QByteArray("print banner\\n\nprint   Duration: ") + length + ", start: 0.000000\\n\nend-probe\n";
}

// Batches run by the fake encoder on tasks of paths that need not exist.
class FakeEncoderBatch : public ::testing::Test {
protected:
    // The script path reaches the encoders through the process environment, so it is removed after
    // each test to keep it from reaching the next test's encoders.
    ~FakeEncoderBatch() override { qunsetenv("FAKE_ENCODER_SCRIPT"); }

    // Writes a script into the test's folder and returns its path.
    QString writeScript(const QString& name, const QByteArray& text) const
    {
        // Returns the path even if opening failed; the EXPECT marks the test failed without
        // stopping it.
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    // The script every encoder run of the test runs.
    static void useScript(const QString& path) { qputenv("FAKE_ENCODER_SCRIPT", path.toUtf8()); }

    // Tasks get a length text and a fixed size text without any probe; the slow-encoder test
    // passes 00:00:06.00 to match its script's Duration line.
    void addTasks(std::initializer_list<const char*> inputs, const char* length = "00:00:10.00")
    {
        for (const char* input : inputs)
            tasks.Append(NewTaskRecord(input, length, " 320x240", ".mp4"));
    }
    RunOptions options(int jobs = 1) const;

    QTemporaryDir dir;
    TaskList tasks;
};

// Shared by every test: mpeg4 video into .mp4 files in `output`. With rename true, the first test
// shows an existing two.mp4 kept and the output given another name.
RunOptions Options(const QString& encoder, const QString& output, bool rename)
{
    RunOptions options;
    options.EncoderPath = encoder;
    options.OutputFolder = output.toStdString();
    options.OutputExtension = ".mp4";
    options.Parameters.Switches = {{"-c:v", "mpeg4"}};
    options.Rename = rename;
    return options;
}

RunOptions FakeEncoderBatch::options(int jobs) const
{
    // The fake encoder without rename, writing into the test's own temporary folder; jobs sets how
    // many encoders may run at once.
    RunOptions fake = Options(QStringLiteral(LUMORA_FAKE_ENCODER), dir.path(), false);
    fake.Jobs = jobs;
    return fake;
}

}   // namespace

TEST(BatchEngine, ConvertsRealClipsRenamesAroundAnExistingFileAndReportsAFailure)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in/"));
    const QString out = dir.filePath(QStringLiteral("out/"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    ASSERT_TRUE(MakeClip(in + QStringLiteral("one.avi"), 1));
    ASSERT_TRUE(MakeClip(in + QStringLiteral("two.avi"), 2));
    QFile broken(in + QStringLiteral("broken.avi"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video");
    broken.close();
    // A file of the user's already holds two's planned output name.
    QFile existing(out + QStringLiteral("two.mp4"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's");
    existing.close();

    TaskList tasks;
    // The broken file sits between two good clips, so a failure in mid-batch can be seen not to
    // stop the rest.
    for (const char* name : {"one.avi", "broken.avi", "two.avi"})
        AddTask(tasks, in + QLatin1String(name));
    BatchEngine engine(tasks);
    int failed = -1;
    QObject::connect(&engine, &BatchEngine::finished, &engine,
                     [&failed](BatchEndAction, int failedTasks, int) { failed = failedTasks; });
    engine.Start(Options(kFfmpeg, out, true));
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(tasks), (std::vector<std::string>{"Complete", "Failed", "Complete"}));
    EXPECT_EQ(failed, 1);
    // The failure reason carries the encoder's own error text.
    EXPECT_TRUE(FailureOf(tasks, 1).contains(QStringLiteral("Invalid data"))) << FailureOf(tasks, 1).toStdString();
    // With rename, two's output goes to two_3.mp4 instead of over the user's file, whose bytes are
    // checked unchanged at the end.
    EXPECT_EQ(OutputOf(tasks, 2), out + QStringLiteral("two_3.mp4"));
    EXPECT_NEAR(
        ParseTimeText(ProbeMedia(kFfmpeg.toStdString(), (out + QStringLiteral("two_3.mp4")).toStdString()).Length), 2,
        0.2);
    EXPECT_NEAR(
        ParseTimeText(ProbeMedia(kFfmpeg.toStdString(), (out + QStringLiteral("one.mp4")).toStdString()).Length), 1,
        0.2);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("the user's"));
}

TEST_F(FakeEncoderBatch, StopEndsTheRunningEncoderAndLeavesTheRestWaiting)
{
    // An encoder that writes part of its output and then works for ever.
    useScript(writeScript(QStringLiteral("script"), "partial-output\nprint banner\\n\nprint   second banner line\\n\n"
                                                    "print frame=1 size=1kB time=00:00:05.00 bitrate=1\\r\nhang\n"));
    // The stop comes during the first task, so the second never starts and keeps its waiting
    // status, shown as OK.
    addTasks({"/videos/a.avi", "/videos/b.avi"});
    BatchEngine engine(tasks);
    bool cancelled = false;
    QObject::connect(&engine, &BatchEngine::cancelled, &engine, [&cancelled] { cancelled = true; });
    // The progress line gives 5 s of the 10 s length, so the bar reaches 50 while the script
    // hangs, and Stop is called then.
    QObject::connect(&engine, &BatchEngine::progressChanged, &engine, [&engine] {
        if (engine.CurrentBar() == 50)
            engine.Stop();
    });
    // The task's end is told once its status and outcome are in the list.
    std::vector<std::string> finished;
    QObject::connect(&engine, &BatchEngine::taskFinished, &engine, [&](int row) {
        finished.push_back(StatusText(tasks.At(row).Status) + " " + tasks.At(row).Outcome.Leftover);
    });
    engine.Start(options());
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_TRUE(cancelled);
    // Only the stopped task reports an end; its partial output is kept under an .incomplete name,
    // and the planned a.mp4 is never made.
    EXPECT_EQ(finished,
              std::vector<std::string>{"Stop " + dir.filePath(QStringLiteral("a.incomplete.mp4")).toStdString()});
    EXPECT_EQ(Statuses(tasks), (std::vector<std::string>{"Stop", "OK"}));
    // After the stop, the engine reports no encoder process: 0.
    EXPECT_EQ(engine.EncoderProcessId(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.mp4"))));
    EXPECT_EQ(LeftoverOf(tasks, 0), dir.filePath(QStringLiteral("a.incomplete.mp4")));
}

TEST_F(FakeEncoderBatch, SeveralEncodersAtOnceStartInListOrderAndEachRowShowsItsOwnPercentage)
{
    // Each run shows 50%, pauses with sleep 300, then reaches 100%, so two runs overlap long
    // enough to be counted.
    useScript(writeScript(QStringLiteral("script"),
                          Banner() + "print frame=1 size=1kB time=00:00:05.00 bitrate=1\\r\nsleep 300\n"
                                     "print frame=2 size=2kB time=00:00:10.00 bitrate=1\\r\n"));
    addTasks({"/videos/a.avi", "/videos/b.avi", "/videos/c.avi"});
    BatchEngine engine(tasks);
    std::vector<int> started;
    int mostAtOnce = 0;
    bool ownPercentage = false;
    QObject::connect(&engine, &BatchEngine::taskStarted, &engine,
                     [&started](int row, const QString&) { started.push_back(row); });
    // Recounts on every list change how many rows are converting below 100%; with two jobs, the
    // most seen must be exactly 2.
    QObject::connect(&tasks, &TaskList::changed, &engine, [&] {
        int running = 0;
        for (int row = 0; row < tasks.Count(); ++row) {
            // A row at 100% is only having its output checked, beside the next encoder.
            const TaskStatus& status = tasks.At(row).Status;
            running += status.State == TaskState::Converting && status != TaskStatus::ConvertingAt(100);
            ownPercentage = ownPercentage || status == TaskStatus::ConvertingAt(50);
        }
        mostAtOnce = std::max(mostAtOnce, running);
    });
    engine.Start(options(2));
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(tasks), (std::vector<std::string>{"Complete", "Complete", "Complete"}));
    // Starts follow list order even with two slots.
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(mostAtOnce, 2);
    EXPECT_TRUE(ownPercentage);
    EXPECT_EQ(engine.TotalBar(), 100);
}

TEST_F(FakeEncoderBatch, AStalledEncoderFailsItsTaskAndTheBatchGoesOnButASlowOneIsLeftAlone)
{
    // The first task's encoder goes silent; the second prints slowly but
    // steadily, each line within the allowed silence.
    QByteArray slowly = Banner("00:00:06.00") + "print frame=1 size=1kB time=00:00:01.00 bitrate=1\\r\n";
    // Five more lines, at 00:00:02.00 up to 00:00:06.00 of the 6 s length, each after sleep 150,
    // which keeps the slow run inside the 2 s stall limit.
    for (int i = 2; i <= 6; ++i)
        slowly += QStringLiteral("sleep 150\nprint frame=%1 size=1kB time=00:00:0%1.00 bitrate=1\\r\n").arg(i).toUtf8();
    const QString slow = writeScript(QStringLiteral("slow.script"), slowly);
    const QString silent = writeScript(QStringLiteral("silent.script"),
                                       Banner() + "print frame=1 size=1kB time=00:00:01.00 bitrate=1\\r\nhang\n");
    addTasks({"/videos/silent.avi"});
    addTasks({"/videos/slow.avi"}, "00:00:06.00");
    BatchEngine engine(tasks);
    // The script of each run depends on its input: the silent one hangs.
    QObject::connect(&engine, &BatchEngine::taskStarted, &engine,
                     [&](int row, const QString&) { useScript(row == 0 ? silent : slow); });
    RunOptions stalls = options();
    // Two seconds without progress counts as a stall, and the reason names the limit, as in "no
    // progress for 2 s".
    stalls.StallSeconds = 2;
    int failed = -1;
    QObject::connect(&engine, &BatchEngine::finished, &engine,
                     [&failed](BatchEndAction, int failedTasks, int) { failed = failedTasks; });
    engine.Start(stalls);
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(tasks), (std::vector<std::string>{"Failed", "Complete"}));
    EXPECT_EQ(FailureOf(tasks, 0), QStringLiteral("no progress for 2 s"));
    EXPECT_EQ(failed, 1) << "the batch ran to its end";
}

TEST_F(FakeEncoderBatch, StopWithSeveralEncodersEndsThemAll)
{
    useScript(writeScript(QStringLiteral("script"),
                          Banner() + "print frame=1 size=1kB time=00:00:05.00 bitrate=1\\r\nhang\n"));
    addTasks({"/videos/a.avi", "/videos/b.avi", "/videos/c.avi"});
    BatchEngine engine(tasks);
    std::vector<qint64> encoders;
    // Runs on each list change until both first rows are converting at 50%; then one encoder id is
    // noted and Stop is called, leaving the third row unstarted.
    QObject::connect(&tasks, &TaskList::changed, &engine, [&] {
        // Both slots report progress: note their encoders, then stop.
        if (engine.ConvertState() != BatchEngine::Converting || tasks.At(0).Status != TaskStatus::ConvertingAt(50) ||
            tasks.At(1).Status != TaskStatus::ConvertingAt(50))
            return;
        encoders.push_back(engine.EncoderProcessId());
        engine.Stop();
    });
    engine.Start(options(2));
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(tasks), (std::vector<std::string>{"Stop", "Stop", "OK"}));
    ASSERT_EQ(encoders.size(), 1u);
    EXPECT_EQ(engine.EncoderProcessId(), 0);
    // kill with signal 0 only tests whether the process exists, so -1 means the noted encoder is
    // gone.
    EXPECT_EQ(::kill(static_cast<pid_t>(encoders[0]), 0), -1) << "an encoder is still running";
    // Output names are unique: one per task.
    EXPECT_NE(OutputOf(tasks, 0), OutputOf(tasks, 1));
}

namespace {

// The length in seconds of a file, probed with the real encoder.
double LengthOf(const QString& path)
{
    return ParseTimeText(ProbeMedia(kFfmpeg.toStdString(), path.toStdString()).Length);
}

// Hidden part files an output folder holds.
QStringList PartFiles(const QString& folder)
{
    // Part files are hidden, so QDir::Hidden is needed to see them; an empty list means no encoder
    // work was left in the folder.
    return QDir(folder).entryList({QStringLiteral("*.lumora-part*")}, QDir::Files | QDir::Hidden);
}

// Real clips of the given lengths, in/<name>; ready as tasks of `tasks`.
struct RealBatch {
    // Declared before in and out, so it exists when their initializers call filePath; members are
    // built in declaration order.
    QTemporaryDir dir;
    TaskList tasks;
    QString in = dir.filePath(QStringLiteral("in/"));
    QString out = dir.filePath(QStringLiteral("out/"));

    // Only out is made here; add makes the folders its clip paths need.
    RealBatch() { QDir().mkpath(out); }
    bool add(const QString& name, int seconds)
    {
        QDir().mkpath(QFileInfo(in + name).absolutePath());
        if (!MakeClip(in + name, seconds))
            return false;
        AddTask(tasks, in + name);
        return true;
    }
};

}   // namespace

TEST(BatchEngine, ARetryNeverWritesOverAnotherTasksFinishedOutput)
{
    RealBatch batch;
    ASSERT_TRUE(batch.add(QStringLiteral("d1/clip.mp4"), 1));
    // Both clips are named clip.mp4 in different folders, so both plan the output name clip.mp4.
    ASSERT_TRUE(batch.add(QStringLiteral("d2/clip.mp4"), 2));
    // d2's input is broken for the first run, then mended.
    const QString d2 = batch.in + QStringLiteral("d2/clip.mp4");
    // The good clip is moved aside and a broken file takes its place, so d2 fails the first run.
    ASSERT_TRUE(QFile::rename(d2, d2 + QStringLiteral(".good")));
    QFile broken(d2);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video");
    broken.close();
    BatchEngine engine(batch.tasks);
    RunOptions overwrite = Options(kFfmpeg, batch.out, false);
    engine.Start(overwrite);
    ASSERT_TRUE(RunToEnd(engine));
    ASSERT_EQ(Statuses(batch.tasks), (std::vector<std::string>{"Complete", "Failed"}));
    ASSERT_EQ(OutputOf(batch.tasks, 0), batch.out + QStringLiteral("clip.mp4"));

    ASSERT_TRUE(QFile::remove(d2) && QFile::rename(d2 + QStringLiteral(".good"), d2));
    // The second run has SkipComplete set and the mended input; d1's finished output must survive
    // d2's retry without rename.
    overwrite.SkipComplete = true;
    engine.Start(overwrite);
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(batch.tasks), (std::vector<std::string>{"Complete", "Complete"}));
    const QString retried = OutputOf(batch.tasks, 1);
    // Even without rename, the retry takes another name rather than d1's finished clip.mp4.
    EXPECT_NE(retried, batch.out + QStringLiteral("clip.mp4"));
    EXPECT_NEAR(LengthOf(batch.out + QStringLiteral("clip.mp4")), 1, 0.2) << "the finished output was written over";
    EXPECT_NEAR(LengthOf(retried), 2, 0.2) << retried.toStdString();
}

TEST(BatchEngine, WithRenameAFileThatTakesTheNameWhileATaskRunsIsKept)
{
    RealBatch batch;
    ASSERT_TRUE(batch.add(QStringLiteral("clip.avi"), 1));
    BatchEngine engine(batch.tasks);
    const QString planned = batch.out + QStringLiteral("clip.mp4");
    bool hidden = true;
    // As the only task starts, another file takes the planned output name.
    QObject::connect(&engine, &BatchEngine::taskStarted, &engine, [&] {
        // Another program makes a file of that name as the encoder starts.
        QFile other(planned);
        other.open(QIODevice::WriteOnly);
        other.write("made meanwhile");
    });
    // On every progress report while the encoder works, there must be exactly one hidden part
    // file.
    QObject::connect(&engine, &BatchEngine::progressChanged, &engine, [&] {
        // While the encoder works, what it writes has a hidden name of its own.
        hidden = hidden && PartFiles(batch.out).size() == 1;
    });
    engine.Start(Options(kFfmpeg, batch.out, true));
    ASSERT_TRUE(RunToEnd(engine));

    EXPECT_EQ(Statuses(batch.tasks), std::vector<std::string>{"Complete"});
    EXPECT_TRUE(hidden);
    QFile other(planned);
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), QByteArray("made meanwhile"));
    const QString output = OutputOf(batch.tasks, 0);
    // The finished output moves to clip_1.mp4; the file made meanwhile keeps its bytes, and the
    // note names the planned path.
    EXPECT_EQ(output, batch.out + QStringLiteral("clip_1.mp4"));
    EXPECT_NEAR(LengthOf(output), 1, 0.2);
    EXPECT_TRUE(QString::fromStdString(batch.tasks.At(0).Outcome.OutputNote).contains(planned));
    // No part file remains once the task completes.
    EXPECT_TRUE(PartFiles(batch.out).isEmpty());
}

TEST(BatchEngine, TwoRenameRunsIntoOneFolderKeepBothOutputs)
{
    RealBatch first;
    RealBatch second;
    ASSERT_TRUE(first.add(QStringLiteral("clip.avi"), 1));
    ASSERT_TRUE(second.add(QStringLiteral("clip.avi"), 2));
    BatchEngine one(first.tasks);
    BatchEngine two(second.tasks);
    // Both decide "clip.mp4" at their start, before either has written.
    one.Start(Options(kFfmpeg, first.out, true));
    two.Start(Options(kFfmpeg, first.out, true));
    ASSERT_TRUE(RunToEnd(one));
    // RunToEnd only sees an ended signal emitted after it connects, so the second engine is waited
    // for only if it is still running.
    if (two.ConvertState() != BatchEngine::Idle) {
        ASSERT_TRUE(RunToEnd(two));
    }

    EXPECT_EQ(Statuses(first.tasks), std::vector<std::string>{"Complete"});
    EXPECT_EQ(Statuses(second.tasks), std::vector<std::string>{"Complete"});
    const QString a = OutputOf(first.tasks, 0);
    const QString b = OutputOf(second.tasks, 0);
    EXPECT_NE(a, b);
    EXPECT_NEAR(LengthOf(a), 1, 0.2) << a.toStdString();
    EXPECT_NEAR(LengthOf(b), 2, 0.2) << b.toStdString();
}

TEST(BatchEngine, AnOutputThatEndedWellButIsNoVideoFailsAndIsSetAside)
{
    // The encoder is told to write raw picture bytes, or a line of metadata
    // text, and ends with 0 either way.
    const struct {
        const char* name;
        std::vector<ProfileSwitch> parameters;
    } cases[] = {
        {"raw bytes", {{"-c:v", "rawvideo"}, {"-f", "rawvideo"}}},
        {"a line of text", {{"-f", "ffmetadata"}}},
    };
    // Each case has its own folder and engine, so the two cases can't share outputs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RealBatch batch;
        ASSERT_TRUE(batch.add(QStringLiteral("clip.avi"), 1));
        BatchEngine engine(batch.tasks);
        RunOptions options = Options(kFfmpeg, batch.out, false);
        options.Parameters.Switches = c.parameters;
        engine.Start(options);
        ASSERT_TRUE(RunToEnd(engine));

        EXPECT_EQ(Statuses(batch.tasks), std::vector<std::string>{"Failed"});
        // The encoder's exit 0 is not enough: the output fails the video check, the planned
        // clip.mp4 is never made, and the bytes are kept as clip.incomplete.mp4 with no part file
        // left.
        EXPECT_EQ(FailureOf(batch.tasks, 0), QStringLiteral("The output cannot be read as a video."));
        EXPECT_FALSE(QFile::exists(batch.out + QStringLiteral("clip.mp4")));
        EXPECT_EQ(LeftoverOf(batch.tasks, 0), batch.out + QStringLiteral("clip.incomplete.mp4"));
        EXPECT_TRUE(PartFiles(batch.out).isEmpty());
    }
}
