// Keeping what already plays: phone clips through a phone profile from the
// terminal keep their video packets as they are, what does not fit the
// device (or what the user asked to change) is encoded, and a trimmed task
// starts on its chosen frame. The facts come from ffprobe's JSON, which a
// tag can't imitate.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <QMap>

#include "TerminalProgram.h"
#include "encoder/Probe.h"
#include "encoder/ProbeJson.h"

namespace {

// The encoder's path is fixed when the tests are built, through the LUMORA_FFMPEG macro.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
// ffprobe is looked for in the same folder as the encoder: absolutePath drops the file name, so
// "/x/ffmpeg" gives "/x/ffprobe".
const QString kFfprobe = QFileInfo(kFfmpeg).absolutePath() + QStringLiteral("/ffprobe");
// Profile names exactly as the terminal's --profile option takes them.
const QString kFullHd = QStringLiteral("iPhone Full HD - 1920x1080");
// The 720p profile is the one whose device limits of 30 fps and 1280x720 the encoding cases below
// cross.
const QString kHd = QStringLiteral("iPhone HD - 1280x720");
// The note the terminal attaches to a finished task whose video packets were copied; tests look
// for it with contains, so other notes may surround it.
const char* const kKept = "video kept as it is (already plays on the device)";

// Runs the real encoder on lavfi sources: "video" and "audio" are lavfi
// graphs (audio may be empty), the rest its arguments as one text, then
// arguments that hold blanks.
bool MakeClip(const QString& path, const QString& video, const QString& audio, const QString& rest,
              const QStringList& more = {})
{
    // Quiet, overwriting, and with the video graph read as a lavfi input; each "-f lavfi" has to
    // come before the "-i" it applies to.
    QStringList args{QStringLiteral("-v"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     video};
    // An empty audio graph adds no second input, so the clip has no sound at all.
    if (!audio.isEmpty())
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << audio;
    // "rest" is split on single blanks with empty parts dropped, so its options can't hold blanks;
    // those come whole in "more". The output path goes last, after every option.
    args << rest.split(QLatin1Char(' '), Qt::SkipEmptyParts) << more << path;
    // execute blocks until the encoder ends, and only exit code 0 counts as a made clip.
    return QProcess::execute(kFfmpeg, args) == 0;
}

// What a phone records: H.264 High, 4:2:0, progressive.
const QString kPhoneVideo = QStringLiteral("-t 1 -c:v libx264 -preset veryfast -profile:v high -pix_fmt yuv420p");

// Every video packet's checksum, in order: equal lists mean the video was copied.
QByteArray VideoPackets(const QString& path)
{
    // Stream copy into the framemd5 muxer hashes each video packet without decoding, so only a
    // copied stream can give the same list.
    QProcess run;
    run.start(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                        QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-c"), QStringLiteral("copy"),
                        QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    // -1 waits with no time limit.
    run.waitForFinished(-1);
    QByteArray packets;
    // Lines starting with '#' are framemd5's header, dropped so that only packet lines are
    // compared. Each packet line also holds timestamps and a size, so equal lists need the same
    // timing as well as the same bytes.
    for (const QByteArray& line : run.readAllStandardOutput().split('\n'))
        if (!line.startsWith('#'))
            packets += line + '\n';
    return packets;
}

// Streams and container facts as ffprobe's JSON; output that doesn't parse gives an empty object,
// so later lookups yield empty values instead of failing.
QJsonObject Probe(const QString& path)
{
    QProcess probe;
    probe.start(kFfprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                           QStringLiteral("-show_streams"), QStringLiteral("-show_format"), path});
    probe.waitForFinished(-1);
    return QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
}

// The first stream whose codec_type matches, or an empty object when there is none.
QJsonObject StreamOf(const QJsonObject& probe, const QString& type)
{
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject();
    return {};
}

// One terminal run: its exit status, the notes of each finished task, and both output streams for
// failure messages.
struct TerminalRun {
    // Stays -1 until run() reports a status.
    int Status = -1;
    // Keyed by file name without folders, as Convert stores them and the tests look them up.
    QMap<QString, QString> Notes;   // by input file name
    QByteArray Out, Err;
};

// A terminal run with --json; the notes of each finished task.
TerminalRun Convert(const TerminalProgram& program, const QString& profile, const QStringList& inputs,
                    const QStringList& more = {})
{
    // The arguments are the fixed options, then "more", then the inputs, and the outputs go to the
    // "out" folder of the program's folder.
    TerminalRun run;
    run.Status =
        program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--json"), QStringLiteral("--profile"),
                                profile, QStringLiteral("--output"), program.path(QStringLiteral("out"))} +
                        more + inputs,
                    &run.Out, &run.Err);
    // Each line of Out is read as one JSON event; a line that isn't JSON gives an empty object and
    // fails the "finished" check.
    for (const QByteArray& line : run.Out.split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value(QStringLiteral("event")).toString() == QStringLiteral("finished"))
            run.Notes[QFileInfo(event.value(QStringLiteral("input")).toString()).fileName()] =
                event.value(QStringLiteral("notes")).toString();
    }
    return run;
}

