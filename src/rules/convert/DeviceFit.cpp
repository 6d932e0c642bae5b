#include "convert/DeviceFit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "profiles/DeviceLimits.h"

namespace {

// What a switch of the profile means to the fitting; Other passes as given.
enum class Role {
    Other,
    Size,
    FrameRate,
    Aspect,
    VideoFilter,
    AudioFilter,
    PixelFormat,
    SampleRate,
    Channels,
    Level,
    VideoCodec,
    AudioCodec,
    NoVideo,
    NoAudio,
    NoSubtitles
};

Role RoleOf(const std::string& flag)
{
    static const std::pair<const char*, Role> roles[] = {{"-s", Role::Size},
                                                         {"-s:v", Role::Size},
                                                         {"-r", Role::FrameRate},
                                                         {"-r:v", Role::FrameRate},
                                                         {"-aspect", Role::Aspect},
                                                         {"-vf", Role::VideoFilter},
                                                         {"-filter:v", Role::VideoFilter},
                                                         {"-af", Role::AudioFilter},
                                                         {"-filter:a", Role::AudioFilter},
                                                         {"-pix_fmt", Role::PixelFormat},
                                                         {"-ar", Role::SampleRate},
                                                         {"-ac", Role::Channels},
                                                         {"-level", Role::Level},
                                                         {"-level:v", Role::Level},
                                                         {"-c:v", Role::VideoCodec},
                                                         {"-vcodec", Role::VideoCodec},
                                                         {"-codec:v", Role::VideoCodec},
                                                         {"-c:a", Role::AudioCodec},
                                                         {"-acodec", Role::AudioCodec},
                                                         {"-codec:a", Role::AudioCodec},
                                                         {"-vn", Role::NoVideo},
                                                         {"-an", Role::NoAudio},
                                                         {"-sn", Role::NoSubtitles}};
    for (const auto& [name, role] : roles)
        if (flag == name)
            return role;
    return Role::Other;
}

double ParseRate(const std::string& text)
{
    double numerator = 0, denominator = 1;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, numerator);
    if (first.ec != std::errc())
        return 0;
    if (first.ptr != end && *first.ptr == '/' &&
        (std::from_chars(first.ptr + 1, end, denominator).ec != std::errc() || denominator <= 0))
        return 0;
    return numerator / denominator;
}

// Even, at least 2, and not above limit (rounded down to even).
int EvenSide(double side, double limit)
{
    int even = 2 * static_cast<int>(std::lround(side / 2));
    const int ceiling = 2 * static_cast<int>(std::floor(limit / 2 + 1e-9));
    even = std::min(even, ceiling);
    return std::max(2, even);
}

bool Upright(double shownWidth, double shownHeight)
{
    return shownHeight > shownWidth;
}

PictureSize Turned(PictureSize box, bool upright)
{
    return upright ? PictureSize{box.Height, box.Width} : box;
}

// The containers that play on the devices: what they hold.
bool IsMp4Family(const std::string& type)
{
    return type == "mp4" || type == "m4v" || type == "mov" || type == "m4a";
}

bool Mp4HoldsVideo(const std::string& codec)
{
    for (const char* held : {"h264", "hevc", "mpeg4", "mpeg2video", "mpeg1video", "mjpeg", "av1", "vp9"})
        if (codec == held)
            return true;
    return false;
}

bool Mp4HoldsAudio(const std::string& codec)
{
    for (const char* held : {"aac", "mp3", "ac3", "eac3", "alac", "mp2", "opus"})
        if (codec == held)
            return true;
    return false;
}

bool EightBit(const std::string& pixelFormat, const std::string& codec)
{
    if (!pixelFormat.empty())
        return pixelFormat.find("10") == std::string::npos && pixelFormat.find("12") == std::string::npos;
    return codec != "libx265" && codec != "hevc";
}

