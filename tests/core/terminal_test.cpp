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

#include <signal.h>
#include <unistd.h>

#include "convert/Probe.h"
#include "app/TimeText.h"
#include "tasks/TaskJournal.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
const QString kProfile = QStringLiteral("iPhone 3G and Phones - 480x320");

// A program folder with the program, the shipped profiles and preferences,
// and the encoder given.
class TerminalProgram {
public:
    explicit TerminalProgram(const QString& encoder)
    {
        const QString program = dir.filePath(QStringLiteral("lumora"));
        // The program finds its folder from where it runs: a copy, not a link.
        if (::link(LUMORA_PROGRAM_EXE, program.toLocal8Bit().constData()) != 0)
            QFile::copy(QStringLiteral(LUMORA_PROGRAM_EXE), program);
        QDir().mkpath(dir.filePath(QStringLiteral("Profiles")));
        for (const QString& name : QDir(QStringLiteral(LUMORA_DATA_DIR "/Profiles")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(LUMORA_DATA_DIR "/Profiles/") + name, dir.filePath(QStringLiteral("Profiles/")) + name);
        QFile::copy(QStringLiteral(LUMORA_DATA_DIR "/Preferences.ini"), dir.filePath(QStringLiteral("Preferences.ini")));
        QFile::link(encoder, dir.filePath(QStringLiteral("durodu.dll")));
        QDir().mkpath(path(QStringLiteral("in")));
        QDir().mkpath(path(QStringLiteral("out")));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs the program to its end without a display.
    int run(const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr) const
    {
        QProcess process;
        start(process, args);
        process.waitForFinished(-1);
        if (out)
            *out = process.readAllStandardOutput();
        if (err)
            *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void start(QProcess& process, const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(dir.filePath(QStringLiteral("lumora")), args);
    }

    QTemporaryDir dir;
};

bool MakeClip(const QString& path, int seconds)
{
    return QProcess::execute(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc=size=320x240:rate=10:duration=%1").arg(seconds),
                                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path}) == 0;
}

ProbeResult Probe(const QString& path)
{
    return ProbeMedia(kFfmpeg.toStdString(), path.toStdString());
}

}  // namespace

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
    const int status = program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile,
                                    QStringLiteral("--output"), QStringLiteral("out"), QStringLiteral("--rename"),
                                    QStringLiteral("in")},
                                   &out, &err);
    EXPECT_EQ(status, 1) << out.toStdString() << err.toStdString();
    const QString text = QString::fromUtf8(out);
    EXPECT_TRUE(text.contains(QStringLiteral("finished 2/3 Failed"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 completed, 1 failed, 0 stopped, 3 in all.")));
    EXPECT_NEAR(ParseTimeText(Probe(program.path(QStringLiteral("out/-two.mp4"))).Length), 2, 0.2);
    // Tasks in name order: "-two.mov", "broken.mpg", "one.avi".
    EXPECT_EQ(Probe(program.path(QStringLiteral("out/one_3.mp4"))).Size.substr(0, 8), " 480x320");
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
    for (const QByteArray& line : out.trimmed().split('\n')) {
        QJsonParseError error;
        const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        events << object.value(QStringLiteral("event")).toString();
        if (events.last() == QStringLiteral("finished")) {
            EXPECT_EQ(object.value(QStringLiteral("status")).toString(), QStringLiteral("Complete"));
            EXPECT_TRUE(object.value(QStringLiteral("output")).toString().endsWith(QStringLiteral("a \"quoted\" clip.mp4")));
        }
    }
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.first(), QStringLiteral("started"));
    EXPECT_TRUE(events.contains(QStringLiteral("finished")));
    EXPECT_EQ(events.last(), QStringLiteral("ended"));
}

TEST(TerminalMode, CtrlCStopsTheEncoderMarksTheTaskAndPrintsTheSummary)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    QFile script(program.path(QStringLiteral("durodu.dll.script")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("print banner\\n\nprint   banner\\n\nend-probe\n"
                 "print frame=1 size=1kB time=00:00:10.00 bitrate=1\\r\nhang\n");
    script.close();
    QFile(program.path(QStringLiteral("in/a.avi"))).open(QIODevice::WriteOnly);
    QFile(program.path(QStringLiteral("in/b.avi"))).open(QIODevice::WriteOnly);

    QProcess process;
    program.start(process, {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("out"),
                            QStringLiteral("in")});
    QByteArray out;
    while (!out.contains("started 1/2") && process.waitForReadyRead(-1))
        out += process.readAllStandardOutput();
    ASSERT_TRUE(out.contains("started 1/2")) << out.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    process.waitForFinished(-1);
    out += process.readAllStandardOutput();

    EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
    EXPECT_TRUE(out.contains("finished 1/2 Stop")) << out.toStdString();
    EXPECT_TRUE(out.contains("0 completed, 0 failed, 1 stopped, 2 in all."));
}

TEST(TerminalMode, UsageErrorsEndWithStatusTwo)
{
    TerminalProgram program(kFfmpeg);
    ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/a.avi")), 1));
    const QStringList cases[] = {
        {QStringLiteral("--convert")},
        {QStringLiteral("--convert"), QStringLiteral("--bogus"), QStringLiteral("in")},
        {QStringLiteral("--convert"), QStringLiteral("--profile"), QStringLiteral("No Such Profile"), QStringLiteral("in")},
        {QStringLiteral("--convert"), QStringLiteral("--set"), QStringLiteral("Video Size=1x1"), QStringLiteral("in")},
        {QStringLiteral("--convert"), QStringLiteral("--output"), QStringLiteral("missing"), QStringLiteral("in")},
        {QStringLiteral("--convert"), QStringLiteral("nothing-here.avi")},
    };
    for (const QStringList& args : cases) {
        QByteArray out;
        QByteArray err;
        EXPECT_EQ(program.run(args, &out, &err), 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        EXPECT_TRUE(err.startsWith("lumora: ")) << err.toStdString();
    }
}

TEST(TerminalMode, ADryRunListRunThroughGnuParallelMakesTheSameFiles)
{
    TerminalProgram program(kFfmpeg);
    const QStringList names{QStringLiteral("one.avi"), QStringLiteral("two words.mov"), QStringLiteral("it's.mp4")};
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(MakeClip(program.path(QStringLiteral("in/") + names[i]), i + 1));
    QDir().mkpath(program.path(QStringLiteral("parallel")));
    const QStringList common{QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile,
                             QStringLiteral("--set"), QStringLiteral("Video Size=320x240"), QStringLiteral("in")};

    QByteArray list;
    ASSERT_EQ(program.run(common + QStringList{QStringLiteral("--dry-run"), QStringLiteral("--output"), QStringLiteral("parallel")},
                          &list),
              0);
    EXPECT_EQ(list.count('\n'), 3) << list.toStdString();
    QProcess parallel;
    parallel.setStandardInputFile(QString());
    parallel.start(QStringLiteral("parallel"), {QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("--halt"),
                                                QStringLiteral("now,fail=1")});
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
}

TEST(TerminalMode, StartAndEndTrimEveryTask)
{
    TerminalProgram program(kFfmpeg);
    for (const char* name : {"in/a.avi", "in/b.avi"})
        ASSERT_TRUE(MakeClip(program.path(QLatin1String(name)), 4));
    QByteArray out;
    ASSERT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), kProfile, QStringLiteral("--output"),
                           QStringLiteral("out"), QStringLiteral("--start"), QStringLiteral("00:00:01"),
                           QStringLiteral("--end"), QStringLiteral("00:00:03"), QStringLiteral("--jobs"), QStringLiteral("2"),
                           QStringLiteral("in")},
                          &out),
              0)
        << out.toStdString();
    for (const char* name : {"out/a.mp4", "out/b.mp4"})
        EXPECT_NEAR(ParseTimeText(Probe(program.path(QLatin1String(name))).Length), 2, 0.2) << name;
}

TEST(TerminalMode, AKilledRunLeavesNoFileThatLooksFinished)
{
    TerminalProgram program(QStringLiteral(LUMORA_FAKE_ENCODER));
    const QString written = program.path(QStringLiteral("written"));
    QFile script(program.path(QStringLiteral("durodu.dll.script")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("print banner\\n\nprint   banner\\n\nend-probe\npartial-output\ntouch " + written.toUtf8() + "\nhang\n");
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
