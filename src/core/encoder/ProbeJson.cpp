/*
 * Finds the ffprobe that goes with the encoder, builds its arguments and turns its JSON report
 * into a ProbeResult. ReadProbeJson hands each video, audio and subtitle stream to its reader, and
 * all of them fill one shared MediaFacts. The first counted video stream and the first audio
 * stream give facts; later ones are only counted. The container's fields are read after the
 * streams because the video rate estimate needs the audio rate.
 */
#include "encoder/ProbeJson.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>

#include "convert/CommandLine.h"

namespace {

// "30000/1001" or "48000": 0 when it does not read or divides by 0.
double Ratio(const QString& text)
{
    // Example: "30000/1001" gives 29.97, "48000" gives 48000, and "25/0" and "" give 0; anything
    // after a second slash is ignored.
    const QStringList parts = text.split(QLatin1Char('/'));
    bool ok = false;
    const double numerator = parts.value(0).toDouble(&ok);
    if (!ok)
        return 0;
    if (parts.size() == 1)
        return numerator;
    const double denominator = parts.value(1).toDouble(&ok);
    return ok && denominator > 0 ? numerator / denominator : 0;
}

// JSON numbers come as texts ("bit_rate": "15486656") or as numbers.
double Number(const QJsonValue& value)
{
    // A text that does not read, or a missing value, gives 0.
    return value.isString() ? value.toString().toDouble() : value.toDouble();
}

std::string Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

std::string FieldOrderText(const QString& order)
{
    if (order == QLatin1String("progressive"))
        return "progressive";
    if (order == QLatin1String("tt"))
        return "top first";
    if (order == QLatin1String("bb"))
        return "bottom first";
    if (order == QLatin1String("tb"))
        return "top coded first (swapped)";
    if (order == QLatin1String("bt"))
        return "bottom coded first (swapped)";
    return {};
}

int BitDepthOf(const std::string& pixelFormat)
{
    // The first of these numbers found anywhere in the name wins, else 8: "yuv420p10le" gives 10,
    // "yuv420p" gives 8.
    for (int depth : {16, 12, 10, 9})
        if (pixelFormat.find(std::to_string(depth)) != std::string::npos)
            return depth;
    return 8;
}

// The display matrix's rotation, as the banner prints it and the journal
// keeps it; the stream's own "rotate" tag only where the encoder gives no
// matrix (this encoder turns the tag into a matrix of the same angle).
int RotationOf(const QJsonObject& stream)
{
    // The first side data entry that carries a rotation decides, and later entries are not read.
    for (const QJsonValue& side : stream.value(QLatin1String("side_data_list")).toArray()) {
        const QJsonObject data = side.toObject();
        if (data.contains(QLatin1String("rotation")))
            return NormalRotation(Number(data.value(QLatin1String("rotation"))));
    }
    const QJsonValue tag = stream.value(QLatin1String("tags")).toObject().value(QLatin1String("rotate"));
    return tag.isUndefined() ? 0 : NormalRotation(Number(tag));
}

void ReadVideo(const QJsonObject& stream, ProbeResult& result)
{
    MediaFacts& facts = result.Facts;
    if (stream.value(QLatin1String("disposition")).toObject().value(QLatin1String("attached_pic")).toInt() == 1)
        return;   // cover art, not a video to convert
    // Every video stream but cover art is counted, since cover art returns before the count; only
    // the first counted fills the facts below.
    if (facts.VideoStreams++ > 0)
        return;
    facts.VideoCodec = Text(stream, "codec_name");
    facts.VideoProfile = Text(stream, "profile");
    facts.VideoLevel = stream.value(QLatin1String("level")).toInt();
    facts.PixelFormat = Text(stream, "pix_fmt");
    facts.BitDepth = BitDepthOf(facts.PixelFormat);
    facts.Width = stream.value(QLatin1String("width")).toInt();
    facts.Height = stream.value(QLatin1String("height")).toInt();
    const QStringList sar = stream.value(QLatin1String("sample_aspect_ratio")).toString().split(QLatin1Char(':'));
    // Both parts must be positive, so "0:1" or a missing ratio leaves SarNum and SarDen as they
    // were.
    if (sar.size() == 2 && sar[0].toInt() > 0 && sar[1].toInt() > 0) {
        facts.SarNum = sar[0].toInt();
        facts.SarDen = sar[1].toInt();
    }
    facts.Rotation = RotationOf(stream);
    facts.FieldOrder = FieldOrderText(stream.value(QLatin1String("field_order")).toString());
    facts.Transfer = Text(stream, "color_transfer");
    facts.FrameRate = Ratio(stream.value(QLatin1String("avg_frame_rate")).toString());
    facts.PeakFrameRate = Ratio(stream.value(QLatin1String("r_frame_rate")).toString());
    // An average rate of 0, or one that does not read (for example "0/0"), falls back to
    // r_frame_rate.
    if (facts.FrameRate <= 0)
        facts.FrameRate = facts.PeakFrameRate;
    // bit_rate is in bits per second: "15486656" rounds to 15487 kbps, and a missing rate gives 0.
    facts.VideoKbps = static_cast<int>(std::lround(Number(stream.value(QLatin1String("bit_rate"))) / 1000));

    if (facts.Width > 0 && facts.Height > 0) {
        // Example: " 1920x1080 [SAR 1:1 DAR 16:9]", leading space included; the bracket is added
        // only when a SAR other than "0:1" and a DAR are both given.
        result.Size = " " + std::to_string(facts.Width) + "x" + std::to_string(facts.Height);
        const std::string sarText = Text(stream, "sample_aspect_ratio");
        const std::string darText = Text(stream, "display_aspect_ratio");
        if (!sarText.empty() && sarText != "0:1" && !darText.empty())
            result.Size += " [SAR " + sarText + " DAR " + darText + "]";
    }
}

void ReadAudio(const QJsonObject& stream, MediaFacts& facts)
{
    if (facts.AudioStreams++ > 0)
        return;
    facts.AudioCodec = Text(stream, "codec_name");
    facts.AudioProfile = Text(stream, "profile");
    facts.SampleRate = static_cast<int>(Number(stream.value(QLatin1String("sample_rate"))));
    facts.Channels = stream.value(QLatin1String("channels")).toInt();
    facts.AudioKbps = static_cast<int>(std::lround(Number(stream.value(QLatin1String("bit_rate"))) / 1000));
}

// Forced is the stream's disposition, never its title or a tag.
void ReadSubtitle(const QJsonObject& stream, MediaFacts& facts)
{
    // The index is taken before the codec is appended, so it is this stream's position in
    // SubtitleCodecs: the third subtitle stream gives 2.
    if (stream.value(QLatin1String("disposition")).toObject().value(QLatin1String("forced")).toInt() == 1)
        facts.ForcedSubtitles.push_back(facts.SubtitleCodecs.size());
    facts.SubtitleCodecs.push_back(Text(stream, "codec_name"));
}

// As the banner writes a duration: hours, minutes, seconds to hundredths.
std::string LengthText(double seconds)
{
    // Example: 3725.456 s is 372546 hundredths, printed "01:02:05.46"; 100 hours or more print
    // more than two hour digits.
    const long long hundredths = std::llround(seconds * 100);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
    return text;
}

// A container without a video bit rate of its own (Matroska): the whole
// file's rate less the sound's.
void EstimateVideoKbps(const QJsonObject& format, MediaFacts& facts)
{
    // Needs the streams read first, because it uses AudioKbps and HasVideo; a rate the video
    // stream gave is kept.
    if (facts.VideoKbps > 0 || !facts.HasVideo())
        return;
    const double total = Number(format.value(QLatin1String("bit_rate"))) / 1000;
    if (total > 0)
        facts.VideoKbps = std::max(1, static_cast<int>(std::lround(total)) - facts.AudioKbps);
}

}   // namespace

