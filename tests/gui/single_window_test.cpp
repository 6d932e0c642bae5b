// One window per program folder, with the real program: a second start hands
// its inputs to the running window and ends; a socket left by a crash does
// not keep the next start from being the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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
            for (const ltvItemData& task : journal.Tasks)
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
