/*
 * Tests reading an MP4 file's index for its length and for its numbers of video and audio tracks.
 * Be writes big-endian integers, and Box puts a 32-bit size in front of a type and payload; that
 * size counts its own 8-byte header. MovieHeader builds a movie header, and DurationOf writes the
 * bytes to a temporary file, reads it with Mp4Duration and deletes it. The cases cover an index
 * before or after the media, 64-bit sizes, cut or malformed files, sizes that wrap past 2^64, and
 * thousands of randomly damaged copies of a valid file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <optional>
#include <string>

#include "convert/Mp4Index.h"

namespace {

// The most significant byte comes first, and bits above the requested width are dropped; Be(512,
// 4) gives 00 00 02 00.
std::string Be(unsigned long long value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

std::string Box(const std::string& type, const std::string& payload)
{
    // For example, a 64-byte payload gives a size of 72.
    return Be(8 + payload.size(), 4) + type + payload;
}

// A movie header of version 0 (32-bit times) or 1 (64-bit).
std::string MovieHeader(int version, unsigned timescale, unsigned long long duration)
{
    // Version 1 widens the two times and the duration to 8 bytes. The version sits in the top byte
    // of the first 4-byte field, and the zero bytes at the end pad out the rest of the header.
    const int wide = version == 1 ? 8 : 4;
    return Box("mvhd", Be(static_cast<unsigned>(version) << 24, 4) + Be(0, wide) + Be(0, wide) + Be(timescale, 4) +
                           Be(duration, wide) + std::string(80, '\0'));
}

std::optional<double> DurationOf(const std::string& bytes)
{
    // Every call uses one fixed name, so calls must not overlap. The file is deleted before
    // returning, whatever the reader found.
    const std::string path = testing::TempDir() + "mp4_index_test.mp4";
    std::ofstream(path, std::ios::binary) << bytes;
    const std::optional<double> duration = Mp4Duration(path);
    std::remove(path.c_str());
    return duration;
}

// The length is duration divided by timescale: 2500 / 1000 = 2.5 s and 900000 / 90000 = 10 s. A
// size field of 1 means an 8-byte size follows, here 16 header bytes plus 64 bytes of payload. No
// media box, a zero duration, a file cut 40 bytes short inside the index, and non-MP4 bytes all
// give nothing.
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
    // A file that cannot be opened gives nothing rather than an exception.
    EXPECT_EQ(Mp4Duration("/nonexistent/x.mp4"), std::nullopt);
}

// The handler type follows eight zero bytes in the hdlr box. "vide" counts as video, "soun" as
// audio, and any other type as neither.
std::string Track(const std::string& handler)
{
    return Box("trak", Box("tkhd", std::string(84, '\0')) +
                           Box("mdia", Box("mdhd", std::string(24, '\0')) +
                                           Box("hdlr", Be(0, 4) + Be(0, 4) + handler + std::string(12, '\0'))));
}

TEST(Mp4Duration, CountsTheVideoAndAudioTracks)
{
    const std::string media = Box("mdat", std::string(64, 'x'));
    const struct {
        const char* name;
        std::string tracks;
        int video;
        int audio;
    } cases[] = {
        {"picture and sound", Track("vide") + Track("soun"), 1, 1},
        {"sound only", Track("soun"), 0, 1},
        {"picture only, with text", Track("vide") + Track("text"), 1, 0},
        {"a track without a handler", Box("trak", std::string(16, '\0')), 0, 0},
    };
    for (const auto& c : cases) {
        // No ftyp box is written here, and a track without any handler still leaves a readable
        // index with zero counts.
        const std::string path = testing::TempDir() + "mp4_tracks_test.mp4";
        std::ofstream(path, std::ios::binary) << media + Box("moov", MovieHeader(0, 1000, 2500) + c.tracks);
        const std::optional<Mp4Contents> contents = ReadMp4Index(path);
        std::remove(path.c_str());
        ASSERT_TRUE(contents) << c.name;
        EXPECT_EQ(contents->VideoTracks, c.video) << c.name;
        EXPECT_EQ(contents->AudioTracks, c.audio) << c.name;
    }
}

// A box whose 64-bit size, added to where it starts, wraps past 2^64 and
// lands on an earlier or a later place of the file.
std::string WrappingBox(std::uint64_t at, std::uint64_t landsOn)
{
    // When landsOn is below at, the subtraction wraps, so at + size lands back on landsOn modulo
    // 2^64. For at = 32 and landsOn = 0, the size is 2^64 - 32.
    return Be(1, 4) + "free" + Be(landsOn - at, 8);   // unsigned: wraps as the reader's sum would
}

TEST(Mp4Duration, EndsOnBoxSizesThatWrap)
{
    const std::string type = Box("ftyp", "isom" + Be(512, 4) + "isomiso2avc1mp41");
    const std::string media = Box("mdat", std::string(64, 'x'));
    const std::string index = Box("moov", MovieHeader(0, 1000, 2500));
    // The offset just after the 32-byte ftyp box, where the wrapping box starts.
    const std::uint64_t at = type.size();
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"back to the start", type + WrappingBox(at, 0) + media + index},
        {"back onto itself", type + WrappingBox(at, at) + media + index},
        // A later index reached only through the wrapped size is no index.
        {"forward past the media", type + WrappingBox(at, at + 16 + media.size()) + media + index},
        {"inside the index",
         type + media + Box("moov", WrappingBox(at + media.size() + 8, at + media.size() + 8)) + index},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationOf(c.bytes), std::nullopt) << c.name;
}

// Crafted boxes, flipped bytes and cut files: the reader always ends, and
// what it reads is a length or nothing.
TEST(Mp4Duration, EndsOnAnyBytes)
{
    const std::string type = Box("ftyp", "isom" + Be(512, 4) + "isomiso2avc1mp41");
    const std::string valid = type + Box("mdat", std::string(64, 'x')) +
                              Box("moov", MovieHeader(1, 90000, 900000) + Box("trak", std::string(16, '\0')));
    // A fixed seed makes each failure reproducible from its round number.
    std::mt19937_64 random(26);
    // Edge values: 0 and 1 have special meanings in box sizes, 8 and 16 are the 32-bit and 64-bit
    // header lengths, and the rest sit at 32-bit and 64-bit limits.
    const std::uint64_t sizes[] = {
        0, 1, 7, 8, 15, 16, 0xffffffffULL, 0x7fffffffffffffffULL, 0xffffffffffffffffULL, 0xfffffffffffffff0ULL};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change) {
            const std::size_t place = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[place] = static_cast<char>(random()); break;
            case 1:   // a 32-bit size
                // The mask keeps the low 32 bits, so the 64-bit entries become all ones or their
                // low half.
                bytes.replace(place, 4, Be(sizes[random() % std::size(sizes)] & 0xffffffffULL, 4));
                break;
            case 2:   // a 64-bit size behind a size of 1
                // Subtracting place makes place + size equal the chosen value modulo 2^64. Near
                // the end, replace clamps the count, so the string can grow.
                bytes.replace(place, 16, Be(1, 4) + "moov" + Be(sizes[random() % std::size(sizes)] - place, 8));
                break;
            default: bytes.resize(place); break;
            }
            // Only cutting at place 0 empties the string, and the next modulo by its size would
            // then divide by zero.
            if (bytes.empty())
                break;
        }
        const std::optional<double> seconds = DurationOf(bytes);
        // A call that returns at all and gives nothing or a positive length passes.
        EXPECT_TRUE(!seconds || *seconds > 0) << "round " << round;
    }
}

}   // namespace
