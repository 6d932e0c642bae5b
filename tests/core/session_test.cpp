// The session without a window: what a run goes by, and the intake held while
// a batch runs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "session/Session.h"
#include "support/EventWait.h"
#include "tasks/TaskRecord.h"

namespace {

class SessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::link(QStringLiteral(LUMORA_FAKE_ENCODER), folder_.filePath(QStringLiteral("durodu.dll"))));
        session_ = std::make_unique<Session>(folder_.path() + QLatin1Char('/'));
    }
    void script(const QByteArray& text)
    {
        QFile file(folder_.filePath(QStringLiteral("durodu.dll.script")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString place(const char* name)
    {
        const QString path = folder_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir folder_;
    std::unique_ptr<Session> session_;
};

TEST_F(SessionTest, RunChoicesMakeTheRunOptionsWithinRange)
{
    const int cores = std::max(1, QThread::idealThreadCount());
    struct Case {
        int jobs, stall;
        bool overwrite;
        int expectedJobs, expectedStall;
    } cases[] = {{1, 120, true, 1, 120}, {0, -5, false, 1, 0}, {999, 100000, true, cores, 86400}};
    for (const Case& c : cases) {
        PreferenceValues choices;
        choices.OutputPath = "/elsewhere/";   // the folder is set on its own
        choices.Jobs = c.jobs;
        choices.StallSeconds = c.stall;
        choices.Overwrite = c.overwrite;
        choices.End.set(EndAction::OpenFolder, false);
        choices.End.set(EndAction::Exit, true);
        session_->setRunChoices(choices);
        const RunOptions options = session_->runOptions().value();
        EXPECT_EQ(options.Jobs, c.expectedJobs) << c.jobs;
        EXPECT_EQ(options.StallSeconds, c.expectedStall) << c.stall;
        EXPECT_EQ(options.Rename, !c.overwrite);
        EXPECT_FALSE(options.End[EndAction::OpenFolder]);
        EXPECT_TRUE(options.End[EndAction::Exit]);
        EXPECT_EQ(options.OutputFolder, folder_.path().toStdString() + "/");
    }

    int folderChanges = 0;
    QObject::connect(session_.get(), &Session::outputFolderChanged, session_.get(),
                     [&folderChanges] { ++folderChanges; });
    session_->setOutputFolder(QStringLiteral("/videos/"));
    session_->setOutputFolder(QStringLiteral("/videos/"));
    EXPECT_EQ(folderChanges, 1);
    EXPECT_EQ(session_->runOptions()->OutputFolder, "/videos/");
}

TEST_F(SessionTest, NothingIsListedWhileABatchRuns)
{
    script("when held hang\n"
           "when later print Input #0, avi, from '{input}':\\n  Duration: 00:00:05.00, start: 0.000000\\n"
           "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 10 fps\\n\n");
    session_->appendTask(NewTaskRecord(place("held.avi").toStdString(), "00:00:05.00", " 320x240", ".mp4"));
    std::vector<bool> running;
    QObject::connect(session_.get(), &Session::runningChanged, session_.get(),
                     [&running](bool now) { running.push_back(now); });
    ASSERT_TRUE(session_->start().ok());
    const auto second = session_->start();   // one run at a time
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.refusal().Why, StartRefusal::Kind::Running);
    ASSERT_TRUE(session_->isRunning());

    std::vector<SortedInput> later{{place("later.avi").toStdString(), {}, {}, false}};
    session_->queue(later);
    ASSERT_TRUE(later[0].Queued);
    for (int turn = 0; turn < 30; ++turn) {   // a few hundred milliseconds of events
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_EQ(session_->tasks().Count(), 1);

    session_->stop();
    ASSERT_TRUE(RunEventsUntil([this] { return !session_->isRunning() && !session_->isAdding(); }));
    ASSERT_EQ(session_->tasks().Count(), 2);
    EXPECT_EQ(session_->tasks().At(1).Length, "00:00:05.00");
    EXPECT_EQ(running, std::vector<bool>({true, false}));
}

}   // namespace

namespace {

TaskRecord TreeTask(const QString& input, const std::string& relativeFolder, const std::string& length)
{
    TaskRecord task = NewTaskRecord(input.toStdString(), length, " 320x240", ".mp4");
    task.RelativeFolder = relativeFolder;
    return task;
}

}   // namespace

// A Start the session can't make says why, for the window and the terminal
// to show: the output folder, inputs still being listed, no tasks, and what
// the check before the start found.
TEST_F(SessionTest, AStartThatCantBeMadeSaysWhy)
{
    using Kind = StartRefusal::Kind;
    const auto refusal = [this] {
        const Result<Done, StartRefusal> started = session_->start();
        EXPECT_FALSE(started.ok());
        return started.ok() ? std::optional<Kind>() : started.refusal().Why;
    };
    EXPECT_EQ(refusal(), Kind::NoTasks);

    session_->setOutputFolder(folder_.filePath(QStringLiteral("gone")));
    session_->appendTask(TreeTask(place("one.avi"), "", "00:00:01.0"));
    EXPECT_EQ(refusal(), Kind::NoOutputFolder);

    // A task whose sub-folder's parent is a file: the check before the start says so.
    const QString out = folder_.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(QDir().mkpath(out));
    QFile blocker(out + QStringLiteral("trip"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    session_->setOutputFolder(out);
    session_->appendTask(TreeTask(place("two.avi"), "trip/day", "00:00:01.0"));
    const Result<Done, StartRefusal> checked = session_->start();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.refusal().Why, Kind::CheckFailed);
    EXPECT_EQ(checked.refusal().Reason, "\"" + out.toStdString() + "trip\" is not a folder.");

    // An input still on its way holds the start back.
    script("when slow hang\n");
    std::vector<SortedInput> slow{{place("slow.avi").toStdString(), {}, {}, false}};
    session_->queue(slow);
    ASSERT_TRUE(session_->isAdding());
    EXPECT_EQ(refusal(), Kind::Adding);
    session_->cancelAdding();
    EXPECT_FALSE(session_->isRunning());
}

// The check before Start, as the window and the terminal ask it: the free
// space it reads against the outputs' estimate from the profile's rates and
// the tasks' lengths, and every folder the outputs need; said once, with the
// numbers and the folders.
TEST_F(SessionTest, TheCheckBeforeStartNamesTheShortSpaceAndTheFoldersThatCantBeWritten)
{
    const QString out = folder_.filePath(QStringLiteral("out/"));
    ASSERT_TRUE(QDir().mkpath(out));
    TaskList tasks;
    tasks.Append(TreeTask(place("one.avi"), "", "00:10:00.0"));
    tasks.Append(TreeTask(place("two.avi"), "trip/day", "00:10:00.0"));
    RunOptions options = session_->runOptions().value();
    options.OutputFolder = out.toStdString();
    options.Parameters.Switches = {{"-b:v", "1000k"}, {"-b:a", "600k"}};   // 200 kB/s: 2 x 600 s are 240 MB
    std::vector<std::string> asked;
    unsigned long long freeBytes = 1'000'000'000;
    const FreeSpaceSource freeSpace = [&asked, &freeBytes](const std::string& folder) {
        asked.push_back(folder);
        return std::optional<unsigned long long>(freeBytes);
    };
    EXPECT_EQ(CheckBeforeStart(tasks, options, freeSpace), "");
    EXPECT_EQ(asked, std::vector<std::string>{out.toStdString()});

    freeBytes = 100'000'000;
    EXPECT_EQ(CheckBeforeStart(tasks, options, freeSpace),
              "The outputs need about 245 MB but the output folder has 100 MB free.");
    // A retry converts only what is not complete.
    TaskRecord done;
    done.Status = TaskState::Complete;
    tasks.Write(1, PartStatus, done);
    options.SkipComplete = true;
    EXPECT_EQ(CheckBeforeStart(tasks, options, freeSpace),
              "The outputs need about 122 MB but the output folder has 100 MB free.");
    options.SkipComplete = false;

    // A file where the sub-folder's parent must be made: said with the space, once.
    QFile blocker(out + QStringLiteral("trip"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    tasks.Append(TreeTask(place("three.avi"), "trip/night", "00:00:01.0"));
    freeBytes = 1'000'000'000'000ULL;
    EXPECT_EQ(CheckBeforeStart(tasks, options, freeSpace), "\"" + out.toStdString() + "trip\" is not a folder.");
}
