// The second pass of the device fit, judged on real outputs with ffprobe:
// frame-rate bursts, sound beside the picture in every container, the level
// each output needs with the buffer to match, every track the user would
// miss, and picture subtitles burned into the picture or said left out.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <optional>

#include "PictureSubtitles.h"
#include "TerminalProgram.h"
#include "fit/DeviceJudge.h"

namespace {

// Checks converted outputs against what a device fit should produce: each test builds its inputs
// with ffmpeg, converts them through the program's terminal mode, and reads the results back with
// ffprobe. Encode runs ffmpeg and reports success by exit status. Probe runs ffprobe and returns
// only its standard output. Convert and OutputOf tie a profile run to the file it writes under
// out/. Tests that reuse one output name remove each output before the next run, and the subtitle
// test changes the preferences file without restoring it.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);
// ffprobe is assumed to sit in the same directory as the ffmpeg binary the build names, so both
// come from one install.
const QString kFfprobe = QFileInfo(kFfmpeg).absolutePath() + QStringLiteral("/ffprobe");

QStringList Words(const QString& text)
{
    // Splits on single spaces and drops empty pieces, so no argument passed through here may
    // contain a space; paths are therefore appended as separate list items.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool Encode(const QStringList& args)
{
    // "-v error" keeps ffmpeg quiet except for errors, and "-y" overwrites an existing output
    // instead of waiting for an answer on standard input. QProcess::execute returns the exit code,
    // or a negative value when the process could not start or crashed, so only a clean exit counts
    // as success.
    return QProcess::execute(kFfmpeg, QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                                          args) == 0;
}

QString Probe(const QStringList& args)
{
    QProcess probe;
    // Only standard output is read; errors go to standard error and are dropped, so a failed probe
    // yields an empty string that the callers' parsing turns into a miss.
    probe.start(kFfprobe, QStringList{QStringLiteral("-v"), QStringLiteral("error")} + args);
    // Waits with no timeout, so a hung ffprobe hangs the test rather than returning partial
    // output.
    probe.waitForFinished(-1);
    return QString::fromUtf8(probe.readAllStandardOutput());
}

// Converts inputs with a shipped profile (or one made from it) at its
// defaults; what the program printed.
QByteArray Convert(const TerminalProgram& program, const QString& profile, const QStringList& inputs,
                   const QStringList& options = {})
{
    QByteArray out, err;
    // Extra options go before the inputs, and two jobs run at once, so a run with several inputs
    // converts them side by side.
    const int status = program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"), profile,
                                               QStringLiteral("--output"), program.path(QStringLiteral("out")),
                                               QStringLiteral("--jobs"), QStringLiteral("2")} +
                                       options + inputs,
                                   &out, &err);
    // EXPECT rather than ASSERT because an ASSERT cannot return from a function that returns a
    // value; a failed run still hands back what was printed, with both streams shown in the
    // failure.
    EXPECT_EQ(status, 0) << out.toStdString() << err.toStdString();
    return out;
}

QString OutputOf(const TerminalProgram& program, const QString& input, const QString& type)
{
    // The output is named by the input's name minus its last suffix, plus the given type: "in/late
    // sound.mkv" with "mp4" gives "out/late sound.mp4".
    return program.path(QStringLiteral("out/%1.%2").arg(QFileInfo(input).completeBaseName(), type));
}

// ---- frame rate by its bursts ----