// The output path a task writes: out/ plus completeBaseName, which keeps everything before the
// last dot. "in/ten bits.mp4" gives "out/ten bits.mp4" and "in/portrait.mov" gives
// "out/portrait.mp4".
QString Output(const TerminalProgram& program, const QString& input)
{
    return program.path(QStringLiteral("out/%1.mp4").arg(QFileInfo(input).completeBaseName()));
}

// Three 1080p30 H.264 High clips that differ in sound or rotation tag. Each must keep its video
// packets and still come out with AAC of at most two channels.
TEST(KeepFitting, PhoneClipsKeepTheirVideoPacketsAndGetSoundTheDevicePlays)
{
    TerminalProgram program(kFfmpeg);
    const QString phone = QStringLiteral("testsrc2=size=1920x1080:rate=30");
    const QString stereo = QStringLiteral("sine=frequency=440:sample_rate=48000");
    const QString aac = program.path(QStringLiteral("in/aac.mp4"));
    const QString portrait = program.path(QStringLiteral("in/portrait.mov"));
    const QString surround = program.path(QStringLiteral("in/surround.mp4"));
    // The stereo AAC clip is the base that the portrait clip is copied from, so both share the
    // same video packets.
    ASSERT_TRUE(MakeClip(aac, phone, stereo, kPhoneVideo + QStringLiteral(" -c:a aac -ac 2")));
    // Upright: stored landscape with a display rotation, as phones record it.
    ASSERT_TRUE(
        QProcess::execute(kFfmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), aac,
                                    QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-metadata:s:v:0"),
                                    QStringLiteral("rotate=90"), portrait}) == 0);
    // Six-channel AC-3 must still leave as AAC stereo, so audio is converted while the video is
    // kept.
    ASSERT_TRUE(MakeClip(surround, phone, stereo, kPhoneVideo + QStringLiteral(" -c:a ac3 -ac 6")));

    // All three inputs go through one run.
    const TerminalRun run = Convert(program, kFullHd, {aac, portrait, surround});
    ASSERT_EQ(run.Status, 0) << run.Out.toStdString() << run.Err.toStdString();
    for (const QString& input : {aac, portrait, surround}) {
        const std::string name = input.toStdString();
        const QString output = Output(program, input);
        // Equal packet lists mean the output's video is a copy of the input's.
        EXPECT_EQ(VideoPackets(output), VideoPackets(input)) << name;
        EXPECT_TRUE(run.Notes.value(QFileInfo(input).fileName()).contains(QLatin1String(kKept))) << name;
        const QJsonObject probe = Probe(output);
        const QJsonObject audio = StreamOf(probe, QStringLiteral("audio"));
        EXPECT_EQ(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac")) << name;
        EXPECT_LE(audio.value(QStringLiteral("channels")).toInt(), 2) << name;
        // ffprobe's JSON gives sample_rate as a string, hence toString before toInt.
        EXPECT_LE(audio.value(QStringLiteral("sample_rate")).toString().toInt(), 48000) << name;
        const QJsonArray sideData =
            StreamOf(probe, QStringLiteral("video")).value(QStringLiteral("side_data_list")).toArray();
        // The rotation is read from the first side data entry; a stream without side data counts
        // as 0.
        const int rotation = sideData.isEmpty() ? 0 : sideData[0].toObject().value(QStringLiteral("rotation")).toInt();
        // The sign is dropped so either direction of a 90-degree turn passes.
        EXPECT_EQ(std::abs(rotation), input == portrait ? 90 : 0) << name << ": the rotation stays a tag";
    }
}

