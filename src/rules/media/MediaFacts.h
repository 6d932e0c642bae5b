#pragma once
// What the probe learns about an input beyond its length and size: the facts
// that decide how the output must be made to play right on a device.
#include <cstddef>
#include <string>
#include <vector>

struct MediaFacts {
    // Video (the first stream that is a picture, not cover art).
    int VideoStreams = 0;
    std::string VideoCodec;     // e.g. "h264", "hevc", "mpeg2video"
    std::string VideoProfile;   // e.g. "High", "Main 10"; empty when not told
    int VideoLevel = 0;         // as the codec counts it: H.264 10x, HEVC 30x the level
    std::string PixelFormat;    // e.g. "yuv420p", "yuv422p10le"
    int Width = 0;              // the picture as stored
    int Height = 0;
    int SarNum = 1;   // sample (pixel) aspect as stored
    int SarDen = 1;
    int Rotation = 0;         // display rotation, degrees: 0, 90, 180 or 270
    std::string FieldOrder;   // "progressive", "top first", "bottom first", ... or empty
    std::string Transfer;     // colour transfer, e.g. "bt709", "arib-std-b67", "smpte2084"
    int BitDepth = 8;
    double FrameRate = 0;   // frames per second on average, 0 when not told
    // How fast the pictures really come: a variable-rate recording (a screen
    // or a phone idling at a few pictures a second) shows its bursts here,
    // above its average FrameRate. 0 when not told.
    double PeakFrameRate = 0;
    int VideoKbps = 0;   // 0 when not told

    // Audio (the first stream).
    int AudioStreams = 0;
    std::string AudioCodec;
    std::string AudioProfile;   // e.g. "LC", "HE-AAC"
    int AudioKbps = 0;
    int SampleRate = 0;
    int Channels = 0;

    std::vector<std::string> SubtitleCodecs;   // one per subtitle stream
    // Positions in SubtitleCodecs of the streams whose disposition says
    // forced: lines meant to show always (a foreign language translated).
    // Only the machine-readable probe tells; a title saying so does not count.
    std::vector<std::size_t> ForcedSubtitles;

    std::string Container;   // e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    // Read from the encoder's machine-readable probe, not its banner: only
    // such facts are trusted to copy a stream as it is.
    bool Machine = false;

    bool HasVideo() const { return VideoStreams > 0; }
    bool HasAudio() const { return AudioStreams > 0; }
    bool Interlaced() const;
    bool Hdr() const;   // HLG or PQ
    // 4:2:0 chroma, the only sampling the devices decode.
    bool Chroma420() const;
    bool SubtitleForced(std::size_t track) const;
};

// Reads the stream lines the encoder prints for its input (after the echo of
// inputPath, so a file name cannot pose as a stream).
MediaFacts ParseMediaFacts(const std::string& text, const std::string& inputPath);

// Rotation in degrees as a display matrix or a rotate tag gives it, turned
// into 0, 90, 180 or 270.
int NormalRotation(double degrees);

// One line of text for the task journal, and back; an unreadable text gives
// the facts of an input that was never probed.
std::string MediaFactsText(const MediaFacts& facts);
MediaFacts MediaFactsFromText(const std::string& text);

// Whether a subtitle codec is text (kept as MP4 text) rather than pictures.
bool IsTextSubtitle(const std::string& codec);
// Whether a subtitle codec is pictures (DVD, Blu-ray, DVB), which can be
// burned into the video.
bool IsPictureSubtitle(const std::string& codec);