QString MachineProbeProgram(const QString& encoderPath)
{
    // canonicalFilePath follows links and is empty when the file does not exist; then only the
    // PATH is searched.
    const QString target = QFileInfo(encoderPath).canonicalFilePath();
    if (!target.isEmpty()) {
        const QFileInfo beside(QFileInfo(target).absolutePath() + QStringLiteral("/ffprobe"));
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

QStringList MachineProbeArgs(const std::string& inputPath)
{
    // -v error keeps everything but errors out of the output; the report itself is JSON of both
    // the streams and the container.
    return {QStringLiteral("-v"),
            QStringLiteral("error"),
            QStringLiteral("-of"),
            QStringLiteral("json"),
            QStringLiteral("-show_streams"),
            QStringLiteral("-show_format"),
            QStringLiteral("-i"),
            QString::fromStdString(EncoderPathArgument(inputPath))};
}

std::optional<ProbeResult> ReadProbeJson(const QByteArray& text)
{
    // Error lines may come before the report on the same channel.
    const qsizetype start = text.startsWith('{') ? 0 : text.indexOf("\n{");
    if (start < 0)
        return std::nullopt;
    // The slice may begin with the newline before the brace, which JSON takes as whitespace; text
    // that does not parse gives a null document, no streams and so nullopt.
    const QJsonDocument document = QJsonDocument::fromJson(text.mid(start));
    const QJsonArray streams = document.object().value(QLatin1String("streams")).toArray();
    if (!document.isObject() || streams.isEmpty())
        return std::nullopt;
    ProbeResult result;
    MediaFacts& facts = result.Facts;
    facts.Machine = true;
    for (const QJsonValue& value : streams) {
        const QJsonObject stream = value.toObject();
        const QString type = stream.value(QLatin1String("codec_type")).toString();
        if (type == QLatin1String("video"))
            ReadVideo(stream, result);
        else if (type == QLatin1String("audio"))
            ReadAudio(stream, facts);
        else if (type == QLatin1String("subtitle"))
            ReadSubtitle(stream, facts);
    }
    const QJsonObject format = document.object().value(QLatin1String("format")).toObject();
    facts.Container = Text(format, "format_name");
    EstimateVideoKbps(format, facts);
    bool ok = false;
    // The duration comes as text; one that does not read leaves Length empty.
    const double duration = format.value(QLatin1String("duration")).toString().toDouble(&ok);
    if (ok && duration >= 0)
        result.Length = LengthText(duration);
    return result;
}
