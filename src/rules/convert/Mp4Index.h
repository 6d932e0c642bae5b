#pragma once
// The length an MP4-family file (.mp4, .m4v, .m4a, .mov, .3gp) gives in its
// index, read in place: checking a finished output needs no encoder run.
#include <optional>
#include <string>

struct Mp4Contents {
    double Seconds = 0;   // the movie header's duration
    int VideoTracks = 0;
    int AudioTracks = 0;
};

// What the index says; nothing when the file has no readable index (not an
// MP4, cut short, or damaged). Ends on any bytes.
std::optional<Mp4Contents> ReadMp4Index(const std::string& path);

// The movie header's duration in seconds, as ReadMp4Index reads it.
std::optional<double> Mp4Duration(const std::string& path);
