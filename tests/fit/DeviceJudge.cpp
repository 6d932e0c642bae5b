/*
 * Builds test inputs shaped like real recordings and judges a converted output against the limits
 * of the device its profile names. DeviceInputs gives recipes as generated lavfi sources plus
 * encoder arguments, and MakeDeviceInput runs them, with a second copy pass where a recipe needs
 * one. DeviceMisfits asks ffprobe, found beside the encoder, for the output's stream facts as JSON
 * and takes the first video and first audio stream. It adds one sentence per broken rule; picture
 * rules go through JudgePicture, which runs further probes for picture times and combing.
 * IndexFirst checks box order for MP4-family types. No state is shared between calls; each check
 * starts its own processes.
 */
#include "fit/DeviceJudge.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "convert/CodecLevels.h"

namespace {

// Each generated source gets its own "-f lavfi -i" pair, so the picture is input 0 and the
// optional sound input 1.
QStringList Lavfi(const QString& video, const QString& audio = {})
{
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), video};
    if (!audio.isEmpty())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << audio;
    return args;
}

// Splits on single spaces and drops empty pieces; there is no quoting, so no argument built here
// can hold a space.
QStringList Words(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Interlaced frames of a box moving fast across a plain picture: its edges
// comb unless deinterlaced, and nothing else looks combed to the detector.
QString MovingBox(const QString& size, const QString& after)
{
    // The box moves 400 pixels a second and wraps at x=560, so it stays inside a 640- or 720-wide
    // picture. interleave_top weaves fields from two source frames into one frame at half the
    // rate, so each frame holds the box at two places. `after` is appended as further filters in
    // the same chain.
    return QStringLiteral("color=c=gray:s=%1:r=50[bg];color=c=white:s=80x160:r=50[box];"
                          "[bg][box]overlay=x='mod(t*400,560)':y=100:shortest=1,tinterlace=interleave_top,%2")
        .arg(size, after);
}

QString Ffprobe(const QString& encoder)
{
    // ffprobe is looked for in the encoder's own directory, under that bare name with no extension
    // added.
    return QFileInfo(encoder).absolutePath() + QStringLiteral("/ffprobe");
}

// Waits with no time limit. ffmpeg's filter summaries go to standard error, so errorText picks
// that stream; a program that fails to start yields empty bytes.
QByteArray Run(const QString& program, const QStringList& args, bool errorText = false)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return errorText ? process.readAllStandardError() : process.readAllStandardOutput();
}

// Adds quiet logging and -y, so an existing output is overwritten rather than prompting. Only exit
// code 0 counts as success; QProcess::execute gives -2 when the program cannot start and -1 when
// it crashes.
bool Encode(const QString& encoder, const QStringList& args)
{
    return QProcess::execute(encoder, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                                          args) == 0;
}

