// The terminal mode as a user runs it: the real program, in a program folder
// of its own, without any display, converting real clips.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "TerminalProgram.h"
#include "base/PathText.h"
#include "base/TimeText.h"
#include "encoder/Probe.h"
#include "tasks/TaskJournal.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
const QString kProfile = QStringLiteral("iPhone 3G and Phones - 480x320");

// A clip with picture and sound as phones and cameras make them, in the
// container its extension names; with video false, the sound alone.
bool MakeMediaClip(const QString& path, bool video = true)
{
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")};
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
         << QStringLiteral("sine=duration=1");
    if (video)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=320x240:rate=10:duration=1") << QStringLiteral("-pix_fmt")
             << QStringLiteral("yuv420p") << QStringLiteral("-c:v") << QStringLiteral("mpeg4") << QStringLiteral("-c:a")
             << QStringLiteral("aac");
    args << path;
    return QProcess::execute(kFfmpeg, args) == 0;
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// What the fake encoder prints when it probes a ten-second video.
const QByteArray kFakeProbe =
    "print Input #0, avi, from '{input}':\\n  Duration: 00:00:10.00, start: 0.000000, bitrate: 9 kb/s\\n"
    "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 10 fps\\n\nend-probe\n";

ProbeResult Probe(const QString& path)
{
    return ProbeMedia(kFfmpeg.toStdString(), path.toStdString());
}

// Runs a --dry-run list as the README's recipes do, in `folder`: all of it
// through GNU Parallel, then each line as a Slurm array task runs it.
void RunLikeTheRecipes(const QByteArray& list, const QString& folder)
{
    QProcess parallel;
    parallel.setWorkingDirectory(folder);
    parallel.start(QStringLiteral("parallel"), {QStringLiteral("-j"), QStringLiteral("2")});
    ASSERT_TRUE(parallel.waitForStarted());
    parallel.write(list);
    parallel.closeWriteChannel();
    parallel.waitForFinished(-1);
    QFile jobs(folder + QStringLiteral("/jobs.txt"));
    ASSERT_TRUE(jobs.open(QIODevice::WriteOnly));
    jobs.write(list);
    jobs.close();
    for (int line = 1; line <= list.count('\n'); ++line) {
        QProcess slurmTask;
        slurmTask.setWorkingDirectory(folder);
        slurmTask.start(QStringLiteral("bash"),
                        {QStringLiteral("-c"), QStringLiteral("bash -c \"$(sed -n \"%1p\" jobs.txt)\"").arg(line)});
        slurmTask.waitForFinished(-1);
    }
}

// Every line of the output is a JSON object in valid UTF-8.
std::vector<QJsonObject> JsonLines(const QByteArray& out)
{
    std::vector<QJsonObject> objects;
    for (const QByteArray& line : out.trimmed().split('\n')) {
        EXPECT_TRUE(IsValidUtf8(line.toStdString())) << line.toStdString();
        QJsonParseError error;
        objects.push_back(QJsonDocument::fromJson(line, &error).object());
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }
    return objects;
}

}   // namespace

TEST(TerminalMode, ConvertsAFolderReportsAFailureAndRenamesAroundAnExistingFile)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/one.avi")), 1));
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/-two.mov")), 2));
    QFile broken(program.path(QStringLiteral("in/broken.mpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a video");
    broken.close();
    QFile mine(program.path(QStringLiteral("out/one.mp4")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("the user's");
    mine.close();
    // A crashed window session's journal is the window's: the terminal leaves it alone.
    const QByteArray journal = QByteArray::fromStdString(
        FormatTaskJournal({NewTaskRecord("/videos/left.avi", "00:00:01.0", " 320x240", ".mp4")}));
    QFile journalFile(program.path(QStringLiteral("Tasks.journal")));
    ASSERT_TRUE(journalFile.open(QIODevice::WriteOnly));
    journalFile.write(journal);
    journalFile.close();

    QByteArray out;
    QByteArray err;
    const int status =
        program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile, QStringLiteral("--output"),
                     QStringLiteral("out"), QStringLiteral("--rename"), QStringLiteral("in")},
                    &out, &err);
    EXPECT_EQ(status, 1) << out.toStdString() << err.toStdString();
    const QString text = QString::fromUtf8(out);
    // The text posing as a video is not converted: the probe finds no picture or sound in it.
    EXPECT_TRUE(text.contains(QStringLiteral("finished 2/3 Failed ") + program.path(QStringLiteral("in/broken.mpg")) +
                              QStringLiteral(": not a video or audio file the encoder can read")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 completed, 1 failed, 0 stopped, 3 in all.")));
    EXPECT_NEAR(ParseTimeText(Probe(program.path(QStringLiteral("out/-two.mp4"))).Length), 2, 0.2);
    // Inputs in name order: "-two.mov", "broken.mpg", "one.avi"; the tasks are
    // the two clips, so one.avi is the second.
    // A 320x240 input is never enlarged to the profile's 480x320.
    EXPECT_EQ(Probe(program.path(QStringLiteral("out/one_2.mp4"))).Size.substr(0, 8), " 320x240");
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("the user's"));
    // The preferences are read, never written.
    QFile preferences(program.path(QStringLiteral("Preferences.ini")));
    QFile shipped(QStringLiteral(LUMORA_DATA_DIR "/Preferences.ini"));
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(preferences.readAll(), shipped.readAll());
    ASSERT_TRUE(journalFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(journalFile.readAll(), journal);
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("Tasks.journal.damaged"))));
}

