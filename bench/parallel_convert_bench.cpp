// Two encoders at once against the same argument vectors run directly one
// after another, in the same run: ten clips of 4 s at 320x240 (goal: at most
// 0.8 of the sequential loop on a 2-core machine), and two long clips (goal:
// never slower than the sequential loop). The engine alone, no window.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "convert/BatchEngine.h"
#include "encoder/EncoderRun.h"
#include "encoder/Probe.h"
#include "tasks/TaskList.h"

namespace {

// The same encoder binary makes the clips, probes them, runs the sequential loop and is handed to
// the engine.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);

// Makes a test picture with a 440 Hz tone, both `seconds` long. It succeeds only on exit code 0.
bool MakeClip(const QString& path, int seconds)
{
    return QProcess::execute(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds),
                                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                       QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path}) == 0;
}

// Both sides get identical switches, so the only differences are the output folder and Jobs.
RunOptions Options(const QString& output, int jobs)
{
    RunOptions options;
    options.EncoderPath = kFfmpeg;
    options.OutputFolder = output.toStdString();
    options.OutputExtension = ".mp4";
    // The shipped phone profile's arguments for 480x320 H.264 with AAC.
    options.Parameters.Switches = {{"-c:v", "libx264"}, {"-s", "480x320"},     {"-b:v", "768k"},       {"-c:a", "aac"},
                                   {"-b:a", "128k"},    {"-preset", "medium"}, {"-pix_fmt", "yuv420p"}};
    // 1 for the sequential side and 2 for the engine, as chosen in Case.
    options.Jobs = jobs;
    options.End = EndChoices::None();
    return options;
}

// Builds the command lines with PlanCommandLines and runs them one at a time. waitForFinished(-1)
// waits with no time limit, and the merged output is never read.
double Sequential(const TaskList& tasks, const RunOptions& options)
{
    QElapsedTimer clock;
    clock.start();
    for (const CommandPieces& line : PlanCommandLines(tasks, options)) {
        QProcess encoder;
        encoder.setProcessChannelMode(QProcess::MergedChannels);
        encoder.start(kFfmpeg, EncoderRun::toArguments(line.Args));
        encoder.waitForFinished(-1);
    }
    return clock.elapsed() / 1000.0;
}

// Every row is set back to Ok before the run, so each round starts the engine from the same task
// states.
double WithEngine(TaskList& tasks, const RunOptions& options)
{
    for (int row = 0; row < tasks.Count(); ++row) {
        TaskRecord task = tasks.At(row);
        task.Status = TaskState::Ok;
        tasks.Write(row, PartStatus, task);
    }
    BatchEngine engine(tasks);
    QElapsedTimer clock;
    clock.start();
    // The engine emitting ended exits the application loop, which returns control from exec below.
    // The clock starts before Start so it covers the whole batch.
    QObject::connect(&engine, &BatchEngine::ended, &engine, [] { QCoreApplication::exit(0); });
    engine.Start(options);
    QCoreApplication::exec();
    return clock.elapsed() / 1000.0;
}

// Median of the ratios of interleaved rounds.
void Case(const char* name, const std::vector<int>& seconds, double goal, const QString& folder)
{
    // The tasks are built once and reused by every round of both sides.
    TaskList tasks;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const QString path = folder + QStringLiteral("/%1-%2.avi").arg(QLatin1String(name)).arg(i);
        // If a clip cannot be made, the case returns without printing a result line.
        if (!MakeClip(path, seconds[i])) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return;
        }
        const ProbeResult probe = ProbeMedia(kFfmpeg.toStdString(), path.toStdString());
        // Each task carries the probed length and size, with .mp4 as its output extension.
        tasks.Append(NewTaskRecord(path.toStdString(), probe.Length, probe.Size, ".mp4"));
    }
    std::vector<double> ratios;
    double direct = 0;
    double engine = 0;
    // One sequential run and one engine run per round, one after the other, giving one ratio per
    // round.
    for (int round = 0; round < 3; ++round) {
        direct = Sequential(tasks, Options(folder + QStringLiteral("/direct"), 1));
        engine = WithEngine(tasks, Options(folder + QStringLiteral("/engine"), 2));
        ratios.push_back(engine / direct);
    }
    // Of the three sorted ratios, ratios[1] is the median. The printed seconds come from the last
    // round only.
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "%s: sequential direct %.2f s, two at once %.2f s (last round); ratio %.3f median of 3 (goal <= %.2f)\n", name,
        direct, engine, ratios[1], goal);
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("direct")));
    QDir().mkpath(dir.filePath(QStringLiteral("engine")));
    // Ten 4 s clips, where two at once should take at most 0.8 of the sequential time.
    Case("ten clips of 4 s", std::vector<int>(10, 4), 0.8, dir.path());
    // Two 30 s clips, where two at once should be no slower than one after another.
    Case("two long clips", {30, 30}, 1.0, dir.path());
    return 0;
}
