/*
 * Reads what the encoder's banner says about the input's streams into MediaFacts, and writes those
 * facts as one journal line and reads them back. ParseMediaFacts starts after the echo of the
 * input path. It cuts each "Stream #" line at its kind marker into comma fields, which ReadVideo
 * or ReadAudio read; only the first video and the first audio stream fill in facts, and later ones
 * are only counted. The journal text is key=value items joined by ';'. Reading it back skips
 * unknown keys and leaves absent keys at their defaults, so a text without "mr" reads as not
 * machine-probed.
 */
#include "media/MediaFacts.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

constexpr auto npos = std::string::npos;

// A number written with a dot whatever the locale; `end` is where it stopped
// (at the text when there is no number).
double ReadNumber(const std::string& text, const char** end = nullptr)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (end)
        *end = result.ec == std::errc() ? result.ptr : text.c_str();
    return result.ec == std::errc() ? value : 0;
}

// The comma-separated fields of a stream description; commas inside
// parentheses or brackets do not separate.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    // Parentheses and brackets share one depth, and a closer without an opener is ignored.
    // "yuv420p(tv, bt709), 1920x1080 [SAR 1:1 DAR 16:9], 25 fps" gives three fields.
    int depth = 0;
    for (char c : line) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        if (c == ',' && depth == 0) {
            fields.push_back(field);
            field.clear();
            continue;
        }
        field += c;
    }
    // The last field is pushed even when empty, so the result is never empty and callers may take
    // front().
    fields.push_back(field);
    for (std::string& f : fields) {
        // Blanks are trimmed at both ends; a field of blanks only becomes empty.
        const std::size_t first = f.find_first_not_of(' ');
        f = first == npos ? std::string() : f.substr(first, f.find_last_not_of(' ') - first + 1);
    }
    return fields;
}

std::string FirstWord(const std::string& text)
{
    // "h264 (High)" gives "h264" and "yuv420p(tv, bt709)" gives "yuv420p"; with neither mark the
    // whole text is returned.
    const std::size_t end = text.find_first_of(" (");
    return text.substr(0, end);
}

// "29.97 fps", "1k tbr": the number before the unit, 0 when absent.
double NumberBefore(const std::vector<std::string>& fields, const std::string& unit)
{
    for (const std::string& field : fields) {
        // The field must end in the unit with at least one character before the separating blank,
        // which is cut off with the unit. A field that does not start with a number is passed
        // over.
        if (field.size() <= unit.size() + 1 || field.compare(field.size() - unit.size(), unit.size(), unit) != 0)
            continue;
        const std::string number = field.substr(0, field.size() - unit.size() - 1);
        const char* end = nullptr;
        double value = ReadNumber(number, &end);
        if (end == number.c_str())
            continue;
        // A "k" suffix counts thousands: "1k tbr" reads 1, stops at 'k' and gives 1000.
        if (*end == 'k')
            value *= 1000;
        return value;
    }
    return 0;
}

int ChannelsOf(const std::string& layout)
{
    // Layouts are matched as prefixes in this order, so "5.1(side)" gives 6. Otherwise "6
    // channels" is read by its leading number. Fields such as "fltp" or "48000 Hz" give 0.
    static const std::pair<const char*, int> named[] = {
        {"mono", 1}, {"stereo", 2}, {"2.1", 3}, {"3.0", 3},       {"quad", 4},      {"4.0", 4},    {"5.0", 5},
        {"5.1", 6},  {"6.1", 7},    {"7.1", 8}, {"hexagonal", 6}, {"octagonal", 8}, {"downmix", 2}};
    for (const auto& [name, count] : named)
        if (layout.rfind(name, 0) == 0)
            return count;
    if (const std::size_t at = layout.find(" channels"); at != npos)
        return std::atoi(layout.c_str());
    return 0;
}