std::string Plural(int count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// HLG or PQ light to SDR BT.709: linear light, tone-mapped, BT.709 again.
const char* const ToneMapChain =
    "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
    "zscale=t=bt709:m=bt709:r=tv";

struct Wanted {
    std::string Size, FrameRate, Aspect, PixelFormat, SampleRate, Channels, VideoCodec, AudioCodec;
    std::vector<std::string> VideoFilters, AudioFilters;
    bool NoVideo = false, NoAudio = false, NoSubtitles = false;
};

void Add(CommandPieces& pieces, const std::string& flag, const std::string& value)
{
    pieces.Text += " " + flag + " " + value;
    pieces.Args.push_back(flag);
    pieces.Args.push_back(value);
}

// Gathers the switches the fitting decides into `wanted` and gives the rest
// in order, a stream MP4 can't hold converted instead of copied.
void GatherSwitches(const ProfileArguments& profile, const MediaFacts& facts, Wanted& wanted, FittedArguments& fitted)
{
    const bool known = facts.HasVideo() || facts.HasAudio();
    CommandPieces& out = fitted.Args;
    for (const ProfileSwitch& piece : profile.Switches) {
        const Role role = piece.Switch.find(' ') == std::string::npos ? RoleOf(piece.Switch) : Role::Other;
        switch (role) {
        case Role::Size: wanted.Size = piece.Value; continue;
        case Role::FrameRate: wanted.FrameRate = piece.Value; continue;
        case Role::Aspect: wanted.Aspect = piece.Value; continue;
        case Role::VideoFilter: wanted.VideoFilters.push_back(piece.Value); continue;
        case Role::AudioFilter: wanted.AudioFilters.push_back(piece.Value); continue;
        case Role::PixelFormat: wanted.PixelFormat = piece.Value; continue;
        case Role::SampleRate: wanted.SampleRate = piece.Value; continue;
        case Role::Channels: wanted.Channels = piece.Value; continue;
        case Role::Level:
            if (!profile.Device.H264Level.empty())
                continue;   // the device's level decides
            break;
        case Role::NoVideo: wanted.NoVideo = true; break;
        case Role::NoAudio: wanted.NoAudio = true; break;
        case Role::NoSubtitles: wanted.NoSubtitles = true; break;
        case Role::VideoCodec: wanted.VideoCodec = piece.Value; break;
        case Role::AudioCodec: wanted.AudioCodec = piece.Value; break;
        case Role::Other: break;
        }
        CommandPieces given = ProfileArguments{{piece}, {}, profile.Type}.AsGiven();
        // Copying a stream the container can't hold fails; that stream alone is converted.
        if (known && IsMp4Family(profile.Type) && piece.Value == "copy") {
            if (role == Role::VideoCodec && facts.HasVideo() && !Mp4HoldsVideo(facts.VideoCodec)) {
                given = {};
                Add(given, piece.Switch, "libx264");
                wanted.VideoCodec = "libx264";
                if (wanted.PixelFormat.empty())
                    wanted.PixelFormat = "yuv420p";
                fitted.Notes.push_back("The video (" + facts.VideoCodec + ", which " + profile.Type +
                                       " can't hold) is converted to H.264.");
            } else if (role == Role::AudioCodec && facts.HasAudio() && !Mp4HoldsAudio(facts.AudioCodec)) {
                given = {};
                Add(given, piece.Switch, "aac");
                wanted.AudioCodec = "aac";
                fitted.Notes.push_back("The sound (" + facts.AudioCodec + ", which " + profile.Type +
                                       " can't hold) is converted to AAC.");
            }
        }
        out.Append(given);
    }
}

// The scale filter that fits the picture into the chosen and the device's
// boxes; empty when the picture already has its fitted size and square pixels.
std::string ScaleFilter(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device)
{
    PictureSize box;
    if (!ParseBoxSize(wanted.Size, box.Width, box.Height))
        box = {};
    const PictureSize deviceBox{device.MaxWidth, device.MaxHeight};
    if (facts.Width > 0 && facts.Height > 0) {
        const PictureSize size = FittedPictureSize(facts, box, deviceBox, wanted.Aspect);
        const bool rotated = facts.Rotation == 90 || facts.Rotation == 270;
        const PictureSize shownAsStored =
            rotated ? PictureSize{facts.Height, facts.Width} : PictureSize{facts.Width, facts.Height};
        if (size == shownAsStored && facts.SarNum == facts.SarDen)
            return {};
        return "scale=" + std::to_string(size.Width) + ":" + std::to_string(size.Height);
    }
    if (box.Width > 0 || deviceBox.Width > 0) {
        // Nothing known of the picture: the encoder fits it into the box.
        const PictureSize limit = box.Width > 0 ? box : deviceBox;
        return "scale=w='min(" + std::to_string(limit.Width) + ",iw)':h='min(" + std::to_string(limit.Height) +
               ",ih)':force_original_aspect_ratio=decrease:force_divisible_by=2";
    }
    return "scale=trunc(iw/2)*2:trunc(ih/2)*2";
}

std::string Joined(const std::vector<std::string>& filters)
{
    std::string joined;
    for (const std::string& filter : filters)
        joined += (joined.empty() ? "" : ",") + filter;
    return joined;
}

// The one filter chain (deinterlace, the profile's own filters, tone map,
// scale, pixel format), the colour tags, the frame rate and the level.
void AddVideo(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device, CommandPieces& out)
{
    const bool known = facts.HasVideo() || facts.HasAudio();
    std::vector<std::string> chain;
    bool deinterlace = false;
    for (const std::string& filter : wanted.VideoFilters) {
        if (filter == "auto") {
            // Without the input's facts the encoder looks at each frame itself.
            if (!known)
                chain.push_back("yadif=deint=interlaced");
            deinterlace = deinterlace || facts.Interlaced();
        } else if (filter.rfind("yadif", 0) == 0 || filter.rfind("bwdif", 0) == 0) {
            deinterlace = true;
        } else {
            chain.push_back(filter);   // the profile's own filters, after deinterlacing
        }
    }
    if (deinterlace)
        chain.insert(chain.begin(), "yadif");
    const bool toneMap = facts.Hdr() && EightBit(wanted.PixelFormat, wanted.VideoCodec);
    if (toneMap)
        chain.push_back(ToneMapChain);
    if (const std::string scale = ScaleFilter(wanted, facts, device); !scale.empty())
        chain.push_back(scale);
    chain.push_back("setsar=1");
    if (!wanted.PixelFormat.empty())
        chain.push_back("format=" + wanted.PixelFormat);
    Add(out, "-vf", Joined(chain));
    if (toneMap)
        for (const char* flag : {"-color_primaries", "-color_trc", "-colorspace"})
            Add(out, flag, "bt709");

    const double rate = wanted.FrameRate.empty() ? facts.FrameRate : ParseRate(wanted.FrameRate);
    if (const std::string fittedRate = FittedFrameRate(rate, device.MaxFrameRate); !fittedRate.empty())
        Add(out, "-r", fittedRate);
    else if (!wanted.FrameRate.empty())
        Add(out, "-r", wanted.FrameRate);
    if (!device.H264Level.empty() && (wanted.VideoCodec == "libx264" || wanted.VideoCodec == "h264")) {
        Add(out, "-level:v", device.H264Level);
        if (device.MaxVideoKbps > 0) {
            Add(out, "-maxrate", std::to_string(device.MaxVideoKbps) + "k");
            Add(out, "-bufsize", std::to_string(device.MaxVideoKbps) + "k");
        }
    }
}

// One audio filter chain, and rate and channels within the device's limits.
void AddAudio(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device, CommandPieces& out)
{
    if (!wanted.AudioFilters.empty())
        Add(out, "-af", Joined(wanted.AudioFilters));
    const int rate = wanted.SampleRate.empty() ? facts.SampleRate : std::atoi(wanted.SampleRate.c_str());
    if (const int fittedRate = FittedSampleRate(rate, device.MaxSampleRate); fittedRate > 0)
        Add(out, "-ar", std::to_string(fittedRate));
    else if (!wanted.SampleRate.empty())
        Add(out, "-ar", wanted.SampleRate);
    const int channels = wanted.Channels.empty() ? facts.Channels : std::atoi(wanted.Channels.c_str());
    if (device.MaxChannels > 0 && channels > device.MaxChannels)
        Add(out, "-ac", std::to_string(device.MaxChannels));
    else if (!wanted.Channels.empty())
        Add(out, "-ac", wanted.Channels);
}

}   // namespace