// Each input breaks one device rule, or its settings were changed. Its video must be encoded, and
// its notes must begin with the matching reason.
TEST(KeepFitting, WhatDoesNotFitOrWasChangedIsEncoded)
{
    TerminalProgram program(kFfmpeg);
    const QString small = QStringLiteral("testsrc2=size=640x360:rate=30");
    const QString sound = QStringLiteral("sine=sample_rate=48000");
    const QString interlaced = program.path(QStringLiteral("in/interlaced.mp4"));
    const QString chroma422 = program.path(QStringLiteral("in/chroma422.mp4"));
    const QString tenBits = program.path(QStringLiteral("in/ten bits.mp4"));
    const QString fast = program.path(QStringLiteral("in/fast.mp4"));
    const QString large = program.path(QStringLiteral("in/large.mp4"));
    const QString fits = program.path(QStringLiteral("in/fits.mp4"));
    // The shared options end in a blank so each clip's own options can be appended.
    const QString h264 = QStringLiteral("-t 1 -c:v libx264 -preset veryfast -c:a aac ");
    // setfield marks the frames top field first, and the ilme/ildct flags with tff=1 make libx264
    // code them as interlaced.
    ASSERT_TRUE(MakeClip(interlaced, small + QStringLiteral(",setfield=tff"), sound,
                         h264 + QStringLiteral("-pix_fmt yuv420p -flags +ilme+ildct -x264-params tff=1")));
    // 4:2:2 chroma, which the expected reason reports as the High 4:2:2 profile.
    ASSERT_TRUE(MakeClip(chroma422, small, sound, h264 + QStringLiteral("-pix_fmt yuv422p")));
    // Ten-bit samples, which the expected reason reports as the High 10 profile.
    ASSERT_TRUE(MakeClip(tenBits, small, sound, h264 + QStringLiteral("-pix_fmt yuv420p10le")));
    // The 720p profile's device plays Main.
    ASSERT_TRUE(MakeClip(fast, QStringLiteral("testsrc2=size=1280x720:rate=60"), sound,
                         h264 + QStringLiteral("-pix_fmt yuv420p -profile:v main")));
    // Main profile at 30 fps, so only the 1920x1080 size exceeds the 720p profile.
    ASSERT_TRUE(MakeClip(large, QStringLiteral("testsrc2=size=1920x1080:rate=30"), sound,
                         h264 + QStringLiteral("-pix_fmt yuv420p -profile:v main")));
    // This clip fits the Full HD profile, so only the --set option below can force an encode.
    ASSERT_TRUE(MakeClip(fits, small, sound, h264 + QStringLiteral("-pix_fmt yuv420p -profile:v high")));

    // Each row gives a profile, its inputs, extra terminal options and the start of the expected
    // note.
    const struct {
        QString profile;
        QStringList inputs;
        QStringList options;
        QString reason;
    } runs[] = {
        {kFullHd, {interlaced}, {}, QStringLiteral("video encoded: the picture is interlaced")},
        {kFullHd, {chroma422}, {}, QStringLiteral("video encoded: H.264 profile High 4:2:2")},
        {kFullHd, {tenBits}, {}, QStringLiteral("video encoded: H.264 profile High 10")},
        {kHd, {fast}, {}, QStringLiteral("video encoded: 60 fps is above the device's 30")},
        {kHd, {large}, {}, QStringLiteral("video encoded: 1920x1080 is larger than 1280x720")},
        {kFullHd,
         {fits},
         {QStringLiteral("--set"), QStringLiteral("Bit Rate=8000 kbps")},
         QStringLiteral("video encoded: Bit Rate was changed from the profile's default")},
    };
    // Every row is a separate terminal run with its own output folder contents.
    for (const auto& r : runs) {
        const TerminalRun run = Convert(program, r.profile, r.inputs, r.options);
        ASSERT_EQ(run.Status, 0) << run.Out.toStdString() << run.Err.toStdString();
        for (const QString& input : r.inputs) {
            const std::string name = input.toStdString();
            // Differing packet lists show the video was encoded rather than copied.
            EXPECT_NE(VideoPackets(Output(program, input)), VideoPackets(input)) << name;
            // startsWith, because notes may continue after the reason.
            EXPECT_TRUE(run.Notes.value(QFileInfo(input).fileName()).startsWith(r.reason))
                << name << ": " << run.Notes.value(QFileInfo(input).fileName()).toStdString();
        }
    }
}

