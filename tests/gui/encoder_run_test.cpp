// The encoder as a child process: chunks, exit reports, stopping, the probe,
// with the fake encoder where a fault must be staged and the real ffmpeg on
// clips made here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert/CommandLine.h"
#include "encoder/EncoderRun.h"
#include "encoder/Probe.h"
#include "convert/ProgressParser.h"
#include "tasks/TaskRecord.h"
#include "support/EventWait.h"

namespace {

// Only keeps a broken run from hanging the suite; no test expects to come near it.
constexpr int kHangGuardMs = 30000;

// Both paths come from build-time macros; the probe tests below pass the macros straight to
// ProbeMedia as std::string, while runs take these QStrings.
const QString kFake = QStringLiteral(LUMORA_FAKE_ENCODER);
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);

// Gives the fake encoder its script for the life of the object.
class FakeScript {
public:
    // Writes each line plus a newline into script.txt in a fresh temporary folder, then points
    // FAKE_ENCODER_SCRIPT at that file. Any fake encoder started while this object lives follows
    // those lines. Escapes such as \\r and \\n are written as two literal characters; the tests
    // expect the fake encoder's output to carry the real control characters.
    explicit FakeScript(const std::vector<std::string>& lines)
    {
        EXPECT_TRUE(dir_.isValid());
        const std::string file = dir_.filePath(QStringLiteral("script.txt")).toStdString();
        std::ofstream out(file);
        for (const std::string& line : lines)
            out << line << '\n';
        qputenv("FAKE_ENCODER_SCRIPT", QByteArray::fromStdString(file));
    }
    // The variable is removed even if another FakeScript set it later, so only one script should
    // be alive at a time, as each test here keeps it.
    ~FakeScript() { qunsetenv("FAKE_ENCODER_SCRIPT"); }

private:
    QTemporaryDir dir_;
};

// Everything one run reported.
struct RunRecord {
    // Every chunk signal's bytes in arrival order; text() concatenates them.
    std::vector<QByteArray> chunks;
    bool finished = false;
    // Stays -1 unless the finished signal arrives.
    int exitCode = -1;
    bool crashed = false;
    // Empty unless failedToStart fired, which RunToFinish treats as an end as good as finished.
    QString failure;

    QByteArray text() const
    {
        QByteArray all;
        for (const QByteArray& chunk : chunks)
            all += chunk;
        return all;
    }
};

void Record(EncoderRun& run, RunRecord& record)
{
    // The run is the context object, so these connections die with it; record is captured by
    // reference and must outlive the run.
    QObject::connect(&run, &EncoderRun::chunk, &run,
                     [&record](const QByteArray& bytes) { record.chunks.push_back(bytes); });
    QObject::connect(&run, &EncoderRun::finished, &run, [&record](int exitCode, bool crashed) {
        record.finished = true;
        record.exitCode = exitCode;
        record.crashed = crashed;
    });
    QObject::connect(&run, &EncoderRun::failedToStart, &run,
                     [&record](const QString& reason) { record.failure = reason; });
}

RunRecord RunToFinish(const QString& program, const QStringList& args)
{
    EncoderRun run;
    RunRecord record;
    Record(run, record);
    run.start(program, args);
    // Stops on either a finish or a start failure, so a missing program does not wait for a
    // finished signal that never comes.
    EXPECT_TRUE(RunEventsUntil([&] { return record.finished || !record.failure.isEmpty(); }));
    return record;
}

// True when no process (not even a zombie) has this id any more.
bool IsGone(qint64 pid)
{
    // Signal 0 only checks existence. A zombie still answers, so this is true only after the child
    // has been reaped.
    return ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH;
}

// 400 entries of 34 bytes plus 1 to 3 digits each make 14690 bytes on one line, far more than one
// read can take.
TEST(EncoderRun, ChunksAreReadsOfAtMost4095Bytes)
{
    std::string line;
    for (int i = 0; i < 400; ++i)
        line += "frame=" + std::to_string(i) + " time=00:00:01.00 bitrate=1\\r";
    const FakeScript script({"print " + line, "chunk 1", "print a\\nb"});
    const RunRecord record = RunToFinish(kFake, {});
    ASSERT_TRUE(record.finished);
    for (const QByteArray& chunk : record.chunks)
        EXPECT_LE(chunk.size(), EncoderRun::MaxChunk);
    std::string expected;
    for (int i = 0; i < 400; ++i)
        expected += "frame=" + std::to_string(i) + " time=00:00:01.00 bitrate=1\r";
    EXPECT_EQ(record.text().toStdString(), expected + "a\nb");
    // 14690 / 4095 = 3, so at least 4 chunks must have been delivered.
    EXPECT_GE(record.chunks.size(), expected.size() / EncoderRun::MaxChunk + 1);
}