// A screen recording: 60 pictures a second while something moves (the first
// second of every four), 5 while it idles; about 19 on average.
TEST(DeviceFitOutputs, AVariableRateRecordingHoldsNoMoreThanThirtyPicturesInAnySecond)
{
    TerminalProgram program(kFfmpeg);
    const QString input = program.path(QStringLiteral("in/screen.mp4"));
    // The select keeps a picture when either term is true: every picture in the first second of
    // each four, and every twelfth picture otherwise (60/12 = 5 a second). Over 4 s that is 60 +
    // 3×5 = 75, about 19 a second, and "-fps_mode vfr" keeps those uneven times instead of filling
    // the gaps.
    ASSERT_TRUE(Encode({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc2=size=320x240:rate=60,select='lt(mod(t,4),1)+not(mod(n,12))'"),
                        QStringLiteral("-t"), QStringLiteral("4"), QStringLiteral("-fps_mode"), QStringLiteral("vfr"),
                        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                        QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), input}));
    for (const char* profile : {"iPhone HD - 1280x720", "iPhone and iPod - 640x480"}) {
        Convert(program, QString::fromUtf8(profile), {input});
        const QString output = OutputOf(program, input, QStringLiteral("mp4"));
        const std::vector<double> times = PictureTimes(kFfmpeg, output);
        // Keeping only the input's own pictures with the burst cut to 30 would leave at most 30 +
        // 15 = 45, so more than 60 means the idle seconds hold pictures too.
        ASSERT_GT(times.size(), 60u) << profile;
        EXPECT_LE(MostInOneSecond(times), 30) << profile;
        // Both profiles write the same output name, so the file is removed before the next
        // profile's output is judged.
        QFile::remove(output);
    }
}

// ---- sound beside the picture ----

// A flash of the picture and a beep of the sound at the same moment (2 s into
// the file), with the sound's stream starting a second after the picture's
// (late) or a second before it (early).
bool MakeFlashAndBeep(const QString& path, bool soundLate)
{
    // Late sound: a 4 s picture flashes at 2 s, and the sound, delayed by 1 s, beeps at 1 s of its
    // own time, which is also 2 s in the file. Early sound: the picture is delayed instead, so it
    // flashes at 1 s of its own time, and the 4 s sound beeps at 2 s. Both end at 4 s.
    const QString flashAt = soundLate ? QStringLiteral("2") : QStringLiteral("1");
    const QString beepAt = soundLate ? QStringLiteral("1") : QStringLiteral("2");
    // The luma is 235 for just under a tenth of a second (three pictures at 30 a second) and 16
    // otherwise; neutral chroma keeps the picture grey.
    const QString video =
        QStringLiteral("color=c=black:s=160x120:r=30:d=%1,format=yuv420p,geq=lum='if(between(T,%2,%2+0.099),235,16)'"
                       ":cb=128:cr=128")
            .arg(soundLate ? 4 : 3)
            .arg(flashAt);
    const QString audio = QStringLiteral("aevalsrc='if(between(t,%1,%1+0.1),0.8*sin(2*PI*1000*t),0)':s=48000:d=%2")
                              .arg(beepAt)
                              .arg(soundLate ? 3 : 4);
    QStringList args;
    // -itsoffset applies to the next -i, so where it is placed decides which of the two streams
    // starts a second late.
    if (!soundLate)
        args << QStringLiteral("-itsoffset") << QStringLiteral("1");
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << video;
    if (soundLate)
        args << QStringLiteral("-itsoffset") << QStringLiteral("1");
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << audio;
    return Encode(args + Words(QStringLiteral("-c:v libx264 -preset ultrafast -c:a aac")) + QStringList{path});
}

// The time of the first frame whose tag passes `above`, read through a filter.
std::optional<double> FirstTime(const QString& graph, const QString& tag, double above)
{
    // With csv=p=0 each frame prints as "time,value"; frames without the tag print only the time
    // and are skipped below.
    const QString text = Probe({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph,
                                QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time:frame_tags=") + tag,
                                QStringLiteral("-of"), QStringLiteral("csv=p=0")});
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(','));
        bool number = false;
        if (fields.size() == 2 && fields[1].toDouble(&number) > above && number)
            return fields[0].toDouble();
    }
    // No frame passed the threshold, or the probe printed nothing.
    return std::nullopt;
}