// "yuv420p10le(tv, bt2020nc/bt2020/arib-std-b67, progressive)".
void ReadPixelFormat(const std::string& field, MediaFacts& facts)
{
    const std::string format = FirstWord(field);
    // Each listed depth whose digits appear in the format name sets BitDepth, and a later match
    // overwrites an earlier one. With no match the depth stays as it was, 8 by default.
    // "yuv420p10le" gives 10.
    for (int depth : {10, 12, 16, 9})
        if (format.find(std::to_string(depth)) != npos)
            facts.BitDepth = depth;
    const std::size_t open = field.find('(');
    if (open == npos)
        return;
    // "progressive" and "... first" parts set FieldOrder, and the range words tv and pc are
    // skipped. Any other part sets Transfer from the text after its last '/'. "(tv,
    // bt2020nc/bt2020/arib-std-b67, progressive)" gives Transfer "arib-std-b67" and FieldOrder
    // "progressive".
    for (const std::string& part : Fields(field.substr(open + 1, field.rfind(')') - open - 1))) {
        if (part == "progressive" || part.find(" first") != npos)
            facts.FieldOrder = part;
        else if (part == "tv" || part == "pc")
            continue;
        else
            facts.Transfer = part.substr(part.rfind('/') == npos ? 0 : part.rfind('/') + 1);
    }
}

// "720x576 [SAR 16:15 DAR 4:3]".
bool ReadPictureSize(const std::string& field, MediaFacts& facts)
{
    int width = 0, height = 0, sarNum = 0, sarDen = 0;
    // The field must start with "WxH". "720x576 [SAR 16:15 DAR 4:3]" gives 720, 576 and SAR 16:15.
    // Without a readable positive SAR the size alone is taken and the SAR stays.
    if (std::sscanf(field.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
        return false;
    facts.Width = width;
    facts.Height = height;
    if (const std::size_t sar = field.find("SAR ");
        sar != npos && std::sscanf(field.c_str() + sar, "SAR %d:%d", &sarNum, &sarDen) == 2 && sarNum > 0 &&
        sarDen > 0) {
        facts.SarNum = sarNum;
        facts.SarDen = sarDen;
    }
    return true;
}

// The banner's "tbr" is the rate every picture's time fits: a variable-rate
// recording shows its bursts there while "fps" gives its average.
void ReadPeakFrameRate(const std::vector<std::string>& fields, MediaFacts& facts)
{
    facts.PeakFrameRate = NumberBefore(fields, "tbr");
}

void ReadVideo(const std::vector<std::string>& fields, const std::string& line, MediaFacts& facts)
{
    // Cover art in a music file is a picture, not a video to convert.
    if (line.find("(attached pic)") != npos)
        return;
    // The count goes up for every video stream that is not cover art, but only the first one goes
    // on to read its facts.
    if (facts.VideoStreams++ > 0)
        return;
    facts.VideoCodec = FirstWord(fields.front());
    // The size is looked for from field 1 on. When it is not in field 1, the field just before it
    // is read as the pixel format, as in {"h264 (High)", "yuv420p(tv, bt709, progressive)",
    // "1920x1080 [SAR 1:1 DAR 16:9]", ...}.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (ReadPictureSize(fields[i], facts)) {
            if (i >= 2)
                ReadPixelFormat(fields[i - 1], facts);
            break;
        }
    }
    facts.FrameRate = NumberBefore(fields, "fps");
    // Without "fps" the tbr rate stands in for the average.
    if (facts.FrameRate <= 0)
        facts.FrameRate = NumberBefore(fields, "tbr");
    ReadPeakFrameRate(fields, facts);
}

void ReadAudio(const std::vector<std::string>& fields, MediaFacts& facts)
{
    if (facts.AudioStreams++ > 0)
        return;
    facts.AudioCodec = FirstWord(fields.front());
    facts.SampleRate = static_cast<int>(NumberBefore(fields, "Hz"));
    // The first field that names a layout gives the channels. For {"aac (LC)", "48000 Hz",
    // "stereo", "fltp", "128 kb/s"} the facts are 48000 Hz and 2 channels.
    for (const std::string& field : fields)
        if (const int channels = ChannelsOf(field); channels > 0) {
            facts.Channels = channels;
            break;
        }
}

// Journal values hold no item separator.
std::string JournalValue(std::string value)
{
    // Keeps a value from splitting into two journal items when it is read back.
    for (char& c : value)
        if (c == ';')
            c = ',';
    return value;
}

}   // namespace

int NormalRotation(double degrees)
{
    // The angle is rounded to the nearest quarter turn and wrapped into 0..3, even for negative
    // angles. -90 gives quarter -1, then 3, then 270; 45 rounds to 90.
    const int quarter = static_cast<int>(std::lround(degrees / 90.0));
    return ((quarter % 4) + 4) % 4 * 90;
}

