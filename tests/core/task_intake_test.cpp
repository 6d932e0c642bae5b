// The intake without a window: paths in, probes several at a time, tasks out
// in the order given. The fake encoder stages probes that end out of order,
// wait for each other or hang.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

#include "support/EventWait.h"
#include "media/ShownSize.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"

namespace {

// What the fake encoder prints for an input whose name contains `name`.
QByteArray ProbeReply(const char* name, const char* duration)
{
    return QByteArray("when ") + name + " print Input #0, avi, from '{input}':\\n  Duration: " + duration +
           ", start: 0.000000, bitrate: 9 kb/s\\n    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 10 fps\\n\n";
}

class Intake : public testing::Test {
protected:
    void SetUp() override
    {
        encoder_ = folder_.filePath(QStringLiteral("durodu.dll"));
        ASSERT_TRUE(QFile::link(QStringLiteral(LUMORA_FAKE_ENCODER), encoder_));
        intake_.setEncoderPath(encoder_);
        intake_.setOutputExtension([] { return std::string(".mp4"); });
        QObject::connect(&intake_, &TaskIntake::listed, &intake_, [this](int row, const ProbeResult& probe) {
            listed_.push_back(tasks_.At(row).InputFile);
            EXPECT_EQ(probe.Length, tasks_.At(row).Length);
            // The list shows the picture as a player does, read from the same probe.
            const std::string shown = ShownPictureSize(probe.Facts);
            EXPECT_EQ(shown.empty() ? probe.Size : shown, tasks_.At(row).Size);
        });
        QObject::connect(&intake_, &TaskIntake::drained, &intake_, [this] { ++drained_; });
    }

    void script(const QByteArray& text)
    {
        QFile file(encoder_ + QStringLiteral(".script"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    std::string marker(const char* name) const { return folder_.filePath(QLatin1String(name)).toStdString(); }
    void enqueueAll(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths)
            EXPECT_TRUE(intake_.enqueue(path)) << path;
    }
    void waitUntilDrained()
    {
        ASSERT_TRUE(RunEventsUntil([this] { return !intake_.busy(); }));
    }
    std::vector<std::string> lengths() const
    {
        std::vector<std::string> result;
        for (int row = 0; row < tasks_.Count(); ++row)
            result.push_back(tasks_.At(row).Length);
        return result;
    }

    QTemporaryDir folder_;
    QString encoder_;
    TaskList tasks_;
    TaskIntake intake_{tasks_};
    std::vector<std::string> listed_;
    int drained_ = 0;
};

TEST_F(Intake, ListsInTheOrderGivenThoughLaterProbesEndFirst)
{
    ASSERT_GE(intake_.maxProbes(), 2);
    // The first probe can only end once the second has printed all it has:
    // probes run one at a time would leave the first hanging until its timeout.
    script("when first waitfor " + QByteArray::fromStdString(marker("second printed")) + "\n" +
           ProbeReply("first", "00:00:01.00") + ProbeReply("second", "00:00:02.00") + "when second touch " +
           QByteArray::fromStdString(marker("second printed")) + "\n" + ProbeReply("third", "00:00:03.00"));
    const std::vector<std::string> paths{"/v/first.avi", "/v/second.avi", "/v/third.avi"};
    enqueueAll(paths);
    waitUntilDrained();

    EXPECT_EQ(listed_, paths);
    EXPECT_EQ(lengths(), (std::vector<std::string>{"00:00:01.00", "00:00:02.00", "00:00:03.00"}));
    for (int row = 0; row < tasks_.Count(); ++row) {
        EXPECT_EQ(tasks_.At(row).Size, "320x240");
        EXPECT_EQ(tasks_.At(row).OutputExt, ".mp4");
        EXPECT_EQ(tasks_.At(row).Status, TaskState::Ok);
    }
    EXPECT_EQ(drained_, 1);
}

TEST_F(Intake, HungProbeHoldsUpOnlyItsOwnTaskAndOnlyUntilItsTimeout)
{
    script("when hung hang\n" + ProbeReply("good", "00:00:04.00"));
    intake_.setProbeTimeoutMs(3000);
    int ticks = 0, ticksWhenHungListed = -1, ticksWhenDrained = -1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++ticks; });
    ticker.start(10);
    const QObject watching;   // the fixture's intake outlives these counts
    QObject::connect(&intake_, &TaskIntake::listed, &watching, [&](int row, const ProbeResult&) {
        if (row == 1)
            ticksWhenHungListed = ticks;
    });
    QObject::connect(&intake_, &TaskIntake::drained, &watching, [&] { ticksWhenDrained = ticks; });

