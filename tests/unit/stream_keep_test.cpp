// Keeping a stream that already plays on the device: which inputs are copied
// and why the others are encoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "convert/DeviceFit.h"
#include "convert/StreamKeep.h"
#include "profiles/DeviceLimits.h"
#include "profiles/ProfileModel.h"

namespace {

using Strings = std::vector<std::string>;

// A phone's clip as the machine-readable probe reads it: 1080p30 H.264 High
// 4.0, AAC-LC stereo.
MediaFacts PhoneClip()
{
    MediaFacts f;
    // Machine marks facts from the machine-readable probe; the "facts from the banner" cases clear
    // it, and then neither stream is kept.
    f.Machine = true;
    f.VideoStreams = 1;
    f.VideoCodec = "h264";
    f.VideoProfile = "High";
    // The H.264 level is held times ten: 40 is 4.0, and the case that sets 51 expects the note
    // "level 5.1".
    f.VideoLevel = 40;
    f.PixelFormat = "yuv420p";
    f.Width = 1920;
    f.Height = 1080;
    f.FieldOrder = "progressive";
    f.Transfer = "bt709";
    // Both rates are 30 here; the "a real rate above the average" case raises only PeakFrameRate
    // to 60 and is refused, so the peak is what meets the device's maximum.
    f.FrameRate = f.PeakFrameRate = 30;
    // 15000 kbps is under FullHd's 50000 ceiling; 0 is read as an unknown rate and forces
    // encoding.
    f.VideoKbps = 15000;
    f.AudioStreams = 1;
    f.AudioCodec = "aac";
    f.AudioProfile = "LC";
    f.SampleRate = 48000;
    f.Channels = 2;
    f.AudioKbps = 128;
    f.Container = "mov,mp4,m4a,3gp,3g2,mj2";
    return f;
}

// A device's limits; HEVC's level ceiling is left open unless given.
DeviceLimits Limits(int width, int height, double fps, const std::string& h264Level, int videoKbps, int sampleRate,
                    int channels, int audioKbps, int bitDepth, const std::string& hevcLevel = "")
{
    // Arguments are positional: width, height, fps, H.264 level, video kbps, sample rate,
    // channels, audio kbps, bit depth, then the optional HEVC level.
    DeviceLimits d;
    d.MaxWidth = width;
    d.MaxHeight = height;
    d.MaxFrameRate = fps;
    d.H264Level = h264Level;
    d.HevcLevel = hevcLevel;
    d.MaxVideoKbps = videoKbps;
    d.MaxSampleRate = sampleRate;
    d.MaxChannels = channels;
    d.MaxAudioKbps = audioKbps;
    d.MaxBitDepth = bitDepth;
    return d;
}

// "iPhone Full HD - 1920x1080" at its defaults.
ProfileArguments FullHd()
{
    // The "-vf" value "auto" does not stop keeping, while "yadif" does; in a kept result every
    // video and audio switch except the Other ones is dropped.
    ProfileArguments p;
    p.Switches = {{"-c:v", "libx264"},     {"-s", "1920x1080"},
                  {"-b:v", "5000k"},       {"-c:a", "aac"},
                  {"-b:a", "128k"},        {"-ac", "2"},
                  {"-preset", "medium"},   {"-profile:v", "high"},
                  {"-pix_fmt", "yuv420p"}, {"-movflags", "+faststart"},
                  {"-vf", "auto"}};
    // A 1080p box at up to 60 fps, H.264 level 4.2, 50000 kbps video, 48 kHz stereo at up to 320
    // kbps; bit depth 0 still keeps the 8-bit phone clip.
    p.Device = Limits(1920, 1080, 60, "4.2", 50000, 48000, 2, 320, 0);
    p.Type = "mp4";
    // With KeepFitting off, both the video and the audio decision refuse, and the note is empty.
    p.KeepFitting = true;
    return p;
}

// Builds on FullHd so the audio switches and limits stay the same; front() is "-c:v" only because
// FullHd lists that switch first.
ProfileArguments HevcDevice()
{
    ProfileArguments p = FullHd();
    p.Switches.front().Value = "libx265";
    // Without "-profile:v", no H.264 profile name is left to compare with; Main and Main 10 inputs
    // are then kept on this device.
    p.Switches.erase(std::remove_if(p.Switches.begin(), p.Switches.end(),
                                    [](const ProfileSwitch& s) { return s.Switch == "-profile:v"; }),
                     p.Switches.end());
    // StreamOfSwitch counts "-tag:v" as Other, so it survives into the copied arguments, as the
    // "tagged" check looks for.
    p.Switches.push_back({"-tag:v", "hvc1"});
    // 4K at 60 fps, no H.264 level, video kbps 0, 10-bit allowed and HEVC up to level 5.1.
    p.Device = Limits(3840, 2160, 60, "", 0, 48000, 2, 320, 10, "5.1");
    return p;
}

void SetSwitch(ProfileArguments& p, const std::string& flag, const std::string& value)
{
    // Every switch with the flag is changed; a flag that is absent is not added.
    for (ProfileSwitch& s : p.Switches)
        if (s.Switch == flag)
            s.Value = value;
}

// Each case starts from PhoneClip and FullHd and makes one change; the expected note is
// VideoKeptNote, or the start of a refusal reason, or empty when nothing is decided.
TEST(StreamKeep, VideoIsKeptOnlyWhenItPlaysOnTheDeviceAsItIs)
{
    const struct {
        const char* name;
        std::function<void(MediaFacts&, ProfileArguments&)> change;
        bool trimmed;
        std::string note;   // VideoKeptNote, or the start of the reason
    } cases[] = {
        {"a phone's clip", [](MediaFacts&, ProfileArguments&) {}, false, VideoKeptNote},
        {"upright, by rotation", [](MediaFacts& f, ProfileArguments&) { f.Rotation = 90; }, false, VideoKeptNote},
        {"upright as stored", [](MediaFacts& f, ProfileArguments&) { std::swap(f.Width, f.Height); }, false,
         VideoKeptNote},
        {"main profile within high", [](MediaFacts& f, ProfileArguments&) { f.VideoProfile = "Main"; }, false,
         VideoKeptNote},
        {"wide pixels the stream states",
         [](MediaFacts& f, ProfileArguments&) {
             // 1440 pixels at a 4:3 pixel ratio show as 1440 × 4 / 3 = 1920 wide, so the stated
             // aspect still fits the 1920x1080 box.
             f.Width = 1440;
             f.SarNum = 4;
             f.SarDen = 3;
         },
         false, VideoKeptNote},
        {"60 fps into a 30 fps class",
         [](MediaFacts& f, ProfileArguments& p) {
             f.FrameRate = f.PeakFrameRate = 60;
             f.Width = 1280;
             f.Height = 720;
             f.VideoLevel = 31;
             f.VideoKbps = 8000;
             // Level, rate and "-s" are all matched to the 720p device, so the frame rate is the
             // only reason left: 60 against 30.
             p.Device = Limits(1280, 720, 30, "3.1", 14000, 48000, 2, 320, 0);
             SetSwitch(p, "-s", "1280x720");
         },
         false, "video encoded: 60 fps is above the device's 30"},
        {"a real rate above the average",
         [](MediaFacts& f, ProfileArguments& p) {
             // The average stays 30; only the peak exceeds the lowered maximum.
             f.PeakFrameRate = 60;
             p.Device.MaxFrameRate = 30;
         },
         false, "video encoded: 60 fps is above"},
        {"1080p into the 720p box",
         [](MediaFacts&, ProfileArguments& p) { p.Device = Limits(1280, 720, 30, "4.2", 50000, 48000, 2, 320, 0); },
         false, "video encoded: 1920x1080 is larger than 1280x720"},
        {"upright 1080p into the 720p box",
         [](MediaFacts& f, ProfileArguments& p) {
             // A 270 rotation turns both the picture and the box: the note compares 1080x1920 with
             // 720x1280, while rotation 90 into the 1080p box is kept.
             f.Rotation = 270;
             p.Device = Limits(1280, 720, 30, "4.2", 50000, 48000, 2, 320, 0);
         },
         false, "video encoded: 1080x1920 is larger than 720x1280"},
        {"the profile's smaller box", [](MediaFacts&, ProfileArguments& p) { SetSwitch(p, "-s", "1280x720"); }, false,
         "video encoded: 1920x1080 is larger than 1280x720"},
        {"interlaced", [](MediaFacts& f, ProfileArguments&) { f.FieldOrder = "top first"; }, false,
         "video encoded: the picture is interlaced"},
        {"4:2:2",
         [](MediaFacts& f, ProfileArguments&) {
             // The profile name alone triggers the refusal; the note names the profile, not the
             // pixel format.
             f.VideoProfile = "High 4:2:2";
             f.PixelFormat = "yuv422p";
         },
         false, "video encoded: H.264 profile High 4:2:2 is beyond high"},
        {"10 bits into an 8-bit device",
         [](MediaFacts& f, ProfileArguments&) {
             // A 10-bit H.264 input fails on its profile name ("beyond high") before any bit-depth
             // check is reported.
             f.VideoProfile = "High 10";
             f.PixelFormat = "yuv420p10le";
             f.BitDepth = 10;
         },
         false, "video encoded: H.264 profile High 10 is beyond high"},
        {"high into a baseline device",
         [](MediaFacts&, ProfileArguments& p) { SetSwitch(p, "-profile:v", "baseline"); }, false,
         "video encoded: H.264 profile High is beyond baseline"},
        {"a level above the device's", [](MediaFacts& f, ProfileArguments&) { f.VideoLevel = 51; }, false,
         "video encoded: level 5.1 is above the device's 4.2"},
        {"a bit rate above the device's", [](MediaFacts& f, ProfileArguments&) { f.VideoKbps = 60000; }, false,
         "video encoded: 60000 kbps is above the device's 50000"},
        {"an unknown bit rate", [](MediaFacts& f, ProfileArguments&) { f.VideoKbps = 0; }, false,
         "video encoded: the bit rate is not known"},
        {"another codec than the device's", [](MediaFacts& f, ProfileArguments&) { f.VideoCodec = "mpeg2video"; },
         false, "video encoded: the device gets h264 and the input is mpeg2video"},
        {"a value the user changed", [](MediaFacts&, ProfileArguments& p) { p.ChangedVideo = {"Bit Rate"}; }, false,
         "video encoded: Bit Rate was changed from the profile's default"},
        {"trimmed", [](MediaFacts&, ProfileArguments&) {}, true, "video encoded: a trimmed copy would start"},
        {"facts from the banner", [](MediaFacts& f, ProfileArguments&) { f.Machine = false; }, false,
         "video encoded: the input's streams could not be read exactly"},
        {"a filter the profile asks for", [](MediaFacts&, ProfileArguments& p) { SetSwitch(p, "-vf", "yadif"); }, false,
         "video encoded: the profile filters the picture"},
        {"not into MP4", [](MediaFacts&, ProfileArguments& p) { p.Type = "avi"; }, false,
         "video encoded: kept video goes only into MP4"},
        {"HEVC Main 10 HLG where the device plays it",
         [](MediaFacts& f, ProfileArguments& p) {
             // The whole profile is replaced, so FullHd's H.264 limits no longer apply.
             p = HevcDevice();
             f.VideoCodec = "hevc";
             f.VideoProfile = "Main 10";
             // HEVC levels are held times thirty: 153 is 5.1, equal to the device's 5.1, and is
             // kept; 156 below is 5.2 and is refused.
             f.VideoLevel = 153;
             f.PixelFormat = "yuv420p10le";
             f.BitDepth = 10;
             // The HLG transfer is not a reason to encode on this device.
             f.Transfer = "arib-std-b67";
         },
         false, VideoKeptNote},
        {"HEVC above the device's level",
         [](MediaFacts& f, ProfileArguments& p) {
             p = HevcDevice();
             f.VideoCodec = "hevc";
             f.VideoProfile = "Main";
             f.VideoLevel = 156;
         },
         false, "video encoded: level 5.2 is above the device's 5.1"},
        {"HEVC Main 10 into an 8-bit device",
         [](MediaFacts& f, ProfileArguments& p) {
             p = HevcDevice();
             // Bit depth 0 keeps 8-bit input, as with FullHd, but a 10-bit input is refused with
             // its own reason.
             p.Device.MaxBitDepth = 0;
             f.VideoCodec = "hevc";
             f.VideoProfile = "Main 10";
             f.PixelFormat = "yuv420p10le";
             f.BitDepth = 10;
         },
         false, "video encoded: 10-bit video does not play on the device"},
        {"keeping turned off", [](MediaFacts&, ProfileArguments& p) { p.KeepFitting = false; }, false, ""},
        {"no video made",
         [](MediaFacts&, ProfileArguments& p) {
             // With "-vn", no video is made, and the video decision gives an empty note rather
             // than a reason.
             p.Switches.push_back({"-vn", "", true});
         },
         false, ""},
    };
    // Fresh facts and a fresh profile each time, so one case's change cannot leak into the next.
    for (const auto& c : cases) {
        MediaFacts facts = PhoneClip();
        ProfileArguments profile = FullHd();
        c.change(facts, profile);
        const KeepDecision decision = DecideVideoKeep(profile, facts, c.trimmed);
        // Keep must be true exactly when the expected note is VideoKeptNote.
        EXPECT_EQ(decision.Keep, c.note == VideoKeptNote) << c.name;
        // Only a prefix is compared, so a reason may go on with more detail after it.
        EXPECT_EQ(decision.Note.substr(0, c.note.size()), c.note) << c.name << ": " << decision.Note;
        // An empty expected note requires an empty note, which separates "nothing decided" from
        // any refusal.
        EXPECT_EQ(decision.Note.empty(), c.note.empty()) << c.name;
    }
}

// Same pattern as the video cases, but audio gives only AudioKeptNote when kept and an empty note
// when refused, never a reason.
TEST(StreamKeep, AudioIsKeptWhenItIsAacLcWithinTheLimits)
{
    const struct {
        const char* name;
        std::function<void(MediaFacts&, ProfileArguments&)> change;
        bool trimmed;
        bool kept;
    } cases[] = {
        {"AAC-LC stereo 48 kHz", [](MediaFacts&, ProfileArguments&) {}, false, true},
        {"mono within stereo", [](MediaFacts& f, ProfileArguments&) { f.Channels = 1; }, false, true},
        {"5.1 AC-3",
         [](MediaFacts& f, ProfileArguments&) {
             f.AudioCodec = "ac3";
             f.AudioProfile.clear();
             f.Channels = 6;
         },
         false, false},
        {"5.1 AAC into stereo", [](MediaFacts& f, ProfileArguments&) { f.Channels = 6; }, false, false},
        {"HE-AAC", [](MediaFacts& f, ProfileArguments&) { f.AudioProfile = "HE-AAC"; }, false, false},
        {"96 kHz", [](MediaFacts& f, ProfileArguments&) { f.SampleRate = 96000; }, false, false},
        {"a rate above the device's", [](MediaFacts& f, ProfileArguments&) { f.AudioKbps = 512; }, false, false},
        {"a volume change",
         [](MediaFacts&, ProfileArguments& p) {
             // Any "-af" switch in the profile blocks keeping the audio.
             p.Switches.push_back({"-af", "volume=2"});
         },
         false, false},
        {"a value the user changed", [](MediaFacts&, ProfileArguments& p) { p.ChangedAudio = {"Audio Bitrate"}; },
         false, false},
        {"trimmed", [](MediaFacts&, ProfileArguments&) {}, true, false},
        {"facts from the banner", [](MediaFacts& f, ProfileArguments&) { f.Machine = false; }, false, false},
        {"keeping turned off", [](MediaFacts&, ProfileArguments& p) { p.KeepFitting = false; }, false, false},
    };
    for (const auto& c : cases) {
        MediaFacts facts = PhoneClip();
        ProfileArguments profile = FullHd();
        c.change(facts, profile);
        const KeepDecision decision = DecideAudioKeep(profile, facts, c.trimmed);
        EXPECT_EQ(decision.Keep, c.kept) << c.name;
        // Refused audio leaves Note empty, unlike refused video, which names its reason.
        EXPECT_EQ(decision.Note, c.kept ? AudioKeptNote : "") << c.name;
    }
}

TEST(StreamKeep, SwitchesBelongToTheStreamTheySet)
{
    // "-tag:v" is Other despite its ":v", while "-vn", "-an", "-vf" and "-af" belong to the stream
    // they switch off or filter.
    const std::pair<const char*, SwitchStream> cases[] = {
        {"-c:v", SwitchStream::Video},       {"-s", SwitchStream::Video},       {"-b:v", SwitchStream::Video},
        {"-r", SwitchStream::Video},         {"-aspect", SwitchStream::Video},  {"-preset", SwitchStream::Video},
        {"-profile:v", SwitchStream::Video}, {"-pix_fmt", SwitchStream::Video}, {"-vf", SwitchStream::Video},
        {"-vn", SwitchStream::Video},        {"-c:a", SwitchStream::Audio},     {"-b:a", SwitchStream::Audio},
        {"-ar", SwitchStream::Audio},        {"-ac", SwitchStream::Audio},      {"-af", SwitchStream::Audio},
        {"-an", SwitchStream::Audio},        {"-tag:v", SwitchStream::Other},   {"-movflags", SwitchStream::Other},
        {"-flags", SwitchStream::Other},
    };
    for (const auto& [flag, stream] : cases)
        EXPECT_EQ(StreamOfSwitch(flag), stream) << flag;
}

TEST(StreamKeep, AKeptStreamIsCopiedWithoutItsEncodingSwitches)
{
    const FittedArguments fitted = FitToDevice(FullHd(), PhoneClip());
    // This tail comes after the switches in every result checked here; in ffmpeg terms it maps the
    // first non-picture video stream and all audio (both optional), marks audio 0 as default,
    // copies metadata and drops subtitles.
    const Strings tracks{"-map", "0:V:0?", "-map", "0:a?", "-disposition:a:0", "default", "-map_metadata", "0", "-sn"};
    const auto withTracks = [&tracks](Strings args) {
        args.insert(args.end(), tracks.begin(), tracks.end());
        return args;
    };
    // Both streams are kept, so "copy" takes the encoders' places and only the Other switch
    // "-movflags" remains from FullHd.
    EXPECT_EQ(fitted.Args.Args, withTracks({"-c:v", "copy", "-c:a", "copy", "-movflags", "+faststart"}));
    // Notes come video first, then audio.
    EXPECT_EQ(fitted.Notes, (Strings{VideoKeptNote, AudioKeptNote}));

    // 5.1 AC-3 beside a kept video: the sound is converted as the profile says.
    MediaFacts ac3 = PhoneClip();
    ac3.AudioCodec = "ac3";
    ac3.AudioProfile.clear();
    ac3.Channels = 6;
    const FittedArguments mixed = FitToDevice(FullHd(), ac3);
    // AC-3 is refused, so FullHd's audio switches return, with an aresample filter, in this exact
    // order, and "-ac 2" comes last.
    EXPECT_EQ(mixed.Args.Args, withTracks({"-c:v", "copy", "-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart",
                                           "-af", "aresample=async=1:first_pts=0", "-ac", "2"}));

    // HEVC keeps the name Apple's players want.
    MediaFacts hevc = PhoneClip();
    hevc.VideoCodec = "hevc";
    hevc.VideoProfile = "Main";
    const FittedArguments tagged = FitToDevice(HevcDevice(), hevc);
    // The kept HEVC stream still carries FullHd-derived "-tag:v hvc1".
    EXPECT_NE(std::find(tagged.Args.Args.begin(), tagged.Args.Args.end(), "hvc1"), tagged.Args.Args.end());
    EXPECT_EQ(tagged.Notes.front(), VideoKeptNote);

    // A trimmed task is encoded whole, as before.
    const FittedArguments trimmed = FitToDevice(FullHd(), PhoneClip(), true);
    // Args[1] is the value of the leading "-c:v", so a trimmed task gets the encoder.
    EXPECT_EQ(trimmed.Args.Args[1], "libx264");
    // The trimmed encode keeps the profile's "-vf" switch.
    EXPECT_NE(std::find(trimmed.Args.Args.begin(), trimmed.Args.Args.end(), "-vf"), trimmed.Args.Args.end());
}

TEST(StreamKeep, ValuesChangedFromTheProfilesDefaultAreNamedByStream)
{
    // The profile file is read from the data folder given by the LUMORA_DATA_DIR definition.
    const Profile profile = ReadProfile(std::string(LUMORA_DATA_DIR) + "/Profiles/iPhone Full HD - 1920x1080.apf");
    const auto shown = [&](const std::vector<std::pair<std::string, std::string>>& changed) {
        // Each name gets its override from the changed list first, else the profile's loaded
        // default, else an empty string; the int argument is ignored.
        return [&profile, changed](int, const std::string& name) {
            for (const auto& [key, value] : changed)
                if (key == name)
                    return value;
            for (const ProfileParameter& parameter : profile.Parameters)
                if (parameter.Name == name)
                    return LoadedValue(parameter);
            return std::string();
        };
    };
    // With no overrides, every value equals its default, so neither list names anything.
    const ProfileArguments defaults = ProfileSwitches(profile, shown({}));
    EXPECT_TRUE(defaults.ChangedVideo.empty());
    EXPECT_TRUE(defaults.ChangedAudio.empty());
    const ProfileArguments changed =
        ProfileSwitches(profile, shown({{"Bit Rate", "8000 kbps"}, {"Encoder Speed", "Fast"}, {"Channels", "Mono"}}));
    // Changed names are split by stream and listed in the order the overrides were given: "Encoder
    // Speed" counts as video, "Channels" as audio.
    EXPECT_EQ(changed.ChangedVideo, (Strings{"Bit Rate", "Encoder Speed"}));
    EXPECT_EQ(changed.ChangedAudio, (Strings{"Channels"}));
}

}   // namespace
