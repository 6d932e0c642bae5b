// Quality per byte: each video profile's "Auto (constant quality)" against
// the fixed rate that was its default before, on three contents (a slow pan,
// a detailed zoom, grain), run in the same process run. Prints per content
// and class the encode time, the size and the SSIM against the source, the
// size ratio Auto/fixed, whether each output fits its device (size, frame
// rate, level), and the goals: no content both larger and further from the
// source with Auto, and the slow pan at most half its old size.
//
// Then every shipped profile goes over every input shape of the fit tests and
// the fit count is printed.
//
// quality_bench            the 720p and 1080p classes
// quality_bench --all      every shipped video profile
// quality_bench --fit-only only the sweep
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "convert/CodecLevels.h"
#include "fit/DeviceJudge.h"
#include "convert/CommandLine.h"
#include "convert/DeviceFit.h"
#include "media/MediaFacts.h"
#include "profiles/ProfileModel.h"

namespace {

// The encoder used for the sources, the conversions, the SSIM runs and the device judgement.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
// ffprobe is taken from the same folder as the encoder.
const QString kFfprobe = QFileInfo(kFfmpeg).absolutePath() + QStringLiteral("/ffprobe");
// Passed as the -b:v value in place of a fixed rate, the same way an old default such as "768
// kbps" is passed.
const QString kAuto = QStringLiteral("Auto (constant quality)");

// The fixed rate each profile had as its default before Auto.
const std::map<std::string, std::string> kOldDefault = {
    {"iPhone 3G and Phones - 480x320", "768 kbps"},
    {"iPhone and iPod - 640x480", "1000 kbps"},
    {"iPhone 4 - 960x640", "1500 kbps"},
    {"iPhone HD - 1280x720", "2500 kbps"},
    {"iPhone Full HD - 1920x1080", "5000 kbps"},
    {"iPhone HEVC - H.265 MP4", "2500 kbps"},
    {"Old Players - MPEG-4 AVI", "768 kbps"},
};

// Name labels the table rows and the source file name; Graph is a lavfi filter graph.
struct Content {
    const char* Name;
    QString Graph;
};

// 1080p, 30 pictures a second, two seconds: stored without loss.
std::vector<Content> Contents()
{
    // The slow pan crops a still 2400x1400 frame with a window that moves 30 px right and 15 px
    // down per second, ending at x=60, y=30 after 2 s. The zoom goes from scale 2 to 0.6 over 60
    // pictures, which is 2 s at 30 fps.
    return {
        {"slow pan", QStringLiteral("testsrc2=s=2400x1400:d=1,trim=end_frame=1,loop=loop=-1:size=1,fps=30,"
                                    "crop=1920:1080:x='t*30':y='t*15',trim=duration=2")},
        {"detailed zoom", QStringLiteral("mandelbrot=s=1920x1080:r=30:start_scale=2:end_scale=0.6:end_pts=60:"
                                         "maxiter=256,trim=duration=2")},
        {"grain", QStringLiteral("testsrc2=s=1920x1080:r=30:d=2,noise=alls=24:allf=t")},
    };
}

// Waits with no time limit and returns stdout, or stderr when errorText is set, decoded as UTF-8.
// The exit status is not looked at.
QString Run(const QString& program, const QStringList& args, bool errorText = false)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return QString::fromUtf8(errorText ? process.readAllStandardError() : process.readAllStandardOutput());
}

// Fits stays false unless the device judgement returns no misfits.
struct Result {
    double Seconds = 0;
    qint64 Bytes = 0;
    double Ssim = 0;
    bool Fits = false;
};

