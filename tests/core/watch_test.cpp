// lumora --watch as a service runs it: the real program on a folder that
// files are copied into, converting real clips, ended by SIGTERM.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TerminalProgram.h"
#include "base/TimeText.h"
#include "encoder/Probe.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a file in place whole, as a move into the folder does.
void MoveIn(const QString& from, const QString& to)
{
    QFile::remove(to);
    ASSERT_TRUE(QFile::rename(from, to));
}

double Length(const QString& path)
{
    return ParseTimeText(ProbeMedia(kFfmpeg.toStdString(), path.toStdString()).Length);
}

// One run of the watcher, its events read as they come.
class Watcher {
public:
    explicit Watcher(const TerminalProgram& program, const QStringList& more = {})
    {
        program.start(process_,
                      QStringList{QStringLiteral("--watch"), QStringLiteral("in"), QStringLiteral("--profile"),
                                  QStringLiteral("iPhone 3G and Phones - 480x320"), QStringLiteral("--output"),
                                  QStringLiteral("out"), QStringLiteral("--overwrite"), QStringLiteral("--settle"),
                                  QStringLiteral("3"), QStringLiteral("--json")} +
                          more);
        EXPECT_TRUE(waitFor("watching", {}));
    }
    ~Watcher()
    {
        // A failed test leaves no watcher behind.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }

    // Reads events until one of this kind about a file of this name has come;
    // false when the program ended first or said nothing for a minute.
    bool waitFor(const QString& kind, const QString& name)
    {
        // Files settle in their own time, so their events may come in any order.
        for (;;) {
            if (count(kind, name) > 0)
                return true;
            if (!process_.waitForReadyRead(60000)) {
                ADD_FAILURE() << "no " << kind.toStdString() << " event for " << name.toStdString()
                              << "; stderr: " << process_.readAllStandardError().toStdString();
                return false;
            }
            read();
        }
    }

    // Whatever came meanwhile, without waiting.
    void read()
    {
        buffer_ += process_.readAllStandardOutput();
        for (qsizetype end; (end = buffer_.indexOf('\n')) >= 0; buffer_.remove(0, end + 1)) {
            QJsonParseError error;
            events_.push_back(QJsonDocument::fromJson(buffer_.left(end), &error).object());
            EXPECT_EQ(error.error, QJsonParseError::NoError) << buffer_.left(end).toStdString();
        }
    }

    // SIGTERM: it ends cleanly, with status 0 and its last event.
    void terminate()
    {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        ASSERT_TRUE(process_.waitForFinished(60000));
        read();
        EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
        ASSERT_FALSE(events_.empty());
        EXPECT_EQ(events_.back().value(QStringLiteral("event")).toString(), QStringLiteral("ended"));
    }

    int count(const QString& kind, const QString& name) const
    {
        return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                              [&](const QJsonObject& event) { return is(event, kind, name); }));
    }

    const std::vector<QJsonObject>& events() const { return events_; }

private:
    static bool is(const QJsonObject& event, const QString& kind, const QString& name)
    {
        return event.value(QStringLiteral("event")).toString() == kind &&
               (name.isEmpty() || event.value(QStringLiteral("input")).toString().endsWith(QLatin1Char('/') + name));
    }

    QProcess process_;
    QByteArray buffer_;
    std::vector<QJsonObject> events_;
};

}   // namespace

