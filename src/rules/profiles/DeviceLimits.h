#pragma once
// What the device a profile is made for can play, kept in the profile's
// section "Device Limits" as data. A missing or unreadable key sets no limit.
#include <string>

class TNewInifile;

struct DeviceLimits {
    int MaxWidth = 0;    // the largest picture, as a landscape box; an
    int MaxHeight = 0;   // upright picture gets it turned
    double MaxFrameRate = 0;
    std::string H264Level;   // e.g. "3.1": the highest H.264 level it plays
    std::string HevcLevel;   // e.g. "5.1": the highest HEVC level (Main tier)
    int MaxVideoKbps = 0;    // the device's bit-rate ceiling, below its level's
    int MaxSampleRate = 0;
    int MaxChannels = 0;
    int MaxAudioKbps = 0;
    int MaxBitDepth = 0;   // 0: 8 bits; 10 where the device plays HEVC Main 10
    // Not empty: a limit no device has (a frame rate below 1 or above 240, a
    // side below 16 pixels), named here and not applied. Such a profile is
    // faulty; converting with it would make outputs no device plays.
    std::string Defect;
};

constexpr const char* DeviceLimitsSection = "Device Limits";
// The reasonable range of the limits.
constexpr double MinDeviceFrameRate = 1;
constexpr double MaxDeviceFrameRate = 240;
constexpr int MinDeviceSide = 16;
// Every key the section may hold.
constexpr const char* DeviceLimitKeys[] = {"Size",        "Frame Rate", "H.264 Level", "HEVC Level", "Video Kbps",
                                           "Sample Rate", "Channels",   "Audio Kbps",  "Bit Depth"};

// Keys: "Size" (1280x720), "Frame Rate", "H.264 Level", "HEVC Level",
// "Video Kbps", "Sample Rate", "Channels", "Audio Kbps", "Bit Depth". Sets
// Defect for a limit out of all reason.
DeviceLimits ReadDeviceLimits(const TNewInifile& ini);

// "WxH" with both sides positive; false otherwise.
bool ParseBoxSize(const std::string& text, int& width, int& height);