std::optional<double> FlashTime(const QString& path)
{
    // The threshold of 100 lies between the black level of 16 and the flash level of 235.
    return FirstTime(QStringLiteral("movie='%1',signalstats").arg(path), QStringLiteral("lavfi.signalstats.YAVG"), 100);
}

std::optional<double> BeepTime(const QString& path)
{
    // The sound is measured in 240-sample windows (5 ms at 48 kHz), and reset=1 makes each
    // window's RMS its own. The beep's 0.8 sine has an RMS of about −5 dB, well above −30, while
    // silence stays far below it.
    return FirstTime(QStringLiteral("amovie='%1',asetnsamples=n=240,astats=metadata=1:reset=1").arg(path),
                     QStringLiteral("lavfi.astats.Overall.RMS_level"), -30);
}

// A profile like a shipped one whose output is another container.
QString ProfileWithType(const TerminalProgram& program, const QString& shipped, const QString& type)
{
    // The copy's only change is every "Type=mp4" in the text, so a shipped profile without that
    // line is copied unchanged. Failures to open are EXPECTs, so the name is still returned and
    // the conversion reports them.
    QFile from(program.path(QStringLiteral("Profiles/%1.apf").arg(shipped)));
    EXPECT_TRUE(from.open(QIODevice::ReadOnly));
    QByteArray text = from.readAll();
    text.replace("Type=mp4", "Type=" + type.toUtf8());
    const QString name = QStringLiteral("Test %1").arg(type.toUpper());
    QFile to(program.path(QStringLiteral("Profiles/%1.apf").arg(name)));
    EXPECT_TRUE(to.open(QIODevice::WriteOnly));
    to.write(text);
    return name;
}

TEST(DeviceFitOutputs, SoundThatStartsLateOrEarlyStaysBesideThePictureInEveryContainer)
{
    TerminalProgram program(kFfmpeg);
    const QString late = program.path(QStringLiteral("in/late sound.mkv"));
    const QString early = program.path(QStringLiteral("in/early sound.mkv"));
    ASSERT_TRUE(MakeFlashAndBeep(late, true));
    ASSERT_TRUE(MakeFlashAndBeep(early, false));
    const QString small = QStringLiteral("iPhone 3G and Phones - 480x320");
    // Six outputs: four containers from one profile, an AVI profile, and an audio-only M4A.
    const std::pair<QString, QString> outputs[] = {
        {small, QStringLiteral("mp4")},
        {ProfileWithType(program, small, QStringLiteral("m4v")), QStringLiteral("m4v")},
        {ProfileWithType(program, small, QStringLiteral("mov")), QStringLiteral("mov")},
        {ProfileWithType(program, small, QStringLiteral("mkv")), QStringLiteral("mkv")},
        {QStringLiteral("Old Players - MPEG-4 AVI"), QStringLiteral("avi")},
        {QStringLiteral("iPhone Audio - AAC M4A"), QStringLiteral("m4a")},
    };
    for (const auto& [profile, type] : outputs) {
        // Both inputs go through one run, so each output is found by its input's name.
        Convert(program, profile, {late, early});
        for (const QString& input : {late, early}) {
            const QString output = OutputOf(program, input, type);
            const std::string name = QFileInfo(output).fileName().toStdString();
            const std::optional<double> beep = BeepTime(output);
            ASSERT_TRUE(beep) << name;
            // Sound alone keeps its place in the file's time: the flash was at 2 s.
            const std::optional<double> flash = type == QStringLiteral("m4a") ? 2.0 : FlashTime(output);
            ASSERT_TRUE(flash) << name;
            // The 60 ms allowed is under two pictures at 30 a second (33.3 ms each).
            EXPECT_LE(std::fabs(*beep - *flash), 0.060) << name << ": flash " << *flash << " s, beep " << *beep << " s";
            QFile::remove(output);
        }
    }
}

// ---- the level each output needs ----