TEST(TerminalMode, JsonEventsOneObjectALine)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a \"quoted\" clip.mp4")), 1));
    QByteArray out;
    ASSERT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--json"), QStringLiteral("--profile"), kProfile,
                           QStringLiteral("--output"), program.path(QStringLiteral("out")),
                           program.path(QStringLiteral("in/a \"quoted\" clip.mp4"))},
                          &out),
              0);
    QStringList events;
    for (const QJsonObject& object : JsonLines(out)) {
        events << object.value(QStringLiteral("event")).toString();
        if (events.last() == QStringLiteral("finished")) {
            EXPECT_EQ(object.value(QStringLiteral("status")).toString(), QStringLiteral("Complete"));
            EXPECT_TRUE(
                object.value(QStringLiteral("output")).toString().endsWith(QStringLiteral("a \"quoted\" clip.mp4")));
        }
    }
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), QStringLiteral("started"));
    EXPECT_TRUE(events.contains(QStringLiteral("finished")));
    EXPECT_EQ(events.last(), QStringLiteral("ended"));
}

// Reads standard error until it holds the text; false when the program ended first.
bool WaitForError(QProcess& process, QByteArray& err, const QByteArray& text)
{
    process.setReadChannel(QProcess::StandardError);
    while (!err.contains(text) && process.waitForReadyRead(60000))
        err += process.readAllStandardError();
    process.setReadChannel(QProcess::StandardOutput);
    return err.contains(text);
}

TEST(TerminalMode, ASecondCtrlCStopsTheEncoderMarksTheTaskAndPrintsTheSummary)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    program.script(kFakeProbe + "print frame=1 size=1kB time=00:00:05.00 bitrate=1\\r\nhang\n");
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);
    QFile(program.path(QStringLiteral("in/b.avi"))).open(QIODevice::WriteOnly);

    QProcess process;
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("out"),
                            QStringLiteral("in")});
    QByteArray out;
    while (!out.contains("started 1/2") && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("started 1/2")) << out.toStdString();
    // The first lets the running task finish; this one never does.
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QByteArray err;
    ASSERT_TRUE(WaitForError(process, err, "Ctrl+C again stops them")) << err.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    process.waitForFinished(-1);
    out += process.readAllStandardOutput();

    EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 1/2 Stop")) << out.toStdString();
    EXPECT_TRUE(out.contains("0 completed, 0 failed, 1 stopped, 2 in all."));
}

TEST(TerminalMode, TheFirstCtrlCLetsTheRunningTasksFinishAndStartsNoMore)
{
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one core: --jobs 2 is refused";
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    const QString go = program.path(QStringLiteral("go"));
    program.script(kFakeProbe + "print frame=1 size=1kB time=00:00:05.00 bitrate=1\\r\nwaitfor " + go.toUtf8() +
                   "\nprint frame=2 size=2kB time=00:00:10.00 bitrate=1\\r\n");
    for (const char* name : {"in/a.avi", "in/b.avi", "in/c.avi", "in/d.avi"})
        QFile(program.path(QLatin1String(name))).open(QIODevice::WriteOnly);

    QProcess process;
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--jobs"), QStringLiteral("2"),
                            QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("in")});
    QByteArray out;
    while (!out.contains("started 2/4") && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("started 1/4") && out.contains("started 2/4")) << out.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    QByteArray err;
    ASSERT_TRUE(WaitForError(process, err, "the running tasks finish and no more start")) << err.toStdString();
    QFile(go).open(QIODevice::WriteOnly);
    process.waitForFinished(-1);
    out += process.readAllStandardOutput();

    EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 1/4 Complete")) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 2/4 Complete")) << out.toStdString();
    EXPECT_FALSE(out.contains("started 3/4")) << out.toStdString();
    EXPECT_TRUE(out.contains("2 completed, 0 failed, 0 stopped, 4 in all.")) << out.toStdString();
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/a.mp4"))));
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("out/c.mp4"))));
}

