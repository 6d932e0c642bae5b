// Quality per byte: each video profile's "Auto (constant quality)" against
// the fixed rate that was its default before, on three contents (a slow pan,
// a detailed zoom, grain), run in the same process run. Prints per content
// and class the encode time, the size and the SSIM against the source, the
// size ratio Auto/fixed, whether each output fits its device (size, frame
// rate, level), and the goals: no content both larger and further from the
// source with Auto, and the slow pan at most half its old size.
//
// quality_bench            the 720p and 1080p classes
// quality_bench --all      every shipped video profile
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
#include "convert/CommandLine.h"
#include "convert/DeviceFit.h"
#include "media/MediaFacts.h"
#include "profiles/ProfileModel.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
const QString kFfprobe = QFileInfo(kFfmpeg).absolutePath() + QStringLiteral("/ffprobe");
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

struct Content {
    const char* Name;
    QString Graph;
};

// 1080p, 30 pictures a second, two seconds: stored without loss.
std::vector<Content> Contents()
{
    return {
        {"slow pan", QStringLiteral("testsrc2=s=2400x1400:d=1,trim=end_frame=1,loop=loop=-1:size=1,fps=30,"
                                    "crop=1920:1080:x='t*30':y='t*15',trim=duration=2")},
        {"detailed zoom", QStringLiteral("mandelbrot=s=1920x1080:r=30:start_scale=2:end_scale=0.6:end_pts=60:"
                                         "maxiter=256,trim=duration=2")},
        {"grain", QStringLiteral("testsrc2=s=1920x1080:r=30:d=2,noise=alls=24:allf=t")},
    };
}

QString Run(const QString& program, const QStringList& args, bool errorText = false)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return QString::fromUtf8(errorText ? process.readAllStandardError() : process.readAllStandardOutput());
}

struct Result {
    double Seconds = 0;
    qint64 Bytes = 0;
    double Ssim = 0;
    bool Fits = false;
};

double Ssim(const QString& output, const QString& source, int width, int height)
{
    const QString text =
        Run(kFfmpeg,
            {QStringLiteral("-hide_banner"), QStringLiteral("-i"), output, QStringLiteral("-i"), source,
             QStringLiteral("-lavfi"),
             QStringLiteral("[1:v]scale=%1:%2:flags=bicubic[ref];[0:v][ref]ssim").arg(width).arg(height),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
            true);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("All:([0-9.]+)")).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0;
}

// What the device would check: the picture in its box, the rate, the level.
bool Fits(const QString& output, const Profile& profile, int& width, int& height)
{
    const QStringList fields =
        Run(kFfprobe,
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
             QStringLiteral("-show_entries"), QStringLiteral("stream=width,height,avg_frame_rate,level,codec_name"),
             QStringLiteral("-of"), QStringLiteral("csv=p=0"), output})
            .trimmed()
            .split(QLatin1Char(','));
    if (fields.size() < 5)
        return false;
    const QString codec = fields[0];
    width = fields[1].toInt();
    height = fields[2].toInt();
    const QStringList rate = fields[3].split(QLatin1Char('/'));
    const double fps = rate.size() == 2 && rate[1].toDouble() > 0 ? rate[0].toDouble() / rate[1].toDouble() : 0;
    const int level = fields[4].toInt();
    const DeviceLimits& device = profile.Device;
    bool fits = width > 0 && height > 0;
    if (device.MaxWidth > 0)
        fits = fits && std::max(width, height) <= device.MaxWidth && std::min(width, height) <= device.MaxHeight;
    if (device.MaxFrameRate > 0)
        fits = fits && fps <= device.MaxFrameRate + 0.01;
    if (codec == QStringLiteral("h264") && !device.H264Level.empty())
        fits = fits && level <= std::lround(std::stod(device.H264Level) * 10);
    if (codec == QStringLiteral("hevc") && !device.HevcLevel.empty())
        fits = fits && level <= std::lround(std::stod(device.HevcLevel) * 30);
    return fits;
}

