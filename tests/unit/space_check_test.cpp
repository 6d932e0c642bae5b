/*
 * Tests the free-space check made before a run. BitRateKbits reads rate strings, and RatesOf and
 * RatesOfRun gather video and sound rates from a run's switches and its device limits.
 * EstimateOutputBytes and EstimateBatchBytes turn rates and durations into bytes, and
 * ShortSpaceMessage words a shortfall. FolderWriteProblem and FreeBytes examine the output folder.
 * The tables pin down the units, the rounding and the fallbacks when nothing can be estimated.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "convert/SpaceCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(SpaceCheck, ReadsBitRatesAsTheEncoderTakesThem)
{
    const struct {
        const char* value;
        std::optional<double> kbits;
    } cases[] = {
        {"1500k", 1500},    {"128K", 128},       {"128000", 128},        {"2M", 2000},          {"1.5M", 1500},
        {"", std::nullopt}, {"k", std::nullopt}, {"fast", std::nullopt}, {"-5k", std::nullopt}, {"12 k", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitRateKbits(c.value), c.kbits) << c.value;
}

TEST(SpaceCheck, EstimatesOutputsFromTheRatesTheRunAsksFor)
{
    const auto rates = [](std::vector<ProfileSwitch> switches) { return RatesOf(switches); };
    const OutputRates video = rates({{"-c:v", "libx264"}, {"-b:v", "1500k"}, {"-b:a", "128k"}});
    // The third member marks a switch that takes no value.
    const OutputRates soundOnly = rates({{"-vn", "", true}, {"-b:a", "128000"}});
    const OutputRates silent = rates({{"-b:v", "1000k"}, {"-an", "", true}});
    // Without -b:v the video rate is left unknown.
    const OutputRates autoVideo = rates({{"-b:a", "128k"}});
    const OutputRates copied = rates({{"-c:v", "copy"}, {"-c:a", "copy"}});
    const struct {
        const char* what;
        OutputRates rates;
        double seconds;
        std::optional<unsigned long long> bytes;
    } cases[] = {
        // (1500 + 128) kbit/s for 60 s is 12,210,000 bytes, plus 2 %.
        {"video and sound", video, 60, 12454200},
        {"sound only", soundOnly, 100, 1632000},
        {"no sound", silent, 8, 1020000},
        {"no duration", video, 0, 0},
        {"video rate left to the encoder", autoVideo, 60, std::nullopt},
        {"streams copied", copied, 60, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EstimateOutputBytes(c.rates, c.seconds), c.bytes) << c.what;

    // A task that can't be estimated counts as large as its input.
    EXPECT_EQ(EstimateBatchBytes(video, {{60, 999}, {8, 5}}), 12454200u + 1660560u);
    // With streams copied, each task counts its input size: 700,000,000 plus 5.
    EXPECT_EQ(EstimateBatchBytes(copied, {{60, 700000000}, {8, 5}}), 700000005u);
}

// Auto (constant quality) has no rate: the device's cap stands in, said as an estimate.
TEST(SpaceCheck, EstimatesAutoQualityFromTheDevicesCap)
{
    ProfileArguments run;
    run.Switches = {{"-c:v", "libx264"}, {"-b:a", "128k"}};
    run.Device.H264Level = "3.1";
    EXPECT_EQ(RatesOfRun(run).VideoKbits, 14000.0);   // the level's highest rate
    EXPECT_TRUE(RatesOfRun(run).VideoEstimated);
    // A device's own cap outranks the level's rate, and an explicit -b:v outranks both and clears
    // VideoEstimated.
    run.Device.MaxVideoKbps = 2500;
    EXPECT_EQ(RatesOfRun(run).VideoKbits, 2500.0);   // the device's own cap
    run.Switches.push_back({"-b:v", "1000k"});
    EXPECT_EQ(RatesOfRun(run).VideoKbits, 1000.0);
    EXPECT_FALSE(RatesOfRun(run).VideoEstimated);

    ProfileArguments hevc;
    hevc.Switches = {{"-c:v", "libx265"}};
    hevc.Device.HevcLevel = "5.1";
    EXPECT_EQ(RatesOfRun(hevc).VideoKbits, 40000.0);
    ProfileArguments noCap;
    noCap.Switches = {{"-c:v", "mpeg4"}};
    // mpeg4 with no level or cap gets no rate, and neither does copy even with a level set.
    EXPECT_FALSE(RatesOfRun(noCap).VideoKbits);   // counted as large as the input
    ProfileArguments copied;
    copied.Switches = {{"-c:v", "copy"}};
    copied.Device.H264Level = "4.0";
    EXPECT_FALSE(RatesOfRun(copied).VideoKbits);

    // The third argument adds the clause saying the figure is an estimate.
    EXPECT_EQ(ShortSpaceMessage(3200000000, 1100000000, true),
              "The outputs may need up to about 3.2 GB (an estimate from the device's highest bit rate: Auto quality "
              "sets no size) but the output folder has 1.1 GB free.");
}

TEST(SpaceCheck, SaysInOneSentenceWhenTheOutputsDoNotFit)
{
    const struct {
        unsigned long long need;
        unsigned long long free;
        const char* message;
    } cases[] = {
        {3200000000, 1100000000, "The outputs need about 3.2 GB but the output folder has 1.1 GB free."},
        {850000000, 120400000, "The outputs need about 850 MB but the output folder has 120 MB free."},
        {1200000000, 949000000, "The outputs need about 1.2 GB but the output folder has 949 MB free."},
        {1230000000, 1210000000, "The outputs need about 1230 MB but the output folder has 1210 MB free."},
        {400000, 0, "The outputs need about 1 MB but the output folder has 0 MB free."},
        {1100000000, 1100000000, ""},
        {1, 3200000000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortSpaceMessage(c.need, c.free), c.message) << c.need << " / " << c.free;
}

TEST(SpaceCheck, TellsWhyAnOutputFolderCannotBeWritten)
{
    const TempFolder temp("lumora-space");
    ASSERT_FALSE(temp.Path().empty());
    // The trailing separator is dropped so the test can append "/name" itself.
    const std::string folder = temp.Path().substr(0, temp.Path().size() - 1);

    EXPECT_EQ(FolderWriteProblem(folder), "");
    // A folder that doesn't exist yet but can be made is not a problem, though FreeBytes has
    // nothing to measure there.
    EXPECT_EQ(FolderWriteProblem(folder + "/new/deeper/"), "");
    EXPECT_TRUE(FreeBytes(folder).has_value());
    EXPECT_FALSE(FreeBytes(folder + "/new").has_value());
    EXPECT_EQ(FolderWriteProblem(""), "No output folder is set.");
    {
        // The inner scope closes the file before it is checked.
        std::ofstream(folder + "/file") << "x";
    }
    EXPECT_EQ(FolderWriteProblem(folder + "/file/new"), "\"" + folder + "/file\" is not a folder.");
    // Root ignores the missing write bit, so the locked cases run only for other users.
    if (geteuid() != 0) {
        fs::create_directory(folder + "/locked");
        fs::permissions(folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(FolderWriteProblem(folder + "/locked"),
                  "The output folder \"" + folder + "/locked\" can't be written: Permission denied.");
        EXPECT_EQ(FolderWriteProblem(folder + "/locked/new"),
                  "The output folder can't be made in \"" + folder + "/locked\": Permission denied.");
        // Write access is restored so the temporary folder can be removed afterwards.
        fs::permissions(folder + "/locked", fs::perms::owner_all);
    }
}

}   // namespace
