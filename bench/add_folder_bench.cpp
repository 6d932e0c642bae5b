// How fast inputs become tasks, and how long adding them keeps the window
// from answering. Baseline: the same probes (`ffmpeg -i`) run one after
// another with QProcess in the same process.
// Goals: a folder of 100 one-second clips is listed in at most 0.6 times the
// baseline; during that scan, and during an Add File of 20 files from one
// dialog, the event loop is never blocked for 50 ms or more.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "SilentPlatform.h"
#include "window/AppWindows.h"
#include "session/Session.h"
#include "platform/Platform.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"

namespace {

constexpr int ClipCount = 100;
constexpr int DialogFileCount = 20;
constexpr int Rounds = 3;
constexpr double RatioGoal = 0.6;
constexpr double BlockGoalMs = 50;
constexpr int TickMs = 10;

bool MakeClips(const QString& folder)
{
    const QString first = folder + QStringLiteral("/clip 000.mp4");
    QProcess encoder;
    encoder.start(QStringLiteral(LUMORA_FFMPEG),
                  {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                   QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=10:duration=1"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), first});
    if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0)
        return false;
    for (int i = 1; i < ClipCount; ++i)
        if (!QFile::copy(first, folder + QStringLiteral("/clip %1.mp4").arg(i, 3, 10, QLatin1Char('0'))))
            return false;
    return true;
}

QStringList ClipPaths(const QString& folder)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files, QDir::Name))
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

double ProbeOneAfterAnother(const QStringList& paths)
{
    QElapsedTimer total;
    total.start();
    for (const QString& path : paths) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.setStandardInputFile(QProcess::nullDevice());
        probe.start(QStringLiteral(LUMORA_FFMPEG), {QStringLiteral("-i"), path});
        probe.waitForFinished(-1);
        probe.readAll();
    }
    return total.nsecsElapsed() / 1e6;
}

// The same probes with `count` running at once and nothing else going on:
// the best an intake of that many probes could do on this machine now.
double ProbeSeveralAtOnce(const QStringList& paths, int count)
{
    QElapsedTimer total;
    total.start();
    QEventLoop loop;
    int next = 0, running = 0;
    std::function<void()> startNext = [&] {
        while (running < count && next < paths.size()) {
            auto* probe = new QProcess(&loop);
            probe->setProcessChannelMode(QProcess::MergedChannels);
            probe->setStandardInputFile(QProcess::nullDevice());
            QObject::connect(probe, &QProcess::finished, &loop, [&, probe] {
                probe->readAll();
                probe->deleteLater();
                --running;
                if (running == 0 && next == paths.size())
                    loop.quit();
                startNext();
            });
            ++running;
            probe->start(QStringLiteral(LUMORA_FFMPEG), {QStringLiteral("-i"), paths[next++]});
        }
    };
    startNext();
    loop.exec();
    return total.nsecsElapsed() / 1e6;
}

struct Add {
    double totalMs = 0;
    double longestBlockMs = 0;
    int rows = 0;
};

// Runs `add` on an empty list and the event loop until every input is
// listed; a timer that should tick every TickMs records how late it came.
Add Measure(Session& session, const std::function<void()>& add)
{
    session.clearTasks();
    Add result;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(TickMs);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        // Anything beyond the timer's own period is time the loop could not answer.
        result.longestBlockMs = std::max(result.longestBlockMs, sinceTick.nsecsElapsed() / 1e6 - TickMs);
        sinceTick.restart();
    });
    QEventLoop loop;
    QObject::connect(&session, &Session::allListed, &loop, &QEventLoop::quit);

    QElapsedTimer total;
    total.start();
    sinceTick.start();
    ticker.start();
    add();
    if (session.isAdding())
        loop.exec();
    result.totalMs = total.nsecsElapsed() / 1e6;
    // The last stretch (listing the last tasks) ends before the next tick.
    result.longestBlockMs = std::max(result.longestBlockMs, sinceTick.nsecsElapsed() / 1e6 - TickMs);
    result.rows = session.tasks().Count();
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* Verdict(bool met)
{
    return met ? "met" : "MISSED";
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir program, media;
    if (!QFile::link(QStringLiteral(LUMORA_FFMPEG), program.filePath(QStringLiteral("durodu.dll"))) ||
        !MakeClips(media.path())) {
        std::fprintf(stderr, "could not prepare the program folder and the clips\n");
        return 1;
    }
    const QStringList clips = ClipPaths(media.path());
    SilentPlatform platform;
    AppWindows windows = CreateAppWindows(platform, program.path() + QLatin1Char('/'), {});
    Session& session = *windows.State;
    // Add Dir and Add File as their buttons run them.
    const auto command = [&windows](const char* name) {
        windows.mainWindow().findChild<QAction*>(QLatin1String(name))->trigger();
    };
    const int atOnce = std::max(2, QThread::idealThreadCount());   // as the intake chooses
    std::printf("%d cores; %d probes at once\n", QThread::idealThreadCount(), atOnce);

    std::vector<double> ratios, ratiosToParallel;
    double scanBlock = 0, dialogBlock = 0;
    for (int round = 1; round <= Rounds; ++round) {
        const double baselineMs = ProbeOneAfterAnother(clips);
        const double parallelMs = ProbeSeveralAtOnce(clips, atOnce);
        platform.NextFolder = media.path();
        const Add scan = Measure(session, [&] { command("tbtnAddDir"); });
        // The dialog's files as a user picks them: its first-reported file is added last.
        platform.NextOpenFiles = clips.mid(0, DialogFileCount);
        const Add dialog = Measure(session, [&] { command("tbtnAddFile"); });
        if (scan.rows != ClipCount || dialog.rows != DialogFileCount) {
            std::fprintf(stderr, "listed %d and %d rows instead of %d and %d\n", scan.rows, dialog.rows, ClipCount,
                         DialogFileCount);
            return 1;
        }
        ratios.push_back(scan.totalMs / baselineMs);
        ratiosToParallel.push_back(scan.totalMs / parallelMs);
        scanBlock = std::max(scanBlock, scan.longestBlockMs);
        dialogBlock = std::max(dialogBlock, dialog.longestBlockMs);
        std::printf("round %d: %d probes one after another %.0f ms, %d at once %.0f ms (ratio %.3f); "
                    "AddFolder %.0f ms, ratio %.3f (%.3f of %d at once), longest blocked %.1f ms; "
                    "Add File of %d %.0f ms, longest blocked %.1f ms\n",
                    round, ClipCount, baselineMs, atOnce, parallelMs, parallelMs / baselineMs, scan.totalMs,
                    ratios.back(), ratiosToParallel.back(), atOnce, scan.longestBlockMs, DialogFileCount,
                    dialog.totalMs, dialog.longestBlockMs);
    }
    const double ratio = Median(ratios);
    std::printf("AddFolder of %d: median ratio %.3f (goal <= %.2f: %s); longest blocked %.1f ms (goal < %.0f ms: %s)\n",
                ClipCount, ratio, RatioGoal, Verdict(ratio <= RatioGoal), scanBlock, BlockGoalMs,
                Verdict(scanBlock < BlockGoalMs));
    std::printf("AddFolder against the bare probes %d at once: median %.3f (what the machine allows)\n", atOnce,
                Median(ratiosToParallel));
    std::printf("Add File of %d: longest blocked %.1f ms (goal < %.0f ms: %s)\n", DialogFileCount, dialogBlock,
                BlockGoalMs, Verdict(dialogBlock < BlockGoalMs));
    return 0;
}