// The command a dry run prints is the one that runs: a copy unless every
// video is to be encoded.
TEST(KeepFitting, TheChoiceIsTheTerminalsOrThePreferences)
{
    // A fitting phone clip under the Full HD profile: no option and --keep-fitting both copy its
    // video, while --encode-all encodes it.
    TerminalProgram program(kFfmpeg);
    const QString clip = program.path(QStringLiteral("in/clip.mp4"));
    ASSERT_TRUE(MakeClip(clip, QStringLiteral("testsrc2=size=640x360:rate=30"),
                         QStringLiteral("sine=sample_rate=48000"), kPhoneVideo + QStringLiteral(" -c:a aac")));
    const struct {
        QStringList options;
        bool copied;
    } cases[] = {{{}, true}, {{QStringLiteral("--keep-fitting")}, true}, {{QStringLiteral("--encode-all")}, false}};
    for (const auto& c : cases) {
        QByteArray out;
        ASSERT_EQ(program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--dry-run"),
                                          QStringLiteral("--profile"), kFullHd} +
                                  c.options + QStringList{clip},
                              &out),
                  0);
        // Both checks are made, so a command that copies and encodes at once fails either way.
        EXPECT_EQ(out.contains("-c:v copy"), c.copied) << out.toStdString();
        EXPECT_EQ(out.contains("libx264"), !c.copied) << out.toStdString();
    }
}

