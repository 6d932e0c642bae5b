/*
 * Decides whether a run may copy the input's video or audio as it is rather than encode it, and
 * rewrites the profile's switches for what is copied. DecideVideoKeep and DecideAudioKeep first
 * ask Asked whether keeping applies at all. They then check the probed MediaFacts against the
 * profile's switches and the device's limits. For video, VideoProblem tries the run-wide reasons,
 * then PictureProblem, then CodingProblem, and the first reason found becomes the note.
 * WithKeptStreams drops the switches of each copied stream, turning its codec switch into "copy".
 */
#include "convert/StreamKeep.h"

#include <cmath>
#include <cstdio>

#include "base/NumberText.h"
#include "convert/CodecLevels.h"
#include "profiles/DeviceLimits.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool OneOf(const std::string& text, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (text == name)
            return true;
    return false;
}

std::string Number(double value)
{
    char text[32];
    // The value is rounded to hundredths and printed with %g, so trailing zeros go: 29.97002997
    // prints "29.97" and 4.0 prints "4".
    std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
    return text;
}

// The codec family the profile's encoder makes, as the probe names it.
std::string FamilyOf(const std::string& encoder)
{
    // Hardware encoder names fold into their family. Any other name is compared with the probe's
    // codec as written.
    if (OneOf(encoder, {"libx264", "h264", "h264_vaapi", "h264_nvenc", "h264_qsv"}))
        return "h264";
    if (OneOf(encoder, {"libx265", "hevc", "hevc_vaapi", "hevc_nvenc", "hevc_qsv"}))
        return "hevc";
    return encoder;
}

// H.264 profiles by what they need of a decoder; -1 for those no device
// of these profiles plays (High 10, 4:2:2, 4:4:4, ...).
int H264Rank(const std::string& profile)
{
    // Higher ranks need more of a decoder. A profile switch value not in these lists ranks -1,
    // which sets a ceiling no input reaches.
    if (OneOf(profile, {"Baseline", "Constrained Baseline", "baseline"}))
        return 0;
    if (OneOf(profile, {"Main", "main"}))
        return 1;
    if (OneOf(profile, {"High", "Progressive High", "Constrained High", "high"}))
        return 2;
    return -1;
}

bool Mp4Output(const std::string& type)
{
    return OneOf(type, {"mp4", "m4v", "mov"});
}

// Why the stream's coding is not one the device plays; empty when it is.
std::string CodingProblem(const std::string& family, const ProfileArguments& profile, const MediaFacts& facts)
{
    const DeviceLimits& device = profile.Device;
    if (facts.VideoCodec != family)
        return "the device gets " + family + " and the input is " + facts.VideoCodec;
    // H.264 is checked for profile and level. Every other matching family is held to HEVC's Main
    // or Main 10 and to the HEVC level, with its stored level shown divided by 30, so 123 shows as
    // "4.1".
    if (family == "h264") {
        const std::string wished = SwitchValueOf(profile, {"-profile:v", "-vprofile"});
        const int ceiling = wished.empty() ? H264Rank("High") : H264Rank(wished);
        const int rank = H264Rank(facts.VideoProfile);
        if (rank < 0 || rank > ceiling)
            return "H.264 profile " + (facts.VideoProfile.empty() ? std::string("unknown") : facts.VideoProfile) +
                   " is beyond " + (wished.empty() ? std::string("High") : wished);
        // When CodedLevel gives nothing above 0 for the device's level, the level is not checked;
        // otherwise an input level of 0 or less fails. The stored H.264 level is shown divided by
        // 10, so 41 shows as "4.1".
        if (const int level = CodedLevel(LevelFamily::H264, device.H264Level);
            level > 0 && !(facts.VideoLevel > 0 && facts.VideoLevel <= level))
            return "level " + Number(facts.VideoLevel / 10.0) + " is above the device's " + device.H264Level;
    } else if (!OneOf(facts.VideoProfile, {"Main", "Main 10"})) {
        return "HEVC profile " + (facts.VideoProfile.empty() ? std::string("unknown") : facts.VideoProfile) +
               " is not Main or Main 10";
    } else if (const int level = CodedLevel(LevelFamily::Hevc, device.HevcLevel);
               level > 0 && !(facts.VideoLevel > 0 && facts.VideoLevel <= level)) {
        return "level " + Number(facts.VideoLevel / 30.0) + " is above the device's " + device.HevcLevel;
    }
    if (!facts.Chroma420())
        return facts.PixelFormat + " is not 4:2:0";
    // A device with no bit depth counts as 8-bit, and HDR needs at least 10 bits. A 10-bit HDR
    // input on such a device therefore fails on both counts.
    const int depth = device.MaxBitDepth > 0 ? device.MaxBitDepth : 8;
    if (facts.BitDepth > depth || (facts.Hdr() && depth < 10))
        return std::to_string(facts.BitDepth) + "-bit" + (facts.Hdr() ? " HDR" : "") +
               " video does not play on the device";
    return {};
}

