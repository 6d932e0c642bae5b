// A batch of ten clips converted by the program (the main window offscreen,
// driven by Start) against the same argument vectors run directly one after
// another, in the same process run. Prints the wall-time ratio (goal <= 1.03)
// and the program's own CPU time as a share of the encoder's (goal < 2%).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SilentPlatform.h"
#include "window/AppWindows.h"
#include "convert/BatchEngine.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"
#include "session/Session.h"
#include "convert/DeviceFit.h"
#include "convert/CommandLine.h"
#include "encoder/EncoderRun.h"
#include "platform/Platform.h"
#include "ui/SettingForm.h"

namespace {

// Number of clips generated and queued; main stops with an error unless the task list ends up with
// exactly this many rows.
constexpr int kClips = 10;
// Each side is timed this many times. The samples are sorted by wall time and the one at index
// kRounds / 2 is reported, which is index 1 of 3, the median.
constexpr int kRounds = 3;
// Looked up by its display text in the cmbProfile combo box, so it must match a shipped profile's
// name exactly.
const char* const kProfile = "iPhone 3G and Phones - 480x320";


// Fractional seconds from a timeval, for example {2, 500000} becomes 2.5.
double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// CPU seconds (user + system) of this process and of its reaped children.
struct CpuClock {
    // User plus system CPU seconds of this process.
    double Self = 0;
    // User plus system CPU seconds of terminated children that have been waited for. getrusage
    // does not count a child that is still running, so an encoder is counted only once it has been
    // reaped.
    double Children = 0;

    // Takes both snapshots one after the other. Subtracting two snapshots gives the CPU time spent
    // between them.
    static CpuClock Now()
    {
        rusage self{};
        rusage children{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        return {Seconds(self.ru_utime) + Seconds(self.ru_stime),
                Seconds(children.ru_utime) + Seconds(children.ru_stime)};
    }
};

// One timed round: wall seconds, plus this process's CPU seconds and its children's CPU seconds,
// as differences over the round.
struct Sample {
    double Wall = 0;
    double Self = 0;
    double Children = 0;
};

template <typename Work>
Sample Measure(Work work)
{
    // The CPU snapshots bracket the wall clock. `work` must wait for its encoders before it
    // returns, or their CPU time falls outside this sample.
    const CpuClock before = CpuClock::Now();
    QElapsedTimer clock;
    clock.start();
    work();
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const CpuClock after = CpuClock::Now();
    return {wall, after.Self - before.Self, after.Children - before.Children};
}

// Makes a 4 s 320x240 25 fps test picture with a 440 Hz tone; -shortest ends the file at the
// shorter stream. It fails on a nonzero exit or if the encoder does not finish within 120 s.
bool MakeClip(const QString& path)
{
    QProcess encoder;
    encoder.start(QStringLiteral(LUMORA_FFMPEG),
                  {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                   QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("testsrc=size=320x240:rate=25:duration=4"), QStringLiteral("-f"),
                   QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=4"),
                   QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest"), path});
    return encoder.waitForFinished(120000) && encoder.exitCode() == 0;
}

}   // namespace

int main(int argc, char** argv)
{
    // Runs offscreen unless the caller has already chosen a Qt platform, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    // The whole tree below is removed when `dir` is destroyed at the end of main.
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The shipped profiles are copied into the Profiles subfolder of the folder later passed to
    // CreateAppWindows.
    QDir().mkpath(folder + QStringLiteral("Profiles"));
    const QDir shipped(QStringLiteral(LUMORA_PROGRAM_DIR "/Profiles"));
    for (const QString& name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), folder + QStringLiteral("Profiles/") + name);
    // The encoder binary is linked under the name durodu.dll in that same folder.
    QFile::link(QStringLiteral(LUMORA_FFMPEG), folder + QStringLiteral("durodu.dll"));
    // "in" holds the clips, "program" the window's outputs and "direct" the baseline's outputs, so
    // neither side writes over the other's files.
    for (const char* sub : {"in", "program", "direct"})
        QDir().mkpath(folder + QLatin1String(sub));

    SilentPlatform platform;
    AppWindows windows = CreateAppWindows(platform, folder, {});
    QWidget& main = windows.mainWindow();
    Session& session = *windows.State;
    main.show();
    // The profile and the output folder as a user picks and types them.
    auto& profiles = *main.findChild<QComboBox*>(QStringLiteral("cmbProfile"));
    // setCurrentIndex alone does not emit activated, because Qt emits that signal only for user
    // picks. It is emitted by hand so that whatever a real pick triggers runs too.
    profiles.setCurrentIndex(profiles.findText(QLatin1String(kProfile)));
    emit profiles.activated(profiles.currentIndex());
    windows.SettingForm->findChild<QCheckBox*>(QStringLiteral("chkOpenDir"))->setChecked(false);
    main.findChild<QLineEdit*>(QStringLiteral("edtOutputdir"))->setText(folder + QStringLiteral("program/"));

    for (int clip = 0; clip < kClips; ++clip) {
        const QString path = folder + QStringLiteral("in/clip%1.mp4").arg(clip);
        if (!MakeClip(path)) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return 1;
        }
        // Each clip is queued as soon as it is made, one SortedInput per call.
        std::vector<SortedInput> input{{path.toStdString(), {}, {}, false}};
        session.queue(input);
    }
    // The connection is made before exec. allListed is delivered from the event loop, so it cannot
    // arrive before the loop runs.
    if (session.isAdding()) {   // the probes end in the event loop
        QEventLoop listed;
        QObject::connect(&session, &Session::allListed, &listed, &QEventLoop::quit);
        listed.exec();
    }