TEST(DeviceFitOutputs, TheLevelWrittenIsTheLowestTheOutputNeedsWithItsBuffer)
{
    TerminalProgram program(kFfmpeg);
    const struct {
        const char* name;
        const char* profile;
        int rate;
        // ffprobe gives an H.264 level times ten (40 is 4.0, 42 is 4.2) and an HEVC level times
        // thirty (120 is 4.0).
        int level;                  // as ffprobe gives it
        // The H.264 settings use underscores and the HEVC settings use hyphens, each written as
        // the encoder spells them.
        const char* encoderNotes;   // the buffer, as the encoder notes its settings in the stream
    } cases[] = {
        {"1080p30.mp4", "iPhone Full HD - 1920x1080", 30, 40, "vbv_maxrate=20000 vbv_bufsize=25000"},
        {"1080p60.mp4", "iPhone Full HD - 1920x1080", 60, 42, "vbv_maxrate=50000 vbv_bufsize=50000"},
        {"hevc 1080p30.mp4", "iPhone HEVC - H.265 MP4", 30, 120, "vbv-maxrate=12000 vbv-bufsize=12000"},
    };
    for (const auto& c : cases) {
        const QString input = program.path(QStringLiteral("in/") + QString::fromUtf8(c.name));
        // A 0.2 s clip is enough to read the level and the settings from its header.
        ASSERT_TRUE(Encode({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("testsrc2=size=1920x1080:rate=%1").arg(c.rate), QStringLiteral("-t"),
                            QStringLiteral("0.2"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), input}));
        // MPEG-4 Part 2 plays on no such device, so the picture is encoded, not kept.
        Convert(program, QString::fromUtf8(c.profile), {input});
        const QString output = OutputOf(program, input, QStringLiteral("mp4"));
        const QString level =
            Probe({QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=level"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), output})
                .trimmed();
        // A missing level reads as an empty string, which toInt turns into 0, so a failed probe
        // fails here.
        EXPECT_EQ(level.toInt(), c.level) << c.name;
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The whole output is read and searched as bytes, because the encoder's settings text sits
        // inside the coded stream.
        EXPECT_TRUE(file.readAll().contains(c.encoderNotes)) << c.name;
    }
}

// ---- every track the user would miss ----

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QJsonObject ProbeJson(const QString& path, const QString& entries)
{
    // Chapters are always asked for, and the ffprobe JSON is read as one object; unparsable output
    // gives an empty object, so every later lookup comes back empty.
    return QJsonDocument::fromJson(Probe({QStringLiteral("-show_entries"), entries, QStringLiteral("-show_chapters"),
                                          QStringLiteral("-of"), QStringLiteral("json"), path})
                                       .toUtf8())
        .object();
}

TEST(DeviceFitOutputs, EveryAudioTrackTextSubtitlesChaptersAndTheRecordingsDatePlaceAndTitleReachMp4)
{
    TerminalProgram program(kFfmpeg);
    const QString film = program.path(QStringLiteral("in/film.mkv"));
    const QString phone = program.path(QStringLiteral("in/holiday.mov"));
    WriteText(program.path(QStringLiteral("en.srt")), "1\n00:00:00,100 --> 00:00:01,000\nHello\n");
    WriteText(program.path(QStringLiteral("fr.srt")), "1\n00:00:00,100 --> 00:00:01,000\nBonjour\n");
    WriteText(program.path(QStringLiteral("chapters.txt")),
              ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Opening\n"
              "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Ending\n");
    // Input indexes: 0 picture, 1 and 2 sound at 440 and 880 Hz, 3 and 4 the two SRT files, 5 the
    // chapter metadata. Everything is mapped from inputs 0 to 4, with chapters from 5: two
    // chapters, 0 to 1 s and 1 to 2 s in milliseconds.
    ASSERT_TRUE(Encode(Words(QStringLiteral("-f lavfi -i testsrc2=s=160x120:r=15:d=2 -f lavfi -i sine=f=440:d=2 "
                                            "-f lavfi -i sine=f=880:d=2 -i")) +
                       QStringList{program.path(QStringLiteral("en.srt")), QStringLiteral("-i"),
                                   program.path(QStringLiteral("fr.srt")), QStringLiteral("-i"),
                                   program.path(QStringLiteral("chapters.txt"))} +
                       Words(QStringLiteral("-map 0 -map 1 -map 2 -map 3 -map 4 -map_chapters 5 -c:v libx264 "
                                            "-preset ultrafast -c:a aac -c:s srt -metadata:s:a:0 language=eng "
                                            "-metadata:s:a:1 language=fre -metadata:s:s:0 language=eng "
                                            "-metadata:s:s:1 language=fre")) +
                       QStringList{film}));
    // The metadata is written as file-level tags, the place where ffprobe's format_tags reads them
    // back.
    ASSERT_TRUE(Encode(Words(QStringLiteral("-f lavfi -i testsrc2=s=160x120:r=15:d=1 -f lavfi -i sine=d=1 -c:v libx264 "
                                            "-preset ultrafast -c:a aac -metadata creation_time=2026-07-14T10:00:00Z "
                                            "-metadata location=+48.8577+002.2950/ -metadata title=Holiday")) +
                       QStringList{phone}));
    QByteArray out, err;
    // A run without --jobs, so both inputs are converted at the program's default concurrency.
    ASSERT_EQ(program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"),
                                      QStringLiteral("iPhone 3G and Phones - 480x320"), QStringLiteral("--output"),
                                      program.path(QStringLiteral("out")), film, phone},
                          &out, &err),
              0)
        << out.toStdString() << err.toStdString();

    const QJsonObject filmOut =
        ProbeJson(OutputOf(program, film, QStringLiteral("mp4")),
                  QStringLiteral("stream=codec_type,codec_name:stream_tags=language:stream_disposition=default"));
    QStringList audio, subtitles;
    for (const QJsonValue& value : filmOut.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QStringLiteral("codec_type")).toString();
        const QString language =
            stream.value(QStringLiteral("tags")).toObject().value(QStringLiteral("language")).toString();
        const int isDefault =
            stream.value(QStringLiteral("disposition")).toObject().value(QStringLiteral("default")).toInt();
        if (type == QStringLiteral("audio"))
            audio << QStringLiteral("%1 %2").arg(language).arg(isDefault);
        if (type == QStringLiteral("subtitle"))
            subtitles << QStringLiteral("%1 %2").arg(stream.value(QStringLiteral("codec_name")).toString(), language);
    }
    EXPECT_EQ(audio, (QStringList{QStringLiteral("eng 1"), QStringLiteral("fre 0")}));
    // The text subtitles must arrive as mov_text, the MP4 text subtitle codec, in their original
    // order.
    EXPECT_EQ(subtitles, (QStringList{QStringLiteral("mov_text eng"), QStringLiteral("mov_text fre")}));
    QStringList chapters;
    for (const QJsonValue& chapter : filmOut.value(QStringLiteral("chapters")).toArray())
        chapters
            << chapter.toObject().value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString();
    EXPECT_EQ(chapters, (QStringList{QStringLiteral("Opening"), QStringLiteral("Ending")}));

    const QJsonObject tags = ProbeJson(OutputOf(program, phone, QStringLiteral("mp4")), QStringLiteral("format_tags"))
                                 .value(QStringLiteral("format"))
                                 .toObject()
                                 .value(QStringLiteral("tags"))
                                 .toObject();
    // Only the leading part is compared, so ffprobe may add fractional seconds or a zone mark.
    EXPECT_TRUE(
        tags.value(QStringLiteral("creation_time")).toString().startsWith(QStringLiteral("2026-07-14T10:00:00")));
    EXPECT_EQ(tags.value(QStringLiteral("location")).toString(), QStringLiteral("+48.8577+002.2950/"));
    EXPECT_EQ(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Holiday"));
}