// Why the picture does not fit the device or the profile's choices; empty
// when it does.
std::string PictureProblem(const ProfileArguments& profile, const MediaFacts& facts)
{
    const DeviceLimits& device = profile.Device;
    if (facts.Interlaced())
        return "the picture is interlaced";
    for (const ProfileSwitch& piece : profile.Switches)
        if (OneOf(piece.Switch, {"-vf", "-filter:v"}) && piece.Value != "auto")
            return "the profile filters the picture";
    if (HasSwitch(profile, {"-aspect"}))
        return "the profile sets the picture's shape";
    // The picture as shown, against each box turned the same way.
    const bool turned = facts.Rotation == 90 || facts.Rotation == 270;
    // A 1920x1080 picture with rotation 90 is shown as 1080x1920.
    const int shownWidth = turned ? facts.Height : facts.Width;
    const int shownHeight = turned ? facts.Width : facts.Height;
    if (shownWidth <= 0 || shownHeight <= 0)
        return "the picture's size is not known";
    int boxWidth = 0, boxHeight = 0;
    const std::string wanted = SwitchValueOf(profile, {"-s", "-s:v"});
    // Two boxes are checked: the device's and the profile's -s size. A box with a side of 0 or
    // less is skipped, as is an -s value that ParseBoxSize refuses. For a picture taller than it
    // is wide, the box is turned, so 1080x1920 fits a 1920x1080 device.
    for (auto [width, height] :
         {std::pair{device.MaxWidth, device.MaxHeight},
          ParseBoxSize(wanted, boxWidth, boxHeight) ? std::pair{boxWidth, boxHeight} : std::pair{0, 0}}) {
        if (width <= 0 || height <= 0)
            continue;
        if (shownHeight > shownWidth)
            std::swap(width, height);
        if (shownWidth > width || shownHeight > height)
            return std::to_string(shownWidth) + "x" + std::to_string(shownHeight) + " is larger than " +
                   std::to_string(width) + "x" + std::to_string(height);
    }
    // The higher of the average and peak rates counts. The device cap allows 0.1 % over, so 30 fps
    // admits up to 30.03. A profile -r 25 refuses a 24 fps input, which is 1 fps off against 0.025
    // allowed.
    const double rate = std::max(facts.FrameRate, facts.PeakFrameRate);
    if (rate <= 0)
        return "the frame rate is not known";
    if (device.MaxFrameRate > 0 && rate > device.MaxFrameRate * 1.001)
        return Number(rate) + " fps is above the device's " + Number(device.MaxFrameRate);
    if (const double asked = ParseRate(SwitchValueOf(profile, {"-r", "-r:v"}));
        asked > 0 && std::fabs(rate - asked) > asked * 0.001)
        return Number(rate) + " fps is not the profile's " + Number(asked);
    // When the device caps the video rate, an unknown input rate fails just as one above the cap
    // does.
    if (device.MaxVideoKbps > 0 && !(facts.VideoKbps > 0 && facts.VideoKbps <= device.MaxVideoKbps))
        return facts.VideoKbps > 0 ? std::to_string(facts.VideoKbps) + " kbps is above the device's " +
                                         std::to_string(device.MaxVideoKbps)
                                   : "the bit rate is not known";
    return {};
}

std::string VideoProblem(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed, bool burning)
{
    // The order sets which reason the note names: the first one that applies.
    if (burning)
        return "subtitles are burned into the picture";
    if (!profile.ChangedVideo.empty())
        return profile.ChangedVideo.front() + " was changed from the profile's default";
    if (trimmed)
        return "a trimmed copy would start at a key frame, not on the chosen frame";
    if (!facts.Machine)
        return "the input's streams could not be read exactly";
    if (!Mp4Output(profile.Type))
        return "kept video goes only into MP4";
    // The picture first: its size or rate is what the user sees, and what
    // usually sets the level too.
    if (std::string problem = PictureProblem(profile, facts); !problem.empty())
        return problem;
    return CodingProblem(FamilyOf(SwitchValueOf(profile, {"-c:v", "-vcodec", "-codec:v"})), profile, facts);
}

std::string AudioProblem(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed)
{
    const DeviceLimits& device = profile.Device;
    // Any returned text refuses the copy; DecideAudioKeep only checks whether it is empty.
    if (!profile.ChangedAudio.empty() || trimmed || !facts.Machine || !Mp4Output(profile.Type) ||
        HasSwitch(profile, {"-af", "-filter:a"}))
        return "encode";
    // Only AAC LC input can be copied, and only when the profile's audio encoder is of the aac
    // family.
    if (facts.AudioCodec != "aac" || facts.AudioProfile != "LC" ||
        FamilyOf(SwitchValueOf(profile, {"-c:a", "-acodec", "-codec:a"})) != "aac")
        return "encode";
    // A limit of 0 or less means none. With a limit, the input's value must be known (above 0) and
    // within it. An absent -ar or -ac gives 0 from atoi, so there is no limit; -ar 44100 refuses a
    // 48000 Hz input.
    const auto within = [](int value, int limit) { return limit <= 0 || (value > 0 && value <= limit); };
    const int askedRate = std::atoi(SwitchValueOf(profile, {"-ar"}).c_str());
    const int askedChannels = std::atoi(SwitchValueOf(profile, {"-ac"}).c_str());
    if (!within(facts.SampleRate, device.MaxSampleRate) || !within(facts.SampleRate, askedRate) ||
        !within(facts.Channels, device.MaxChannels) || !within(facts.Channels, askedChannels) ||
        !within(facts.AudioKbps, device.MaxAudioKbps))
        return "encode";
    return {};
}

