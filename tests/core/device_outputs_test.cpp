// Outputs judged as the device a profile names would judge them: inputs shaped
// like phone, camcorder, disc and download files go through each phone
// profile at its defaults from the terminal, and ffprobe's facts of every
// output are held against the profile's device limits.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

#include "TerminalProgram.h"
#include "profiles/ProfileModel.h"

namespace {

const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
const QString kFfprobe = QFileInfo(kFfmpeg).absolutePath() + QStringLiteral("/ffprobe");

// One input: how it is made, and the picture it shows.
struct Input {
    QString name;
    QStringList make;   // encoder arguments before the output path
    QString remux;      // arguments of a second pass (rotation tag), or empty
    double shownWidth, shownHeight;
    bool interlaced = false;
};

QStringList Lavfi(const QString& video, const QString& audio = {})
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), video};
    if (!audio.isEmpty())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << audio;
    return args;
}

// Interlaced frames of a box moving fast across a plain picture: its edges
// comb unless deinterlaced, and nothing else looks combed to the detector.
QString MovingBox(const QString& size, const QString& after)
{
    return QStringLiteral("color=c=gray:s=%1:r=50[bg];color=c=white:s=80x160:r=50[box];"
                          "[bg][box]overlay=x='mod(t*400,560)':y=100:shortest=1,tinterlace=interleave_top,%2")
        .arg(size, after);
}

QStringList Words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Progressive inputs last half a second (the 4K one a quarter): enough frames
// for the rate and every other fact; the interlaced ones a whole second, so
// the detector sees as many frames as ever.
std::vector<Input> Inputs()
{
    const QString sound48 = QStringLiteral("sine=frequency=440:sample_rate=48000");
    return {
        // Phones record upright video as a landscape picture with a display rotation.
        {QStringLiteral("phone portrait.mov"),
         Lavfi(QStringLiteral("testsrc2=size=640x360:rate=60"), sound48) +
             Words(QStringLiteral("-t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")),
         QStringLiteral("-c copy -metadata:s:v:0 rotate=90"), 360, 640},
        {QStringLiteral("upright.mp4"),
         Lavfi(QStringLiteral("testsrc2=size=360x640:rate=30"), sound48) +
             Words(QStringLiteral("-t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")),
         {},
         360,
         640},
        // A camcorder's interlaced AVCHD: two moving fields in each frame.
        {QStringLiteral("camcorder.mts"),
         Lavfi(MovingBox(QStringLiteral("640x360"), QStringLiteral("setfield=tff")), sound48) +
             Words(QStringLiteral("-t 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -flags +ilme+ildct "
                                  "-x264-params tff=1 -c:a aac -f mpegts")),
         {},
         640,
         360,
         true},
        // A PAL DVD: 720x576 with wide pixels, interlaced MPEG-2.
        {QStringLiteral("VTS_01_1.VOB"),
         Lavfi(MovingBox(QStringLiteral("720x576"), QStringLiteral("setfield=tff,setsar=16/15")), sound48) +
             Words(QStringLiteral("-t 1 -c:v mpeg2video -flags +ilme+ildct -top 1 -c:a mp2 -f vob")),
         {},
         768,
         576,
         true},
        // A 4K 60 fps download with 96 kHz sound.
        {QStringLiteral("download 4k60.mkv"),
         Lavfi(QStringLiteral("testsrc2=size=3840x2160:rate=60"), QStringLiteral("sine=sample_rate=96000")) +
             Words(QStringLiteral("-t 0.25 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")),
         {},
         3840,
         2160},
        // An odd-sized download and a tiny phone clip.
        {QStringLiteral("odd.m4v"),
         Lavfi(QStringLiteral("testsrc2=size=853x480:rate=24000/1001"), sound48) +
             Words(QStringLiteral("-t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")),
         {},
         853,
         480},
        {QStringLiteral("tiny.3gp"),
         Lavfi(QStringLiteral("testsrc2=size=176x144:rate=15"), QStringLiteral("sine=sample_rate=8000")) +
             Words(QStringLiteral("-t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")),
         {},
         176,
         144},
        // HDR from a phone: HEVC, 10 bits, HLG.
        {QStringLiteral("hlg.mov"),
         Lavfi(QStringLiteral("testsrc2=size=640x360:rate=30")) +
             Words(QStringLiteral("-t 0.5 -c:v libx265 -preset ultrafast -x265-params log-level=error "
                                  "-pix_fmt yuv420p10le -color_primaries bt2020 -color_trc arib-std-b67 "
                                  "-colorspace bt2020nc -tag:v hvc1")),
         {},
         640,
         360},
    };
}

bool Encode(const QStringList& args)
{
    return QProcess::execute(kFfmpeg, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                                          args) == 0;
}