// ---- picture subtitles ----

// The mean brightness of where a block shows on a 720x480 canvas, in the
// output's frame at `seconds`, whatever the output's size.
double BlockBrightness(const QString& path, const SubtitleBlock& block, double seconds)
{
    // The crop scales the block from the 720x480 canvas to the output's own size: a canvas width
    // of 360 becomes iw*360/720, half the output's width, whatever that is.
    const QString graph = QStringLiteral("movie='%1',crop=w=iw*%2/720:h=ih*%3/480:x=iw*%4/720:y=ih*%5/480,signalstats")
                              .arg(path)
                              .arg(block.Width)
                              .arg(block.Height)
                              .arg(block.X)
                              .arg(block.Y);
    // Stays −1 when no frame starts at or before `seconds`, which every brightness check below
    // then reads as dark.
    double brightness = -1;
    for (const QString& line :
         Probe({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph,
                QStringLiteral("-show_entries"), QStringLiteral("frame=pts_time:frame_tags=lavfi.signalstats.YAVG"),
                QStringLiteral("-of"), QStringLiteral("csv=p=0")})
             .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(','));
        // The last frame whose time is at or before `seconds` wins, so with rising times this is
        // the picture on screen at that moment; the 1 ms slack absorbs rounding in pts_time.
        if (fields.size() == 2 && fields[0].toDouble() <= seconds + 0.001)
            brightness = fields[1].toDouble();
    }
    return brightness;
}