bool Asked(const ProfileArguments& profile, std::initializer_list<const char*> codecFlags, const char* noFlag)
{
    const std::string codec = SwitchValueOf(profile, codecFlags);
    // Keeping applies only when KeepFitting is on, the profile names an encoder other than "copy"
    // for the stream, and the profile does not drop the stream.
    return profile.KeepFitting && !codec.empty() && codec != "copy" && !HasSwitch(profile, {noFlag});
}

}   // namespace

std::string SwitchValueOf(const ProfileArguments& profile, std::initializer_list<const char*> flags)
{
    std::string value;
    for (const ProfileSwitch& piece : profile.Switches)
        if (OneOf(piece.Switch, flags))
            value = piece.Value;   // the encoder takes the last
    return value;
}

bool HasSwitch(const ProfileArguments& profile, std::initializer_list<const char*> flags)
{
    for (const ProfileSwitch& piece : profile.Switches)
        if (OneOf(piece.Switch, flags))
            return true;
    return false;
}

SwitchStream StreamOfSwitch(const std::string& flag)
{
    // Checked first because "-tag:v" would otherwise match the ":v" ending below.
    if (OneOf(flag, {"-tag:v", "-vtag", "-tag:a", "-atag"}))
        return SwitchStream::Other;   // the container's name of the stream, kept with a copy too
    if (EndsWith(flag, ":v") ||
        OneOf(flag, {"-s",           "-r",           "-aspect",   "-vf",    "-pix_fmt",     "-vcodec",
                     "-vb",          "-vn",          "-preset",   "-tune",  "-crf",         "-qp",
                     "-level",       "-vprofile",    "-g",        "-bf",    "-maxrate",     "-bufsize",
                     "-x264-params", "-x265-params", "-x264opts", "-vsync", "-deinterlace", "-top"}))
        return SwitchStream::Video;
    if (EndsWith(flag, ":a") || OneOf(flag, {"-ar", "-ac", "-af", "-acodec", "-ab", "-aq", "-an", "-vol"}))
        return SwitchStream::Audio;
    return SwitchStream::Other;
}

KeepDecision DecideVideoKeep(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed, bool burning)
{
    // When copying was not asked for, or an exactly read input has no video, the decision is
    // empty. An input that was not read exactly still goes through VideoProblem, which refuses it
    // with a note.
    if (!Asked(profile, {"-c:v", "-vcodec", "-codec:v"}, "-vn") || (facts.Machine && !facts.HasVideo()))
        return {};
    const std::string problem = VideoProblem(profile, facts, trimmed, burning);
    if (problem.empty())
        return {true, VideoKeptNote};
    return {false, "video encoded: " + problem};
}

KeepDecision DecideAudioKeep(const ProfileArguments& profile, const MediaFacts& facts, bool trimmed)
{
    // Audio gets no refusal note: a refused copy and an unasked one both return an empty decision.
    if (!Asked(profile, {"-c:a", "-acodec", "-codec:a"}, "-an") || !facts.HasAudio() ||
        !AudioProblem(profile, facts, trimmed).empty())
        return {};
    return {true, AudioKeptNote};
}

ProfileArguments WithKeptStreams(const ProfileArguments& profile, bool video, bool audio)
{
    ProfileArguments kept = profile;
    kept.Switches.clear();
    // For a copied stream, all its switches go, including rate, size and filters; only its codec
    // switch comes back, set to "copy". With the video kept, "-c:v libx264 -crf 23 -s 1280x720"
    // leaves "-c:v copy". Switches of streams not copied, and Other ones, stay in their order.
    for (const ProfileSwitch& piece : profile.Switches) {
        const SwitchStream stream = StreamOfSwitch(piece.Switch);
        const bool copied = (stream == SwitchStream::Video && video) || (stream == SwitchStream::Audio && audio);
        if (!copied)
            kept.Switches.push_back(piece);
        else if (OneOf(piece.Switch, {"-c:v", "-vcodec", "-codec:v", "-c:a", "-acodec", "-codec:a"}))
            kept.Switches.push_back({piece.Switch, "copy", false});
    }
    return kept;
}

bool Trimmed(const TaskRecord& task)
{
    // Any difference in start or length from the source's counts as a trim.
    return task.StartSec != task.SourceStartSec || task.DurationSec != task.LengthSec;
}