PictureSize FittedPictureSize(const MediaFacts& facts, PictureSize box, PictureSize deviceBox,
                              const std::string& aspect)
{
    double width = facts.Width * static_cast<double>(facts.SarNum) / facts.SarDen;
    double height = facts.Height;
    if (facts.Rotation == 90 || facts.Rotation == 270)
        std::swap(width, height);
    const bool upright = Upright(width, height);
    if (const double ratio = ParseRate([&] {
            std::string text = aspect;
            std::replace(text.begin(), text.end(), ':', '/');
            return text;
        }());
        ratio > 0) {
        // The user's shape, taken as the long side to the short one.
        const double longToShort = std::max(ratio, 1 / ratio);
        if (upright)
            width = height / longToShort;
        else
            width = height * longToShort;
    }
    // Never larger than shown, nor than either box.
    double scale = 1;
    double widthLimit = width;
    double heightLimit = height;
    for (PictureSize limit : {box, deviceBox}) {
        limit = Turned(limit, upright);
        if (limit.Width <= 0 || limit.Height <= 0)
            continue;
        scale = std::min({scale, limit.Width / width, limit.Height / height});
        widthLimit = std::min<double>(widthLimit, limit.Width);
        heightLimit = std::min<double>(heightLimit, limit.Height);
    }
    return {EvenSide(width * scale, widthLimit), EvenSide(height * scale, heightLimit)};
}

