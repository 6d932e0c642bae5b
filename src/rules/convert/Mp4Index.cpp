#include "convert/Mp4Index.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

std::uint64_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

struct Box {
    std::uint64_t Start = 0;   // of its payload
    std::uint64_t End = 0;
    std::string Type;
};

// The box that starts at `at`, within `limit`; nothing when it does not fit.
std::optional<Box> ReadBox(std::ifstream& file, std::uint64_t at, std::uint64_t limit)
{
    unsigned char head[16];
    file.clear();   // a failed read elsewhere does not end the search here
    if (at + 8 > limit || !file.seekg(static_cast<std::streamoff>(at)) || !file.read(reinterpret_cast<char*>(head), 8))
        return std::nullopt;
    Box box;
    box.Type.assign(reinterpret_cast<char*>(head) + 4, 4);
    std::uint64_t size = BigEndian(head, 4);
    box.Start = at + 8;
    if (size == 1) {   // a 64-bit size follows the type
        if (!file.read(reinterpret_cast<char*>(head + 8), 8))
            return std::nullopt;
        size = BigEndian(head + 8, 8);
        box.Start = at + 16;
    } else if (size == 0) {   // runs to the end
        size = limit - at;
    }
    // Compared without adding to `at`: a crafted 64-bit size would wrap the sum
    // and send the search back (or forward) to any place of the file.
    if (size < box.Start - at || size > limit - at)
        return std::nullopt;
    box.End = at + size;
    return box;
}

std::optional<Box> FindBox(std::ifstream& file, std::uint64_t from, std::uint64_t limit, const std::string& type)
{
    while (const std::optional<Box> box = ReadBox(file, from, limit)) {
        if (box->Type == type)
            return box;
        if (box->End <= from)   // every box moves the search on, whatever the bytes say
            break;
        from = box->End;
    }
    return std::nullopt;
}

// The handler of a track ("vide", "soun", ...), "" when it has none.
std::string TrackHandler(std::ifstream& file, const Box& track)
{
    const std::optional<Box> media = FindBox(file, track.Start, track.End, "mdia");
    const std::optional<Box> handler = media ? FindBox(file, media->Start, media->End, "hdlr") : std::nullopt;
    char type[4];
    // Version and flags, a field that is always 0, then the handler's type.
    if (!handler || handler->End - handler->Start < 12 ||
        !file.seekg(static_cast<std::streamoff>(handler->Start + 8)) || !file.read(type, 4))
        return {};
    return std::string(type, 4);
}

void CountTracks(std::ifstream& file, const Box& movie, Mp4Contents& contents)
{
    std::uint64_t from = movie.Start;
    while (const std::optional<Box> track = FindBox(file, from, movie.End, "trak")) {
        const std::string handler = TrackHandler(file, *track);
        contents.VideoTracks += handler == "vide" ? 1 : 0;
        contents.AudioTracks += handler == "soun" ? 1 : 0;
        from = track->End;
    }
}

}   // namespace

std::optional<double> Mp4Duration(const std::string& path)
{
    const std::optional<Mp4Contents> contents = ReadMp4Index(path);
    return contents ? std::optional<double>(contents->Seconds) : std::nullopt;
}

std::optional<Mp4Contents> ReadMp4Index(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file || !file.seekg(0, std::ios::end))
        return std::nullopt;
    const std::uint64_t size = static_cast<std::uint64_t>(file.tellg());
    const std::optional<Box> movie = FindBox(file, 0, size, "moov");
    // The media must be there too, not only the index.
    if (!movie || !FindBox(file, 0, size, "mdat"))
        return std::nullopt;
    const std::optional<Box> header = FindBox(file, movie->Start, movie->End, "mvhd");
    if (!header)
        return std::nullopt;
    unsigned char bytes[32];
    const std::uint64_t available = header->End - header->Start;
    if (available < 20 || !file.seekg(static_cast<std::streamoff>(header->Start)) ||
        !file.read(reinterpret_cast<char*>(bytes),
                   static_cast<std::streamsize>(std::min<std::uint64_t>(available, 32))))
        return std::nullopt;
    // Version 0: 32-bit times; version 1: 64-bit ones.
    const bool wide = bytes[0] == 1;
    if (wide && available < 32)
        return std::nullopt;
    const std::uint64_t timescale = BigEndian(bytes + (wide ? 20 : 12), 4);
    const std::uint64_t duration = BigEndian(bytes + (wide ? 24 : 16), wide ? 8 : 4);
    if (timescale == 0 || duration == 0)
        return std::nullopt;
    Mp4Contents contents;
    contents.Seconds = static_cast<double>(duration) / static_cast<double>(timescale);
    CountTracks(file, *movie, contents);
    return contents;
}