bool MediaFacts::Chroma420() const
{
    // Only an exact PixelFormat name counts.
    for (const char* format : {"yuv420p", "yuvj420p", "nv12", "yuv420p10le", "yuv420p10be", "p010le"})
        if (PixelFormat == format)
            return true;
    return false;
}

bool MediaFacts::SubtitleForced(std::size_t track) const
{
    for (const std::size_t forced : ForcedSubtitles)
        if (forced == track)
            return true;
    return false;
}

bool MediaFacts::Interlaced() const
{
    // "top first" and "bottom first" count as interlaced; "progressive" and empty do not.
    return FieldOrder.find(" first") != npos;
}

bool MediaFacts::Hdr() const
{
    // The HLG and PQ transfer names.
    return Transfer == "arib-std-b67" || Transfer == "smpte2084";
}

MediaFacts ParseMediaFacts(const std::string& text, const std::string& inputPath)
{
    MediaFacts facts;
    // Only the text after the first echo of the path is read. Without an echo the facts come back
    // as those of an input never probed.
    std::size_t at = text.find(inputPath);
    if (at == npos)
        return facts;
    at += inputPath.size();
    std::string lastKind;   // the kind of the stream the lines below belong to
    std::istringstream lines(text.substr(at));
    for (std::string line; std::getline(lines, line);) {
        // Drops the carriage return of output with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find("Stream #") != npos) {
            // Reset per stream line, so a rotation line under a stream of an unlisted kind is not
            // taken for video.
            lastKind.clear();
            for (const char* kind : {"Video", "Audio", "Subtitle", "Data", "Attachment"}) {
                // For example "Stream #0:0(und): Video: h264 (High), ..." is cut after ": Video:
                // ".
                const std::string marker = std::string(": ") + kind + ": ";
                const std::size_t found = line.find(marker);
                if (found == npos)
                    continue;
                lastKind = kind;
                const std::vector<std::string> fields = Fields(line.substr(found + marker.size()));
                if (lastKind == "Video")
                    ReadVideo(fields, line, facts);
                else if (lastKind == "Audio")
                    ReadAudio(fields, facts);
                else if (lastKind == "Subtitle")
                    facts.SubtitleCodecs.push_back(FirstWord(fields.front()));
                break;
            }
            continue;
        }
        // "displaymatrix: rotation of -90.00 degrees" under the first video stream.
        const std::size_t rotation = line.find("rotation of ");
        // The 12 skips "rotation of ". A rotation is taken only while the first video stream is
        // the only one counted. "-90.00 degrees" gives 270.
        if (rotation != npos && lastKind == "Video" && facts.VideoStreams == 1)
            facts.Rotation = NormalRotation(ReadNumber(line.substr(rotation + 12)));
        // The output's own stream lines follow here and must not be read as the input's.
        if (line.rfind("Output #", 0) == 0 || line.rfind("Stream mapping", 0) == 0)
            break;
    }
    return facts;
}

std::string MediaFactsText(const MediaFacts& f)
{
    std::ostringstream out;
    // Items are key=value joined by ';'. The SAR is written as "num:den".
    out << "v=" << f.VideoStreams << ';' << "vc=" << JournalValue(f.VideoCodec) << ';' << "w=" << f.Width << ';'
        << "h=" << f.Height << ';' << "sar=" << f.SarNum << ':' << f.SarDen << ';' << "rot=" << f.Rotation << ';'
        << "field=" << JournalValue(f.FieldOrder) << ';' << "trc=" << JournalValue(f.Transfer) << ';'
        << "bits=" << f.BitDepth << ';' << "fps=" << f.FrameRate << ';' << "a=" << f.AudioStreams << ';'
        << "ac=" << JournalValue(f.AudioCodec) << ';' << "ar=" << f.SampleRate << ';' << "ch=" << f.Channels << ';'
        << "sub=";
    for (std::size_t i = 0; i < f.SubtitleCodecs.size(); ++i)
        out << (i ? "," : "") << JournalValue(f.SubtitleCodecs[i]);
    // Keys an older journal lacks: such a task reads as one the banner probed.
    out << ";vp=" << JournalValue(f.VideoProfile) << ";vl=" << f.VideoLevel << ";pix=" << JournalValue(f.PixelFormat)
        << ";vk=" << f.VideoKbps << ";ap=" << JournalValue(f.AudioProfile) << ";ak=" << f.AudioKbps
        << ";fmt=" << JournalValue(f.Container) << ";mr=" << (f.Machine ? 1 : 0);
    // Forced tracks are written as subtitle positions joined by ',', such as "forced=0,2".
    out << ";peak=" << f.PeakFrameRate << ";forced=";
    for (std::size_t i = 0; i < f.ForcedSubtitles.size(); ++i)
        out << (i ? "," : "") << f.ForcedSubtitles[i];
    return out.str();
}