    // The same argument vectors the program builds, with their own output folder.
    // The profile as chosen, its grids untouched.
    const auto chosen = session.runOptions();
    // runOptions yields a result with ok(). When it is not ok, parameters stays empty and the
    // bench exits below.
    const std::optional<ProfileArguments> parameters =
        chosen.ok() ? std::optional<ProfileArguments>(chosen->Parameters) : std::nullopt;
    if (!parameters || session.tasks().Count() != kClips) {
        std::fprintf(stderr, "the program could not be prepared\n");
        return 1;
    }
    std::vector<QStringList> direct;
    for (int row = 0; row < kClips; ++row) {
        const TaskRecord& task = session.tasks().At(row);
        // Each baseline output goes into direct/ with the session's output extension and the row
        // number plus one, so the direct run builds its paths the same way as the window's.
        const std::string output = OutputPathFor(task, (folder + QStringLiteral("direct/")).toStdString(),
                                                 session.outputExtension().toStdString(), false, row + 1);
        // The device fit is applied to each task's own probed facts, the task's options are added,
        // and the result is turned into a QStringList for the encoder.
        direct.push_back(EncoderRun::toArguments(
            ConversionArgs(task.InputFile, FitToDevice(*parameters, task.Facts).Args, TaskOptionArgs(task), output)
                .Args));
    }

    std::vector<Sample> baseline;
    std::vector<Sample> program;
    // The two sides alternate in every round, so a change in machine load during the run affects
    // both of them.
    for (int round = 0; round < kRounds; ++round) {
        baseline.push_back(Measure([&] {
            for (const QStringList& args : direct)
                EncoderRun::runToEnd(session.encoderPath(), args, -1);
        }));
        program.push_back(Measure([&] {
            // The big Start button, which starts whenever the list has rows.
            main.findChild<QAbstractButton*>(QStringLiteral("imgStart"))->click();
            // WaitForMoreEvents blocks until an event arrives. Without it the loop would spin and
            // inflate the program's own CPU figure.
            while (session.isRunning())
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }));
    }

    // Each list is sorted on its own, so `base` and `run` may come from different rounds. The CPU
    // figures always belong to the same sample as their wall time.
    const auto byWall = [](const Sample& a, const Sample& b) { return a.Wall < b.Wall; };
    std::sort(baseline.begin(), baseline.end(), byWall);
    std::sort(program.begin(), program.end(), byWall);
    const Sample& base = baseline[kRounds / 2];
    const Sample& run = program[kRounds / 2];
    std::printf("profile: %s, %d clips of 4 s 320x240, median of %d rounds\n", kProfile, kClips, kRounds);
    std::printf("direct runs:  %.3f s wall, encoder CPU %.3f s, own CPU %.3f s\n", base.Wall, base.Children, base.Self);
    std::printf("program run:  %.3f s wall, encoder CPU %.3f s, own CPU %.3f s\n", run.Wall, run.Children, run.Self);
    // For example, 10.3 s for the program against 10.0 s direct gives 1.030, which just meets the
    // goal.
    std::printf("wall-time ratio program/direct: %.3f (goal <= 1.03)\n", run.Wall / base.Wall);
    // For example, 0.15 s of own CPU against 10 s of encoder CPU prints 1.50%.
    std::printf("program CPU / encoder CPU: %.2f%% (goal < 2%%)\n", 100.0 * run.Self / run.Children);
    return 0;
}
