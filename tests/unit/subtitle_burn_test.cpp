// Burning picture subtitles into the video: which track is burned, the filter
// graph that lays it over the picture before the picture is scaled, the maps
// that take the burned picture, and what the task's notes say.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "convert/DeviceFit.h"
#include "convert/StreamKeep.h"
#include "convert/SubtitleBurn.h"
#include "media/MediaFacts.h"

namespace {

using Strings = std::vector<std::string>;

// A DVD as the machine-readable probe reads it: anamorphic NTSC MPEG-2,
// AC-3, two picture subtitle tracks and a text one.
MediaFacts Dvd()
{
    MediaFacts f;
    f.Machine = true;
    f.VideoStreams = 1;
    f.VideoCodec = "mpeg2video";
    f.PixelFormat = "yuv420p";
    f.Width = 720;
    f.Height = 480;
    f.SarNum = 8;
    f.SarDen = 9;
    f.FieldOrder = "progressive";
    f.FrameRate = f.PeakFrameRate = 30000.0 / 1001;
    f.AudioStreams = 1;
    f.AudioCodec = "ac3";
    f.SampleRate = 48000;
    f.Channels = 2;
    f.SubtitleCodecs = {"dvd_subtitle", "dvd_subtitle", "subrip"};
    return f;
}

// A phone profile at its defaults.
ProfileArguments Phone()
{
    ProfileArguments p;
    p.Switches = {{"-c:v", "libx264"}, {"-s", "480x320"}, {"-c:a", "aac"},
                  {"-b:a", "128k"},    {"-vf", "auto"},   {"-movflags", "+faststart"}};
    p.Device.MaxWidth = 640;
    p.Device.MaxHeight = 480;
    p.Type = "mp4";
    return p;
}

std::string ValueOf(const Strings& args, const std::string& flag)
{
    const auto found = std::find(args.begin(), args.end(), flag);
    return found == args.end() || found + 1 == args.end() ? std::string("<none>") : *(found + 1);
}

Strings Maps(const Strings& args)
{
    Strings maps;
    for (auto at = std::find(args.begin(), args.end(), "-map"); at != args.end() && at + 1 != args.end();
         at = std::find(at + 1, args.end(), "-map"))
        maps.push_back(*(at + 1));
    return maps;
}

const char* const kPictures = "(pictures, which mp4 can't hold as text).";

TEST(SubtitleBurn, TheForcedTrackOrWhenAskedTheFirstPictureTrack)
{
    const auto noChange = [](MediaFacts&, ProfileArguments&) {};
    const struct {
        const char* name;
        std::function<void(MediaFacts&, ProfileArguments&)> change;
        int burned;   // the track, -1 for none
        Strings notes;
        Strings maps;
    } cases[] = {
        {"nothing forced, nothing asked",
         noChange,
         -1,
         {std::string("Left out: 2 subtitle tracks ") + kPictures},
         {"0:V:0?", "0:a?", "0:s:2?"}},
        {"the second track forced",
         [](MediaFacts& f, ProfileArguments&) { f.ForcedSubtitles = {1}; },
         1,
         {"Burned into the picture: subtitle track 2 (forced).",
          std::string("Left out: 1 subtitle track ") + kPictures},
         {"[v]", "0:a?", "0:s:2?"}},
        {"asked, nothing forced",
         [](MediaFacts&, ProfileArguments& p) { p.BurnSubtitles = true; },
         0,
         {"Burned into the picture: subtitle track 1.", std::string("Left out: 1 subtitle track ") + kPictures},
         {"[v]", "0:a?", "0:s:2?"}},
        {"asked, the second forced",
         [](MediaFacts& f, ProfileArguments& p) {
             p.BurnSubtitles = true;
             f.ForcedSubtitles = {1};
         },
         1,
         {"Burned into the picture: subtitle track 2 (forced).",
          std::string("Left out: 1 subtitle track ") + kPictures},
         {"[v]", "0:a?", "0:s:2?"}},
        {"a forced text track stays text",
         [](MediaFacts& f, ProfileArguments&) {
             f.SubtitleCodecs = {"subrip"};
             f.ForcedSubtitles = {0};
         },
         -1,
         {},
         {"0:V:0?", "0:a?", "0:s:0?"}},
        {"into AVI, which the encoder's own choice no longer fills",
         [](MediaFacts&, ProfileArguments& p) {
             p.BurnSubtitles = true;
             p.Type = "avi";
         },
         0,
         {"Burned into the picture: subtitle track 1.", "Left out: 2 subtitle tracks."},
         {"[v]", "0:a:0?"}},
        {"sound only",
         [](MediaFacts& f, ProfileArguments& p) {
             f.ForcedSubtitles = {0};
             p.Switches.push_back({"-vn", "", true});
         },
         -1,
         {std::string("Left out: 3 subtitle tracks ") + kPictures},
         {"0:a?"}},
        {"an audio file type",
         [](MediaFacts& f, ProfileArguments& p) {
             f.ForcedSubtitles = {0};
             p.Type = "m4a";
         },
         -1,
         {std::string("Left out: 3 subtitle tracks ") + "(pictures, which m4a can't hold as text)."},
         {"0:V:0?", "0:a?"}},
        {"the profile copies the video",
         [](MediaFacts& f, ProfileArguments& p) {
             f.ForcedSubtitles = {0};
             p.Switches = {{"-c:v", "copy"}, {"-c:a", "copy"}};
         },
         -1,
         {std::string("Left out: 2 subtitle tracks ") + kPictures},
         {"0:V:0?", "0:a?", "0:s:2?"}},
        {"the profile leaves subtitles out",
         [](MediaFacts& f, ProfileArguments& p) {
             f.ForcedSubtitles = {0};
             p.Switches.push_back({"-sn", "", true});
         },
         -1,
         {std::string("Left out: 3 subtitle tracks ") + kPictures},
         {"0:V:0?", "0:a?"}},
        {"facts from the banner",
         [](MediaFacts& f, ProfileArguments& p) {
             f.Machine = false;
             f.ForcedSubtitles = {0};
             p.BurnSubtitles = true;
         },
         -1,
         {std::string("Left out: 2 subtitle tracks ") + kPictures},
         {"0:V:0?", "0:a?", "0:s:2?"}},
    };
    for (const auto& c : cases) {
        MediaFacts facts = Dvd();
        ProfileArguments profile = Phone();
        c.change(facts, profile);
        const std::optional<SubtitleBurn> burn = ChooseSubtitleBurn(profile, facts);
        EXPECT_EQ(burn ? static_cast<int>(burn->Track) : -1, c.burned) << c.name;
        const FittedArguments fitted = FitToDevice(profile, facts);
        const Strings& args = fitted.Args.Args;
        EXPECT_EQ(fitted.Notes, c.notes) << c.name;
        EXPECT_EQ(Maps(args), c.maps) << c.name;
        // One chain of video filters, in the graph when a track is burned.
        const bool burned = c.burned >= 0;
        EXPECT_EQ(std::count(args.begin(), args.end(), "-filter_complex"), burned ? 1 : 0) << c.name;
        EXPECT_LE(std::count(args.begin(), args.end(), "-vf"), burned ? 0 : 1) << c.name;
    }
}

// The track is brought to the picture's size and laid over it before the
// deinterlacer and the scaler, so the subtitles are scaled with the picture.
TEST(SubtitleBurn, TheTrackIsLaidOverThePictureBeforeItIsFitted)
{
    MediaFacts dvd = Dvd();
    dvd.FieldOrder = "top first";
    ProfileArguments profile = Phone();
    profile.BurnSubtitles = true;
    const Strings args = FitToDevice(profile, dvd).Args.Args;
    EXPECT_EQ(ValueOf(args, "-filter_complex"),
              "[0:s:0]scale=720:480[sub];[0:V:0][sub]overlay=eof_action=pass,yadif,scale=426:320,setsar=1[v]");

    // The picture is upright before the graph sees it; nothing known of the
    // picture leaves the track's canvas as it is.
    MediaFacts turned = Dvd();
    turned.Rotation = 90;
    EXPECT_EQ(BurnFilterGraph({1, true}, turned, "setsar=1"),
              "[0:s:1]scale=480:720[sub];[0:V:0][sub]overlay=eof_action=pass,setsar=1[v]");
    EXPECT_EQ(BurnFilterGraph({0, false}, MediaFacts{}, ""), "[0:V:0][0:s:0]overlay=eof_action=pass[v]");
}

// A clip that would play as it is gets encoded when a track is burned into it.
TEST(SubtitleBurn, ABurnedPictureIsNeverCopied)
{
    MediaFacts clip = Dvd();
    clip.VideoCodec = "h264";
    clip.VideoProfile = "High";
    clip.VideoLevel = 30;
    clip.SarNum = clip.SarDen = 1;
    clip.Width = 480;
    clip.Height = 320;
    clip.VideoKbps = 1000;
    ProfileArguments profile = Phone();
    profile.KeepFitting = true;
    profile.Device.H264Level = "3.1";
    ASSERT_EQ(FitToDevice(profile, clip).Notes.front(), VideoKeptNote);
    clip.ForcedSubtitles = {0};
    const FittedArguments fitted = FitToDevice(profile, clip);
    EXPECT_EQ(fitted.Notes.front(), "video encoded: subtitles are burned into the picture");
    EXPECT_EQ(ValueOf(fitted.Args.Args, "-c:v"), "libx264");
}

// Which tracks are forced is journalled with the task; an older journal,
// or a track the list does not hold, reads as none forced.
TEST(SubtitleBurn, ForcedTracksSurviveTheJournal)
{
    MediaFacts facts = Dvd();
    facts.ForcedSubtitles = {0, 2};
    const MediaFacts back = MediaFactsFromText(MediaFactsText(facts));
    EXPECT_EQ(back.ForcedSubtitles, (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(back.SubtitleForced(2));
    EXPECT_FALSE(back.SubtitleForced(1));
    EXPECT_TRUE(MediaFactsFromText("v=1;sub=dvd_subtitle;mr=1").ForcedSubtitles.empty());
    EXPECT_EQ(MediaFactsFromText("sub=dvd_subtitle;forced=0,1,x,-1,99999999999999999999999").ForcedSubtitles,
              (std::vector<std::size_t>{0}));
}

}   // namespace