TEST(WatchedFolder, ConvertsEachFileOnceWhenWholeAndAfterARestartOnlyWhatIsNewOrChanged)
{
    TerminalProgram program(kFfmpeg);
    const QString stage = program.path(QStringLiteral("stage/"));
    QDir().mkpath(stage);
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("a.avi"), 2));
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("b.avi"), 1));
    const QByteArray whole = ReadAll(stage + QStringLiteral("a.avi"));
    ASSERT_GT(whole.size(), 1000);

    {
        Watcher watcher(program);
        // a.avi arrives slowly, in pieces; the watcher sees it early, and
        // must not take it before the last piece.
        QFile slow(program.path(QStringLiteral("in/a.avi")));
        ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
        const qsizetype piece = whole.size() / 5 + 1;
        for (qsizetype at = 0; at < whole.size(); at += piece) {
            slow.write(whole.mid(at, piece));
            slow.flush();
            QThread::msleep(400);
            watcher.read();
            EXPECT_EQ(watcher.count(QStringLiteral("converting"), QStringLiteral("a.avi")), 0);
        }
        slow.close();
        MoveIn(stage + QStringLiteral("b.avi"), program.path(QStringLiteral("in/b.avi")));
        QFile bad(program.path(QStringLiteral("in/bad.avi")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a video");
        bad.close();

        ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("a.avi")));
        ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("b.avi")));
        ASSERT_TRUE(watcher.waitFor(QStringLiteral("failed"), QStringLiteral("bad.avi")));
        watcher.terminate();
        EXPECT_EQ(watcher.count(QStringLiteral("found"), QStringLiteral("a.avi")), 1);
        EXPECT_EQ(watcher.count(QStringLiteral("converting"), QStringLiteral("a.avi")), 1);
        EXPECT_NEAR(Length(program.path(QStringLiteral("out/a.mp4"))), 2, 0.3);
        EXPECT_NEAR(Length(program.path(QStringLiteral("out/b.mp4"))), 1, 0.3);
    }

    // Restarted: a.avi and the failed bad.avi are unchanged and left alone;
    // b.avi is replaced by a longer clip, and c.avi is new.
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("b.avi"), 3));
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("c.avi"), 1));
    Watcher watcher(program);
    MoveIn(stage + QStringLiteral("b.avi"), program.path(QStringLiteral("in/b.avi")));
    MoveIn(stage + QStringLiteral("c.avi"), program.path(QStringLiteral("in/c.avi")));
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("b.avi")));
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("c.avi")));
    // The failed file, once changed into a clip, is tried again.
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("bad.avi"), 1));
    MoveIn(stage + QStringLiteral("bad.avi"), program.path(QStringLiteral("in/bad.avi")));
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("bad.avi")));
    watcher.terminate();

    EXPECT_EQ(watcher.count(QStringLiteral("found"), QStringLiteral("a.avi")), 0);
    EXPECT_EQ(watcher.count(QStringLiteral("converting"), QStringLiteral("a.avi")), 0);
    EXPECT_EQ(watcher.count(QStringLiteral("converting"), QStringLiteral("b.avi")), 1);
    EXPECT_NEAR(Length(program.path(QStringLiteral("out/b.mp4"))), 3, 0.3);
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/c.mp4"))));
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/bad.mp4"))));
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("out/.lumora-watch"))));
}

TEST(WatchedFolder, RefusesAFolderItCantWatchBeforeWatching)
{
    TerminalProgram program(kFfmpeg);
    QDir().mkpath(program.path(QStringLiteral("in/sub")));
    const struct {
        QStringList args;
        const char* error;
    } cases[] = {
        {{QStringLiteral("--watch"), QStringLiteral("missing"), QStringLiteral("--output"), QStringLiteral("out")},
         "is not a folder"},
        {{QStringLiteral("--watch"), QStringLiteral("in"), QStringLiteral("--output"), QStringLiteral("in")},
         "must lie outside the watched folder"},
        {{QStringLiteral("--watch"), QStringLiteral("in"), QStringLiteral("--recursive"), QStringLiteral("--output"),
          QStringLiteral("in/sub")},
         "must lie outside the watched folder and its sub-folders"},
    };
    for (const auto& c : cases) {
        QByteArray err;
        EXPECT_EQ(program.run(c.args, nullptr, &err), 2) << c.error;
        EXPECT_TRUE(err.contains(c.error)) << err.toStdString();
    }
}

// The README's user service, as written, on a fresh account: its commands
// with %h the new home and the program of this build for /usr/bin/lumora.
TEST(WatchService, TheReadmeUnitStartsOnAFreshAccount)
{
    const QString readme = QString::fromUtf8(ReadAll(QStringLiteral(LUMORA_SOURCE_DIR "/README.md")));
    const QRegularExpressionMatch unit =
        QRegularExpression(QStringLiteral("```ini\n(\\[Unit\\][^`]*lumora --watch[^`]*)```")).match(readme);
    ASSERT_TRUE(unit.hasMatch());
    TerminalProgram program(kFfmpeg);
    QTemporaryDir home;
    QStringList pre;
    QString start;
    for (QString line : unit.captured(1).split(QLatin1Char('\n'))) {
        line.replace(QStringLiteral("%h"), home.path());
        line.replace(QStringLiteral("/usr/bin/lumora"), program.path(QStringLiteral("lumora")));
        if (line.startsWith(QStringLiteral("ExecStartPre=")))
            pre << line.mid(13);
        else if (line.startsWith(QStringLiteral("ExecStart=")))
            start = line.mid(10);
    }
    ASSERT_FALSE(start.isEmpty());
    for (const QString& command : pre) {
        const QStringList words = QProcess::splitCommand(command);
        ASSERT_EQ(QProcess::execute(words.first(), words.mid(1)), 0) << command.toStdString();
    }
    QProcess service;
    const QStringList words = QProcess::splitCommand(start);
    ASSERT_EQ(words.first(), program.path(QStringLiteral("lumora")));
    program.start(service, words.mid(1));
    ASSERT_TRUE(service.waitForReadyRead(60000)) << service.readAllStandardError().toStdString();
    EXPECT_TRUE(service.readAllStandardOutput().startsWith("watching "))
        << service.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("Videos/phone"))).exists());
    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(60000));
    EXPECT_EQ(service.exitCode(), 0) << service.readAllStandardError().toStdString();
}

