// A batch of phone clips (1080p30 H.264 High, AAC) through "iPhone Full HD -
// 1920x1080" at its defaults: the command lines the program runs when it
// keeps video that already plays on the device, against the same clips
// encoded with the profile's own rates, in the same process run. Prints the
// wall-time ratio kept/encoded (goal <= 0.1).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "convert/CommandLine.h"
#include "convert/DeviceFit.h"
#include "encoder/EncoderRun.h"
#include "encoder/Probe.h"
#include "profiles/EditedProfile.h"

namespace {

// The number of phone clips. The check after the loop expects one "copy" vector per clip.
constexpr int kClips = 4;
// Each vector list is run this many times, and MedianSeconds returns the middle time.
constexpr int kRounds = 3;
// The profile file is this name with ".apf" appended, read from the shipped Profiles folder.
const char* const kProfile = "iPhone Full HD - 1920x1080";

// Makes 3 s of 1080p30 libx264 High, yuv420p, with 48 kHz AAC. QProcess::execute returns the exit
// code, or a negative value if the process could not start or crashed, so only 0 counts as
// success.
bool MakePhoneClip(const QString& path)
{
    return QProcess::execute(QStringLiteral(LUMORA_FFMPEG), {QStringLiteral("-v"),
                                                             QStringLiteral("error"),
                                                             QStringLiteral("-y"),
                                                             QStringLiteral("-f"),
                                                             QStringLiteral("lavfi"),
                                                             QStringLiteral("-i"),
                                                             QStringLiteral("testsrc2=size=1920x1080:rate=30"),
                                                             QStringLiteral("-f"),
                                                             QStringLiteral("lavfi"),
                                                             QStringLiteral("-i"),
                                                             QStringLiteral("sine=frequency=440:sample_rate=48000"),
                                                             QStringLiteral("-t"),
                                                             QStringLiteral("3"),
                                                             QStringLiteral("-c:v"),
                                                             QStringLiteral("libx264"),
                                                             QStringLiteral("-preset"),
                                                             QStringLiteral("veryfast"),
                                                             QStringLiteral("-profile:v"),
                                                             QStringLiteral("high"),
                                                             QStringLiteral("-pix_fmt"),
                                                             QStringLiteral("yuv420p"),
                                                             QStringLiteral("-c:a"),
                                                             QStringLiteral("aac"),
                                                             path}) == 0;
}

// The median wall time of running every argument vector one after another.
double MedianSeconds(const QString& encoder, const std::vector<QStringList>& runs)
{
    // Each round runs every vector in order and is timed as a whole. The three totals are sorted
    // and the one at index 1 is returned.
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (const QStringList& args : runs)
            EncoderRun::runToEnd(encoder, args, -1);
        rounds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[kRounds / 2];
}

}   // namespace

int main(int argc, char** argv)
{
    // A console application, because only the encoder runs and no window is built.
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The linked encoder is used both to probe the clips and to run every vector.
    const QString encoder = folder + QStringLiteral("durodu.dll");
    QFile::link(QStringLiteral(LUMORA_FFMPEG), encoder);
    const Profile profile = ReadProfile(std::string(LUMORA_PROGRAM_DIR "/Profiles/") + kProfile + ".apf");
    // The profile as loaded, its values untouched.
    ProfileArguments chosen;
    // Both building the EditedProfile and reading its values can throw ProfileDefect, and either
    // ends the bench with exit code 1.
    try {
        const EditedProfile edited(profile);
        // Every switch takes its value from the edited profile by group and name, which gives the
        // profile's defaults.
        chosen = ProfileSwitches(profile,
                                 [&edited](int group, const std::string& name) { return edited.value(group, name); });
    } catch (const ProfileDefect& defect) {
        std::fprintf(stderr, "the profile can't be used: %s\n", defect.what());
        return 1;
    }

    std::vector<QStringList> kept;
    std::vector<QStringList> encoded;
    int copies = 0;
    for (int clip = 0; clip < kClips; ++clip) {
        const QString input = folder + QStringLiteral("phone%1.mp4").arg(clip);
        if (!MakePhoneClip(input)) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(input));
            return 1;
        }
        TaskRecord task;
        task.InputFile = input.toStdString();
        // The facts are probed once per clip and shared by both vectors, so the two differ only in
        // KeepFitting.
        const MediaFacts facts = ProbeMedia(encoder.toStdString(), task.InputFile).Facts;
        // Both vectors of a clip write the same output path.
        const std::string output = (folder + QStringLiteral("out%1.mp4").arg(clip)).toStdString();
        for (const bool keep : {true, false}) {
            // `chosen` is changed in place. After the loop it is left with KeepFitting false.
            chosen.KeepFitting = keep;
            // No task options are passed, only the input, the fitted profile arguments and the
            // output.
            const CommandPieces args = ConversionArgs(task.InputFile, FitToDevice(chosen, facts).Args, {}, output);
            // Counts the vectors, across both passes, that contain a bare "copy" argument. The
            // check below wants exactly kClips of them.
            copies += std::count(args.Args.begin(), args.Args.end(), "copy") > 0 ? 1 : 0;
            (keep ? kept : encoded).push_back(EncoderRun::toArguments(args.Args));
        }
    }
    if (copies != kClips) {
        std::fprintf(stderr, "only %d of %d clips were kept\n", copies, kClips);
        return 1;
    }

    // The encoded set is timed before the kept set, each as a median of its own rounds.
    const double encodedSeconds = MedianSeconds(encoder, encoded);
    const double keptSeconds = MedianSeconds(encoder, kept);
    std::printf("profile: %s, %d phone clips of 3 s 1080p30 H.264 High + AAC, median of %d rounds\n", kProfile, kClips,
                kRounds);
    std::printf("encoded with the profile's rates: %.3f s\n", encodedSeconds);
    std::printf("video kept as it is:              %.3f s\n", keptSeconds);
    // For example, 0.5 s kept against 6.0 s encoded gives 0.083, within the goal.
    std::printf("wall-time ratio kept/encoded: %.3f (goal <= 0.1)\n", keptSeconds / encodedSeconds);
    return 0;
}