TEST(TerminalMode, UsageErrorsEndWithStatusTwoBeforeAnythingIsConverted)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a.avi")), 1));
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/b.avi")), 3));
    QFile(program.path(QStringLiteral("a-file"))).open(QIODevice::WriteOnly);
    QDir().mkpath(program.path(QStringLiteral("empty")));
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{}, "No input given"},
        {{QStringLiteral("--bogus"), QStringLiteral("in")}, "Unknown option --bogus"},
        {{QStringLiteral("--profile"), QStringLiteral("No Such Profile"), QStringLiteral("in")}, "no profile"},
        {{QStringLiteral("--set"), QStringLiteral("Video Size=1x1"), QStringLiteral("in")}, "not a choice"},
        {{QStringLiteral("--output"), QStringLiteral("missing"), QStringLiteral("in")}, "missing does not exist."},
        {{QStringLiteral("--output"), QStringLiteral("a-file"), QStringLiteral("in")},
         "a-file is a file, not a folder."},
        {{QStringLiteral("empty")}, "No input could be used."},
        {{QStringLiteral("--start"), QStringLiteral("banana"), QStringLiteral("in")}, "--start wants a time"},
        {{QStringLiteral("--start"), QStringLiteral("00:00:02"), QStringLiteral("in")},
         "--start 00:00:02 is at or past the end of a.avi (00:00:01)."},
        {{QStringLiteral("--start"), QStringLiteral("00:00:02"), QStringLiteral("--end"), QStringLiteral("00:00:01"),
          QStringLiteral("in")},
         "--end 00:00:01 is not after --start 00:00:02."},
        {{QStringLiteral("--end"), QStringLiteral("00:00:00"), QStringLiteral("in")},
         "--end 00:00:00 is not after the start"},
        {{QStringLiteral("--jobs"), QStringLiteral("2147483647"), QStringLiteral("in")},
         "--jobs 2147483647 is more than"},
        {{QStringLiteral("--jobs"), QStringLiteral("999999"), QStringLiteral("in")}, "--jobs 999999 is more than"},
        {{QStringLiteral("--stall"), QStringLiteral("soon"), QStringLiteral("in")}, "--stall wants"},
    };
    for (const auto& c : cases) {
        const QStringList args = QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile,
                                             QStringLiteral("--output"), QStringLiteral("out")} +
                                 c.args;
        QByteArray out;
        QByteArray err;
        EXPECT_EQ(program.run(args, &out, &err), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(err.startsWith("lumora: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(c.said)) << err.toStdString();
    }
    EXPECT_TRUE(QDir(program.path(QStringLiteral("out"))).isEmpty());
}

TEST(TerminalMode, OptionsWithoutARunAndAWindowWithoutADisplayEndWithStatusTwo)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a.avi")), 1));
    const struct {
        QStringList args;
        int status;
        const char* said;   // on standard error; "" when it prints the usage on standard output
    } cases[] = {
        {{QStringLiteral("--help")}, 0, ""},
        {{QStringLiteral("-h")}, 2, "lumora: Unknown option -h"},
        {{QStringLiteral("--bogus")}, 2, "lumora: Unknown option --bogus"},
        {{QStringLiteral("--profile"), kProfile, QStringLiteral("in/a.avi")},
         2,
         "lumora: The option --profile is for a run in the terminal"},
        // No option: the window, which has no display here.
        {{QStringLiteral("in/a.avi")}, 2, "lumora: There is no display to open the window on"},
        {{}, 2, "lumora: There is no display to open the window on"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        QByteArray err;
        EXPECT_EQ(program.run(c.args, &out, &err), c.status) << c.args.join(QLatin1Char(' ')).toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(out.startsWith("Usage: lumora --convert")) << out.toStdString();
            continue;
        }
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(err.startsWith(c.said)) << err.toStdString();
        const bool usageError = c.args.value(0).startsWith(QLatin1Char('-'));
        EXPECT_EQ(err.contains("Usage: lumora --convert"), usageError) << err.toStdString();
        if (!usageError) {
            EXPECT_EQ(err.count('\n'), 1) << "one sentence, no plugin abort: " << err.toStdString();
        }
    }
    EXPECT_TRUE(QDir(program.path(QStringLiteral("out"))).isEmpty());
}

// Runs the program with its standard output on a terminal `columns` wide
// and returns what the terminal got.
QByteArray RunOnTerminal(const TerminalProgram& program, const QStringList& args, unsigned short columns)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    winsize size{};
    size.ws_col = columns;
    size.ws_row = 24;
    EXPECT_EQ(::ioctl(master, TIOCSWINSZ, &size), 0);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    QProcess process;
    process.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(master)));
    program.start(process, args);
    QByteArray screen;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            screen.append(buffer, n);
    };
    while (!process.waitForFinished(50))
        drain();
    drain();
    ::close(master);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return screen;
}

TEST(TerminalMode, TheLiveLineFitsTheTerminalAndALogGetsNoProgressLines)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    program.script(kFakeProbe + "print frame=1 size=1kB time=00:00:02.00 bitrate=1\\r\nsleep 300\n"
                                "print frame=2 size=1kB time=00:00:06.00 bitrate=1\\r\nsleep 300\n");
    const QString input = program.path(QStringLiteral("in/a clip whose name is far wider than the terminal.avi"));
    WriteText(input, "x");
    const QStringList args{
        QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile, QStringLiteral("--overwrite"),
        QStringLiteral("--output"),  QStringLiteral("out"),       input};

    const QByteArray screen = RunOnTerminal(program, args, 40);
    int live = 0;
    for (const QByteArray& piece : screen.split('\r')) {
        if (!piece.startsWith("\033[K") || !piece.contains("% "))
            continue;
        ++live;
        const QString line = QString::fromUtf8(piece.mid(3));
        EXPECT_LT(line.size(), 40) << line.toStdString();
        // The name gives way to the figures, cut where it must be.
        EXPECT_TRUE(line.startsWith(QStringLiteral("[1/1] a cl"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral(" left"))) << line.toStdString();
    }
    EXPECT_GE(live, 1) << screen.toStdString();
    EXPECT_FALSE(screen.contains("progress ")) << screen.toStdString();

    // In a pipe: the events and the summary, no line per step of the bar.
    QByteArray log;
    ASSERT_EQ(program.run(args, &log), 0);
    EXPECT_TRUE(log.contains("started 1/1 ")) << log.toStdString();
    EXPECT_TRUE(log.contains("finished 1/1 Complete ")) << log.toStdString();
    EXPECT_TRUE(log.contains("1 completed, 0 failed, 0 stopped, 1 in all.")) << log.toStdString();
    EXPECT_FALSE(log.contains("progress")) << log.toStdString();
    EXPECT_FALSE(log.contains("\033[K")) << log.toStdString();
}