bool MakeInput(const Input& input, const QString& path)
{
    if (input.remux.isEmpty())
        return Encode(input.make + QStringList{path});
    const QString first = path + QStringLiteral(".first.mov");
    const bool made = Encode(input.make + QStringList{first}) &&
                      Encode(QStringList{QStringLiteral("-i"), first} + Words(input.remux) + QStringList{path});
    QFile::remove(first);
    return made;
}

QJsonObject Streams(const QString& path)
{
    QProcess probe;
    probe.start(kFfprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                           QStringLiteral("stream=codec_type,width,height,sample_aspect_ratio,level,avg_frame_rate,"
                                          "sample_rate,channels,field_order,color_transfer,pix_fmt:"
                                          "stream_side_data=rotation"),
                           QStringLiteral("-of"), QStringLiteral("json"), path});
    probe.waitForFinished(-1);
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

QJsonObject StreamOf(const QJsonObject& streams, const QString& type)
{
    for (const QJsonValue& stream : streams.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject();
    return {};
}

double Rate(const QString& fraction)
{
    const QStringList parts = fraction.split(QLatin1Char('/'));
    return parts.size() == 2 && parts[1].toDouble() > 0 ? parts[0].toDouble() / parts[1].toDouble() : 0;
}

// Frames the interlace detector still finds combed, against all it looked at.
std::pair<int, int> CombedFrames(const QString& path)
{
    QProcess detect;
    detect.start(kFfmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
                           QStringLiteral("idet"), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    detect.waitForFinished(-1);
    const QString text = QString::fromUtf8(detect.readAllStandardError());
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("Multi frame detection: TFF:\\s*(\\d+) BFF:\\s*(\\d+) Progressive:\\s*(\\d+)"))
            .match(text);
    if (!match.hasMatch())
        return {-1, -1};
    const int combed = match.captured(1).toInt() + match.captured(2).toInt();
    return {combed, combed + match.captured(3).toInt()};
}

// The index ("moov") before the media ("mdat"), so a device plays while loading.
bool IndexFirst(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qint64 at = 0;
    while (at + 8 <= bytes.size()) {
        const QByteArray type = bytes.mid(at + 4, 4);
        if (type == "moov")
            return true;
        if (type == "mdat")
            return false;
        quint64 size = (quint8(bytes[at]) << 24) | (quint8(bytes[at + 1]) << 16) | (quint8(bytes[at + 2]) << 8) |
                       quint8(bytes[at + 3]);
        if (size < 8)
            return false;
        at += static_cast<qint64>(size);
    }
    return false;
}

int LevelTimesTen(const std::string& level)
{
    return static_cast<int>(std::lround(std::stod(level) * 10));
}

class DeviceOutputs : public testing::TestWithParam<const char*> {};

TEST_P(DeviceOutputs, EveryOutputFitsTheDeviceItsProfileNames)
{
    const QString profileName = QString::fromUtf8(GetParam());
    TerminalProgram program(kFfmpeg);
    const std::vector<Input> inputs = Inputs();
    QStringList paths;
    for (const Input& input : inputs) {
        paths << program.path(QStringLiteral("in/") + input.name);
        ASSERT_TRUE(MakeInput(input, paths.back())) << input.name.toStdString();
    }
    const Profile profile = ReadProfile(program.path(QStringLiteral("Profiles/%1.apf").arg(profileName)).toStdString());
    const DeviceLimits& device = profile.Device;
    int boxWidth = device.MaxWidth, boxHeight = device.MaxHeight;
    for (const ProfileParameter& parameter : profile.Parameters) {
        int width = 0, height = 0;
        if (parameter.Name == "Video Size" &&
            ParseBoxSize(EncoderValue(parameter, LoadedValue(parameter)), width, height)) {
            boxWidth = std::min(boxWidth, width);
            boxHeight = std::min(boxHeight, height);
        }
    }

    QByteArray out, err;
    const int status = program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"), profileName,
                                               QStringLiteral("--output"), program.path(QStringLiteral("out")),
                                               QStringLiteral("--jobs"), QStringLiteral("2")} +
                                       paths,
                                   &out, &err);
    ASSERT_EQ(status, 0) << out.toStdString() << err.toStdString();

    for (const Input& input : inputs) {
        const std::string name = input.name.toStdString();
        const QString output =
            program.path(QStringLiteral("out/%1.%2")
                             .arg(QFileInfo(input.name).completeBaseName(), QString::fromStdString(profile.Type)));
        const QJsonObject streams = Streams(output);
        const QJsonObject video = StreamOf(streams, QStringLiteral("video"));
        const QJsonObject audio = StreamOf(streams, QStringLiteral("audio"));
        ASSERT_FALSE(video.isEmpty()) << name;
        // A kept video keeps its rotation as a tag: the device turns it when showing it.
        const QJsonArray sideData = video.value(QStringLiteral("side_data_list")).toArray();
        const int turn = sideData.isEmpty() ? 0 : sideData[0].toObject().value(QStringLiteral("rotation")).toInt();
        const bool turned = std::abs(turn) == 90 || std::abs(turn) == 270;
        const int width = video.value(turned ? QStringLiteral("height") : QStringLiteral("width")).toInt();
        const int height = video.value(turned ? QStringLiteral("width") : QStringLiteral("height")).toInt();
        const bool upright = input.shownHeight > input.shownWidth;
        EXPECT_EQ(width % 2 + height % 2, 0) << name << " " << width << "x" << height;
        EXPECT_LE(width, upright ? boxHeight : boxWidth) << name;
        EXPECT_LE(height, upright ? boxWidth : boxHeight) << name;
        EXPECT_LE(width, input.shownWidth + 1) << name << ": enlarged";
        EXPECT_LE(height, input.shownHeight + 1) << name << ": enlarged";
        const double shape = double(width) / height;
        const double shown = input.shownWidth / input.shownHeight;
        EXPECT_LE(std::fabs(shape / shown - 1), 0.02) << name << ": " << width << "x" << height;
        const QString sar = video.value(QStringLiteral("sample_aspect_ratio")).toString();
        EXPECT_TRUE(sar.isEmpty() || sar == QStringLiteral("1:1") || sar == QStringLiteral("0:1")) << name;
        if (device.MaxFrameRate > 0) {
            EXPECT_LE(Rate(video.value(QStringLiteral("avg_frame_rate")).toString()), device.MaxFrameRate + 0.01)
                << name;
        }
        if (!device.H264Level.empty()) {
            EXPECT_LE(video.value(QStringLiteral("level")).toInt(), LevelTimesTen(device.H264Level)) << name;
        }
        const QString transfer = video.value(QStringLiteral("color_transfer")).toString();
        if (!video.value(QStringLiteral("pix_fmt")).toString().contains(QStringLiteral("10"))) {
            EXPECT_TRUE(transfer != QStringLiteral("arib-std-b67") && transfer != QStringLiteral("smpte2084")) << name;
        }
        if (!audio.isEmpty()) {
            EXPECT_LE(audio.value(QStringLiteral("sample_rate")).toString().toInt(), 48000) << name;
            EXPECT_LE(audio.value(QStringLiteral("channels")).toInt(), 2) << name;
        }
        EXPECT_TRUE(IndexFirst(output)) << name;
        if (input.interlaced) {
            const auto [combed, frames] = CombedFrames(output);
            EXPECT_GT(frames, 0) << name;
            // Left combed, every frame is; deinterlaced, hardly any looks so.
            EXPECT_LE(combed * 10, frames) << name << ": " << combed << " of " << frames << " frames combed";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneProfiles, DeviceOutputs,
                         testing::Values("iPhone 3G and Phones - 480x320", "iPhone and iPod - 640x480",
                                         "iPhone 4 - 960x640", "iPhone HD - 1280x720", "iPhone Full HD - 1920x1080",
                                         "iPhone HEVC - H.265 MP4"));

}   // namespace

