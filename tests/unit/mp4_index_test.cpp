#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "convert/Mp4Index.h"

namespace {

std::string Be(unsigned long long value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

std::string Box(const std::string& type, const std::string& payload)
{
    return Be(8 + payload.size(), 4) + type + payload;
}

// A movie header of version 0 (32-bit times) or 1 (64-bit).
std::string MovieHeader(int version, unsigned timescale, unsigned long long duration)
{
    const int wide = version == 1 ? 8 : 4;
    return Box("mvhd", Be(static_cast<unsigned>(version) << 24, 4) + Be(0, wide) + Be(0, wide) + Be(timescale, 4) +
                           Be(duration, wide) + std::string(80, '\0'));
}

std::optional<double> DurationOf(const std::string& bytes)
{
    const std::string path = testing::TempDir() + "mp4_index_test.mp4";
    std::ofstream(path, std::ios::binary) << bytes;
    const std::optional<double> duration = Mp4Duration(path);
    std::remove(path.c_str());
    return duration;
}

TEST(Mp4Duration, ReadsTheIndexOrNothing)
{
    const std::string type = Box("ftyp", "isom" + Be(512, 4) + "isomiso2avc1mp41");
    const std::string media = Box("mdat", std::string(64, 'x'));
    const std::string index = Box("moov", MovieHeader(0, 1000, 2500) + Box("trak", std::string(16, '\0')));
    const struct {
        const char* name;
        std::string bytes;
        std::optional<double> seconds;
    } cases[] = {
        {"index first", type + index + media, 2.5},
        {"index last", type + media + index, 2.5},
        {"64-bit times", type + Box("moov", MovieHeader(1, 90000, 900000)) + media, 10.0},
        {"64-bit box size", type + Be(1, 4) + "mdat" + Be(16 + 64, 8) + std::string(64, 'x') + index, 2.5},
        {"no media", type + index, std::nullopt},
        {"cut short", (type + media + index).substr(0, (type + media + index).size() - 40), std::nullopt},
        {"no duration", type + Box("moov", MovieHeader(0, 1000, 0)) + media, std::nullopt},
        {"a line of text", "just a line of text\n", std::nullopt},
        {"random bytes", std::string("\x00\x00\x00\x02garbage\xff\xfe", 13), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationOf(c.bytes), c.seconds) << c.name;
    EXPECT_EQ(Mp4Duration("/nonexistent/x.mp4"), std::nullopt);
}

}   // namespace