Result Convert(const Profile& profile, const QString& bitRate, const QString& source, const MediaFacts& facts,
               const QString& output)
{
    const ProfileArguments run = ProfileSwitches(profile, [&](int, const std::string& name) {
        for (const ProfileParameter& parameter : profile.Parameters)
            if (parameter.Name == name)
                return parameter.cmd == "-b:v" ? bitRate.toStdString() : LoadedValue(parameter);
        return std::string();
    });
    const CommandPieces args =
        ConversionArgs(source.toStdString(), FitToDevice(run, facts).Args, {}, output.toStdString());
    QStringList list{QStringLiteral("-v"), QStringLiteral("error")};
    for (const std::string& arg : args.Args)
        list << QString::fromStdString(arg);
    Result result;
    QElapsedTimer clock;
    clock.start();
    Run(kFfmpeg, list);
    result.Seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    result.Bytes = QFileInfo(output).size();
    int width = 0, height = 0;
    result.Fits = Fits(output, profile, width, height);
    result.Ssim = Ssim(output, source, width, height);
    return result;
}

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool all = app.arguments().contains(QStringLiteral("--all"));
    QTemporaryDir work;
    std::printf("Auto (constant quality) against the old fixed default, 1080p30 sources of 2 s\n\n");
    std::vector<std::pair<QString, MediaFacts>> sources;
    for (const Content& content : Contents()) {
        const QString path = work.filePath(QString::fromUtf8(content.Name) + QStringLiteral(".mkv"));
        Run(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                      QStringLiteral("-i"), content.Graph, QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-qp"), QStringLiteral("0"), QStringLiteral("-preset"),
                      QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
        const QString banner = Run(kFfmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path}, true);
        sources.emplace_back(path, ParseMediaFacts(banner.toStdString(), path.toStdString()));
    }
    std::printf("%-28s %-14s | %8s %9s %7s | %8s %9s %7s | %6s\n", "class", "content", "Auto s", "Auto kB", "SSIM",
                "fixed s", "fixed kB", "SSIM", "size");
    int outputs = 0, fitting = 0, largerAndWorse = 0;
    double worstPan = 0;
    for (const auto& [name, oldRate] : kOldDefault) {
        if (!all && name != "iPhone HD - 1280x720" && name != "iPhone Full HD - 1920x1080")
            continue;
        const Profile profile = ReadProfile(LUMORA_PROGRAM_DIR "/Profiles/" + name + ".apf");
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto& [source, facts] = sources[i];
            const QString type = QString::fromStdString(profile.Type);
            const Result autoRate =
                Convert(profile, kAuto, source, facts, work.filePath(QStringLiteral("auto.") + type));
            const Result fixed = Convert(profile, QString::fromStdString(oldRate), source, facts,
                                         work.filePath(QStringLiteral("fixed.") + type));
            const double ratio = fixed.Bytes > 0 ? double(autoRate.Bytes) / double(fixed.Bytes) : 0;
            std::printf("%-28s %-14s | %8.2f %9lld %7.4f | %8.2f %9lld %7.4f | %5.2fx\n", name.c_str(),
                        Contents()[i].Name, autoRate.Seconds, autoRate.Bytes / 1000, autoRate.Ssim, fixed.Seconds,
                        fixed.Bytes / 1000, fixed.Ssim, ratio);
            outputs += 2;
            fitting += int(autoRate.Fits) + int(fixed.Fits);
            if (autoRate.Bytes > fixed.Bytes && autoRate.Ssim < fixed.Ssim)
                ++largerAndWorse;
            if (i == 0)
                worstPan = std::max(worstPan, ratio);
        }
    }
    std::printf("\nfit: %d of %d outputs within their device's limits\n", fitting, outputs);
    std::printf("Auto both larger and further from the source: %d (goal 0)\n", largerAndWorse);
    std::printf("slow pan, Auto/fixed size at most: %.2fx (goal <= 0.50x)\n", worstPan);
    return 0;
}
