#include "convert/DeviceFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "convert/CodecLevels.h"
#include "convert/SpaceCheck.h"
#include "convert/StreamKeep.h"
#include "convert/SubtitleBurn.h"
#include "base/NumberText.h"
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
    VideoRate,
    Quality,
    X265Params,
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
                                                         {"-b:v", Role::VideoRate},
                                                         {"-vb", Role::VideoRate},
                                                         {"-crf", Role::Quality},
                                                         {"-q:v", Role::Quality},
                                                         {"-qscale:v", Role::Quality},
                                                         {"-x265-params", Role::X265Params},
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
    std::string VideoRate, Level, X265Params;
    std::vector<std::string> VideoFilters, AudioFilters;
    bool NoVideo = false, NoAudio = false, NoSubtitles = false, QualityGiven = false;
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
        case Role::Level: wanted.Level = piece.Value; continue;   // unless the output decides it
        case Role::X265Params: wanted.X265Params = piece.Value; continue;
        case Role::VideoRate: wanted.VideoRate = piece.Value; break;
        case Role::Quality: wanted.QualityGiven = true; break;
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

PictureSize WantedBox(const Wanted& wanted)
{
    PictureSize box;
    if (!ParseBoxSize(wanted.Size, box.Width, box.Height))
        box = {};
    return box;
}

// The picture the output gets; 0x0 when the input's is not known.
PictureSize OutputPictureSize(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device)
{
    if (facts.Width <= 0 || facts.Height <= 0)
        return {};
    return FittedPictureSize(facts, WantedBox(wanted), {device.MaxWidth, device.MaxHeight}, wanted.Aspect);
}

