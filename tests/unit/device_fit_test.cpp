/*
 * Feeds text shaped like the encoder's probe output through ParseMediaFacts and checks the facts
 * it reads, including a stable round trip through MediaFactsText and MediaFactsFromText. The same
 * facts, or ones built by hand with Picture, go with a device-limited profile from PhoneProfile
 * into FittedPictureSize, the rate fitters and FitToDevice. ValueOf and CountOf then read flags
 * out of the flat argument vector FitToDevice returns. The cases cover picture size, frame and
 * sample rates, codec levels and quality, deinterlacing, stream mapping, notes about dropped
 * streams, and values typed with spaces. A last test checks that FindFailureCause picks the line
 * naming the cause out of encoder error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/DeviceFit.h"
#include "convert/FailureCause.h"
#include "media/MediaFacts.h"

namespace {

using Strings = std::vector<std::string>;

// The stream lines of inputs shaped like real phone, camcorder, disc and web files.
const char* const PhonePortrait =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/in/IMG_0001.MOV':\n"
    "  Duration: 00:00:05.00, start: 0.000000, bitrate: 16000 kb/s\n"
    "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(tv, bt709, progressive), "
    "1920x1080, 15000 kb/s, 29.97 fps, 29.97 tbr, 600 tbn (default)\n"
    "    Side data:\n      displaymatrix: rotation of -90.00 degrees\n"
    "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, 128 kb/s (default)\n";
// HEVC 10-bit 4K at 60 fps with the arib-std-b67 transfer and 5.1 sound at 96 kHz, so tone
// mapping, the frame rate cap and the sample rate cap all apply at once.
const char* const PhoneHlg = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/in/hdr.mov':\n"
                             "  Duration: 00:00:02.00, start: 0.000000, bitrate: 9000 kb/s\n"
                             "  Stream #0:0[0x1](und): Video: hevc (Main 10) (hvc1 / 0x31637668), "
                             "yuv420p10le(tv, bt2020nc/bt2020/arib-std-b67), 3840x2160, 60 fps, 60 tbr (default)\n"
                             "  Stream #0:1[0x2](und): Audio: aac (LC), 96000 Hz, 5.1, fltp, 256 kb/s (default)\n";
// MPEG-2 with "top first" field order, a non-square SAR of 16:15, a picture subtitle and a start
// time above zero.
const char* const DvdInterlaced =
    "Input #0, mpeg, from '/in/VTS_01_1.VOB':\n"
    "  Duration: 00:00:01.01, start: 0.529978, bitrate: 1524 kb/s\n"
    "  Stream #0:0[0x1e0]: Video: mpeg2video (Main), yuv420p(tv, top first), 720x576 [SAR 16:15 DAR 4:3], "
    "25 fps, 25 tbr, 90k tbn\n"
    "  Stream #0:1[0x80]: Audio: ac3, 48000 Hz, 5.1(side), fltp, 448 kb/s\n"
    "  Stream #0:2[0x20]: Subtitle: dvd_subtitle\n";
// The file name itself holds a fake stream line, the width 853 is odd, there are two audio tracks
// and one text subtitle, and stream 4 is cover art marked "attached pic".
const char* const WebMulti =
    "Input #0, matroska,webm, from '/in/Stream #0:9: Video: x.mkv':\n"
    "  Duration: 00:00:01.00, start: 0.000000, bitrate: 800 kb/s\n"
    "  Stream #0:0: Video: h264 (High), yuv420p(progressive), 853x480 [SAR 1:1 DAR 853:480], 23.98 fps, 1k tbn\n"
    "  Stream #0:1(eng): Audio: opus, 48000 Hz, stereo, fltp\n"
    "  Stream #0:2(fre): Audio: opus, 48000 Hz, stereo, fltp\n"
    "  Stream #0:3(eng): Subtitle: subrip\n"
    "  Stream #0:4: Video: mjpeg (Baseline), yuvj420p(pc), 600x600, 90k tbr (attached pic)\n";
// Sound only, with no video stream at all.
const char* const MusicOnly =
    "Input #0, wav, from '/in/song.wav':\n  Duration: 00:03:00.00, bitrate: 1411 kb/s\n"
    "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, stereo, s16, 1411 kb/s\n";

TEST(MediaFacts, ReadsWhatDecidesTheOutput)
{
    const MediaFacts phone = ParseMediaFacts(PhonePortrait, "/in/IMG_0001.MOV");
    EXPECT_EQ(phone.VideoCodec, "h264");
    EXPECT_EQ(phone.Width, 1920);
    EXPECT_EQ(phone.Height, 1080);
    // The display matrix says -90 degrees; the expected value is 270, which is -90 + 360, so the
    // rotation is kept in the range 0 to 359.
    EXPECT_EQ(phone.Rotation, 270);
    EXPECT_EQ(phone.FieldOrder, "progressive");
    EXPECT_FALSE(phone.Interlaced());
    EXPECT_DOUBLE_EQ(phone.FrameRate, 29.97);
    EXPECT_EQ(phone.SampleRate, 44100);
    EXPECT_EQ(phone.Channels, 2);

    const MediaFacts hlg = ParseMediaFacts(PhoneHlg, "/in/hdr.mov");
    // The transfer is the third item of the colour tuple "bt2020nc/bt2020/arib-std-b67".
    EXPECT_EQ(hlg.Transfer, "arib-std-b67");
    // The bit depth follows from the pixel format yuv420p10le.
    EXPECT_EQ(hlg.BitDepth, 10);
    EXPECT_TRUE(hlg.Hdr());
    // A "5.1" layout counts as 6 channels.
    EXPECT_EQ(hlg.Channels, 6);
    EXPECT_EQ(hlg.SampleRate, 96000);

    const MediaFacts dvd = ParseMediaFacts(DvdInterlaced, "/in/VTS_01_1.VOB");
    EXPECT_TRUE(dvd.Interlaced());
    // The sample aspect ratio comes from the "[SAR 16:15 ...]" bracket.
    EXPECT_EQ(dvd.SarNum, 16);
    EXPECT_EQ(dvd.SarDen, 15);
    EXPECT_EQ(dvd.SubtitleCodecs, Strings{"dvd_subtitle"});

    // A file name that looks like a stream line is not one; cover art is no video.
    const MediaFacts web = ParseMediaFacts(WebMulti, "/in/Stream #0:9: Video: x.mkv");
    // Only stream 0 counts: the stream line inside the file name and the attached picture are both
    // ignored.
    EXPECT_EQ(web.VideoStreams, 1);
    EXPECT_EQ(web.Width, 853);
    EXPECT_EQ(web.AudioStreams, 2);
    EXPECT_EQ(web.SubtitleCodecs, Strings{"subrip"});

    const MediaFacts music = ParseMediaFacts(MusicOnly, "/in/song.wav");
    EXPECT_FALSE(music.HasVideo());
    EXPECT_TRUE(music.HasAudio());
    // Text with no stream lines at all still yields facts, just without audio.
    EXPECT_FALSE(ParseMediaFacts("no such file", "/in/x.mp4").HasAudio());
}

// Serialized text is compared with serialized text after one parse, so any field that fails to
// survive the round trip shows up as a difference.
TEST(MediaFacts, SurviveTheJournal)
{
    for (const auto& [text, path] : {std::pair{PhonePortrait, "/in/IMG_0001.MOV"},
                                     {PhoneHlg, "/in/hdr.mov"},
                                     {DvdInterlaced, "/in/VTS_01_1.VOB"},
                                     {WebMulti, "/in/Stream #0:9: Video: x.mkv"}}) {
        const MediaFacts facts = ParseMediaFacts(text, path);
        EXPECT_EQ(MediaFactsText(MediaFactsFromText(MediaFactsText(facts))), MediaFactsText(facts)) << path;
    }
    // Broken text, including a SAR of 0:0, gives facts without video rather than failing.
    EXPECT_FALSE(MediaFactsFromText("garbage;;=;sar=0:0").HasVideo());
}

// Builds facts for exactly one video stream with the given geometry; every other field keeps its
// default, and the default SAR of 1:1 means square pixels.
MediaFacts Picture(int width, int height, int rotation = 0, int sarNum = 1, int sarDen = 1)
{
    MediaFacts facts;
    facts.VideoStreams = 1;
    facts.Width = width;
    facts.Height = height;
    facts.Rotation = rotation;
    facts.SarNum = sarNum;
    facts.SarDen = sarDen;
    return facts;
}

TEST(FittedPictureSize, KeepsTheShownShapeInsideTheBox)
{
    // A zero-sized box means that source sets no limit.
    const PictureSize none{};
    const struct {
        const char* name;
        MediaFacts facts;
        PictureSize box, device;
        std::string aspect;
        PictureSize expected;
    } cases[] = {
        {"landscape into its own shape", Picture(1920, 1080), {1280, 720}, none, "", {1280, 720}},
        {"phone upright by rotation", Picture(1920, 1080, 90), {1280, 720}, none, "", {720, 1280}},
        {"phone upright as stored", Picture(1080, 1920), {1280, 720}, none, "", {720, 1280}},
        {"16:9 into a 4:3 box is not squeezed", Picture(1920, 1080), {640, 480}, none, "", {640, 360}},
        {"4:3 into a 16:9 box", Picture(1440, 1080), {1280, 720}, none, "", {960, 720}},
        {"odd source, original size", Picture(853, 480), none, none, "", {852, 480}},
        {"odd custom box", Picture(1920, 1080), {721, 405}, none, "", {720, 404}},
        {"small is never enlarged", Picture(720, 576, 0, 16, 15), {1920, 1080}, none, "", {768, 576}},
        {"anamorphic widescreen DVD", Picture(720, 480, 0, 32, 27), none, none, "", {852, 480}},
        {"the device's box holds", Picture(3840, 2160), none, {1280, 720}, "", {1280, 720}},
        {"the smaller box wins", Picture(3840, 2160), {1920, 1080}, {1280, 720}, "", {1280, 720}},
        {"upright 4K in the device's box", Picture(3840, 2160, 270), none, {1280, 720}, "", {720, 1280}},
        {"the user's shape", Picture(640, 480), {1280, 720}, none, "16:9", {852, 480}},
        {"tiny", Picture(3, 1), none, none, "", {2, 2}},
    };
    // Arguments are the facts, the user's box, the device's box and the user's aspect. Worked
    // cases: 16:9 into 640x480 keeps width 640 and height 640*9/16 = 360. The DVD at SAR 32:27
    // shows 720*32/27 = 853.3, cut to the even 852. The SAR 16:15 picture shows 768x576 and is not
    // enlarged to 1920x1080. 721x405 becomes 720x404, and 3x1 becomes at least 2x2.
    for (const auto& c : cases)
        EXPECT_EQ(FittedPictureSize(c.facts, c.box, c.device, c.aspect), c.expected) << c.name;
}

TEST(FittedRates, HoldTheDevicesLimitsWithUsualRates)
{
    // Returns the rate to force as text, or an empty string when no change is needed. Rates above
    // the limit are divided down to a usual one: 60 to 30, 50 to 25, 120 to 30, and 59.94 to
    // 30000/1001.
    EXPECT_EQ(FittedFrameRate(60, 30), "30");
    EXPECT_EQ(FittedFrameRate(59.94, 30), "30000/1001");
    EXPECT_EQ(FittedFrameRate(50, 30), "25");
    EXPECT_EQ(FittedFrameRate(120, 30), "30");
    // Halving 35 would give 17.5, so the limit 30 is used instead.
    EXPECT_EQ(FittedFrameRate(35, 30), "30");   // half would be an odd rate
    EXPECT_EQ(FittedFrameRate(29.97, 30), "");
    EXPECT_EQ(FittedFrameRate(60, 60), "");
    // A limit of 0 means none.
    EXPECT_EQ(FittedFrameRate(60, 0), "");
    EXPECT_EQ(FittedSampleRate(96000, 48000), 48000);
    // 88200 falls to 44100 rather than 48000, staying in the 44.1 kHz family.
    EXPECT_EQ(FittedSampleRate(88200, 48000), 44100);
    // At or below the limit, and with a limit of 0, the result is 0, meaning no change.
    EXPECT_EQ(FittedSampleRate(44100, 48000), 0);
    EXPECT_EQ(FittedSampleRate(96000, 0), 0);
}

// Builds a preset like a phone profile with its device limits. The deinterlace choice becomes the
// -vf value, so passing "" drops that switch entirely, which the deinterlacing test uses as "No".
ProfileArguments PhoneProfile(const std::string& size = "1280x720", const std::string& deinterlace = "auto")
{
    ProfileArguments profile;
    profile.Switches = {{"-c:v", "libx264"},
                        {"-s", size},
                        {"-b:v", "2000k"},
                        {"-aspect", ""},
                        {"-c:a", "aac"},
                        {"-ac", "2"},
                        {"-af", "volume=2"},
                        {"-pix_fmt", "yuv420p"},
                        {"-movflags", "+faststart"},
                        {"-vf", deinterlace}};
    // Removes every switch with an empty value, so "-aspect" never reaches FitToDevice here.
    profile.Switches.erase(std::remove_if(profile.Switches.begin(), profile.Switches.end(),
                                          [](const ProfileSwitch& s) { return s.Value.empty(); }),
                           profile.Switches.end());
    profile.Device.MaxWidth = 1280;
    profile.Device.MaxHeight = 720;
    profile.Device.MaxFrameRate = 30;
    profile.Device.H264Level = "3.1";
    profile.Device.MaxVideoKbps = 14000;
    profile.Device.MaxSampleRate = 48000;
    profile.Device.MaxChannels = 2;
    return profile;
}

std::string ValueOf(const Strings& args, const std::string& flag)
{
    const auto found = std::find(args.begin(), args.end(), flag);
    return found == args.end() || found + 1 == args.end() ? std::string("<none>") : *(found + 1);
}

int CountOf(const Strings& args, const std::string& flag)
{
    // Counts exact matches anywhere in the vector, so a value spelled like the flag would count
    // too.
    return static_cast<int>(std::count(args.begin(), args.end(), flag));
}

// Whatever the input, FitToDevice must produce a single -vf chain that ends in scale, setsar=1 and
// format. The profile's -s, -pix_fmt and -aspect are folded into that chain and removed.
TEST(FitToDevice, OneFilterChainAndTheDevicesLimits)
{
    const struct {
        const char* name;
        const char* text;
        const char* path;
        std::string filters, rate, sampleRate, level;
    } cases[] = {
        {"upright phone", PhonePortrait, "/in/IMG_0001.MOV", "scale=720:1280,setsar=1,format=yuv420p", "<none>",
         "<none>", "3.1"},
        {"HLG 4K60 with 96 kHz", PhoneHlg, "/in/hdr.mov",
         "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
         "zscale=t=bt709:m=bt709:r=tv,scale=1280:720,setsar=1,format=yuv420p",
         "30", "48000", "3.1"},
        {"interlaced anamorphic DVD", DvdInterlaced, "/in/VTS_01_1.VOB", "yadif,scale=768:576,setsar=1,format=yuv420p",
         "<none>", "<none>", "3.1"},
        // 852x480 at 24 needs no more than 3.0, below the device's 3.1.
        {"odd web download", WebMulti, "/in/Stream #0:9: Video: x.mkv", "scale=852:480,setsar=1,format=yuv420p",
         "<none>", "<none>", "3.0"},
    };
    for (const auto& c : cases) {
        // The HLG case halves 60 fps to 30 and lowers 96 kHz to 48000. The DVD case gets yadif
        // because its field order is interlaced, and it is scaled to the 768x576 that its SAR
        // shows.
        const FittedArguments fitted = FitToDevice(PhoneProfile(), ParseMediaFacts(c.text, c.path));
        const Strings& args = fitted.Args.Args;
        EXPECT_EQ(CountOf(args, "-vf"), 1) << c.name;
        EXPECT_EQ(ValueOf(args, "-vf"), c.filters) << c.name;
        EXPECT_EQ(ValueOf(args, "-r"), c.rate) << c.name;
        EXPECT_EQ(ValueOf(args, "-ar"), c.sampleRate) << c.name;
        EXPECT_EQ(ValueOf(args, "-level:v"), c.level) << c.name;
        // Sound that starts late is preceded by silence, before the profile's own filters.
        EXPECT_EQ(ValueOf(args, "-af"), "aresample=async=1:first_pts=0,volume=2") << c.name;
        // These three switches must be gone, since the filter chain now carries their effect.
        EXPECT_EQ(CountOf(args, "-s") + CountOf(args, "-pix_fmt") + CountOf(args, "-aspect"), 0) << c.name;
    }
    // HDR leaves tagged BT.709, never HLG in 8 bits.
    const Strings hdr = FitToDevice(PhoneProfile(), ParseMediaFacts(PhoneHlg, "/in/hdr.mov")).Args.Args;
    // Besides the tone mapping filters, the output is tagged with the BT.709 transfer.
    EXPECT_EQ(ValueOf(hdr, "-color_trc"), "bt709");
}

// Each case sets an average rate and a peak rate; a peak of 0 means nothing is known of bursts. A
// 60 fps peak above the 30 limit forces 30 even at a 19.65 average. A 50 peak forces 25. A peak
// within the limit leaves the rate variable.
TEST(FitToDevice, AVariableRateCountsByItsBursts)
{
    const struct {
        const char* name;
        double average, peak;
        std::string wanted, expected;
    } cases[] = {
        {"screen recording idling at 5, moving at 60", 19.65, 60, "", "30"},
        {"phone clip dropping to a few pictures", 24, 30, "", "<none>"},   // may stay variable
        {"constant 25", 25, 25, "", "<none>"},
        {"constant 29.97, nothing said of bursts", 29.97, 0, "", "<none>"},
        {"bursts above 50 Hz fields", 25, 50, "", "25"},
        {"the user's own rate within the limit", 19.65, 60, "24", "24"},
    };
    for (const auto& c : cases) {
        MediaFacts facts = Picture(1280, 720);
        facts.FrameRate = c.average;
        facts.PeakFrameRate = c.peak;
        ProfileArguments profile = PhoneProfile();
        // A rate the user gives is kept as long as it is within the device's limit.
        if (!c.wanted.empty())
            profile.Switches.push_back({"-r", c.wanted});
        EXPECT_EQ(ValueOf(FitToDevice(profile, facts).Args.Args, "-r"), c.expected) << c.name;
    }
    // In a probe line, "fps" gives the average rate and "tbr" gives the peak.
    const MediaFacts banner = ParseMediaFacts(
        "Input #0, mov,mp4, from '/in/screen.mp4':\n"
        "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), 1280x720, "
        "513 kb/s, 19.65 fps, 60 tbr, 15360 tbn (default)\n",
        "/in/screen.mp4");
    EXPECT_DOUBLE_EQ(banner.FrameRate, 19.65);
    EXPECT_DOUBLE_EQ(banner.PeakFrameRate, 60);
    // The peak rate also has to survive the round trip through the journal text.
    EXPECT_DOUBLE_EQ(MediaFactsFromText(MediaFactsText(banner)).PeakFrameRate, 60);
}

// The level written is the lowest the output needs, with the buffer to match,
// and "Auto" is the encoder's constant quality under that buffer.
TEST(FitToDevice, TheLevelTheOutputNeedsAndConstantQualityUnderIt)
{
    // A Full HD profile whose own -level:v 4.2 must be replaced by the lowest level the output
    // needs, keeping one -level:v in the arguments.
    ProfileArguments fullHd;
    fullHd.Switches = {{"-c:v", "libx264"}, {"-level:v", "4.2"}, {"-c:a", "aac"}};
    fullHd.Device.MaxWidth = 1920;
    fullHd.Device.MaxHeight = 1080;
    fullHd.Device.MaxFrameRate = 60;
    fullHd.Device.H264Level = "4.2";
    fullHd.Device.MaxVideoKbps = 50000;
    ProfileArguments hevc;
    hevc.Switches = {{"-c:v", "libx265"}, {"-x265-params", "log-level=error"}};
    // The HEVC profile has no -level:v. Its level is added to the existing -x265-params as
    // level-idc with no-high-tier, so only one -x265-params stays.
    hevc.Device.HevcLevel = "5.1";
    ProfileArguments avi;
    avi.Switches = {{"-c:v", "mpeg4"}};
    // Takes the profile by value and returns a copy with a fixed -b:v, leaving the original case
    // profile as it was.
    const auto withRate = [](ProfileArguments profile, const std::string& rate) {
        profile.Switches.push_back({"-b:v", rate});
        return profile;
    };
    const auto picture = [](int width, int height, double fps) {
        MediaFacts facts = Picture(width, height);
        facts.FrameRate = fps;
        return facts;
    };
    const struct {
        const char* name;
        ProfileArguments profile;
        MediaFacts facts;
        std::string level, maxrate, bufsize, crf, quality, x265;
    } cases[] = {
        {"1080p30 Auto", fullHd, picture(1920, 1080, 30), "4.0", "20000k", "25000k", "23", "<none>", "<none>"},
        {"1080p60 Auto", fullHd, picture(1920, 1080, 60), "4.2", "50000k", "50000k", "23", "<none>", "<none>"},
        {"1080p30 at a fixed 30 Mbit/s", withRate(fullHd, "30M"), picture(1920, 1080, 30), "4.1", "50000k", "50000k",
         "<none>", "<none>", "<none>"},
        {"4K30 into the Full HD box", fullHd, picture(3840, 2160, 30), "4.0", "20000k", "25000k", "23", "<none>",
         "<none>"},
        {"nothing known: the device's level", fullHd, MediaFacts{}, "4.2", "50000k", "50000k", "23", "<none>",
         "<none>"},
        {"HEVC 4K30", hevc, picture(3840, 2160, 30), "<none>", "25000k", "25000k", "28", "<none>",
         "log-level=error:level-idc=5.0:no-high-tier=1"},
        {"HEVC 4K60", hevc, picture(3840, 2160, 60), "<none>", "40000k", "40000k", "28", "<none>",
         "log-level=error:level-idc=5.1:no-high-tier=1"},
        {"MPEG-4 Auto", avi, picture(640, 480, 25), "<none>", "<none>", "<none>", "<none>", "5", "<none>"},
        {"MPEG-4 at a fixed rate", withRate(avi, "768k"), picture(640, 480, 25), "<none>", "<none>", "<none>", "<none>",
         "<none>", "<none>"},
    };
    for (const auto& c : cases) {
        const Strings args = FitToDevice(c.profile, c.facts).Args.Args;
        EXPECT_EQ(CountOf(args, "-level:v"), c.level == "<none>" ? 0 : 1) << c.name;
        EXPECT_EQ(ValueOf(args, "-level:v"), c.level) << c.name;
        EXPECT_EQ(ValueOf(args, "-maxrate"), c.maxrate) << c.name;
        EXPECT_EQ(ValueOf(args, "-bufsize"), c.bufsize) << c.name;
        EXPECT_EQ(ValueOf(args, "-crf"), c.crf) << c.name;
        EXPECT_EQ(ValueOf(args, "-q:v"), c.quality) << c.name;
        EXPECT_EQ(ValueOf(args, "-x265-params"), c.x265) << c.name;
        // The level is merged into the profile's own -x265-params, never added as a second one.
        EXPECT_LE(CountOf(args, "-x265-params"), 1) << c.name;
    }
    // A quality the profile sets itself stays the only one.
    ProfileArguments ownQuality = fullHd;
    ownQuality.Switches.push_back({"-crf", "18"});
    // A -crf set by the profile blocks the automatic -crf 23.
    EXPECT_EQ(CountOf(FitToDevice(ownQuality, picture(1280, 720, 30)).Args.Args, "-crf"), 1);
}

TEST(FitToDevice, DeinterlacesWhatIsInterlacedOrWhatTheUserAsks)
{
    const MediaFacts progressive = ParseMediaFacts(PhonePortrait, "/in/IMG_0001.MOV");
    const MediaFacts interlaced = ParseMediaFacts(DvdInterlaced, "/in/VTS_01_1.VOB");
    // Builds the phone profile with the given deinterlace choice and returns its -vf chain.
    auto filters = [](const std::string& choice, const MediaFacts& facts) {
        return ValueOf(FitToDevice(PhoneProfile("1280x720", choice), facts).Args.Args, "-vf");
    };
    EXPECT_EQ(filters("auto", progressive).find("yadif"), std::string::npos);
    // rfind with position 0 checks that the chain starts with "yadif,".
    EXPECT_EQ(filters("auto", interlaced).rfind("yadif,", 0), 0u);
    EXPECT_EQ(filters("", interlaced).find("yadif"), std::string::npos);   // "No"
    EXPECT_EQ(filters("yadif", progressive).rfind("yadif,", 0), 0u);
    // Nothing known of the input: the encoder decides frame by frame.
    EXPECT_EQ(filters("auto", MediaFacts{}).rfind("yadif=deint=interlaced,", 0), 0u);
}

// Checks which streams are mapped, which notes are produced, and how Quick Copy falls back to
// converting.
TEST(FitToDevice, StreamsTheOutputCannotHoldAreSaid)
{
    // MP4 takes every audio track, the first the default, and text subtitles as MP4 text.
    const FittedArguments web = FitToDevice(PhoneProfile(), ParseMediaFacts(WebMulti, "/in/Stream #0:9: Video: x.mkv"));
    const Strings& args = web.Args.Args;
    EXPECT_EQ(ValueOf(args, "-c:s"), "mov_text");
    Strings maps;
    for (auto at = std::find(args.begin(), args.end(), "-map"); at != args.end() && at + 1 != args.end();
         at = std::find(at + 1, args.end(), "-map"))
        maps.push_back(*(at + 1));
    // The "?" makes each map optional. Capital V selects video that is not an attached picture, so
    // the cover art stays out. All audio is mapped, but only the first subtitle.
    EXPECT_EQ(maps, (Strings{"0:V:0?", "0:a?", "0:s:0?"}));
    EXPECT_EQ(ValueOf(args, "-disposition:a:0"), "default");
    // Only the first audio track is marked as default; the rest are cleared with "0".
    EXPECT_EQ(ValueOf(args, "-disposition:a:1"), "0");
    EXPECT_EQ(ValueOf(args, "-map_metadata"), "0");   // the date too, which the encoder drops otherwise
    EXPECT_EQ(web.Notes, Strings{});

    // Picture subtitles and a second track where the container can't hold them are said.
    const FittedArguments dvd = FitToDevice(PhoneProfile(), ParseMediaFacts(DvdInterlaced, "/in/VTS_01_1.VOB"));
    // A picture subtitle can't become mov_text, so subtitles are turned off with -sn and a note
    // says so.
    EXPECT_EQ(CountOf(dvd.Args.Args, "-sn"), 1);
    EXPECT_EQ(dvd.Notes, (Strings{"Left out: 1 subtitle track (pictures, which mp4 can't hold as text)."}));
    ProfileArguments firstOnly = PhoneProfile();
    firstOnly.FirstAudioOnly = true;
    const FittedArguments oneTrack = FitToDevice(firstOnly, ParseMediaFacts(WebMulti, "/in/Stream #0:9: Video: x.mkv"));
    // With FirstAudioOnly, only the first audio track is mapped, so no disposition is written for
    // a second one.
    EXPECT_EQ(ValueOf(oneTrack.Args.Args, "-map"), "0:V:0?");
    EXPECT_EQ(CountOf(oneTrack.Args.Args, "0:a:0?"), 1);
    EXPECT_EQ(CountOf(oneTrack.Args.Args, "-disposition:a:1"), 0);
    EXPECT_EQ(oneTrack.Notes, (Strings{"Left out: 1 more audio track (the first is kept)."}));
    ProfileArguments avi = PhoneProfile();
    avi.Type = "avi";
    const FittedArguments oldPlayer = FitToDevice(avi, ParseMediaFacts(WebMulti, "/in/Stream #0:9: Video: x.mkv"));
    // For avi, no -map is written at all, and every stream left out gets its own note.
    EXPECT_EQ(CountOf(oldPlayer.Args.Args, "-map"), 0);
    EXPECT_EQ(oldPlayer.Notes,
              (Strings{"Left out: 1 subtitle track.", "Left out: 1 more audio track (the first is kept)."}));

    // Quick Copy: what MP4 holds is copied, the rest converted and said.
    ProfileArguments copy;
    copy.Switches = {{"-c:v", "copy"}, {"-c:a", "copy"}, {"-movflags", "+faststart"}};
    MediaFacts wmv = Picture(320, 240);
    wmv.VideoCodec = "wmv2";
    wmv.AudioStreams = 1;
    wmv.AudioCodec = "wmav2";
    // wmv2 and wmav2 can't be copied into MP4, so they are converted to libx264 and aac, each with
    // a note.
    const FittedArguments copied = FitToDevice(copy, wmv);
    EXPECT_EQ(ValueOf(copied.Args.Args, "-c:v"), "libx264");
    EXPECT_EQ(ValueOf(copied.Args.Args, "-c:a"), "aac");
    EXPECT_EQ(copied.Notes.size(), 2u);
    MediaFacts h264 = Picture(320, 240);
    h264.VideoCodec = "h264";
    EXPECT_EQ(ValueOf(FitToDevice(copy, h264).Args.Args, "-c:v"), "copy");
    // A copied video stream gets no filter chain, since filters can't apply to copied streams.
    EXPECT_EQ(CountOf(FitToDevice(copy, h264).Args.Args, "-vf"), 0);
}

TEST(FitToDevice, ATypedValueIsOneArgument)
{
    ProfileArguments profile;
    // The third field lets "-an" stay as a switch with no value, even though its value is empty.
    profile.Switches = {{"-metadata:g", "title=x -t 0.1 /tmp/other.mp4"}, {"-an", "", true}};
    const CommandPieces given = profile.AsGiven();
    // The typed value stays one element even with spaces and text that looks like other switches.
    // The Text form joins the arguments with spaces and pads both ends.
    EXPECT_EQ(given.Args, (Strings{"-metadata:g", "title=x -t 0.1 /tmp/other.mp4", "-an"}));
    EXPECT_EQ(given.Text, " -metadata:g title=x -t 0.1 /tmp/other.mp4 -an ");
}

}   // namespace

namespace {

// Encoder texts of real failures: the line naming the cause, said plainly.
TEST(FindFailureCause, NamesTheCauseNotTheLastLine)
{
    // Each case gives the encoder text, the plain explanation expected and the line chosen as the
    // cause. The "[mp4 @ 0x...]" prefix is removed from the line. "Conversion failed!", "Error
    // initializing" and repeat notices are passed over. An unknown cause still names its line but
    // gives no explanation, and empty text gives neither.
    const struct {
        const char* text;
        const char* plain;
        const char* line;
    } cases[] = {
        {"[mp4 @ 0x55d0c1a2b3c0] Could not find tag for codec pcm_s16le in stream #1, codec not currently "
         "supported in container\nCould not write header for output file #0 (incorrect codec parameters ?): "
         "Invalid argument\nError initializing output stream 0:1 -- \nConversion failed!\n",
         "The output file type can't hold one of the input's streams.",
         "Could not find tag for codec pcm_s16le in stream #1, codec not currently supported in container"},
        {"[libx264 @ 0x5581] width not divisible by 2 (853x480)\nError initializing output stream 0:0 -- Error "
         "while opening encoder for output stream #0:0 - maybe incorrect parameters\n    Last message repeated 1 "
         "times\nConversion failed!\n",
         "The picture size must have even sides.", "width not divisible by 2 (853x480)"},
        {"Output file #0 does not contain any stream\n",
         "Nothing to convert: the input has no stream this profile "
         "keeps (an audio profile needs sound).",
         "Output file #0 does not contain any stream"},
        {"/in/broken.mp4: Invalid data found when processing input\n",
         "The input can't be read: it is damaged or not a video.",
         "/in/broken.mp4: Invalid data found when processing input"},
        {"something odd happened\nConversion failed!\n", "", "something odd happened"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const FailureCause cause = FindFailureCause(c.text);
        EXPECT_EQ(cause.Plain, c.plain) << c.text;
        EXPECT_EQ(cause.Line, c.line) << c.text;
    }
}

}   // namespace