TEST(TerminalMode, ADryRunListRunThroughGnuParallelMakesTheSameFiles)
{
    TerminalProgram program(kFfmpeg);
    // Each name a shell would take apart if it were not quoted.
    const QStringList names{QStringLiteral("-one.avi"), QStringLiteral("two words.mov"),
                            QStringLiteral("it's \"$(touch PWNED)\" `touch PWNED` {} ;x.mp4")};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/") + names[i]), i + 1));
    QDir().mkpath(program.path(QStringLiteral("parallel")));
    const QStringList common{QStringLiteral("--convert"), QStringLiteral("--profile"),          kProfile,
                             QStringLiteral("--set"),     QStringLiteral("Video Size=320x240"), QStringLiteral("in")};

    QByteArray list;
    ASSERT_EQ(program.run(common + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--output"),
                                               QStringLiteral("parallel")},
                          &list),
              0);
    EXPECT_EQ(list.count('\n'), 3) << list.toStdString();
    QProcess parallel;
    parallel.setWorkingDirectory(program.path(QStringLiteral(".")));
    parallel.start(QStringLiteral("parallel"),
                   {QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--halt"), QStringLiteral("now,fail=1")});
    ASSERT_TRUE(parallel.waitForStarted());
    parallel.write(list);
    parallel.closeWriteChannel();
    parallel.waitForFinished(-1);
    ASSERT_EQ(parallel.exitCode(), 0) << parallel.readAllStandardError().toStdString();

    ASSERT_EQ(program.run(common + QStringList{QStringLiteral("--output"), QStringLiteral("out")}), 0);
    for (const QString& name : names) {
        const QString output = QFileInfo(name).completeBaseName() + QStringLiteral(".mp4");
        const ProbeResult own = Probe(program.path(QStringLiteral("out/") + output));
        const ProbeResult viaParallel = Probe(program.path(QStringLiteral("parallel/") + output));
        EXPECT_EQ(viaParallel.Length, own.Length) << name.toStdString();
        EXPECT_EQ(viaParallel.Size, own.Size) << name.toStdString();
        EXPECT_FALSE(own.Length.empty());
    }
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("PWNED"))));
}

TEST(TerminalMode, ADryRunRefusesANameThatWouldSpanLines)
{
    const QString names[] = {QStringLiteral("clip\ntouch PWNED\n.mp4"), QStringLiteral("clip\rtouch PWNED\r.mp4"),
                             QStringLiteral("-x\n$(touch PWNED)\n'\".avi")};
    for (const QString& name : names) {
        TerminalProgram program(kFfmpeg);
        ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/fine.avi")), 1));
        ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/")) + name, 1));
        QByteArray list;
        QByteArray err;
        EXPECT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--dry-run"), QStringLiteral("--output"),
                               QStringLiteral("out"), QStringLiteral("in")},
                              &list, &err),
                  2);
        QString shown = name;
        shown.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
        EXPECT_TRUE(err.contains(shown.toUtf8() + ": its name holds a line break")) << err.toStdString();
        EXPECT_TRUE(err.contains("rename it")) << err.toStdString();
        // Whatever was printed, the recipes run nothing but the encoder.
        RunLikeTheRecipes(list, program.path(QStringLiteral(".")));
        EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("PWNED")))) << shown.toStdString();
        EXPECT_TRUE(list.isEmpty()) << list.toStdString();
    }
}

TEST(TerminalMode, NamesThatAreNotUtf8AreFailedEntriesWithTheReasonAndTheJsonStaysUtf8)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a.avi")), 1));
    const std::string in = program.path(QStringLiteral("in/")).toStdString();
    // Removed here: the temporary folder can't remove a name it can't decode.
    struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() { std::filesystem::remove(path); }
    } const notUtf8{in + "b\xff.avi"};
    std::filesystem::copy_file(in + "a.avi", notUtf8.path);
    // The same name from a list file.
    QFile list(program.path(QStringLiteral("list.tmp")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(QByteArray::fromStdString(in + "b\xff.avi\n" + in + "a.avi\n"));
    list.close();

    for (const QString& input : {QStringLiteral("in"), QStringLiteral("list.tmp")}) {
        QByteArray out;
        QByteArray err;
        EXPECT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--json"), QStringLiteral("--overwrite"),
                               QStringLiteral("--output"), QStringLiteral("out"), input},
                              &out, &err),
                  1)
            << out.toStdString() << err.toStdString();
        const std::string shown = in + "b\xef\xbf\xbd.avi";
        EXPECT_EQ(err, QByteArray::fromStdString("lumora: " + shown + ": its name is not valid UTF-8; rename it\n"));
        const std::vector<QJsonObject> events = JsonLines(out);
        ASSERT_FALSE(events.empty());
        // The name left out is a failed entry; the other file is converted.
        EXPECT_EQ(events.front().value(QStringLiteral("input")).toString().toStdString(), shown) << out.toStdString();
        EXPECT_EQ(events.front().value(QStringLiteral("status")).toString(), QStringLiteral("Failed"));
        EXPECT_EQ(events.back().value(QStringLiteral("completed")).toInt(), 1) << out.toStdString();
        EXPECT_EQ(events.back().value(QStringLiteral("failed")).toInt(), 1);
        EXPECT_EQ(events.back().value(QStringLiteral("tasks")).toInt(), 2);
    }
}

TEST(TerminalMode, AStalledTaskFailsAfterTheStallTimeAndItsLeftoverIsNamed)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    program.script(kFakeProbe + "partial-output\nprint frame=1 size=1kB time=00:00:01.00 bitrate=1\\r\nhang\n");
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);
    // The stall time as the option gives it, then as the window's settings keep it.
    const QStringList ways[] = {{QStringLiteral("--stall"), QStringLiteral("1")}, {}};
    for (const QStringList& way : ways) {
        if (way.isEmpty()) {
            QFile preferences(program.path(QStringLiteral("Preferences.ini")));
            ASSERT_TRUE(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
            preferences.write("[Main]\nStall Seconds=1\n");
            preferences.close();
        }
        QByteArray out;
        EXPECT_EQ(
            program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--json"), QStringLiteral("--rename"),
                                    QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("in")} +
                            way,
                        &out),
            1);
        const std::vector<QJsonObject> events = JsonLines(out);
        ASSERT_GE(events.size(), 2u) << out.toStdString();
        const QJsonObject finished = events[events.size() - 2];
        EXPECT_EQ(finished.value(QStringLiteral("status")).toString(), QStringLiteral("Failed")) << out.toStdString();
        EXPECT_TRUE(
            finished.value(QStringLiteral("reason")).toString().contains(QStringLiteral("no progress for 1 s")));
        const QString output = finished.value(QStringLiteral("output")).toString();
        const QString leftover = finished.value(QStringLiteral("leftover")).toString();
        EXPECT_EQ(QFileInfo(output).fileName(), QStringLiteral("a.mp4")) << out.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_TRUE(leftover.endsWith(QStringLiteral("/out/a.incomplete.mp4")) ||
                    leftover.endsWith(QStringLiteral("/out/a.incomplete_2.mp4")))
            << out.toStdString();
        EXPECT_TRUE(QFile::exists(leftover)) << leftover.toStdString();
    }
}

