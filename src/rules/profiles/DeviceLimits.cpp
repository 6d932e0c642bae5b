/*
 * Reads the device limits section of the settings file into DeviceLimits. A key that is missing,
 * unreadable or not positive leaves its limit as the struct sets it. A Size or Frame Rate that is
 * out of range also leaves its limit and writes a message to Defect, which keeps only the first
 * such message.
 */
#include "profiles/DeviceLimits.h"

#include "settings/IniFile.h"
#include "base/NumberText.h"

namespace {

bool ParsePositive(const std::string& text, int& value)
{
    // The value is written only for a positive integer, so a failed read keeps the caller's value.
    const std::optional<int> parsed = ParseInteger32(text);
    if (!parsed || *parsed <= 0)
        return false;
    value = *parsed;
    return true;
}

}   // namespace

bool ParseBoxSize(const std::string& text, int& width, int& height)
{
    // The text is split at the first 'x' or 'X': "1920x1080" gives 1920 and 1080. "1920x" fails on
    // its empty second part. Both sides are written only when both read.
    const std::size_t x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == std::string::npos || !ParsePositive(text.substr(0, x), w) || !ParsePositive(text.substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

DeviceLimits ReadDeviceLimits(const TNewInifile& ini)
{
    DeviceLimits limits;
    // Only the first absurd value is reported; later ones are dropped.
    const auto absurd = [&limits](const char* key, const std::string& value, const char* expected) {
        if (limits.Defect.empty())
            limits.Defect = std::string("The device limit \"") + key + "\" in the section \"" + DeviceLimitsSection +
                            "\" is " + value + ", which no device has; " + expected + " is expected.";
    };
    const std::string size = ini.ReadString(DeviceLimitsSection, "Size", "");
    // An unreadable Size, or one with a side below MinDeviceSide, leaves no size limit (0x0).
    if (!ParseBoxSize(size, limits.MaxWidth, limits.MaxHeight)) {
        limits.MaxWidth = limits.MaxHeight = 0;
    } else if (limits.MaxWidth < MinDeviceSide || limits.MaxHeight < MinDeviceSide) {
        absurd("Size", size, "a size of at least 16x16");
        limits.MaxWidth = limits.MaxHeight = 0;
    }
    const std::string rateText = ini.ReadString(DeviceLimitsSection, "Frame Rate", "");
    // A missing, unreadable, zero or negative rate is ignored silently. A positive rate outside
    // MinDeviceFrameRate..MaxDeviceFrameRate is reported and not used.
    if (const std::optional<double> rate = ParseCNumber(rateText); rate && *rate > 0) {
        if (*rate >= MinDeviceFrameRate && *rate <= MaxDeviceFrameRate)
            limits.MaxFrameRate = *rate;
        else
            absurd("Frame Rate", rateText, "a frame rate from 1 to 240");
    }
    // The levels are kept as text, unchecked.
    limits.H264Level = ini.ReadString(DeviceLimitsSection, "H.264 Level", "");
    limits.HevcLevel = ini.ReadString(DeviceLimitsSection, "HEVC Level", "");
    // Each of these keeps the struct's value unless the text is a positive integer.
    ParsePositive(ini.ReadString(DeviceLimitsSection, "Video Kbps", ""), limits.MaxVideoKbps);
    ParsePositive(ini.ReadString(DeviceLimitsSection, "Sample Rate", ""), limits.MaxSampleRate);
    ParsePositive(ini.ReadString(DeviceLimitsSection, "Channels", ""), limits.MaxChannels);
    ParsePositive(ini.ReadString(DeviceLimitsSection, "Audio Kbps", ""), limits.MaxAudioKbps);
    ParsePositive(ini.ReadString(DeviceLimitsSection, "Bit Depth", ""), limits.MaxBitDepth);
    return limits;
}
