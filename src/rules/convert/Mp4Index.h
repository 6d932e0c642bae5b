#pragma once
// The length an MP4-family file (.mp4, .m4v, .m4a, .mov, .3gp) gives in its
// index, read in place: checking a finished output needs no encoder run.
#include <optional>
#include <string>

// The movie header's duration in seconds; nothing when the file has no
// readable index (not an MP4, cut short, or damaged).
std::optional<double> Mp4Duration(const std::string& path);