QStringList StreamTypes(const QString& path)
{
    // One codec type per line, in stream order.
    return Probe({QStringLiteral("-show_entries"), QStringLiteral("stream=codec_type"), QStringLiteral("-of"),
                  QStringLiteral("csv=p=0"), path})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A DVD-like clip with one subtitle track (a block low on the picture), and
// one whose second track (a block high on it) is marked forced: which track
// is burned, if any, shows where the picture turns white while the subtitle
// is on (0.2 s to 0.7 s), scaled with the picture and in place when trimmed.
TEST(DeviceFitOutputs, PictureSubtitlesAreBurnedWhenForcedOrAskedAndOtherwiseSaidLeftOut)
{
    TerminalProgram program(kFfmpeg);
    // Both blocks share a size and an on-screen time and differ in one position value only, so a
    // single probe window tells the two tracks apart.
    const SubtitleBlock low{200, 360, 320, 60, 0.2, 0.7};
    const SubtitleBlock high{200, 60, 320, 60, 0.2, 0.7};
    const QString plain = program.path(QStringLiteral("in/plain.mkv"));
    const QString forced = program.path(QStringLiteral("in/forced.mkv"));
    ASSERT_TRUE(MakeDvdClip(plain, {low}, -1));
    ASSERT_TRUE(MakeDvdClip(forced, {low, high}, 1));
    const QString phone = QStringLiteral("iPhone 3G and Phones - 480x320");
    const QString burn = QStringLiteral("--burn-subtitles");
    const struct {
        const char* name;
        QString input, profile, type;
        QStringList options;
        // Written once into the preferences and never removed, so this case must stay last;
        // otherwise every later run, the dry run included, would burn subtitles too.
        bool preferred;   // "Burn Picture Subtitles=1" in the preferences
        int burned;       // the track that shows: 0 low, 1 high, -1 none
        // Trimmed by 0.5 s, output 0.1 s is input 0.6 s (subtitle on) and output 0.3 s is input
        // 0.8 s (off). Untrimmed, 0.4 s is on and 0.9 s is after the 0.7 s end.
        double on, off;   // output times while the subtitle is on, and after
        const char* note;
    } cases[] = {
        {"not forced, not asked",
         plain,
         phone,
         QStringLiteral("mp4"),
         {},
         false,
         -1,
         0.4,
         0.9,
         "Left out: 1 subtitle track (pictures, which mp4 can't hold as text)."},
        {"asked in the terminal",
         plain,
         phone,
         QStringLiteral("mp4"),
         {burn},
         false,
         0,
         0.4,
         0.9,
         "Burned into the picture: subtitle track 1."},
        {"forced",
         forced,
         phone,
         QStringLiteral("mp4"),
         {},
         false,
         1,
         0.4,
         0.9,
         "Burned into the picture: subtitle track 2 (forced). Left out: 1 subtitle track"},
        {"forced, trimmed",
         forced,
         phone,
         QStringLiteral("mp4"),
         {QStringLiteral("--start"), QStringLiteral("00:00:00.5")},
         false,
         1,
         0.1,
         0.3,
         "Burned into the picture: subtitle track 2 (forced)."},
        {"asked, into AVI beside its sound",
         plain,
         QStringLiteral("Old Players - MPEG-4 AVI"),
         QStringLiteral("avi"),
         {burn},
         false,
         0,
         0.4,
         0.9,
         "Burned into the picture: subtitle track 1."},
        {"asked in the preferences",
         plain,
         phone,
         QStringLiteral("mp4"),
         {},
         true,
         0,
         0.4,
         0.9,
         "Burned into the picture: subtitle track 1."},
    };
    for (const auto& c : cases) {
        if (c.preferred) {
            QFile preferences(program.path(QStringLiteral("Preferences.ini")));
            ASSERT_TRUE(preferences.open(QIODevice::ReadWrite));
            QByteArray text = preferences.readAll();
            // The key is added right after the [Main] header, which is matched with CRLF line
            // ends; a file without that exact header is written back unchanged.
            text.replace("[Main]\r\n", "[Main]\r\nBurn Picture Subtitles=1\r\n");
            // The text only grows, so overwriting from the start leaves no old bytes behind.
            ASSERT_TRUE(preferences.seek(0) && preferences.write(text) == text.size());
        }
        const QByteArray out = Convert(program, c.profile, {c.input}, c.options);
        // A note is matched as a substring, so the forced case's "Left out" may be followed by
        // more text.
        EXPECT_TRUE(out.contains(c.note)) << c.name << ": " << out.toStdString();
        const QString output = OutputOf(program, c.input, c.type);
        // Burned or left out, no subtitle stream may remain in the output: exactly one picture and
        // one sound stream, in that order.
        EXPECT_EQ(StreamTypes(output), (QStringList{QStringLiteral("video"), QStringLiteral("audio")})) << c.name;
        for (int track = 0; track < 2; ++track) {
            const SubtitleBlock& block = track == 0 ? low : high;
            const double shown = BlockBrightness(output, block, c.on);
            // Only the expected track's area may be bright while the subtitle is on: above 150 for
            // it, below 80 for every other track and for all tracks afterwards.
            if (track == c.burned)
                EXPECT_GT(shown, 150) << c.name << ": track " << track + 1 << " while on";
            else
                EXPECT_LT(shown, 80) << c.name << ": track " << track + 1 << " while on";
            EXPECT_LT(BlockBrightness(output, block, c.off), 80) << c.name << ": track " << track + 1 << " after";
        }
        QFile::remove(output);
    }

    // The dry run prints the command that runs: the graph, one argument.
    QByteArray out;
    ASSERT_EQ(program.run({QStringLiteral("--convert"), QStringLiteral("--dry-run"), QStringLiteral("--profile"), phone,
                           forced},
                          &out),
              0);
    // The graph must reach ffmpeg as one quoted argument: the second subtitle stream, scaled to
    // the 720x480 canvas, is overlaid on the first video stream ("V" skips attached pictures), and
    // eof_action=pass lets the picture go on after the subtitles end.
    EXPECT_TRUE(out.contains(" -filter_complex '[0:s:1]scale=720:480[sub];[0:V:0][sub]overlay=eof_action=pass,"))
        << out.toStdString();
    // The picture written out is the graph's labelled output, not the input's video stream.
    EXPECT_TRUE(out.contains(" -map '[v]' ")) << out.toStdString();
}

}   // namespace