TEST(TerminalMode, StartAndEndTrimEveryTask)
{
    TerminalProgram program(kFfmpeg);
    for (const char* name : {"in/a.avi", "in/b.avi"})
        ASSERT_TRUE(MakeClip(program.path(QLatin1String(name)), 4));
    QByteArray out;
    ASSERT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile,
                           QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("--start"),
                           QStringLiteral("00:00:01"), QStringLiteral("--end"), QStringLiteral("00:00:03"),
                           QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("in")},
                          &out),
              0)
        << out.toStdString();
    for (const char* name : {"out/a.mp4", "out/b.mp4"})
        EXPECT_NEAR(ParseTimeText(Probe(program.path(QLatin1String(name))).Length), 2, 0.2) << name;
}

// A value typed for a parameter is one argument to the encoder: blanks in it
// neither break the task nor smuggle in options, inputs or outputs.
TEST(TerminalMode, ATypedValueIsOneArgumentWhateverItHolds)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/trip.avi")), 2));
    QFile profile(program.path(QStringLiteral("Profiles/Titled.apf")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("[Main]\r\nType=mp4\r\nPara=2\r\n0=Video Codec\r\n1=Title\r\n\r\n"
                  "[Video Codec]\r\nSort=1\r\nReadOnly=1\r\nList=0\r\ncmd=-c:v\r\nCaption=MPEG-4\r\nValue=mpeg4\r\n\r\n"
                  "[Title]\r\nSort=3\r\nReadOnly=0\r\nList=0\r\ncmd=-metadata\r\nCaption=title=Trip\r\n");
    profile.close();
    const QString other = program.path(QStringLiteral("out/other.mp4"));
    const struct {
        QString value;
        QString title;
    } cases[] = {
        {QStringLiteral("title=My Holiday"), QStringLiteral("My Holiday")},
        {QStringLiteral("title=x -t 0.1 ") + other, QStringLiteral("x -t 0.1 ") + other},
    };
    for (const auto& c : cases) {
        QByteArray out, err;
        const int status =
            program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), QStringLiteral("Titled"),
                         QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("--overwrite"),
                         QStringLiteral("--set"), QStringLiteral("Title=") + c.value, QStringLiteral("in/trip.avi")},
                        &out, &err);
        ASSERT_EQ(status, 0) << out.toStdString() << err.toStdString();
        EXPECT_FALSE(QFile::exists(other)) << c.value.toStdString();
        const QString output = program.path(QStringLiteral("out/trip.mp4"));
        EXPECT_NEAR(ParseTimeText(Probe(output).Length), 2, 0.2) << c.value.toStdString();
        QProcess probe;
        probe.start(kFfmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-i"), output});
        probe.waitForFinished(-1);
        EXPECT_TRUE(
            QString::fromUtf8(probe.readAllStandardError()).contains(QStringLiteral("title           : ") + c.title))
            << c.value.toStdString();
    }
}

TEST(TerminalMode, AKilledRunLeavesNoFileThatLooksFinished)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    const QString written = program.path(QStringLiteral("written"));
    QFile script(program.path(QStringLiteral("durodu.dll.script")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kFakeProbe + "partial-output\ntouch " + written.toUtf8() + "\nhang\n");
    script.close();
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);

    QProcess process;
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("out"),
                            program.path(QStringLiteral("in/a.avi"))});
    // The encoder has written part of its output; then the program is killed
    // without a chance to tidy up, as by kill -9 or a power cut.
    const QDeadlineTimer guard(60000);   // only keeps a broken test from hanging the suite
    while (!QFile::exists(written) && !guard.hasExpired())
        ::usleep(10000);
    ASSERT_TRUE(QFile::exists(written));
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(-1);

    const QDir out(program.path(QStringLiteral("out")));
    EXPECT_FALSE(out.exists(QStringLiteral("a.mp4"))) << "a broken output has the finished name";
    const QStringList parts = out.entryList({QStringLiteral(".a.*.lumora-part.mp4")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(parts.size(), 1) << out.entryList(QDir::AllEntries | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
    QFile part(out.filePath(parts[0]));
    ASSERT_TRUE(part.open(QIODevice::ReadOnly));
    EXPECT_EQ(part.readAll(), QByteArray("partial\n"));
}

TEST(TerminalMode, PhoneCameraAndWebFilesConvertFromAFolderOrNamedWhateverTheirExtension)
{
    TerminalProgram program(kFfmpeg);
    const QStringList clips{QStringLiteral("a.m4v"), QStringLiteral("b.mkv"), QStringLiteral("c.mts"),
                            QStringLiteral("d.3gp")};
    for (const QString& clip : clips)
        ASSERT_TRUE(MakeMediaClip(program.path(QStringLiteral("in/") + clip))) << clip.toStdString();
    // A clip whose extension says nothing is taken when it is named.
    ASSERT_TRUE(MakeMediaClip(program.path(QStringLiteral("e.mkv"))));
    ASSERT_TRUE(QFile::rename(program.path(QStringLiteral("e.mkv")), program.path(QStringLiteral("e.clip"))));

    QByteArray out;
    QByteArray err;
    ASSERT_EQ(
        program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile, QStringLiteral("--output"),
                     QStringLiteral("out"), QStringLiteral("in"), QStringLiteral("e.clip")},
                    &out, &err),
        0)
        << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains("5 completed, 0 failed, 0 stopped, 5 in all.")) << out.toStdString();
    for (const char* output : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4"}) {
        const ProbeResult made = Probe(program.path(QStringLiteral("out/") + QLatin1String(output)));
        EXPECT_NEAR(ParseTimeText(made.Length), 1, 0.2) << output;
        EXPECT_TRUE(made.Facts.HasVideo()) << output;
    }
}