namespace {

// The audio profile: sound within the device's limits, and a video without
// sound fails saying so.
TEST(DeviceOutputs, TheAudioProfileKeepsSoundWithinLimitsAndNamesAMissingOne)
{
    TerminalProgram program(kFfmpeg);
    const QString music = program.path(QStringLiteral("in/studio.mkv"));
    const QString silent = program.path(QStringLiteral("in/silent.mp4"));
    ASSERT_TRUE(Encode(Lavfi(QStringLiteral("sine=sample_rate=96000")) + Words(QStringLiteral("-t 1 -ac 6 -c:a flac")) +
                       QStringList{music}));
    ASSERT_TRUE(Encode(Lavfi(QStringLiteral("testsrc2=size=320x240:rate=10")) +
                       Words(QStringLiteral("-t 1 -pix_fmt yuv420p")) + QStringList{silent}));
    QByteArray out, err;
    const int status =
        program.run({QStringLiteral("--convert"), QStringLiteral("--profile"), QStringLiteral("iPhone Audio - AAC M4A"),
                     QStringLiteral("--output"), program.path(QStringLiteral("out")), music, silent},
                    &out, &err);
    EXPECT_EQ(status, 1) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains("needs sound")) << out.toStdString();

    const QString output = program.path(QStringLiteral("out/studio.m4a"));
    const QJsonObject streams = Streams(output);
    const QJsonObject audio = StreamOf(streams, QStringLiteral("audio"));
    EXPECT_TRUE(StreamOf(streams, QStringLiteral("video")).isEmpty());
    const int rate = audio.value(QStringLiteral("sample_rate")).toString().toInt();
    EXPECT_GT(rate, 0);
    EXPECT_LE(rate, 48000);
    EXPECT_LE(audio.value(QStringLiteral("channels")).toInt(), 2);
    EXPECT_TRUE(IndexFirst(output));
}

}   // namespace