MediaFacts MediaFactsFromText(const std::string& text)
{
    MediaFacts f;
    std::istringstream in(text);
    // Each item is split at its first '='. The number is atoi's reading, 0 for a non-numeric
    // value, and only numeric keys use it. An unreadable "sar" falls back to 1:1, and "mr" is true
    // only for exactly 1.
    for (std::string item; std::getline(in, item, ';');) {
        const std::size_t eq = item.find('=');
        if (eq == npos)
            continue;
        const std::string key = item.substr(0, eq);
        const std::string value = item.substr(eq + 1);
        const int number = std::atoi(value.c_str());
        if (key == "v")
            f.VideoStreams = number;
        else if (key == "vc")
            f.VideoCodec = value;
        else if (key == "w")
            f.Width = number;
        else if (key == "h")
            f.Height = number;
        else if (key == "sar" && std::sscanf(value.c_str(), "%d:%d", &f.SarNum, &f.SarDen) != 2)
            f.SarNum = f.SarDen = 1;
        else if (key == "rot")
            f.Rotation = NormalRotation(number);
        else if (key == "field")
            f.FieldOrder = value;
        else if (key == "trc")
            f.Transfer = value;
        else if (key == "bits")
            f.BitDepth = number;
        else if (key == "fps")
            f.FrameRate = ReadNumber(value);
        else if (key == "a")
            f.AudioStreams = number;
        else if (key == "ac")
            f.AudioCodec = value;
        else if (key == "ar")
            f.SampleRate = number;
        else if (key == "ch")
            f.Channels = number;
        else if (key == "peak")
            f.PeakFrameRate = ReadNumber(value);
        else if (key == "vp")
            f.VideoProfile = value;
        else if (key == "vl")
            f.VideoLevel = number;
        else if (key == "pix")
            f.PixelFormat = value;
        else if (key == "vk")
            f.VideoKbps = number;
        else if (key == "ap")
            f.AudioProfile = value;
        else if (key == "ak")
            f.AudioKbps = number;
        else if (key == "fmt")
            f.Container = value;
        else if (key == "mr")
            f.Machine = number == 1;
        else if (key == "sub") {
            std::istringstream codecs(value);
            // The codec list keeps empty entries, so positions stay aligned with those written.
            for (std::string codec; std::getline(codecs, codec, ',');)
                f.SubtitleCodecs.push_back(codec);
        } else if (key == "forced") {
            std::istringstream tracks(value);
            // Only an entry made wholly of digits counts; "2x" or an empty entry is dropped.
            for (std::string track; std::getline(tracks, track, ',');) {
                std::size_t position = 0;
                const char* end = track.data() + track.size();
                if (const auto read = std::from_chars(track.data(), end, position);
                    read.ec == std::errc() && read.ptr == end)
                    f.ForcedSubtitles.push_back(position);
            }
        }
    }
    // A track the list does not hold is no track.
    std::erase_if(f.ForcedSubtitles, [&](std::size_t track) { return track >= f.SubtitleCodecs.size(); });
    // A SAR that is zero or negative in the text becomes 1:1, so readers may divide by SarDen.
    if (f.SarNum <= 0 || f.SarDen <= 0)
        f.SarNum = f.SarDen = 1;
    return f;
}

bool IsTextSubtitle(const std::string& codec)
{
    // Exact codec names only.
    for (const char* text : {"subrip", "srt", "ass", "ssa", "mov_text", "webvtt", "text", "microdvd", "subviewer"})
        if (codec == text)
            return true;
    return false;
}

bool IsPictureSubtitle(const std::string& codec)
{
    // Exact codec names only; these are the tracks ChooseSubtitleBurn may burn.
    for (const char* picture : {"dvd_subtitle", "hdmv_pgs_subtitle", "dvb_subtitle", "xsub"})
        if (codec == picture)
            return true;
    return false;
}
