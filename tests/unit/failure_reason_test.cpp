/*
 * Checks how encoder output becomes a reason shown to the user. EncoderFailureText joins a plain
 * cause, the exit code and the encoder's own error line. FindFailureCause picks that error line
 * and IsBannerLine marks the start-up lines it must pass over. UnreadableInputReason judges the
 * text a probe run printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "convert/BatchOutcome.h"
#include "convert/FailureCause.h"

namespace {

// A sample of the lines the encoder prints before it does any work; every line here must count as
// banner, so that none is taken as a cause.
const std::string Banner = "ffmpeg version 5.1.6-0+deb12u1 Copyright (c) 2000-2024 the FFmpeg developers\n"
                           "  built with gcc 12 (Debian 12.2.0-14)\n"
                           "  configuration: --prefix=/usr --enable-gpl --disable-stripping\n"
                           "  libavutil      57. 28.100 / 57. 28.100\n"
                           "  libpostproc    56.  6.100 / 56.  6.100\n";

}   // namespace

TEST(FailureReason, TheEncodersBannerIsNeverAReason)
{
    const std::string failed = Banner + "/in/x.avi: Invalid data found when processing input\n";
    // Traced from this case: the plain cause for "Invalid data" comes first, then the code
    // sentence, then the encoder's own line with its trailing newline dropped.
    const std::string reason = EncoderFailureText(1, false, failed);
    EXPECT_EQ(reason, "The input can't be read: it is damaged or not a video.\n"
                      "The encoder ended with code 1.\n"
                      "/in/x.avi: Invalid data found when processing input");
    // Nothing but the banner: no line of it stands in for a cause.
    EXPECT_EQ(FindFailureCause(Banner).Line, "");
    // When no cause line is found, only the exit-code sentence remains, with no empty lines around
    // it.
    EXPECT_EQ(EncoderFailureText(1, false, Banner), "The encoder ended with code 1.");
    for (const char* line : {"ffmpeg version 5.1", "  built with gcc 12", "  configuration: --x",
                             "  libavcodec     59. 37.100 / 59. 37.100"})
        EXPECT_TRUE(IsBannerLine(line)) << line;
    // The empty line is also not a banner line.
    for (const char* line : {"libx264 @ 0x1] frame I:1", "Input #0, avi, from 'a.avi':", ""})
        EXPECT_FALSE(IsBannerLine(line)) << line;
}

TEST(FailureReason, AnUnreadableInputIsToldByThePlainCauseAndTheEncodersLine)
{
    const struct {
        std::string probeText;
        std::string reason;
    } cases[] = {
        {Banner + "/in/letter.avi: Invalid data found when processing input\n",
         "The input can't be read: it is damaged or not a video.\n/in/letter.avi: Invalid data found when processing "
         "input"},
        {Banner + "/in/gone.avi: No such file or directory\n",
         "A file or folder can't be found.\n/in/gone.avi: No such file or directory"},
        {Banner + "[mov,mp4 @ 0x5] stream 0, offset 0x30: partial file\n/in/cut.mp4: Invalid argument\n",
         "The encoder reads neither video nor sound in it.\n/in/cut.mp4: Invalid argument"},
        // A probe that told no error (it could not run, or a fake encoder said nothing) judges nothing.
        {"", ""},
        {Banner + "At least one output file must be specified\n", ""},
    };
    // Only an error line about the input gives a reason; a complaint of another kind, or no error
    // at all, gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(UnreadableInputReason(c.probeText), c.reason) << c.probeText;
}