// A normal exit code and a crash are told apart, and text printed before either still arrives.
TEST(EncoderRun, ReportsExitCodeAndCrash)
{
    {
        const FakeScript script({"print bye", "exit 3"});
        const RunRecord record = RunToFinish(kFake, {});
        EXPECT_EQ(record.exitCode, 3);
        EXPECT_FALSE(record.crashed);
        EXPECT_EQ(record.text(), "bye");
    }
    {
        const FakeScript script({"print before the crash", "crash"});
        const RunRecord record = RunToFinish(kFake, {});
        EXPECT_TRUE(record.crashed);
        EXPECT_EQ(record.text(), "before the crash");
    }
}

// Blanks, quotes, shell metacharacters, non-ASCII text, a leading dash and an empty string must
// all arrive byte for byte; the expectation has one argument per output line.
TEST(EncoderRun, PassesArgumentsUnchanged)
{
    const FakeScript script({"echoargs"});
    const QStringList args{QStringLiteral("-y"),
                           QStringLiteral("two  blanks"),
                           QStringLiteral("it's \"q\""),
                           QStringLiteral("$HOME `id` *"),
                           QStringLiteral("Grüße ñ 日本"),
                           QStringLiteral("-x.mp4"),
                           QString(),
                           QStringLiteral("a\\b;c|d")};
    const RunRecord record = RunToFinish(kFake, args);
    EXPECT_EQ(QString::fromUtf8(record.text()), args.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    EncoderRun run;
    RunRecord quoted;
    Record(run, quoted);
    run.start(kFake, {QStringLiteral("it's"), QStringLiteral("plain")});
    // Arguments with a quote are single-quoted, and each inner quote becomes '\'' (it's gives
    // 'it'\''s'); plain words stay bare.
    EXPECT_EQ(run.printableCommandLine(), EncoderRun::shellQuoted(kFake) + QStringLiteral(" 'it'\\''s' plain"));
    EXPECT_TRUE(RunEventsUntil([&] { return quoted.finished; }));
}

TEST(EncoderRun, StopEndsAHangingEncoderAndReapsIt)
{
    // In the second pass, ignoreterm comes first so the signal is ignored before anything is
    // printed.
    for (const bool ignoresTerm : {false, true}) {
        // One that ignores SIGTERM is killed after the grace period.
        std::vector<std::string> lines{"print waiting"};
        if (ignoresTerm)
            lines.insert(lines.begin(), "ignoreterm");
        lines.push_back("hang");
        const FakeScript script(lines);
        EncoderRun run;
        RunRecord record;
        Record(run, record);
        run.start(kFake, {});
        // Once its text is out the script has reached "hang".
        ASSERT_TRUE(RunEventsUntil([&] { return !record.chunks.empty(); }));
        // The id is taken before stop, because after reaping there is nothing left to ask about.
        const qint64 pid = run.processId();
        ASSERT_GT(pid, 0);
        run.stop();
        ASSERT_TRUE(RunEventsUntil([&] { return record.finished; })) << "ignores SIGTERM: " << ignoresTerm;
        // An encoder ended by stop is reported as crashed, whether SIGTERM or the later kill ended
        // it.
        EXPECT_TRUE(record.crashed);
        EXPECT_FALSE(run.isRunning());
        EXPECT_TRUE(IsGone(pid));
    }
}

// The pid is checked right after reset with no events run, so the destructor itself must end and
// reap the child.
TEST(EncoderRun, DestructorEndsTheEncoder)
{
    const FakeScript script({"hang"});
    auto run = std::make_unique<EncoderRun>();
    bool started = false;
    QObject::connect(run.get(), &EncoderRun::started, run.get(), [&started] { started = true; });
    run->start(kFake, {});
    ASSERT_TRUE(RunEventsUntil([&] { return started; }));
    const qint64 pid = run->processId();
    run.reset();
    EXPECT_TRUE(IsGone(pid));
}

TEST(EncoderRun, MissingProgramFailsToStart)
{
    // The path is meant not to exist; only its absence matters.
    const QString missing = QDir::temp().filePath(QStringLiteral("lumora-no-such-encoder/durodu.dll"));
    EncoderRun run;
    RunRecord record;
    Record(run, record);
    run.start(missing, {});
    ASSERT_TRUE(RunEventsUntil([&] { return !record.failure.isEmpty(); }));
    EXPECT_FALSE(record.finished);

    // The blocking runToEnd and ProbeMedia must also fail quietly: Started false with a reason,
    // and empty probe fields.
    const ProbeRunResult result = EncoderRun::runToEnd(missing, {}, kHangGuardMs);
    EXPECT_FALSE(result.Started);
    EXPECT_FALSE(result.Error.isEmpty());
    const ProbeResult probe = ProbeMedia(missing.toStdString(), "/v/clip.mp4");
    EXPECT_EQ(probe.Length, "");
    EXPECT_EQ(probe.Size, "");
}

// The \\n pairs stay literal in the script file; the fake encoder's printout is expected to carry
// real line breaks.
const std::string kProbeText =
    "Input #0, avi, from '{input}':\\n  Duration: 00:01:23.45, start: 0.000000, bitrate: 800 kb/s\\n"
    "    Stream #0:0: Video: mpeg4, yuv420p(tv, progressive), 320x240, 25 fps\\n";

TEST(ProbeMedia, SameResultsWhateverTheChunks)
{
    // The name holds a comma, a quote and the words the parser keys on, yet the results must still
    // come from the clip lines.
    const std::string input = "/v/Video Duration, it's.avi";
    // Chunk size 0, 1 and 7 split the same text differently; the results must not change. Size
    // keeps its leading blank.
    for (const char* chunkSize : {"0", "1", "7"}) {
        const FakeScript script({std::string("chunk ") + chunkSize, "print " + kProbeText});
        const ProbeResult probe = ProbeMedia(LUMORA_FAKE_ENCODER, input);
        EXPECT_EQ(probe.Length, "00:01:23.45") << "chunk " << chunkSize;
        EXPECT_EQ(probe.Size, " 320x240") << "chunk " << chunkSize;
    }
}

TEST(ProbeMedia, TimeoutEndsTheEncoderAndGivesNoResults)
{
    {
        // Ended even when it ignores SIGTERM; the text so far is kept. The
        // timeout leaves a busy machine time to start the encoder and print.
        const FakeScript script({"print " + kProbeText, "ignoreterm", "hang"});
        // 3000 ms for a script that hangs: the run must report both TimedOut and Crashed and keep
        // the text printed so far.
        const ProbeRunResult run =
            EncoderRun::runToEnd(kFake, {QStringLiteral("-i"), QStringLiteral("/v/a.avi")}, 3000);
        EXPECT_TRUE(run.Started);
        EXPECT_TRUE(run.TimedOut);
        EXPECT_TRUE(run.Crashed);
        EXPECT_TRUE(run.Text.contains("Duration: 00:01:23.45"));
    }
    // The text is complete, but an encoder that never ends is not trusted.
    const FakeScript script({"print " + kProbeText, "hang"});
    // A 300 ms limit; even with the full text already printed, a probe that timed out yields empty
    // fields.
    const ProbeResult probe = ProbeMedia(LUMORA_FAKE_ENCODER, "/v/a.avi", 300);
    EXPECT_EQ(probe.Length, "");
    EXPECT_EQ(probe.Size, "");
}

// A temporary folder for clips made by the real ffmpeg.
class RealEncoderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Joins with '/', so names starting with '-' come back as absolute paths.
    std::string PathOf(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // Runs ffmpeg to its end with an argument vector; the text for messages.
    static QByteArray Ffmpeg(const std::vector<std::string>& args)
    {
        const ProbeRunResult run = EncoderRun::runToEnd(kFfmpeg, EncoderRun::toArguments(args), -1);
        EXPECT_TRUE(run.Started);
        // On failure the encoder's text is shown, which is the only clue to why ffmpeg refused.
        EXPECT_EQ(run.ExitCode, 0) << run.Text.toStdString();
        return run.Text;
    }

    static void MakeClip(const std::string& path)
    {
        // A one-second 160x120 test pattern at 10 fps, encoded as mpeg4 so it also fits an .avi
        // output.
        Ffmpeg({"-y", "-f", "lavfi", "-i", "testsrc=duration=1:size=160x120:rate=10", "-pix_fmt", "yuv420p", "-c:v",
                "mpeg4", EncoderPathArgument(path)});
    }

    QTemporaryDir dir;
};

TEST_F(RealEncoderTest, ProbesAnAwkwardlyNamedClip)
{
    const std::string clip = PathOf("it's a \"Duration\" Video, Grüße ñ.MP4");
    MakeClip(clip);
    const ProbeResult probe = ProbeMedia(LUMORA_FFMPEG, clip);
    EXPECT_EQ(probe.Length, "00:00:01.00");
    // rfind at position 0 is a prefix test: Size must begin with " 160x120", whatever follows.
    EXPECT_EQ(probe.Size.rfind(" 160x120", 0), 0u) << probe.Size;

    const TaskRecord task = NewTaskRecord(clip, probe.Length, probe.Size, ".mp4");
    // "00:00:01.00" read into seconds gives exactly 1.0.
    EXPECT_DOUBLE_EQ(task.LengthSec, 1.0);
}

TEST_F(RealEncoderTest, UnreadableAndAudioOnlyInputs)
{
    const std::string text = PathOf("notes.avi");
    std::ofstream(text) << "this is no video\n";
    const ProbeResult garbage = ProbeMedia(LUMORA_FFMPEG, text);
    EXPECT_EQ(garbage.Length, "");
    EXPECT_EQ(garbage.Size, "");
    // Still a task, with a length that does not read.
    const TaskRecord task = NewTaskRecord(text, garbage.Length, garbage.Size, ".mp4");
    EXPECT_EQ(task.InputFile, text);
    // An unreadable length becomes LengthSec -1, not 0.
    EXPECT_EQ(task.LengthSec, -1);

    const std::string sound = PathOf("sound only.wav");
    Ffmpeg({"-y", "-f", "lavfi", "-i", "sine=duration=1", sound});
    const ProbeResult audio = ProbeMedia(LUMORA_FFMPEG, sound);
    EXPECT_EQ(audio.Length, "00:00:01.00");
    // An audio-only file has a duration but no picture size.
    EXPECT_EQ(audio.Size, "");
}

// Names beginning with '-' must reach ffmpeg as files, both as a bare name
// in the current folder and inside a folder.
TEST_F(RealEncoderTest, NamesWithALeadingDash)
{
    const QString previous = QDir::currentPath();
    // The bare name "-x.mp4" must resolve inside the temporary folder; the previous folder is
    // restored at the end.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    MakeClip("-x.mp4");
    const ProbeResult relative = ProbeMedia(LUMORA_FFMPEG, "-x.mp4");
    const ProbeResult absolute = ProbeMedia(LUMORA_FFMPEG, PathOf("-x.mp4"));

    for (const std::string& output : {std::string("-out.mp4"), PathOf("-out2.mp4")}) {
        // Each extra option is given both as command text and as argument pieces; the same run is
        // tried with a bare and an absolute output name.
        const CommandPieces line = ConversionArgs("-x.mp4", {" -an", {"-an"}}, {}, output);
        Ffmpeg(line.Args);
        EXPECT_TRUE(std::filesystem::exists(output)) << line.Text;
    }
    QDir::setCurrent(previous);
    EXPECT_EQ(relative.Length, "00:00:01.00");
    EXPECT_EQ(absolute.Length, "00:00:01.00");
    // The output must not appear under a name with a literal "file:" prefix.
    EXPECT_FALSE(std::filesystem::exists(PathOf("file:-out.mp4")));
}

// A real conversion through the run class: its progress text reads, and a
// clip of one second ends near one second.
TEST_F(RealEncoderTest, ConversionProgressReads)
{
    const std::string clip = PathOf("in put.mp4");
    MakeClip(clip);
    const CommandPieces line = ConversionArgs(clip, {" -c:v mpeg4", {"-c:v", "mpeg4"}}, {}, PathOf("out put.avi"));
    const RunRecord record = RunToFinish(kFfmpeg, EncoderRun::toArguments(line.Args));
    ASSERT_EQ(record.exitCode, 0) << record.text().toStdString();
    EXPECT_TRUE(std::filesystem::exists(PathOf("out put.avi")));
    const std::string text = record.text().toStdString();
    const std::size_t last = text.rfind("time=");
    ASSERT_NE(last, std::string::npos) << text;
    // Parsing starts at the last "time=", the final progress report; a one-second clip must read
    // within 0.2 s of 1.0.
    const auto seconds = ParseProgressTime(std::string_view(text).substr(last));
    ASSERT_TRUE(seconds.has_value()) << text.substr(last);
    EXPECT_NEAR(*seconds, 1.0, 0.2);
}

}   // namespace
