// One window per program folder, with the real program: a second start hands
// its inputs to the running window and ends; a socket left by a crash does
// not keep the next start from being the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "settings/FileStore.h"
#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "tasks/TaskJournal.h"
#include "window/SessionJournal.h"
#include "window/SingleWindow.h"

namespace {

// The real program in a test program folder, with the real encoder.
class RealProgram {
public:
    RealProgram()
    {
        folder.copyShippedProfiles();
        folder.installEncoder(Encoder::Real);
        const QString exe = folder.path(QStringLiteral("lumora"));
        // The program finds its folder from where it runs: a copy, not a link.
        if (::link(LUMORA_PROGRAM_EXE, exe.toLocal8Bit().constData()) != 0)
            QFile::copy(QStringLiteral(LUMORA_PROGRAM_EXE), exe);
    }

    ~RealProgram()
    {
        for (QProcess* process : running_) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }

    QProcess& start(const QStringList& arguments, const QString& workingFolder)
    {
        auto* process = new QProcess;
        running_.push_back(process);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(workingFolder);
        process->start(folder.path(QStringLiteral("lumora")), arguments);
        return *process;
    }

    // The inputs of the window's journal, once it lists `count` tasks.
    std::vector<std::string> waitForJournal(std::size_t count) const
    {
        std::vector<std::string> inputs;
        RunEventsUntil([&] {
            const QString path = folder.path(TaskJournalName);
            if (!QFile::exists(path))
                return false;
            const TaskJournalContent journal = ParseTaskJournal(ReadFileBytes(path.toStdString()));
            inputs.clear();
            for (const TaskRecord& task : journal.Tasks)
                inputs.push_back(task.InputFile);
            return journal.Valid && inputs.size() == count;
        });
        return inputs;
    }