// Returns the first stream of the given codec_type in ffprobe's "streams" array, or an empty
// object when none matches, which callers test with isEmpty.
QJsonObject StreamOf(const QJsonObject& streams, const QString& type)
{
    for (const QJsonValue& stream : streams.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject();
    return {};
}

// "30000/1001" gives 29.97. A zero or missing denominator, as in ffprobe's "0/0", gives 0, which
// never exceeds a limit.
double Rate(const QString& fraction)
{
    const QStringList parts = fraction.split(QLatin1Char('/'));
    return parts.size() == 2 && parts[1].toDouble() > 0 ? parts[0].toDouble() / parts[1].toDouble() : 0;
}

// Frames the interlace detector still finds combed, against all it looked at.
std::pair<int, int> CombedFrames(const QString& encoder, const QString& path)
{
    // Decodes the output through idet into the null muxer only to read the detector's summary from
    // standard error.
    const QString text = QString::fromUtf8(
        Run(encoder,
            {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path, QStringLiteral("-vf"), QStringLiteral("idet"),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
            true));
    // TFF and BFF counts are both combed frames; adding Progressive gives all frames looked at.
    // For example, TFF 20, BFF 0, Progressive 5 returns {20, 25}.
    const QRegularExpressionMatch match =
        QRegularExpression(
            QStringLiteral("Multi frame detection: TFF:\\s*(\\d+) BFF:\\s*(\\d+) Progressive:\\s*(\\d+)"))
            .match(text);
    // With no summary, {-1, -1} makes the caller's frames <= 0 test report it as combed.
    if (!match.hasMatch())
        return {-1, -1};
    const int combed = match.captured(1).toInt() + match.captured(2).toInt();
    return {combed, combed + match.captured(3).toInt()};
}

// The box the picture must fit: the device's, or the profile's size choice when smaller.
std::pair<int, int> PictureBox(const Profile& profile)
{
    // A device limit of 0 means no limit on that side.
    int boxWidth = profile.Device.MaxWidth, boxHeight = profile.Device.MaxHeight;
    for (const ProfileParameter& parameter : profile.Parameters) {
        int width = 0, height = 0;
        // Only a "Video Size" parameter whose loaded value parses as a box narrows it, side by
        // side. A 1280x720 device with a 640x480 choice gives 640x480; with no device width the
        // choice alone is used.
        if (parameter.Name == "Video Size" &&
            ParseBoxSize(EncoderValue(parameter, LoadedValue(parameter)), width, height)) {
            boxWidth = boxWidth > 0 ? std::min(boxWidth, width) : width;
            boxHeight = boxHeight > 0 ? std::min(boxHeight, height) : height;
        }
    }
    return {boxWidth, boxHeight};
}

// Any one positive width, frame rate, sample rate or channel limit counts as naming a device; a
// height or level limit alone does not.
bool NamesADevice(const DeviceLimits& device)
{
    return device.MaxWidth > 0 || device.MaxFrameRate > 0 || device.MaxSampleRate > 0 || device.MaxChannels > 0;
}

void JudgePicture(const QString& encoder, const Profile& profile, const DeviceInput& input, const QString& output,
                  const QJsonObject& video, std::vector<std::string>& misfits)
{
    const DeviceLimits& device = profile.Device;
    const auto misfit = [&misfits](const QString& text) { misfits.push_back(text.toStdString()); };
    // A kept video keeps its rotation as a tag: the device turns it when showing it.
    const QJsonArray sideData = video.value(QStringLiteral("side_data_list")).toArray();
    // Only the first side data entry's rotation is read. At ±90 or ±270 the sides swap, so a
    // stored 640x360 picture tagged 90 is judged as the 360x640 it shows.
    const int turn = sideData.isEmpty() ? 0 : sideData[0].toObject().value(QStringLiteral("rotation")).toInt();
    const bool turned = std::abs(turn) == 90 || std::abs(turn) == 270;
    const int width = video.value(turned ? QStringLiteral("height") : QStringLiteral("width")).toInt();
    const int height = video.value(turned ? QStringLiteral("width") : QStringLiteral("height")).toInt();
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    // The remainders sum to nonzero when either side is odd.
    if (width % 2 + height % 2 != 0)
        misfit(size + QStringLiteral(" has an odd side"));
    const auto [boxWidth, boxHeight] = PictureBox(profile);
    // An upright source is held against the box turned, so a 1280x720 box admits 720x1280.
    const bool upright = input.ShownHeight > input.ShownWidth;
    if (boxWidth > 0 && (width > (upright ? boxHeight : boxWidth) || height > (upright ? boxWidth : boxHeight)))
        misfit(size + QStringLiteral(" is larger than the box %1x%2").arg(boxWidth).arg(boxHeight));
    // One pixel of slack allows rounding to an even side: the 853-wide input may come out 854.
    if (width > input.ShownWidth + 1 || height > input.ShownHeight + 1)
        misfit(size + QStringLiteral(" is enlarged"));
    // max(1, height) keeps a missing height from dividing by zero. A 2% tolerance is allowed: the
    // DVD input shows as 768x576 (1.333), so a 720x576 output (1.25) is about 6% off and fails.
    const double shape = double(width) / std::max(1, height);
    if (std::fabs(shape / (input.ShownWidth / input.ShownHeight) - 1) > 0.02)
        misfit(size + QStringLiteral(" has lost the picture's shape"));
    const QString sar = video.value(QStringLiteral("sample_aspect_ratio")).toString();
    // An empty ratio or 0:1, which ffprobe gives when none is set, counts as square.
    if (!(sar.isEmpty() || sar == QStringLiteral("1:1") || sar == QStringLiteral("0:1")))
        misfit(QStringLiteral("pixels are not square (%1)").arg(sar));
    if (device.MaxFrameRate > 0) {
        const double average = Rate(video.value(QStringLiteral("avg_frame_rate")).toString());
        // The 0.01 slack absorbs rounding of fractional rates such as 30000/1001.
        if (average > device.MaxFrameRate + 0.01)
            misfit(QStringLiteral("%1 fps on average is above %2").arg(average).arg(device.MaxFrameRate));
        // Counts pictures in the busiest one-second window, which catches variable-rate bursts an
        // average hides. The screen recording averages low but shows 60 in its first second. ceil
        // lets a 29.97 limit pass 30 pictures.
        if (const int most = MostInOneSecond(PictureTimes(encoder, output)); most > std::ceil(device.MaxFrameRate))
            misfit(QStringLiteral("%1 pictures in one second is above %2").arg(most).arg(device.MaxFrameRate));
    }
    const int level = video.value(QStringLiteral("level")).toInt();
    const QString codec = video.value(QStringLiteral("codec_name")).toString();
    // ffprobe reports the H.264 level as ten times the level (41 for 4.1) and HEVC as thirty times
    // (123 for 4.1). The messages divide back accordingly; a ceiling of 0 skips the check.
    if (const int ceiling = CodedLevel(LevelFamily::H264, device.H264Level);
        codec == QStringLiteral("h264") && ceiling > 0 && level > ceiling)
        misfit(QStringLiteral("H.264 level %1 is above %2").arg(level / 10.0).arg(device.H264Level.c_str()));
    if (const int ceiling = CodedLevel(LevelFamily::Hevc, device.HevcLevel);
        codec == QStringLiteral("hevc") && ceiling > 0 && level > ceiling)
        misfit(QStringLiteral("HEVC level %1 is above %2").arg(level / 30.0).arg(device.HevcLevel.c_str()));
    const QString transfer = video.value(QStringLiteral("color_transfer")).toString();
    // HLG and PQ transfers need a pixel format whose name contains "10"; an 8-bit format carrying
    // them is a misfit.
    if (!video.value(QStringLiteral("pix_fmt")).toString().contains(QStringLiteral("10")) &&
        (transfer == QStringLiteral("arib-std-b67") || transfer == QStringLiteral("smpte2084")))
        misfit(QStringLiteral("HDR transfer %1 in 8 bits").arg(transfer));
    if (input.Interlaced) {
        // More than one frame in ten combed fails. For example, 25 frames with 3 combed gives 30 >
        // 25 and fails, while 2 combed gives 20 and passes.
        const auto [combed, frames] = CombedFrames(encoder, output);
        // Left combed, every frame is; deinterlaced, hardly any looks so.
        if (frames <= 0 || combed * 10 > frames)
            misfit(QStringLiteral("%1 of %2 frames are combed").arg(combed).arg(frames));
    }
}

// The index ("moov") before the media ("mdat"), so a device plays while loading.
bool IndexFirst(const QString& path)
{
    // Reads the whole file and walks top-level boxes only; each begins with a 4-byte size and a
    // 4-byte type.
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
        // The size is big-endian: bytes 00 00 00 20 give 32, so the next box starts 32 bytes on.
        const quint64 size = (quint64(quint8(bytes[at])) << 24) | (quint8(bytes[at + 1]) << 16) |
                             (quint8(bytes[at + 2]) << 8) | quint8(bytes[at + 3]);
        // Sizes 0 (box runs to the end) and 1 (64-bit size follows) are not followed, and the walk
        // stops with false. So does running off the end without meeting either box.
        if (size < 8)
            return false;
        at += static_cast<qint64>(size);
    }
    return false;
}

}   // namespace

