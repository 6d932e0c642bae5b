// Outputs judged as the device a profile names would judge them: inputs shaped
// like phone, camcorder, disc, download and screen-recording files go through
// each phone profile at its defaults from the terminal, and ffprobe's facts of
// every output are held against the profile's device limits.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <map>

#include "TerminalProgram.h"
#include "fit/DeviceJudge.h"
#include "profiles/ProfileModel.h"

namespace {

// Checks each phone profile's outputs against the device limits the profile implies. The
// parameterised test builds every input from DeviceInputs, converts all of them in one terminal
// run, reads the profile file, and passes each output to DeviceMisfits, which returns one line per
// limit broken. A second test feeds unconverted inputs straight to the judge and expects a given
// complaint for each. A third runs the audio profile on a picture-only input and expects the run
// to fail with a message about the missing sound.
const QString kFfmpeg = QStringLiteral(LUMORA_FFMPEG);

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

// What the terminal printed.
QString Convert(const TerminalProgram& program, const QString& profile, const QStringList& inputs, int expected)
{
    QByteArray out, err;
    const int status = program.run(QStringList{QStringLiteral("--convert"), QStringLiteral("--profile"), profile,
                                               QStringLiteral("--output"), program.path(QStringLiteral("out")),
                                               QStringLiteral("--jobs"), QStringLiteral("2")} +
                                       inputs,
                                   &out, &err);
    // The expected status is a parameter because a run where one input cannot be converted is
    // expected to exit with 1.
    EXPECT_EQ(status, expected) << out.toStdString() << err.toStdString();
    return QString::fromUtf8(out);
}

class DeviceOutputs : public testing::TestWithParam<const char*> {};

TEST_P(DeviceOutputs, EveryOutputFitsTheDeviceItsProfileNames)
{
    const QString profileName = QString::fromUtf8(GetParam());
    TerminalProgram program(kFfmpeg);
    const std::vector<DeviceInput> inputs = DeviceInputs();
    QStringList paths;
    for (const DeviceInput& input : inputs) {
        paths << program.path(QStringLiteral("in/") + input.Name);
        ASSERT_TRUE(MakeDeviceInput(kFfmpeg, input, paths.back())) << input.Name.toStdString();
    }
    const Profile profile = ReadProfile(program.path(QStringLiteral("Profiles/%1.apf").arg(profileName)).toStdString());
    Convert(program, profileName, paths, 0);
    for (const DeviceInput& input : inputs) {
        const QString output =
            program.path(QStringLiteral("out/%1.%2")
                             .arg(QFileInfo(input.Name).completeBaseName(), QString::fromStdString(profile.Type)));
        const std::vector<std::string> misfits = DeviceMisfits(kFfmpeg, profile, input, output);
        EXPECT_TRUE(misfits.empty()) << input.Name.toStdString() << ": " << Joined(misfits);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneProfiles, DeviceOutputs,
                         testing::Values("iPhone 3G and Phones - 480x320", "iPhone and iPod - 640x480",
                                         "iPhone 4 - 960x640", "iPhone HD - 1280x720", "iPhone Full HD - 1920x1080",
                                         "iPhone HEVC - H.265 MP4"));

// The judge is no rubber stamp: inputs a 720p 30 fps device can't play, taken
// as they are, are each found out.
TEST(DeviceOutputs, TheJudgeFindsWhatTheDeviceWouldRefuse)
{
    TerminalProgram program(kFfmpeg);
    const Profile profile =
        ReadProfile(program.path(QStringLiteral("Profiles/iPhone HD - 1280x720.apf")).toStdString());
    // Each entry pairs an input with a fragment of the complaint the judge must make about it;
    // inputs not listed are skipped.
    const std::map<QString, std::string> expected = {
        {QStringLiteral("download 4k60.mkv"), "is larger than the box"},
        {QStringLiteral("camcorder.mts"), "frames are combed"},
        {QStringLiteral("screen.mp4"), "pictures in one second is above"},
        {QStringLiteral("VTS_01_1.VOB"), "pixels are not square"},
    };
    for (const DeviceInput& input : DeviceInputs()) {
        const auto wanted = expected.find(input.Name);
        if (wanted == expected.end())
            continue;
        const QString path = program.path(QStringLiteral("in/") + input.Name);
        ASSERT_TRUE(MakeDeviceInput(kFfmpeg, input, path));
        // The input itself is judged, with no conversion, so each listed complaint must come from
        // the raw file.
        const std::string misfits = Joined(DeviceMisfits(kFfmpeg, profile, input, path));
        EXPECT_NE(misfits.find(wanted->second), std::string::npos) << input.Name.toStdString() << ": " << misfits;
    }
}

// The audio profile: sound within the device's limits, and a video without
// sound fails saying so.
TEST(DeviceOutputs, TheAudioProfileKeepsSoundWithinLimitsAndNamesAMissingOne)
{
    TerminalProgram program(kFfmpeg);
    // Sound only: 1 s at 96 kHz in six channels, coded as FLAC.
    const DeviceInput music{QStringLiteral("studio.mkv"),
                            {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=sample_rate=96000"), QStringLiteral("-t"), QStringLiteral("1"),
                             QStringLiteral("-ac"), QStringLiteral("6"), QStringLiteral("-c:a"),
                             QStringLiteral("flac")},
                            {},
                            0,
                            0,
                            false};
    // A picture with no sound stream at all.
    const DeviceInput silent{QStringLiteral("silent.mp4"),
                             {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("testsrc2=size=320x240:rate=10"), QStringLiteral("-t"),
                              QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")},
                             {},
                             320,
                             240,
                             false};
    QStringList paths;
    for (const DeviceInput& input : {music, silent}) {
        paths << program.path(QStringLiteral("in/") + input.Name);
        ASSERT_TRUE(MakeDeviceInput(kFfmpeg, input, paths.back()));
    }
    const QString profileName = QStringLiteral("iPhone Audio - AAC M4A");
    // Exit status 1: the silent input cannot become an audio file, and the run says so.
    const QString out = Convert(program, profileName, paths, 1);
    EXPECT_TRUE(out.contains(QStringLiteral("needs sound"))) << out.toStdString();

    const Profile profile = ReadProfile(program.path(QStringLiteral("Profiles/%1.apf").arg(profileName)).toStdString());
    const std::vector<std::string> misfits =
        DeviceMisfits(kFfmpeg, profile, music, program.path(QStringLiteral("out/studio.m4a")));
    EXPECT_TRUE(misfits.empty()) << Joined(misfits);
}

}   // namespace