// Mean brightness of each frame of the first `frames`, read by the encoder.
std::vector<double> FrameBrightness(const QString& path, int frames)
{
    // signalstats measures each frame's mean luma and metadata=print logs it to stderr. The null
    // muxer discards the frames, and -frames:v stops after the requested count.
    QProcess run;
    run.start(kFfmpeg,
              {QStringLiteral("-hide_banner"), QStringLiteral("-i"), path, QStringLiteral("-vf"),
               QStringLiteral("signalstats,metadata=print:key=lavfi.signalstats.YAVG"), QStringLiteral("-frames:v"),
               QString::number(frames), QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    run.waitForFinished(-1);
    std::vector<double> values;
    const QRegularExpression value(QStringLiteral("YAVG=([0-9.]+)"));
    // Matches come in frame order; the list is shorter than "frames" if fewer frames were decoded.
    for (auto match = value.globalMatch(QString::fromUtf8(run.readAllStandardError())); match.hasNext();)
        values.push_back(match.next().captured(1).toDouble());
    return values;
}

// A ten-fps ramp with one key frame, trimmed from 2.5 s to 7 s. The output must start on the frame
// at 2.5 s even though that is no key frame, and it must last 4.5 s.
TEST(KeepFitting, ATrimStartsOnItsFrameAndLastsItsLength)
{
    TerminalProgram program(kFfmpeg);
    // Each frame three steps brighter than the one before; one key frame only.
    const QString ramp = program.path(QStringLiteral("in/ramp.mp4"));
    // lum=N*3 makes frame N's luma about 3N. The last of the 80 frames is 79*3 = 237, still below
    // 255, and -g 300 leaves frame 0 as the only key frame.
    ASSERT_TRUE(MakeClip(ramp, QStringLiteral("nullsrc=s=320x240:r=10,geq=lum='N*3':cb=128:cr=128"), {},
                         QStringLiteral("-t 8 -c:v libx264 -preset veryfast -profile:v high -pix_fmt yuv420p -g 300")));
    const TerminalRun run = Convert(
        program, kFullHd, {ramp},
        {QStringLiteral("--start"), QStringLiteral("00:00:02.5"), QStringLiteral("--end"), QStringLiteral("00:00:07")});
    ASSERT_EQ(run.Status, 0) << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(
        run.Notes.value(QStringLiteral("ramp.mp4")).startsWith(QStringLiteral("video encoded: a trimmed copy")));
    const QString output = Output(program, ramp);
    const std::vector<double> first = FrameBrightness(output, 1);
    ASSERT_FALSE(first.empty());
    // 2.5 s at 10 fps is frame 25, whose luma is 25*3 = 75; the margin of 2 allows for encoding
    // loss.
    EXPECT_NEAR(first[0], 25 * 3, 2) << "the first frame is the one at 2.5 s";
    const QJsonObject video = StreamOf(Probe(output), QStringLiteral("video"));
    // (7 - 2.5) s at 10 fps is 45 frames, give or take one. ffprobe reports nb_frames as a string.
    EXPECT_NEAR(video.value(QStringLiteral("nb_frames")).toString().toInt(), 45, 1) << "4.5 s at 10 fps";
}

// Tags that look like the banner's stream, duration and rotation lines: the
// machine-readable probe reads the streams themselves.
TEST(KeepFitting, TagsCantPoseAsStreamFacts)
{
    TerminalProgram program(kFfmpeg);
    // The file name itself imitates a banner stream line with a 9000x9000 size.
    const QString clip = program.path(QStringLiteral("in/Stream #0:5: Video: h264, 9000x9000.mp4"));
    ASSERT_TRUE(
        MakeClip(clip, QStringLiteral("testsrc2=size=640x360:rate=30"), {}, kPhoneVideo,
                 {QStringLiteral("-metadata"), QStringLiteral("title=Duration: 09:00:00.00, start: 0"),
                  QStringLiteral("-metadata:s:v:0"),
                  QStringLiteral("handler_name=displaymatrix: rotation of -90.00 degrees"), QStringLiteral("-metadata"),
                  QStringLiteral("comment=Stream #0:3: Video: hevc (Main 10), yuv422p, 7680x4320")}));
    // Probing the real clip must take the machine-readable path, as Facts.Machine shows, and read
    // only the stream's own values.
    const ProbeResult probe = ProbeMedia(program.path(QStringLiteral("durodu.dll")).toStdString(), clip.toStdString());
    EXPECT_TRUE(probe.Facts.Machine);
    // One second of video, whatever the nine-hour title tag says.
    EXPECT_EQ(probe.Length, "00:00:01.00");
    EXPECT_EQ(probe.Size, " 640x360 [SAR 1:1 DAR 16:9]");
    EXPECT_EQ(probe.Facts.VideoStreams, 1);
    EXPECT_EQ(probe.Facts.VideoCodec, "h264");
    // 0 despite the handler_name tag that reads like a -90 degree display matrix.
    EXPECT_EQ(probe.Facts.Rotation, 0);
    EXPECT_EQ(probe.Facts.PixelFormat, "yuv420p");

    // The same tricks written into a report as tags change nothing either.
    const char* const report = R"({"streams": [
        {"codec_type": "video", "codec_name": "h264", "profile": "High", "level": 40, "pix_fmt": "yuv420p",
         "width": 640, "height": 360, "sample_aspect_ratio": "1:1", "display_aspect_ratio": "16:9",
         "field_order": "progressive", "avg_frame_rate": "30/1", "r_frame_rate": "30/1", "bit_rate": "900000",
         "tags": {"title": "Stream #0:1: Video: hevc, 7680x4320", "comment": "rotation of -90.00 degrees"},
         "side_data_list": [{"side_data_type": "Display Matrix", "rotation": 90}]},
        {"codec_type": "audio", "codec_name": "aac", "profile": "LC", "sample_rate": "44100", "channels": 2,
         "bit_rate": "128000", "tags": {"handler_name": "Duration: 09:00:00.00"}},
        {"codec_type": "video", "codec_name": "mjpeg", "disposition": {"attached_pic": 1}},
        {"codec_type": "subtitle", "codec_name": "hdmv_pgs_subtitle", "disposition": {"forced": 0},
         "tags": {"title": "Forced"}},
        {"codec_type": "subtitle", "codec_name": "dvd_subtitle", "disposition": {"forced": 1}}],
      "format": {"format_name": "mov,mp4,m4a,3gp,3g2,mj2", "duration": "61.005", "bit_rate": "1100000",
                 "tags": {"rotate": "180", "title": "Duration: 09:00:00.00"}}})";
    // A log line comes before the JSON, so the reader has to find the object after it.
    const std::optional<ProbeResult> read = ReadProbeJson(QByteArray("[h264 @ 0x1] a warning first\n") + report);
    ASSERT_TRUE(read);
    // The format's duration of 61.005 s is given as "00:01:01.01".
    EXPECT_EQ(read->Length, "00:01:01.01");
    // The mjpeg stream marked attached_pic is not counted, so one video stream remains.
    EXPECT_EQ(read->Facts.VideoStreams, 1) << "cover art is no video";
    EXPECT_EQ(read->Facts.Width, 640);
    // The rotation comes from the display matrix side data, not from the format's "rotate" tag of
    // 180 or the comment tag.
    EXPECT_EQ(read->Facts.Rotation, 90);
    // A bit_rate of 900000 bit/s is 900 kbps.
    EXPECT_EQ(read->Facts.VideoKbps, 900);
    EXPECT_EQ(read->Facts.FieldOrder, "progressive");
    EXPECT_EQ(read->Facts.AudioProfile, "LC");
    EXPECT_EQ(read->Facts.SampleRate, 44100);
    EXPECT_EQ(read->Facts.SubtitleCodecs, (std::vector<std::string>{"hdmv_pgs_subtitle", "dvd_subtitle"}));
    // Index 1 is the second subtitle, the dvd_subtitle with forced set to 1. The first one's
    // "Forced" title does not count.
    EXPECT_EQ(read->Facts.ForcedSubtitles, std::vector<std::size_t>{1}) << "forced by its disposition, not its title";
    // Text that holds no JSON gives no result.
    EXPECT_FALSE(ReadProbeJson("Invalid data found when processing input\n"));
    // Neither does a report with no streams.
    EXPECT_FALSE(ReadProbeJson(R"({"streams": [], "format": {}})"));
}

}   // namespace