// The scale filter that fits the picture into the chosen and the device's
// boxes; empty when the picture already has its fitted size and square pixels.
std::string ScaleFilter(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device)
{
    const PictureSize box = WantedBox(wanted);
    const PictureSize deviceBox{device.MaxWidth, device.MaxHeight};
    if (const PictureSize size = OutputPictureSize(wanted, facts, device); size.Width > 0) {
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

// The output's frame rate, asked for when the device needs it. A variable-rate
// input counts by its bursts, not its average, so no second of the output
// holds more pictures than the device plays; -r makes the rate constant then.
// Gives the rate the output has, 0 when not known.
double AddFrameRate(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device, CommandPieces& out)
{
    const double rate =
        wanted.FrameRate.empty() ? std::max(facts.FrameRate, facts.PeakFrameRate) : ParseRate(wanted.FrameRate);
    if (const std::string fitted = FittedFrameRate(rate, device.MaxFrameRate); !fitted.empty()) {
        Add(out, "-r", fitted);
        return ParseRate(fitted);
    }
    if (!wanted.FrameRate.empty())
        Add(out, "-r", wanted.FrameRate);
    return rate;
}

bool IsH264(const std::string& codec)
{
    return codec == "libx264" || codec == "h264";
}

bool IsHevc(const std::string& codec)
{
    return codec == "libx265" || codec == "hevc";
}

// The lowest level that holds the output (never above the device's) and the
// encoder's buffer set to what that level allows, so the stream is what its
// level says. Without the picture's size the device's own level stands.
void AddLevelAndBuffer(const Wanted& wanted, PictureSize size, double frameRate, const DeviceLimits& device,
                       CommandPieces& out)
{
    const bool h264 = IsH264(wanted.VideoCodec);
    const bool hevc = IsHevc(wanted.VideoCodec);
    std::optional<CodecLevel> level;
    if (h264 || hevc) {
        const LevelFamily family = h264 ? LevelFamily::H264 : LevelFamily::Hevc;
        const std::string& ceiling = h264 ? device.H264Level : device.HevcLevel;
        const double perSecond = frameRate > 0 ? frameRate : device.MaxFrameRate > 0 ? device.MaxFrameRate : 30;
        const double askedKbps = BitRateKbits(wanted.VideoRate).value_or(0);
        level = size.Width > 0 ? LowestLevel(family, size.Width, size.Height, perSecond, askedKbps, ceiling)
                               : LevelNamed(family, ceiling);
    }
    if (!level) {
        if (!wanted.Level.empty())
            Add(out, "-level:v", wanted.Level);
        if (!wanted.X265Params.empty())
            Add(out, "-x265-params", wanted.X265Params);
        return;
    }
    const int maxKbps = device.MaxVideoKbps > 0 ? std::min(level->MaxKbps, device.MaxVideoKbps) : level->MaxKbps;
    const int bufferKbits =
        device.MaxVideoKbps > 0 ? std::min(level->BufferKbits, device.MaxVideoKbps) : level->BufferKbits;
    if (h264)
        Add(out, "-level:v", level->Name);
    else
        Add(out, "-x265-params",
            (wanted.X265Params.empty() ? "" : wanted.X265Params + ":") + "level-idc=" + level->Name +
                ":no-high-tier=1");
    Add(out, "-maxrate", std::to_string(maxKbps) + "k");
    Add(out, "-bufsize", std::to_string(bufferKbits) + "k");
}

// "Auto" (no rate asked for) is the encoder's constant quality, spelled out,
// so no encoder falls back to a low rate of its own; the level's buffer caps it.
void AddConstantQuality(const Wanted& wanted, CommandPieces& out)
{
    if (!wanted.VideoRate.empty() || wanted.QualityGiven)
        return;
    if (const ConstantQuality quality = ConstantQualityOf(wanted.VideoCodec); !quality.Switch.empty())
        Add(out, quality.Switch, quality.Value);
}

std::string Joined(const std::vector<std::string>& filters)
{
    std::string joined;
    for (const std::string& filter : filters)
        joined += (joined.empty() ? "" : ",") + filter;
    return joined;
}

// The one filter chain (deinterlace, the profile's own filters, tone map,
// scale, pixel format), behind the burned subtitles when there are any; the
// colour tags, the frame rate and the level.
void AddVideo(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device,
              const std::optional<SubtitleBurn>& burn, CommandPieces& out)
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
    if (burn)
        Add(out, "-filter_complex", BurnFilterGraph(*burn, facts, Joined(chain)));
    else
        Add(out, "-vf", Joined(chain));
    if (toneMap)
        for (const char* flag : {"-color_primaries", "-color_trc", "-colorspace"})
            Add(out, flag, "bt709");

    const double frameRate = AddFrameRate(wanted, facts, device, out);
    AddLevelAndBuffer(wanted, OutputPictureSize(wanted, facts, device), frameRate, device, out);
    AddConstantQuality(wanted, out);
}

// Sound that starts later than the picture gets silence before it, and gaps
// in it are filled, so it plays where it was in every container: AVI keeps no
// start time for sound, and players skip an MP4's empty edit at will. Sound
// that starts earlier keeps its place by the picture's own start time.
const char* const SoundInPlace = "aresample=async=1:first_pts=0";

// One audio filter chain, and rate and channels within the device's limits.
void AddAudio(const Wanted& wanted, const MediaFacts& facts, const DeviceLimits& device, CommandPieces& out)
{
    std::vector<std::string> chain{SoundInPlace};
    chain.insert(chain.end(), wanted.AudioFilters.begin(), wanted.AudioFilters.end());
    Add(out, "-af", Joined(chain));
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

// Which tracks the output keeps. An MP4-family output takes every audio track
// (each converted as the profile says, the first marked default) and every
// text subtitle as MP4 text, each with its language; other containers keep
// one of each. Chapters go along, and the recording's date, place and title
// are copied as they are (the encoder drops the date unless told to copy).
// A burned subtitle track is in the picture. What is left out is said.
void AddTracks(const ProfileArguments& profile, const Wanted& wanted, const MediaFacts& facts, bool videoOut,
               bool audioOut, bool burned, FittedArguments& fitted)
{
    const std::string& type = profile.Type;
    CommandPieces& out = fitted.Args;
    const bool known = facts.HasVideo() || facts.HasAudio();
    const bool everyTrack = known && IsMp4Family(type);
    std::vector<std::size_t> textTracks;
    for (std::size_t i = 0; i < facts.SubtitleCodecs.size(); ++i)
        if (IsTextSubtitle(facts.SubtitleCodecs[i]))
            textTracks.push_back(i);
    const bool keepsText = videoOut && IsMp4Family(type) && type != "m4a" && !wanted.NoSubtitles && !textTracks.empty();
    int keptAudio = audioOut && facts.AudioStreams > 0 ? 1 : 0;
    std::size_t keptSubtitles = keepsText ? 1 : 0;
    if (everyTrack) {
        // "?": an input that changed since it was probed loses a track, not the task.
        if (videoOut)
            Add(out, "-map", burned ? BurnedPictureLabel : "0:V:0?");   // the picture, never cover art
        if (audioOut && profile.FirstAudioOnly) {
            Add(out, "-map", "0:a:0?");
        } else if (audioOut) {
            Add(out, "-map", "0:a?");
            keptAudio = facts.AudioStreams;
        }
        if (keepsText) {
            for (const std::size_t track : textTracks)
                Add(out, "-map", "0:s:" + std::to_string(track) + "?");
            keptSubtitles = textTracks.size();
        }
        for (int track = 0; track < keptAudio; ++track)
            Add(out, "-disposition:a:" + std::to_string(track), track == 0 ? "default" : "0");
    } else if (burned) {
        // A mapped picture turns the encoder's own choice of streams off: the sound is mapped too.
        Add(out, "-map", BurnedPictureLabel);
        if (audioOut)
            Add(out, "-map", "0:a:0?");
    }
    if (known)
        Add(out, "-map_metadata", "0");
    if (keepsText)
        Add(out, "-c:s", "mov_text");
    else if (!wanted.NoSubtitles) {
        out.Text += " -sn";
        out.Args.push_back("-sn");
    }
    const std::size_t inPicture = burned ? 1 : 0;
    if (const auto left = facts.SubtitleCodecs.size() - keptSubtitles - inPicture; left > 0)
        fitted.Notes.push_back("Left out: " + Plural(static_cast<int>(left), "subtitle track", "subtitle tracks") +
                               (textTracks.size() + inPicture < facts.SubtitleCodecs.size() && IsMp4Family(type)
                                    ? " (pictures, which " + type + " can't hold as text)."
                                    : "."));
    if (audioOut && facts.AudioStreams > keptAudio)
        fitted.Notes.push_back(
            "Left out: " + Plural(facts.AudioStreams - keptAudio, "more audio track", "more audio tracks") +
            " (the first is kept).");
    if (videoOut && facts.VideoStreams > 1)
        fitted.Notes.push_back("Left out: " + Plural(facts.VideoStreams - 1, "more video track", "more video tracks") +
                               " (the first is kept).");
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

ConstantQuality ConstantQualityOf(const std::string& codec)
{
    if (IsH264(codec))
        return {"-crf", "23"};
    if (IsHevc(codec))
        return {"-crf", "28"};
    if (codec == "mpeg4" || codec == "libxvid")
        return {"-q:v", "5"};
    return {};
}

int FittedSampleRate(int wanted, int limit)
{
    if (wanted <= 0 || limit <= 0 || wanted <= limit)
        return 0;
    if (wanted % 11025 == 0 && limit >= 44100)
        return 44100;
    return std::min(limit, 48000);
}

FittedArguments FitToDevice(const ProfileArguments& asked, const MediaFacts& facts, bool trimmed)
{
    FittedArguments fitted;
    // No profile (its file is gone): nothing asked for, nothing fitted.
    if (asked.Switches.empty())
        return fitted;
    // A stream that already plays on the device is copied, unless subtitles
    // go into its picture; the rest is fitted as asked.
    const std::optional<SubtitleBurn> burn = ChooseSubtitleBurn(asked, facts);
    const KeepDecision video = DecideVideoKeep(asked, facts, trimmed, burn.has_value());
    const KeepDecision audio = DecideAudioKeep(asked, facts, trimmed);
    const ProfileArguments profile = WithKeptStreams(asked, video.Keep, audio.Keep);
    for (const std::string& note : {video.Note, audio.Note, burn ? BurnNote(*burn) : std::string()})
        if (!note.empty())
            fitted.Notes.push_back(note);
    Wanted wanted;
    GatherSwitches(profile, facts, wanted, fitted);
    CommandPieces& out = fitted.Args;
    const bool known = facts.HasVideo() || facts.HasAudio();
    const bool videoOut = !wanted.NoVideo && (!known || facts.HasVideo());
    if (videoOut && wanted.VideoCodec != "copy")
        AddVideo(wanted, facts, profile.Device, burn, out);
    else if (videoOut && !wanted.PixelFormat.empty())
        Add(out, "-pix_fmt", wanted.PixelFormat);
    const bool audioOut = !wanted.NoAudio && (!known || facts.HasAudio());
    if (audioOut && wanted.AudioCodec != "copy")
        AddAudio(wanted, facts, profile.Device, out);
    fitted.ExpectsVideo = known && videoOut;
    fitted.ExpectsAudio = known && audioOut;

    AddTracks(profile, wanted, facts, videoOut, audioOut, burn.has_value(), fitted);
    return fitted;
}