TEST(TerminalMode, AudioFilesConvertWithTheAudioProfile)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeMediaClip(program.path(QStringLiteral("in/song.mp3")), false));
    ASSERT_TRUE(MakeMediaClip(program.path(QStringLiteral("in/memo.wav")), false));
    QByteArray out;
    ASSERT_EQ(
        program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), QStringLiteral("iPhone Audio - AAC M4A"),
                     QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("in")},
                    &out),
        0)
        << out.toStdString();
    for (const char* output : {"out/song.m4a", "out/memo.m4a"}) {
        const ProbeResult made = Probe(program.path(QLatin1String(output)));
        EXPECT_TRUE(made.Facts.HasAudio()) << output;
        EXPECT_NEAR(ParseTimeText(made.Length), 1, 0.2) << output;
    }
}

TEST(TerminalMode, RefusedInputsAreFailedEntriesOfTheSummaryAndTheRunEndsWithStatusOne)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/real.avi")), 1));
    WriteText(program.path(QStringLiteral("in/notes.mp4")), "not a video at all\n");
    const QString real = program.path(QStringLiteral("in/real.avi"));
    const QString notes = program.path(QStringLiteral("in/notes.mp4"));
    const QString missing = QStringLiteral("nothing-here.avi");
    const char* notMedia = "not a video or audio file the encoder can read";
    const QStringList common{QStringLiteral("--convert"),   QStringLiteral("--profile"), kProfile,
                             QStringLiteral("--overwrite"), QStringLiteral("--output"),  QStringLiteral("out")};
    const QStringList inputs{real, notes, missing};

    QByteArray out;
    QByteArray err;
    EXPECT_EQ(program.run(common + inputs, &out, &err), 1) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains("finished 2/3 Failed " + notes.toUtf8() + ": " + notMedia)) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 3/3 Failed nothing-here.avi: no such file or folder")) << out.toStdString();
    // The summary lists every input in the order given, with the reason of each refusal.
    const QList<QByteArray> summary = out.mid(out.indexOf("Task ")).split('\n');
    ASSERT_GE(summary.size(), 5) << out.toStdString();
    EXPECT_TRUE(summary[1].startsWith("real.avi ") && summary[1].contains(" Complete ")) << out.toStdString();
    // The plain cause, and the encoder's own line after it.
    EXPECT_TRUE(summary[2].startsWith("notes.mp4 ") && summary[2].contains(" Failed ") &&
                summary[2].contains(notMedia) && summary[2].endsWith("Invalid data found when processing input)"))
        << out.toStdString();
    EXPECT_TRUE(summary[3].startsWith("nothing-here.avi ") && summary[3].contains(" Failed ") &&
                summary[3].endsWith("no such file or folder"))
        << out.toStdString();
    EXPECT_EQ(summary[4], "1 completed, 2 failed, 0 stopped, 3 in all.");
    EXPECT_TRUE(err.contains("lumora: " + notes.toUtf8() + ": " + notMedia)) << err.toStdString();
    EXPECT_TRUE(err.contains("lumora: nothing-here.avi: no such file or folder")) << err.toStdString();
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/real.mp4"))));
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("out/notes.mp4"))));

    // The same in JSON: the refused inputs are finished events that failed.
    ASSERT_EQ(program.run(common + QStringList{QStringLiteral("--json")} + inputs, &out), 1);
    const std::vector<QJsonObject> events = JsonLines(out);
    int refused = 0;
    for (const QJsonObject& event : events)
        if (event.value(QStringLiteral("event")).toString() == QStringLiteral("finished") &&
            event.value(QStringLiteral("status")).toString() == QStringLiteral("Failed")) {
            ++refused;
            EXPECT_FALSE(event.value(QStringLiteral("reason")).toString().isEmpty());
        }
    EXPECT_EQ(refused, 2) << out.toStdString();
    EXPECT_EQ(events.back().value(QStringLiteral("failed")).toInt(), 2);
    EXPECT_EQ(events.back().value(QStringLiteral("tasks")).toInt(), 3);

    // A dry run lists the usable task and names the others.
    ASSERT_EQ(program.run(common + QStringList{QStringLiteral("--dry-run")} + inputs, &out, &err), 1);
    EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("real.avi")) << out.toStdString();
    EXPECT_TRUE(err.contains(notMedia) && err.contains("nothing-here.avi")) << err.toStdString();

    // Nothing usable at all: the failures are shown, nothing is converted.
    QDir(program.path(QStringLiteral("out"))).removeRecursively();
    QDir().mkpath(program.path(QStringLiteral("out")));
    ASSERT_EQ(program.run(common + QStringList{notes, missing}, &out, &err), 1) << err.toStdString();
    EXPECT_TRUE(out.contains("0 completed, 2 failed, 0 stopped, 2 in all.")) << out.toStdString();
    EXPECT_TRUE(QDir(program.path(QStringLiteral("out"))).isEmpty());
}