// Each entry holds a name, the generating arguments, second-pass arguments, the shown width and
// height, and an interlaced flag. Shown sizes are what a viewer sees: the DVD's 720 pixels at
// 16/15 show as 768 wide.
std::vector<DeviceInput> DeviceInputs()
{
    // Progressive inputs last half a second (the 4K one a quarter): enough
    // frames for the rate and every other fact; the interlaced ones a whole
    // second, so the detector sees enough frames.
    const QString sound48 = QStringLiteral("sine=frequency=440:sample_rate=48000");
    // Shared H.264 video arguments; yuv420p keeps 8-bit 4:2:0.
    const QStringList x264 = Words(QStringLiteral("-c:v libx264 -preset ultrafast -pix_fmt yuv420p"));
    return {
        // Phones record upright video as a landscape picture with a display rotation.
        {QStringLiteral("phone portrait.mov"),
         Lavfi(QStringLiteral("testsrc2=size=640x360:rate=60"), sound48) + Words(QStringLiteral("-t 0.5")) + x264 +
             Words(QStringLiteral("-c:a aac")),
         QStringLiteral("-c copy -metadata:s:v:0 rotate=90"), 360, 640},
        {QStringLiteral("upright.mp4"),
         Lavfi(QStringLiteral("testsrc2=size=360x640:rate=30"), sound48) + Words(QStringLiteral("-t 0.5")) + x264 +
             Words(QStringLiteral("-c:a aac")),
         {},
         360,
         640},
        // A camcorder's interlaced AVCHD: two moving fields in each frame.
        {QStringLiteral("camcorder.mts"),
         Lavfi(MovingBox(QStringLiteral("640x360"), QStringLiteral("setfield=tff")), sound48) +
             Words(QStringLiteral("-t 1")) + x264 +
             Words(QStringLiteral("-flags +ilme+ildct -x264-params tff=1 -c:a aac -f mpegts")),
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
             Words(QStringLiteral("-t 0.25")) + x264 + Words(QStringLiteral("-c:a aac")),
         {},
         3840,
         2160},
        // An odd-sized download and a tiny phone clip.
        {QStringLiteral("odd.m4v"),
         Lavfi(QStringLiteral("testsrc2=size=853x480:rate=24000/1001"), sound48) + Words(QStringLiteral("-t 0.5")) +
             x264 + Words(QStringLiteral("-c:a aac")),
         {},
         853,
         480},
        {QStringLiteral("tiny.3gp"),
         Lavfi(QStringLiteral("testsrc2=size=176x144:rate=15"), QStringLiteral("sine=sample_rate=8000")) +
             Words(QStringLiteral("-t 0.5")) + x264 + Words(QStringLiteral("-c:a aac")),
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
        // A screen recording: 60 pictures a second while something moves (the
        // first second), 5 while it idles.
        {QStringLiteral("screen.mp4"),
         Lavfi(QStringLiteral("testsrc2=size=320x240:rate=60,select='lt(t,1)+not(mod(n,12))'")) +
             Words(QStringLiteral("-t 2 -fps_mode vfr")) + x264,
         {},
         320,
         240},
    };
}

// Asks ffprobe for one pts_time per packet of the first video stream as bare CSV lines and skips
// blank lines. Sorting is needed because packets come in decode order, which differs from display
// order when frames are reordered.
std::vector<double> PictureTimes(const QString& encoder, const QString& path)
{
    std::vector<double> times;
    for (const QByteArray& line :
         Run(Ffprobe(encoder),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
              QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time"), QStringLiteral("-of"),
              QStringLiteral("csv=p=0"), path})
             .split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.toDouble());
    std::sort(times.begin(), times.end());
    return times;
}