double Ssim(const QString& output, const QString& source, int width, int height)
{
    // The source is scaled to the output's size with bicubic before the ssim filter, because that
    // filter compares pictures of equal size.
    const QString text =
        Run(kFfmpeg,
            {QStringLiteral("-hide_banner"), QStringLiteral("-i"), output, QStringLiteral("-i"), source,
             QStringLiteral("-lavfi"),
             QStringLiteral("[1:v]scale=%1:%2:flags=bicubic[ref];[0:v][ref]ssim").arg(width).arg(height),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
            true);
    // The overall score is read from the "All:" field in ffmpeg's stderr. Without a match the
    // result is 0.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("All:([0-9.]+)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// The output picture's size, for the SSIM against the source.
std::pair<int, int> OutputSize(const QString& output)
{
    // csv=p=0 prints "width,height". Any other number of fields gives {0, 0}.
    const QStringList fields =
        Run(kFfprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                       QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=width,height"),
                       QStringLiteral("-of"), QStringLiteral("csv=p=0"), output})
            .trimmed()
            .split(QLatin1Char(','));
    return fields.size() == 2 ? std::pair{fields[0].toInt(), fields[1].toInt()} : std::pair{0, 0};
}

Result Convert(const Profile& profile, const QString& bitRate, const QString& source, const MediaFacts& facts,
               const QString& output)
{
    // The parameter whose command is -b:v gets the rate under test, and every other parameter its
    // loaded value. A name not found in the profile yields an empty string.
    const ProfileArguments run = ProfileSwitches(profile, [&](int, const std::string& name) {
        for (const ProfileParameter& parameter : profile.Parameters)
            if (parameter.Name == name)
                return parameter.cmd == "-b:v" ? bitRate.toStdString() : LoadedValue(parameter);
        return std::string();
    });
    const CommandPieces args =
        ConversionArgs(source.toStdString(), FitToDevice(run, facts).Args, {}, output.toStdString());
    // "-v error" goes in front of the conversion arguments to keep the encoder quiet.
    QStringList list{QStringLiteral("-v"), QStringLiteral("error")};
    for (const std::string& arg : args.Args)
        list << QString::fromStdString(arg);
    Result result;
    QElapsedTimer clock;
    clock.start();
    Run(kFfmpeg, list);
    // Only the encode is timed; sizing, judging and SSIM come after.
    result.Seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    result.Bytes = QFileInfo(output).size();
    const auto [width, height] = OutputSize(output);
    // The source is described to the judge as a 1920x1080 input, matching the sources made in
    // main.
    result.Fits = DeviceMisfits(kFfmpeg, profile, DeviceInput{source, {}, {}, 1920, 1080, false}, output).empty();
    // When the probe fails the size is {0, 0}, which is passed to the scale filter as it is.
    result.Ssim = Ssim(output, source, width, height);
    return result;
}

// Every shipped profile over every input shape of the fit tests, converted by
// the program itself from the terminal, each output judged as its device
// would. Prints what does not fit and returns {fitting, outputs}.
std::pair<int, int> FitSweep(const QTemporaryDir& work)
{
    // The input shapes are made once into "shapes" and shared by every profile.
    const QString inputs = work.filePath(QStringLiteral("shapes"));
    QDir().mkpath(inputs);
    const std::vector<DeviceInput> shapes = DeviceInputs();
    QStringList paths;
    for (const DeviceInput& shape : shapes) {
        paths << inputs + QLatin1Char('/') + shape.Name;
        MakeDeviceInput(kFfmpeg, shape, paths.back());
    }
    int outputs = 0, fitting = 0;
    const QDir profiles(QStringLiteral(LUMORA_PROGRAM_DIR "/Profiles"));
    // Profiles are taken in file-name order, each with its own output folder under sweep/.
    for (const QString& file : profiles.entryList({QStringLiteral("*.apf")}, QDir::Files, QDir::Name)) {
        const Profile profile = ReadProfile(profiles.filePath(file).toStdString());
        const QString name = QFileInfo(file).completeBaseName();
        const QString out = work.filePath(QStringLiteral("sweep/") + name);
        QDir().mkpath(out);
        // One call of the program converts every shape with this profile, two jobs at a time.
        Run(QStringLiteral(LUMORA_PROGRAM_DIR "/lumora"),
            QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"), name, QStringLiteral("--output"), out,
                        QStringLiteral("--jobs"), QStringLiteral("2")} +
                paths);
        int fits = 0, tried = 0;
        for (const DeviceInput& shape : shapes) {
            // The expected output is the shape's base name with the profile's type as its
            // extension.
            const QString output = out + QStringLiteral("/%1.%2").arg(QFileInfo(shape.Name).completeBaseName(),
                                                                      QString::fromStdString(profile.Type));
            // A sound file is made only of inputs that have sound.
            if (profile.Type == "m4a" && shape.Make.count(QStringLiteral("-i")) < 2)
                continue;
            // Only the shapes that were judged count toward "tried".
            ++tried;
            const std::vector<std::string> misfits = DeviceMisfits(kFfmpeg, profile, shape, output);
            // The bool adds 1 when the output has no misfits.
            fits += misfits.empty();
            for (const std::string& misfit : misfits)
                std::printf("  %s, %s: %s\n", qPrintable(name), qPrintable(shape.Name), misfit.c_str());
        }
        std::printf("%-32s %d of %d fit\n", qPrintable(name), fits, tried);
        outputs += tried;
        fitting += fits;
    }
    return {fitting, outputs};
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // --all widens the table from the two HD classes to every profile in kOldDefault.
    const bool all = app.arguments().contains(QStringLiteral("--all"));
    QTemporaryDir work;
    // --fit-only runs the sweep alone and skips the quality table.
    if (app.arguments().contains(QStringLiteral("--fit-only"))) {
        const auto [fitting, outputs] = FitSweep(work);
        std::printf("fit sweep: %d of %d outputs within their device's limits\n", fitting, outputs);
        return 0;
    }
    std::printf("Auto (constant quality) against the old fixed default, 1080p30 sources of 2 s\n\n");
    std::vector<std::pair<QString, MediaFacts>> sources;
    for (const Content& content : Contents()) {
        const QString path = work.filePath(QString::fromUtf8(content.Name) + QStringLiteral(".mkv"));
        // Each source is stored losslessly with -qp 0, so the SSIM measures only the profile's
        // encode.
        Run(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), content.Graph, QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-qp"), QStringLiteral("0"), QStringLiteral("-preset"),
                      QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
        // `ffmpeg -i` with no output prints the stream banner on stderr, which ParseMediaFacts
        // reads.
        const QString banner = Run(kFfmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path}, true);
        sources.emplace_back(path, ParseMediaFacts(banner.toStdString(), path.toStdString()));
    }
    std::printf("%-28s %-14s | %8s %9s %7s | %8s %9s %7s | %6s\n", "class", "content", "Auto s", "Auto kB", "SSIM",
                "fixed s", "fixed kB", "SSIM", "size");
    int outputs = 0, fitting = 0, largerAndWorse = 0;
    double worstPan = 0;
    // std::map iterates in key order, so the rows come out alphabetically by profile name.
    for (const auto& [name, oldRate] : kOldDefault) {
        if (!all && name != "iPhone HD - 1280x720" && name != "iPhone Full HD - 1920x1080")
            continue;
        // The path is built by std::string concatenation from the literal and the key.
        const Profile profile = ReadProfile(LUMORA_PROGRAM_DIR "/Profiles/" + name + ".apf");
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto& [source, facts] = sources[i];
            const QString type = QString::fromStdString(profile.Type);
            // Every run reuses the files auto.<type> and fixed.<type>. Convert reads each size
            // right after its encode, before the next run writes over it.
            const Result autoRate =
                Convert(profile, kAuto, source, facts, work.filePath(QStringLiteral("auto.") + type));
            const Result fixed = Convert(profile, QString::fromStdString(oldRate), source, facts,
                                         work.filePath(QStringLiteral("fixed.") + type));
            // When the fixed output is empty the ratio is 0.
            const double ratio = fixed.Bytes > 0 ? double(autoRate.Bytes) / double(fixed.Bytes) : 0;
            // kB is bytes divided by 1000 in integer arithmetic, so 123456 bytes prints as 123.
            std::printf("%-28s %-14s | %8.2f %9lld %7.4f | %8.2f %9lld %7.4f | %5.2fx\n", name.c_str(),
                        Contents()[i].Name, autoRate.Seconds, autoRate.Bytes / 1000, autoRate.Ssim, fixed.Seconds,
                        fixed.Bytes / 1000, fixed.Ssim, ratio);
            outputs += 2;
            fitting += int(autoRate.Fits) + int(fixed.Fits);
            // A content counts against Auto only when it is both larger and has a lower SSIM than
            // the fixed rate.
            if (autoRate.Bytes > fixed.Bytes && autoRate.Ssim < fixed.Ssim)
                ++largerAndWorse;
            // Index 0 is the slow pan, the first entry of Contents(). The worst ratio over all
            // profiles is kept.
            if (i == 0)
                worstPan = std::max(worstPan, ratio);
        }
    }
    std::printf("\nfit: %d of %d outputs within their device's limits\n", fitting, outputs);
    std::printf("\nEvery profile over every input shape of the fit tests (phone, camcorder, disc, download,\n"
                "HDR, screen recording), converted from the terminal at the profile's defaults:\n");
    const auto [sweepFitting, sweepOutputs] = FitSweep(work);
    std::printf("fit sweep: %d of %d outputs within their device's limits\n", sweepFitting, sweepOutputs);
    std::printf("Auto both larger and further from the source: %d (goal 0)\n", largerAndWorse);
    // For example, 1.1 MB under Auto against 2.4 MB at the fixed rate prints 0.46x, which meets
    // the goal.
    std::printf("slow pan, Auto/fixed size at most: %.2fx (goal <= 0.50x)\n", worstPan);
    return 0;
}
