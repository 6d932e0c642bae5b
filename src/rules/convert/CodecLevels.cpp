/*
 * Holds the per-level limits of H.264 and HEVC and picks levels from them. Level names are
 * compared as tenths through Tenths, so "4", "4.0" and "40" are the same level. LowestLevel walks
 * a family's table from the lowest row up to the ceiling and returns the first row whose frame
 * size, side length, unit rate and bit rate all fit. LevelNamed and CodedLevel only translate a
 * name.
 */
#include "convert/CodecLevels.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// One level's limits. Rates and buffers are those of the plainest profile
// (H.264 Baseline/Main, HEVC Main tier), which every other profile meets.
struct LevelRow {
    const char* Name;
    // For H.264 a frame is counted in 16x16 macroblocks and for HEVC in luma samples, so values
    // from the two tables are never compared with each other.
    double MaxUnitsPerSecond;   // H.264: macroblocks; HEVC: luma samples
    double MaxUnitsPerFrame;
    int MaxKbps;
    int BufferKbits;
};

// Rows stay in rising level order: LowestLevel stops at the first row that fits, and at the first
// row above the ceiling.
constexpr LevelRow H264Levels[] = {
    {"1.0", 1485, 99, 64, 175},
    {"1.1", 3000, 396, 192, 500},
    {"1.2", 6000, 396, 384, 1000},
    {"1.3", 11880, 396, 768, 2000},
    {"2.0", 11880, 396, 2000, 2000},
    {"2.1", 19800, 792, 4000, 4000},
    {"2.2", 20250, 1620, 4000, 4000},
    {"3.0", 40500, 1620, 10000, 10000},
    {"3.1", 108000, 3600, 14000, 14000},
    {"3.2", 216000, 5120, 20000, 20000},
    {"4.0", 245760, 8192, 20000, 25000},
    {"4.1", 245760, 8192, 50000, 62500},
    {"4.2", 522240, 8704, 50000, 62500},
    {"5.0", 589824, 22080, 135000, 135000},
    {"5.1", 983040, 36864, 240000, 240000},
    {"5.2", 2073600, 36864, 240000, 240000},
    {"6.0", 4177920, 139264, 240000, 240000},
    {"6.1", 8355840, 139264, 480000, 480000},
    {"6.2", 16711680, 139264, 800000, 800000},
};

constexpr LevelRow HevcLevels[] = {
    {"1.0", 552960, 36864, 128, 350},
    {"2.0", 3686400, 122880, 1500, 1500},
    {"2.1", 7372800, 245760, 3000, 3000},
    {"3.0", 16588800, 552960, 6000, 6000},
    {"3.1", 33177600, 983040, 10000, 10000},
    {"4.0", 66846720, 2228224, 12000, 12000},
    {"4.1", 133693440, 2228224, 20000, 20000},
    {"5.0", 267386880, 8912896, 25000, 25000},
    {"5.1", 534773760, 8912896, 40000, 40000},
    {"5.2", 1069547520, 8912896, 60000, 60000},
    {"6.0", 1069547520, 35651584, 60000, 60000},
    {"6.1", 2139095040, 35651584, 120000, 120000},
    {"6.2", 4278190080, 35651584, 240000, 240000},
};

template <std::size_t N>
std::pair<const LevelRow*, const LevelRow*> Rows(const LevelRow (&rows)[N])
{
    return {std::begin(rows), std::end(rows)};
}

std::pair<const LevelRow*, const LevelRow*> RowsOf(LevelFamily family)
{
    return family == LevelFamily::H264 ? Rows(H264Levels) : Rows(HevcLevels);
}

// Tenths of the level a name says: "4.1" and "41" are 41, "4" is 40.
int Tenths(const std::string& name)
{
    if (name.empty())
        return -1;
    char* end = nullptr;
    const double value = std::strtod(name.c_str(), &end);
    if (end == name.c_str() || *end != '\0' || value <= 0)
        return -1;
    // Values of 10 or more are already tenths. Zero, negatives and text with anything after the
    // number give -1, which no row has.
    return static_cast<int>(std::lround(value >= 10 ? value : value * 10));
}

CodecLevel AsLevel(const LevelRow& row)
{
    return {row.Name, row.MaxKbps, row.BufferKbits};
}

// The size of one picture in the units the family counts, and whether either
// side is longer than the level lets a picture be.
double UnitsPerFrame(LevelFamily family, int width, int height, const LevelRow& row, bool& tooLong)
{
    if (family == LevelFamily::H264) {
        const double across = std::ceil(width / 16.0), down = std::ceil(height / 16.0);
        // A side fits when its square is at most eight times the frame limit. 1920x1080 is 120 by
        // 68 macroblocks (1080 / 16 rounds up), 8160 units in all, and 120 squared, 14400, is well
        // under 8 x 8192 at level 4.0.
        tooLong = across * across > 8 * row.MaxUnitsPerFrame || down * down > 8 * row.MaxUnitsPerFrame;
        return across * down;
    }
    tooLong = double(width) * width > 8 * row.MaxUnitsPerFrame || double(height) * height > 8 * row.MaxUnitsPerFrame;
    return double(width) * height;
}

}   // namespace

std::optional<CodecLevel> LevelNamed(LevelFamily family, const std::string& name)
{
    const int tenths = Tenths(name);
    const auto [first, last] = RowsOf(family);
    for (const LevelRow* row = first; row != last; ++row)
        if (Tenths(row->Name) == tenths)
            return AsLevel(*row);
    return std::nullopt;
}

int CodedLevel(LevelFamily family, const std::string& name)
{
    const int tenths = Tenths(name);
    if (tenths <= 0)
        return 0;
    // HEVC's header number is thirty times the level, which is tenths times 3: "5.1" is 51 tenths
    // and so 153.
    return family == LevelFamily::H264 ? tenths : tenths * 3;
}

std::optional<CodecLevel> LowestLevel(LevelFamily family, int width, int height, double framesPerSecond,
                                      double peakKbps, const std::string& ceiling)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    // With no ceiling every row qualifies, since 1000 tenths is above every level. A ceiling that
    // is not a level of the family gives nothing.
    const int ceilingTenths = ceiling.empty() ? 1000 : Tenths(ceiling);
    if (!ceiling.empty() && !LevelNamed(family, ceiling))
        return std::nullopt;
    const auto [first, last] = RowsOf(family);
    const LevelRow* highest = nullptr;
    for (const LevelRow* row = first; row != last && Tenths(row->Name) <= ceilingTenths; ++row) {
        highest = row;
        bool tooLong = false;
        const double units = UnitsPerFrame(family, width, height, *row, tooLong);
        // The factor 1.0001 lets a unit rate a hair above the limit pass, and a peak of 0 always
        // fits. For H.264 1920x1080 at 30 fps with a peak of 20000: level 3.2 allows 5120 units
        // per frame, too few for 8160. Level 4.0 allows 8192, and 8160 x 30 = 244800 is within
        // 245760, so 4.0 is chosen.
        if (!tooLong && units <= row->MaxUnitsPerFrame && units * framesPerSecond <= row->MaxUnitsPerSecond * 1.0001 &&
            peakKbps <= row->MaxKbps)
            return AsLevel(*row);
    }
    // When nothing fitted, the last row checked is returned, which is the ceiling or the family's
    // highest level.
    if (highest)
        return AsLevel(*highest);
    return std::nullopt;
}
