/*
 * Tests the codec level tables. The first test finds the lowest level that holds a picture size,
 * frame rate and peak under a device ceiling. The others cover finding a level by its name and the
 * number a stream header codes for a level.
 */
#include <gtest/gtest.h>

#include "convert/CodecLevels.h"

namespace {

// Outputs of every class and the level each needs: the lowest that holds
// its size, rate and asked peak, never above the device's.
TEST(LowestLevel, HoldsSizeRateAndPeakBelowTheDevicesLevel)
{
    // peakKbps is 0 where no peak is asked; ceiling is the device's level, empty for none; level,
    // maxKbps and bufferKbits describe the level expected.
    const struct {
        const char* name;
        LevelFamily family;
        int width, height;
        double fps, peakKbps;
        const char* ceiling;
        const char* level;
        int maxKbps, bufferKbits;
    } cases[] = {
        {"1080p30", LevelFamily::H264, 1920, 1080, 30, 0, "4.2", "4.0", 20000, 25000},
        {"1080p29.97", LevelFamily::H264, 1920, 1080, 30000.0 / 1001, 0, "4.2", "4.0", 20000, 25000},
        {"1080p60", LevelFamily::H264, 1920, 1080, 60, 0, "4.2", "4.2", 50000, 62500},
        {"1080p30 asking 30 Mbit/s", LevelFamily::H264, 1920, 1080, 30, 30000, "4.2", "4.1", 50000, 62500},
        {"1080p60 on a 4.1 device", LevelFamily::H264, 1920, 1080, 60, 0, "4.1", "4.1", 50000, 62500},
        {"upright 1080p30", LevelFamily::H264, 1080, 1920, 30, 0, "4.2", "4.0", 20000, 25000},
        {"720p30", LevelFamily::H264, 1280, 720, 30, 0, "3.1", "3.1", 14000, 14000},
        {"720p25", LevelFamily::H264, 1280, 720, 25, 0, "3.1", "3.1", 14000, 14000},
        {"960x640 at 30", LevelFamily::H264, 960, 640, 30, 0, "3.1", "3.1", 14000, 14000},
        {"640x480 at 30", LevelFamily::H264, 640, 480, 30, 0, "3.0", "3.0", 10000, 10000},
        {"640x360 at 30", LevelFamily::H264, 640, 360, 30, 0, "3.0", "3.0", 10000, 10000},
        {"480x320 at 30", LevelFamily::H264, 480, 320, 30, 0, "3.0", "2.1", 4000, 4000},
        {"176x144 at 15", LevelFamily::H264, 176, 144, 15, 0, "3.0", "1.0", 64, 175},
        {"no ceiling", LevelFamily::H264, 3840, 2160, 60, 0, "", "5.2", 240000, 240000},
        {"HEVC 4K30", LevelFamily::Hevc, 3840, 2160, 30, 0, "5.1", "5.0", 25000, 25000},
        {"HEVC 4K60", LevelFamily::Hevc, 3840, 2160, 60, 0, "5.1", "5.1", 40000, 40000},
        {"HEVC 1080p30", LevelFamily::Hevc, 1920, 1080, 30, 0, "5.1", "4.0", 12000, 12000},
        {"HEVC 1080p60", LevelFamily::Hevc, 1920, 1080, 60, 0, "5.1", "4.1", 20000, 20000},
        {"HEVC 4K120 stops at the device", LevelFamily::Hevc, 3840, 2160, 120, 0, "5.1", "5.1", 40000, 40000},
        {"a ceiling written as 51", LevelFamily::Hevc, 3840, 2160, 60, 0, "51", "5.1", 40000, 40000},
    };
    // From the cases: 1080p30 fits 4.0, but asking a 30000 kbps peak goes past 4.0's 20000 and
    // lands on 4.1. 1080p60 needs 4.2, yet a 4.1 ceiling gives 4.1 anyway, just as HEVC 4K120
    // stops at 5.1.
    for (const auto& c : cases) {
        const std::optional<CodecLevel> level = LowestLevel(c.family, c.width, c.height, c.fps, c.peakKbps, c.ceiling);
        // Every case must give a level, even those capped by the ceiling.
        ASSERT_TRUE(level) << c.name;
        EXPECT_EQ(level->Name, c.level) << c.name;
        EXPECT_EQ(level->MaxKbps, c.maxKbps) << c.name;
        EXPECT_EQ(level->BufferKbits, c.bufferKbits) << c.name;
    }
}

TEST(LowestLevel, NothingForAnUnknownPictureOrCeiling)
{
    // Nothing comes back for a zero picture, a ceiling that is not a number, or one no table
    // holds; by name, "4" and "41" read as "4.0" and "4.1".
    EXPECT_FALSE(LowestLevel(LevelFamily::H264, 0, 0, 30, 0, "4.0"));
    EXPECT_FALSE(LowestLevel(LevelFamily::H264, 1920, 1080, 30, 0, "fast"));
    EXPECT_FALSE(LowestLevel(LevelFamily::H264, 1920, 1080, 30, 0, "9.9"));
    EXPECT_EQ(LevelNamed(LevelFamily::H264, "4")->Name, "4.0");
    EXPECT_EQ(LevelNamed(LevelFamily::H264, "41")->Name, "4.1");
    EXPECT_FALSE(LevelNamed(LevelFamily::Hevc, ""));
}

}   // namespace

namespace {

// A device's level as a stream's header counts it, which is what the probe reads.
TEST(CodedLevel, CountsAsEachFamilysHeaderDoes)
{
    // H.264 codes ten times the level ("4.1" gives 41, "3" gives 30) and HEVC thirty times ("5.1"
    // gives 153, "4.0" gives 120); an empty or unreadable name gives 0.
    const struct {
        LevelFamily family;
        const char* name;
        int coded;
    } cases[] = {
        {LevelFamily::H264, "4.1", 41},  {LevelFamily::H264, "41", 41},   {LevelFamily::H264, "3", 30},
        {LevelFamily::Hevc, "5.1", 153}, {LevelFamily::Hevc, "4.0", 120}, {LevelFamily::Hevc, "", 0},
        {LevelFamily::H264, "fast", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodedLevel(c.family, c.name), c.coded) << c.name;
}

}   // namespace