    enqueueAll({"/v/good 1.avi", "/v/hung.avi", "/v/good 2.avi", "/v/good 3.avi"});
    EXPECT_EQ(tasks_.Count(), 0);                                       // queueing waits for no probe
    ASSERT_TRUE(RunEventsUntil([&] { return tasks_.Count() == 1; }));   // the first needs no wait
    const int ticksAtFirst = ticks;
    waitUntilDrained();

    EXPECT_EQ(listed_, (std::vector<std::string>{"/v/good 1.avi", "/v/hung.avi", "/v/good 2.avi", "/v/good 3.avi"}));
    EXPECT_EQ(lengths(), (std::vector<std::string>{"00:00:04.00", "", "00:00:04.00", "00:00:04.00"}));
    EXPECT_EQ(tasks_.At(1).Size, "");
    // The event loop kept running while the hung probe waited for its timeout...
    EXPECT_GT(ticksWhenHungListed - ticksAtFirst, 10);
    // ...and the tasks after it were probed meanwhile: all listed at once when it ended.
    EXPECT_EQ(ticksWhenDrained, ticksWhenHungListed);
    EXPECT_EQ(drained_, 1);
}

TEST_F(Intake, RefusesAnInputListedWaitingOrBeingProbedUnderAnySpelling)
{
    const std::string gate = marker("open");
    script("waitfor " + QByteArray::fromStdString(gate) + "\n" + ProbeReply("clip", "00:00:05.00"));
    const std::string dir = folder_.path().toStdString();
    std::vector<std::string> paths;
    for (int i = 0; i < intake_.maxProbes() + 2; ++i) {   // the last two wait for a free probe
        paths.push_back(dir + "/clip" + std::to_string(i) + ".avi");
        QFile(QString::fromStdString(paths.back())).open(QIODevice::WriteOnly);
    }
    enqueueAll(paths);
    ASSERT_TRUE(QFile::link(QString::fromStdString(paths.front()), folder_.filePath(QStringLiteral("link.avi"))));
    const struct {
        std::string path;
        bool accepted;
    } offers[] = {
        {paths.front(), false},          // being probed
        {dir + "/./clip0.avi", false},   // the same, spelt otherwise
        {folder_.filePath(QStringLiteral("link.avi")).toStdString(), false},
        {paths.back(), false},   // waiting
        {dir + "/sub/../" + "clip" + std::to_string(paths.size() - 1) + ".avi", false},
        {dir + "/CLIP0.avi", true},   // letter case makes another file
    };
    for (const auto& offer : offers)
        EXPECT_EQ(intake_.enqueue(offer.path), offer.accepted) << offer.path;
    paths.push_back(dir + "/CLIP0.avi");

    QFile(QString::fromStdString(gate)).open(QIODevice::WriteOnly);
    waitUntilDrained();
    EXPECT_EQ(listed_, paths);
    EXPECT_FALSE(intake_.enqueue(paths.front()));   // listed
    tasks_.Clear();
    EXPECT_TRUE(intake_.enqueue(paths.front()));   // a cleared task may come again
    waitUntilDrained();
    EXPECT_EQ(tasks_.Count(), 1);
}

TEST_F(Intake, PausedIntakeListsNothingAndGoesOnInOrderWhenResumed)
{
    script(ProbeReply("clip", "00:00:06.00"));
    intake_.setPaused(true);
    enqueueAll({"/v/clip a.avi", "/v/clip b.avi", "/v/clip c.avi"});
    bool slept = false;
    QTimer::singleShot(300, [&] { slept = true; });
    ASSERT_TRUE(RunEventsUntil([&] { return slept; }));
    EXPECT_EQ(tasks_.Count(), 0);
    EXPECT_TRUE(intake_.busy());

    intake_.setPaused(false);
    waitUntilDrained();
    EXPECT_EQ(listed_, (std::vector<std::string>{"/v/clip a.avi", "/v/clip b.avi", "/v/clip c.avi"}));
    EXPECT_EQ(drained_, 1);
}

TEST_F(Intake, CancelEndsTheProbesAndListsNothing)
{
    script("hang\n");
    enqueueAll({"/v/a.avi", "/v/b.avi", "/v/c.avi"});
    intake_.cancel();
    EXPECT_FALSE(intake_.busy());
    bool later = false;
    QTimer::singleShot(100, [&] { later = true; });
    ASSERT_TRUE(RunEventsUntil([&] { return later; }));
    EXPECT_EQ(tasks_.Count(), 0);
    EXPECT_EQ(drained_, 0);
    // The intake takes inputs again, the cancelled ones included.
    script(ProbeReply("a.avi", "00:00:07.00"));
    EXPECT_TRUE(intake_.enqueue("/v/a.avi"));
    waitUntilDrained();
    EXPECT_EQ(lengths(), std::vector<std::string>{"00:00:07.00"});
}

}   // namespace
