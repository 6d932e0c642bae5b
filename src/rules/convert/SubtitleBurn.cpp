/*
 * Chooses which picture subtitle track, if any, to burn into the video, and builds its filter
 * graph and its note. ChooseSubtitleBurn gives a position among the input's subtitle streams;
 * BurnFilterGraph turns that position into a stream label, and BurnNote turns it into a number
 * counted from one. The graph ends in BurnedPictureLabel, the label the output maps.
 */
#include "convert/SubtitleBurn.h"

#include "convert/StreamKeep.h"

namespace {

// Profile types that carry sound only, matched exactly and with case.
bool AudioOnlyType(const std::string& type)
{
    for (const char* audio : {"m4a", "mp3", "aac", "ac3", "wav", "flac", "ogg", "oga", "opus", "wma"})
        if (type == audio)
            return true;
    return false;
}

}   // namespace

std::optional<SubtitleBurn> ChooseSubtitleBurn(const ProfileArguments& profile, const MediaFacts& facts)
{
    // With any of these there is no encoded picture to draw on. The video may be copied, left out
    // with -vn, or the output may be sound only. With -sn subtitles are left out, and without the
    // machine probe the forced marks are not known.
    if (!facts.Machine || !facts.HasVideo() || AudioOnlyType(profile.Type) || HasSwitch(profile, {"-vn", "-sn"}) ||
        SwitchValueOf(profile, {"-c:v", "-vcodec", "-codec:v"}) == "copy")
        return std::nullopt;
    std::optional<SubtitleBurn> first;
    // A forced picture track is returned at once, even when the profile does not ask to burn. For
    // codecs {subrip, dvd_subtitle, dvd_subtitle} with track 2 forced, the result is {2, true}.
    // With none forced and BurnSubtitles set, it is {1, false}, since text tracks are passed over.
    for (std::size_t track = 0; track < facts.SubtitleCodecs.size(); ++track) {
        if (!IsPictureSubtitle(facts.SubtitleCodecs[track]))
            continue;
        if (facts.SubtitleForced(track))
            return SubtitleBurn{track, true};
        if (!first)
            first = SubtitleBurn{track, false};
    }
    return profile.BurnSubtitles ? first : std::nullopt;
}

std::string BurnFilterGraph(const SubtitleBurn& burn, const MediaFacts& facts, const std::string& chain)
{
    // Input 0's subtitle stream of that position, which is the same count as
    // MediaFacts::SubtitleCodecs.
    const std::string track = "[0:s:" + std::to_string(burn.Track) + "]";
    std::string graph;
    // The capital V selects video streams that are not attached pictures, the same first stream
    // that MediaFacts reads.
    std::string overlay = "[0:V:0]" + track;
    // Without a known size the canvas is laid on unscaled. A rotation of 90 or 270 swaps the
    // sides: a 1920x1080 recording turned by 90 gets scale=1080:1920.
    if (facts.Width > 0 && facts.Height > 0) {
        // The encoder turns the picture upright before the graph sees it.
        const bool turned = facts.Rotation == 90 || facts.Rotation == 270;
        graph = track + "scale=" + std::to_string(turned ? facts.Height : facts.Width) + ":" +
                std::to_string(turned ? facts.Width : facts.Height) + "[sub];";
        overlay = "[0:V:0][sub]";
    }
    // A track that ends early leaves the picture as it is.
    graph += overlay + "overlay=eof_action=pass";
    // The chain comes after the overlay, so the burned subtitles are deinterlaced and scaled with
    // the picture.
    if (!chain.empty())
        graph += "," + chain;
    return graph + BurnedPictureLabel;
}

std::string BurnNote(const SubtitleBurn& burn)
{
    // Track 1 is shown as "subtitle track 2".
    return "Burned into the picture: subtitle track " + std::to_string(burn.Track + 1) +
           (burn.Forced ? " (forced)." : ".");
}