namespace {

// Every file under folder, as paths relative to it, in name order.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.toStdString()))
        if (entry.is_regular_file())
            files << QString::fromStdString(entry.path().lexically_relative(folder.toStdString()).string());
    files.sort();
    return files;
}

// A file system of its own on a folder for the length of a test: a tmpfs,
// which only root may mount (and a sandbox may refuse even then).
class OwnFileSystem {
public:
    OwnFileSystem(const QString& folder, unsigned long flags, const char* options)
        : folder_(folder.toStdString()),
          mounted_(::geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", flags, options) == 0)
    {
    }
    ~OwnFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    OwnFileSystem(const OwnFileSystem&) = delete;
    OwnFileSystem& operator=(const OwnFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_;
};

}   // namespace

// --recursive takes a folder's whole tree, hidden files and folders left out
// and a link back up the tree not followed, and puts each output in the same
// sub-folder of the output folder, made when its task starts: one name in two
// sub-folders is no clash, one name twice in a sub-folder is.
TEST(TerminalMode, ARecursiveRunConvertsAThreeLevelTreeIntoTheSameTree)
{
    TerminalProgram program(kFfmpeg);
    const QString tree = program.path(QStringLiteral("in/tree/"));
    for (const char* folder : {"a/b", "c", ".secret"})
        ASSERT_TRUE(QDir().mkpath(tree + QLatin1String(folder)));
    for (const char* clip :
         {"top.avi", "a/clip.avi", "a/b/clip.avi", "a/b/clip.mov", "c/clip.avi", ".hidden.avi", ".secret/inside.avi"})
        ASSERT_TRUE(MakeClip(tree + QLatin1String(clip), 1)) << clip;
    ASSERT_TRUE(QFile::link(tree, tree + QStringLiteral("a/b/loop")));
    const QStringList args{
        QStringLiteral("--convert"), QStringLiteral("--recursive"), QStringLiteral("--profile"), kProfile,
        QStringLiteral("--output"),  QStringLiteral("out"),         QStringLiteral("in/tree")};
    const QString out = program.path(QStringLiteral("out/"));

    // The dry run names the sub-folders' outputs and makes those folders, so
    // its lines run as they stand; it makes no file.
    QByteArray list;
    QByteArray err;
    ASSERT_EQ(program.run(QStringList{QStringLiteral("--dry-run")} + args, &list, &err), 0) << err.toStdString();
    const QStringList lines = QString::fromUtf8(list).trimmed().split(QLatin1Char('\n'));
    const QStringList expected{QStringLiteral("top.mp4"), QStringLiteral("a/clip.mp4"), QStringLiteral("a/b/clip.mp4"),
                               QStringLiteral("a/b/clip_4.mp4"), QStringLiteral("c/clip.mp4")};
    ASSERT_EQ(lines.size(), expected.size()) << list.toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral(" ") + out + expected[i])) << lines[i].toStdString();
    EXPECT_TRUE(FilesUnder(out).isEmpty());
    RunLikeTheRecipes(list, program.path(QStringLiteral(".")));
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(FilesUnder(out), sorted);
    ASSERT_TRUE(QDir(out).removeRecursively() && QDir().mkpath(out));

    QByteArray report;
    ASSERT_EQ(program.run(args, &report, &err), 0) << report.toStdString() << err.toStdString();
    EXPECT_EQ(FilesUnder(out), sorted);
    for (const QString& output : expected)
        EXPECT_NEAR(ParseTimeText(Probe(out + output).Length), 1, 0.2) << output.toStdString();
}

// The check before the start: outputs that can't be written, or may not fit,
// are named on standard error before any encoder starts, and nothing is
// converted (status 3) unless --force says to go on.
TEST(TerminalMode, TheCheckBeforeTheStartStopsABatchThatCannotBeWrittenOrMayNotFit)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(QDir().mkpath(program.path(QStringLiteral("in/a"))));
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/top.avi")), 1));
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a/clip.avi")), 1));
    // A file stands where the sub-folder a of the output folder must be made.
    WriteText(program.path(QStringLiteral("out/a")), "mine");
    const QStringList args{
        QStringLiteral("--convert"), QStringLiteral("--recursive"), QStringLiteral("--profile"), kProfile,
        QStringLiteral("--output"),  QStringLiteral("out"),         QStringLiteral("in")};
    QByteArray report;
    QByteArray err;
    EXPECT_EQ(program.run(args, &report, &err), 3) << report.toStdString() << err.toStdString();
    const QByteArray notFolder =
        "lumora: \"" + program.path(QStringLiteral("out/a")).toUtf8() + "\" is not a folder.\n";
    EXPECT_TRUE(err.contains(notFolder)) << err.toStdString();
    EXPECT_TRUE(err.contains("--force")) << err.toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
    EXPECT_EQ(FilesUnder(program.path(QStringLiteral("out"))), QStringList{QStringLiteral("a")});

    // --force goes on: what can be written is, the task that can't be fails.
    EXPECT_EQ(program.run(QStringList{QStringLiteral("--force")} + args, &report, &err), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(notFolder)) << err.toStdString();
    EXPECT_TRUE(report.contains("1 completed, 1 failed, 0 stopped, 2 in all.")) << report.toStdString();
    EXPECT_EQ(FilesUnder(program.path(QStringLiteral("out"))),
              (QStringList{QStringLiteral("a"), QStringLiteral("top.mp4")}));

    // A file system of 16 KiB can't take a second of video at the profile's
    // rates; a read-only one takes nothing.
    const QString small = program.path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(small));
    const QStringList oneClip{QStringLiteral("--convert"),
                              QStringLiteral("--profile"),
                              kProfile,
                              QStringLiteral("--output"),
                              small,
                              program.path(QStringLiteral("in/top.avi"))};
    {
        const OwnFileSystem fileSystem(small, 0, "size=16k");
        if (!fileSystem.mounted())
            GTEST_SKIP() << "no tmpfs can be mounted here; the rule and its wiring are tested in the core";
        EXPECT_EQ(program.run(oneClip, &report, &err), 3) << err.toStdString();
        // The profile's Auto quality is counted at the device's cap, said as an estimate.
        EXPECT_TRUE(err.contains("lumora: The outputs may need up to about 1 MB (an estimate") &&
                    err.contains(" but the output folder has 0 MB free.\n"))
            << err.toStdString();
        EXPECT_TRUE(QDir(small).isEmpty());
    }
    const OwnFileSystem readOnly(small, MS_RDONLY, "size=64m");
    ASSERT_TRUE(readOnly.mounted());
    EXPECT_EQ(program.run(oneClip, &report, &err), 3) << err.toStdString();
    EXPECT_TRUE(err.contains("can't be written: Read-only file system.")) << err.toStdString();
}