    TestProgram folder;

private:
    std::vector<QProcess*> running_;
};

bool Ended(QProcess& process)
{
    return RunEventsUntil([&process] { return process.state() == QProcess::NotRunning; });
}

// A socket file nobody listens on, as a crashed window leaves it.
bool LeaveStaleSocket(const QString& address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(address);
    std::strncpy(name.sun_path, path.constData(), sizeof(name.sun_path) - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(address);
}

}   // namespace

TEST(SingleWindow, ASecondStartHandsItsInputsToTheRunningWindow)
{
    RealProgram program;
    const QString first = program.folder.path(QStringLiteral("first.mp4"));
    const QDir elsewhere(program.folder.path(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QDir().mkpath(elsewhere.path()));
    ASSERT_TRUE(MakeClip(first));
    ASSERT_TRUE(MakeClip(elsewhere.filePath(QStringLiteral("second.mp4"))));

    QProcess& window = program.start({first}, program.folder.folder());
    ASSERT_EQ(program.waitForJournal(1), std::vector<std::string>{first.toStdString()});
    const QString address = SingleWindowAddress(program.folder.folder());
    ASSERT_TRUE(QFileInfo::exists(address));
    // A socket for this user only.
    struct stat socketFile {};
    ASSERT_EQ(::lstat(address.toLocal8Bit().constData(), &socketFile), 0);
    EXPECT_TRUE(S_ISSOCK(socketFile.st_mode));
    EXPECT_EQ(socketFile.st_mode & 0777, 0600u);

    // Given relative to another working folder, as a file manager may.
    QProcess& second = program.start({QStringLiteral("second.mp4")}, elsewhere.path());
    ASSERT_TRUE(Ended(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.waitForJournal(2),
              (std::vector<std::string>{first.toStdString(),
                                        elsewhere.filePath(QStringLiteral("second.mp4")).toStdString()}));
    EXPECT_EQ(window.state(), QProcess::Running);

    window.terminate();
    ASSERT_TRUE(Ended(window));
}

TEST(SingleWindow, ASocketLeftByACrashDoesNotStopTheNextWindow)
{
    RealProgram program;
    const QString clip = program.folder.path(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(MakeClip(clip));
    const QString address = SingleWindowAddress(program.folder.folder());
    QFile::remove(address);
    ASSERT_TRUE(LeaveStaleSocket(address));

    QProcess& window = program.start({clip}, program.folder.folder());
    EXPECT_EQ(program.waitForJournal(1), std::vector<std::string>{clip.toStdString()});
    EXPECT_EQ(window.state(), QProcess::Running);

    // And it is the one later starts hand their inputs to.
    const QString more = program.folder.path(QStringLiteral("more.mp4"));
    ASSERT_TRUE(QFile::copy(clip, more));
    QProcess& second = program.start({more}, program.folder.folder());
    ASSERT_TRUE(Ended(second));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.waitForJournal(2).size(), 2u);

    window.terminate();
    ASSERT_TRUE(Ended(window));
}

namespace {

// The environment of one test, put back at its end.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QByteArray& value)
        : name_(name),
          had_(qEnvironmentVariableIsSet(name)),
          old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

bool IsPrivate(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

}   // namespace

// The socket never lies in a folder others can write, nor under a name
// another user could have taken first.
TEST(SingleWindow, TheSocketLivesInAPrivateFolderOrNowhere)
{
    QTemporaryDir base;
    const QString shared = base.filePath(QStringLiteral("shared"));
    const QString tmp = base.filePath(QStringLiteral("tmp"));
    for (const QString& folder : {shared, tmp}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    }
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(shared));
    const ScopedEnvironment temporary("TMPDIR", QFile::encodeName(tmp));
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // The name a runtime folder would take in the temporary folder, taken by another user.
        const QByteArray taken = QFile::encodeName(tmp + QStringLiteral("/runtime-root"));
        ASSERT_EQ(::mkdir(taken.constData(), 0700), 0);
        ASSERT_EQ(::chown(taken.constData(), 65534, 65534), 0);
    }

    const QString address = SingleWindowAddress(QStringLiteral("/some/program"));
    ASSERT_FALSE(address.isEmpty());
    const QString folder = QFileInfo(address).path();
    EXPECT_TRUE(IsPrivate(folder)) << folder.toStdString();
    EXPECT_NE(folder, shared);
    EXPECT_NE(folder, tmp);

    if (!asRoot)
        GTEST_SKIP() << "another user's folder can be staged only as root";
    // The program's own folder name, taken by another user: no hand-off at all.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    EXPECT_EQ(SingleWindowAddress(QStringLiteral("/some/program")), QString());
    EXPECT_FALSE(HandToRunningWindow(QStringLiteral("/some/program"), {QStringLiteral("x.mp4")}));
}

// A socket that answers from another user's program is given nothing.
TEST(SingleWindow, AnAnswerFromAnotherUserIsNotTrusted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's socket can be staged only as root";
    QTemporaryDir program;
    const QString address = SingleWindowAddress(program.path());
    ASSERT_FALSE(address.isEmpty());
    QFile::remove(address);
    const QByteArray path = QFile::encodeName(address);
    const QByteArray lockPath = QFile::encodeName(address + QStringLiteral(".lock"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t impostor = ::fork();
    ASSERT_GE(impostor, 0);
    if (impostor == 0) {
        // Holds the window's lock and listens as another user: answers "taken" to anyone.
        const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
        ::flock(lock, LOCK_EX);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        std::strncpy(name.sun_path, path.constData(), sizeof(name.sun_path) - 1);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&name), sizeof(name)) != 0 || ::setgid(65534) != 0 ||
            ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
            ::_exit(1);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
        for (;;) {
            const int peer = ::accept(fd, nullptr, nullptr);
            [[maybe_unused]] const ssize_t answered = ::write(peer, "taken", 5);
            ::close(peer);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);

    const bool handed = HandToRunningWindow(program.path(), {QStringLiteral("private.mp4")});
    ::kill(impostor, SIGKILL);
    ::waitpid(impostor, nullptr, 0);
    QFile::remove(address);
    EXPECT_FALSE(handed);
}

// Two starts a moment apart, and a start while the window is busy for longer
// than an answer takes: one window, which takes every input.
TEST(SingleWindow, StartsCloseTogetherOrWhileTheWindowIsBusyMakeOneWindow)
{
    RealProgram program;
    QStringList clips;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        clips << program.folder.path(QLatin1String(name));
        ASSERT_TRUE(MakeClip(clips.back()));
    }
    QProcess& first = program.start({clips[0]}, program.folder.folder());
    QThread::msleep(100);
    QProcess& second = program.start({clips[1]}, program.folder.folder());
    std::vector<std::string> listed = program.waitForJournal(2);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{clips[0].toStdString(), clips[1].toStdString()}));
    // One of them handed over and ended.
    ASSERT_TRUE(RunEventsUntil(
        [&] { return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; }));
    QProcess& window = first.state() == QProcess::Running ? first : second;
    ASSERT_EQ(window.state(), QProcess::Running);

    // The window stands still for longer than an answer takes.
    const auto pid = static_cast<pid_t>(window.processId());
    ::kill(pid, SIGSTOP);
    QProcess& third = program.start({clips[2]}, program.folder.folder());
    QThread::msleep(4500);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(Ended(third));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_EQ(program.waitForJournal(3).size(), 3u);
    EXPECT_EQ(window.state(), QProcess::Running);

    window.terminate();
    ASSERT_TRUE(Ended(window));
}