// Each time in turn opens a window; lower_bound finds the first time at least one second later, so
// the count covers [t, t+1). For times 0, 0.5, 1.0, 1.2 the windows give 2, 3, 2 and 1, so the
// result is 3. The 1e-6 keeps a time exactly one second on outside despite rounding. An empty list
// gives 0.
int MostInOneSecond(const std::vector<double>& times)
{
    int most = 0;
    for (auto first = times.begin(); first != times.end(); ++first)
        most = std::max(most, static_cast<int>(std::lower_bound(first, times.end(), *first + 1 - 1e-6) - first));
    return most;
}

bool MakeDeviceInput(const QString& encoder, const DeviceInput& input, const QString& path)
{
    // With no second pass, the recipe writes straight to path.
    if (input.Remux.isEmpty())
        return Encode(encoder, input.Make + QStringList{path});
    // The first pass writes a temporary file beside path. && skips the copy pass when it fails,
    // and the temporary is removed either way.
    const QString first = path + QStringLiteral(".first.mov");
    const bool made =
        Encode(encoder, input.Make + QStringList{first}) &&
        Encode(encoder, QStringList{QStringLiteral("-i"), first} + Words(input.Remux) + QStringList{path});
    QFile::remove(first);
    return made;
}

std::vector<std::string> DeviceMisfits(const QString& encoder, const Profile& profile, const DeviceInput& input,
                                       const QString& output)
{
    std::vector<std::string> misfits;
    // A missing file gets the single sentence "no output"; no other rule is checked.
    if (!QFileInfo(output).isFile())
        return {"no output"};
    // Output that is not valid JSON gives an empty object, so both streams come out empty and the
    // presence checks below report it.
    const QJsonObject streams =
        QJsonDocument::fromJson(
            Run(Ffprobe(encoder), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                   QStringLiteral("stream=codec_type,codec_name,width,height,sample_aspect_ratio,"
                                                  "level,avg_frame_rate,sample_rate,channels,color_transfer,"
                                                  "pix_fmt:stream_side_data=rotation"),
                                   QStringLiteral("-of"), QStringLiteral("json"), output}))
            .object();
    const QJsonObject video = StreamOf(streams, QStringLiteral("video"));
    const QJsonObject audio = StreamOf(streams, QStringLiteral("audio"));
    // Profile type "m4a" means a sound-only output; every other type is expected to carry a
    // picture.
    const bool soundOnly = profile.Type == "m4a";
    if (soundOnly && !video.isEmpty())
        misfits.push_back("a picture in a sound file");
    if (!soundOnly && video.isEmpty())
        misfits.push_back("no video");
    if (soundOnly && audio.isEmpty())
        misfits.push_back("no sound");
    // Picture rules apply only to a video output whose profile names a device.
    if (!soundOnly && !video.isEmpty() && NamesADevice(profile.Device))
        JudgePicture(encoder, profile, input, output, video, misfits);
    const DeviceLimits& device = profile.Device;
    if (!audio.isEmpty()) {
        // ffprobe gives sample_rate as a JSON string, so it is read as text and converted, whereas
        // channels is a number.
        const int rate = audio.value(QStringLiteral("sample_rate")).toString().toInt();
        if (device.MaxSampleRate > 0 && rate > device.MaxSampleRate)
            misfits.push_back("sound at " + std::to_string(rate) + " Hz");
        const int channels = audio.value(QStringLiteral("channels")).toInt();
        if (device.MaxChannels > 0 && channels > device.MaxChannels)
            misfits.push_back(std::to_string(channels) + " sound channels");
    }
    const QString type = QString::fromStdString(profile.Type);
    // Only MP4-family types are checked for the index coming before the media.
    if ((type == QStringLiteral("mp4") || type == QStringLiteral("m4v") || type == QStringLiteral("m4a") ||
         type == QStringLiteral("mov")) &&
        !IndexFirst(output))
        misfits.push_back("the index comes after the media");
    return misfits;
}