// The folders may be ones other people write: what they plant there makes
// the watcher write, convert or show nothing it was not given.
TEST(WatchedFolder, PlantedLinksNeitherWriteNorExportAnythingAndASecondWatcherRefuses)
{
    TerminalProgram program(kFfmpeg);
    const QString in = program.path(QStringLiteral("in/"));
    const QString out = program.path(QStringLiteral("out/"));
    const QString stage = program.path(QStringLiteral("stage/"));
    const QString elsewhere = program.path(QStringLiteral("elsewhere/"));
    for (const QString& folder : {stage, elsewhere, in + QStringLiteral(".private")})
        ASSERT_TRUE(QDir().mkpath(folder));
    // The state file's name taken by a link to a file of the user's.
    const QString precious = program.path(QStringLiteral("precious.txt"));
    {
        QFile file(precious);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    ASSERT_TRUE(QFile::link(precious, out + QStringLiteral(".lumora-watch")));
    // Links to the outputs, and out of the tree to a folder and to a file.
    ASSERT_TRUE(QFile::link(out, in + QStringLiteral("results")));
    ASSERT_TRUE(MakeClip(elsewhere + QStringLiteral("outside.avi"), 1));
    ASSERT_TRUE(QFile::link(elsewhere, in + QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("outside.avi"), in + QStringLiteral("linked.avi")));
    // Another user's link to a hidden video of the tree.
    ASSERT_TRUE(MakeClip(in + QStringLiteral(".private/secret.avi"), 1));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        const QByteArray planted = QFile::encodeName(in + QStringLiteral("planted.avi"));
        ASSERT_EQ(::symlink(".private/secret.avi", planted.constData()), 0);
        ASSERT_EQ(::lchown(planted.constData(), 65534, 65534), 0);
    }
    // A private video.
    ASSERT_TRUE(MakeClip(in + QStringLiteral("private.avi"), 1));
    ASSERT_EQ(::chmod(QFile::encodeName(in + QStringLiteral("private.avi")).constData(), 0600), 0);

    Watcher watcher(program, {QStringLiteral("--recursive")});
    {
        // A second watcher into the same outputs refuses to start.
        QProcess second;
        program.start(second, {QStringLiteral("--watch"), QStringLiteral("in"), QStringLiteral("--output"),
                               QStringLiteral("out"), QStringLiteral("--json")});
        const bool ended = second.waitForFinished(60000);
        if (!ended)
            second.kill();
        ASSERT_TRUE(ended) << "a second watcher runs";
        EXPECT_EQ(second.exitCode(), 2);
        EXPECT_TRUE(second.readAllStandardError().contains("Another watcher"));
    }
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("private.avi")));
    // Found by a look made once the first output was there.
    ASSERT_TRUE(MakeClip(stage + QStringLiteral("late.avi"), 1));
    MoveIn(stage + QStringLiteral("late.avi"), in + QStringLiteral("late.avi"));
    ASSERT_TRUE(watcher.waitFor(QStringLiteral("done"), QStringLiteral("late.avi")));
    watcher.terminate();

    for (const char* name : {"outside.avi", "linked.avi", "planted.avi", "private.mp4", "late.mp4"}) {
        EXPECT_EQ(watcher.count(QStringLiteral("converting"), QLatin1String(name)), 0) << name;
        EXPECT_EQ(watcher.count(QStringLiteral("done"), QLatin1String(name)), 0) << name;
    }
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("results")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("elsewhere")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("linked.mp4")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("planted.mp4")));
    EXPECT_EQ(ReadAll(precious), QByteArray("precious"));
    const QFileInfo state(out + QStringLiteral(".lumora-watch"));
    EXPECT_FALSE(state.isSymLink());
    EXPECT_TRUE(ReadAll(state.filePath()).startsWith("Lumora watched folder"));
    struct stat output {};
    ASSERT_EQ(::stat(QFile::encodeName(out + QStringLiteral("private.mp4")).constData(), &output), 0);
    EXPECT_EQ(output.st_mode & 0077, 0u) << std::oct << output.st_mode;
}