// Ctrl+C in a terminal goes to the whole foreground group: the program's
// children must not get it, or the task the first Ctrl+C lets finish dies.
TEST(TerminalMode, CtrlCFromTheTerminalReachesTheProgramOnlyAndTheRunningTaskFinishes)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    const QString running = program.path(QStringLiteral("running"));
    const QString go = program.path(QStringLiteral("go"));
    program.script(kFakeProbe + "touch " + running.toUtf8() + "\nwaitfor " + go.toUtf8() +
                   "\nprint frame=2 size=2kB time=00:00:10.00 bitrate=1\\r\n");
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);
    QFile(program.path(QStringLiteral("in/b.avi"))).open(QIODevice::WriteOnly);

    QProcess process;
    // The program leads its own group, as a shell's job does.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("out"),
                            QStringLiteral("in")});
    ASSERT_TRUE(process.waitForStarted());
    while (!QFile::exists(running) && process.state() == QProcess::Running)
        process.waitForReadyRead(100);
    ASSERT_TRUE(QFile::exists(running)) << process.readAllStandardError().toStdString();
    ::kill(-static_cast<pid_t>(process.processId()), SIGINT);
    QByteArray err;
    ASSERT_TRUE(WaitForError(process, err, "Ctrl+C again stops them")) << err.toStdString();
    QFile(go).open(QIODevice::WriteOnly);
    process.waitForFinished(-1);
    const QByteArray out = process.readAllStandardOutput();

    EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 1/2 Complete")) << out.toStdString();
    EXPECT_TRUE(out.contains("1 completed, 0 failed, 0 stopped, 2 in all.")) << out.toStdString();
}

// A service manager may signal twice; the stop under way still cleans up.
TEST(TerminalMode, ASecondSigtermWhileStoppingStillRemovesThePartFilesAndPrintsTheSummary)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    const QString running = program.path(QStringLiteral("running"));
    // An encoder that takes its time to end: killed after the grace period.
    program.script(kFakeProbe + "partial-output\ntouch " + running.toUtf8() + "\nignoreterm\nhang\n");
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);

    QProcess process;
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("out"),
                            QStringLiteral("in")});
    ASSERT_TRUE(process.waitForStarted());
    while (!QFile::exists(running) && process.state() == QProcess::Running)
        process.waitForReadyRead(100);
    ASSERT_TRUE(QFile::exists(running));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    process.waitForFinished(-1);
    const QByteArray out = process.readAllStandardOutput();

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 128 + SIGTERM) << out.toStdString();
    EXPECT_TRUE(out.contains("0 completed, 0 failed, 1 stopped, 1 in all.")) << out.toStdString();
    for (const QString& file : FilesUnder(program.path(QStringLiteral("out/"))))
        EXPECT_FALSE(file.contains(QStringLiteral(".lumora-part"))) << file.toStdString();
}

// lumora ... | head: the reader goes away; the batch does not.
TEST(TerminalMode, AClosedPipeDoesNotAbortTheBatch)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    program.script(kFakeProbe + "partial-output\nsleep 300\nprint frame=2 size=2kB time=00:00:10.00 bitrate=1\\r\n");
    for (const char* name : {"in/a.avi", "in/b.avi", "in/c.avi"})
        QFile(program.path(QLatin1String(name))).open(QIODevice::WriteOnly);
    QProcess shell;
    shell.setWorkingDirectory(program.path(QStringLiteral(".")));
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("./lumora --convert --output out in | head -c 1 >/dev/null; "
                                                      "exit ${PIPESTATUS[0]}")});
    ASSERT_TRUE(shell.waitForFinished(-1));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    EXPECT_EQ(FilesUnder(program.path(QStringLiteral("out/"))),
              (QStringList{QStringLiteral("a.mp4"), QStringLiteral("b.mp4"), QStringLiteral("c.mp4")}));
}

// A user's profile that promises a device no one makes is named as faulty
// before anything is converted, not followed into a 2000 s output.
TEST(TerminalMode, AProfileWithDeviceLimitsNoDeviceHasIsRefusedAndNamed)
{
    TerminalProgram program(kFfmpeg);
    const QString profile = program.path(QStringLiteral("Profiles/") + kProfile + QStringLiteral(".apf"));
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("Frame Rate=30"));
    text.replace("Frame Rate=30", "Frame Rate=0.01");
    WriteText(profile, text);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a.avi")), 1));

    QByteArray err;
    EXPECT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile,
                           QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("in")},
                          nullptr, &err),
              2);
    EXPECT_TRUE(err.contains("\"Frame Rate\"") && err.contains("0.01")) << err.toStdString();
    EXPECT_TRUE(FilesUnder(program.path(QStringLiteral("out/"))).isEmpty());
}