std::string FittedFrameRate(double wanted, double limit)
{
    if (wanted <= 0 || limit <= 0 || wanted <= limit * 1.001)
        return {};
    static const std::pair<double, const char*> usual[] = {{24000.0 / 1001, "24000/1001"},
                                                           {24, "24"},
                                                           {25, "25"},
                                                           {30000.0 / 1001, "30000/1001"},
                                                           {30, "30"},
                                                           {50, "50"},
                                                           {60000.0 / 1001, "60000/1001"},
                                                           {60, "60"},
                                                           {15, "15"},
                                                           {12.5, "12.5"},
                                                           {20, "20"}};
    const double divisor = std::ceil(wanted / (limit * 1.001));
    const double divided = wanted / divisor;
    const char* nearest = nullptr;
    double distance = 0;
    for (const auto& [rate, text] : usual) {
        const double off = std::fabs(divided - rate);
        if (off <= rate * 0.005 && rate <= limit * 1.001 && (!nearest || off < distance)) {
            nearest = text;
            distance = off;
        }
    }
    if (nearest)
        return nearest;
    char text[32];
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

int FittedSampleRate(int wanted, int limit)
{
    if (wanted <= 0 || limit <= 0 || wanted <= limit)
        return 0;
    if (wanted % 11025 == 0 && limit >= 44100)
        return 44100;
    return std::min(limit, 48000);
}

FittedArguments FitToDevice(const ProfileArguments& profile, const MediaFacts& facts)
{
    FittedArguments fitted;
    // No profile (its file is gone): nothing asked for, nothing fitted.
    if (profile.Switches.empty())
        return fitted;
    Wanted wanted;
    GatherSwitches(profile, facts, wanted, fitted);
    CommandPieces& out = fitted.Args;
    const bool known = facts.HasVideo() || facts.HasAudio();
    const bool videoOut = !wanted.NoVideo && (!known || facts.HasVideo());
    if (videoOut && wanted.VideoCodec != "copy")
        AddVideo(wanted, facts, profile.Device, out);
    else if (videoOut && !wanted.PixelFormat.empty())
        Add(out, "-pix_fmt", wanted.PixelFormat);
    const bool audioOut = !wanted.NoAudio && (!known || facts.HasAudio());
    if (audioOut && wanted.AudioCodec != "copy")
        AddAudio(wanted, facts, profile.Device, out);
    fitted.ExpectsVideo = known && videoOut;
    fitted.ExpectsAudio = known && audioOut;

    // Subtitles: text ones become MP4 text where the output is MP4 video; the rest are left out.
    const bool keepsText = videoOut && IsMp4Family(profile.Type) && profile.Type != "m4a" && !wanted.NoSubtitles;
    const auto textCount = std::count_if(facts.SubtitleCodecs.begin(), facts.SubtitleCodecs.end(), IsTextSubtitle);
    int keptSubtitles = 0;
    if (keepsText && textCount > 0) {
        Add(out, "-c:s", "mov_text");
        keptSubtitles = 1;
    } else if (!wanted.NoSubtitles) {
        out.Text += " -sn";
        out.Args.push_back("-sn");
    }
    if (const int left = static_cast<int>(facts.SubtitleCodecs.size()) - keptSubtitles; left > 0)
        fitted.Notes.push_back("Left out: " + Plural(left, "subtitle track", "subtitle tracks") + ".");
    if (audioOut && facts.AudioStreams > 1)
        fitted.Notes.push_back("Left out: " + Plural(facts.AudioStreams - 1, "more audio track", "more audio tracks") +
                               " (the first is kept).");
    if (videoOut && facts.VideoStreams > 1)
        fitted.Notes.push_back("Left out: " + Plural(facts.VideoStreams - 1, "more video track", "more video tracks") +
                               " (the first is kept).");
    return fitted;
}
