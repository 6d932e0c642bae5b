/*
 * Estimates whether a batch's outputs fit, and checks whether the output folder can take them.
 * RatesOf and RatesOfRun turn the run's switches into kbit/s rates, using the device's cap for an
 * encoded video that has no rate of its own. EstimateOutputBytes and EstimateBatchBytes multiply
 * those rates by each task's duration. SizeText and ShortSpaceMessage put a needed and a free byte
 * count into words. FreeBytes and FolderWriteProblem are the only functions here that touch the
 * file system.
 */
#include "convert/SpaceCheck.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/NumberText.h"
#include "convert/CodecLevels.h"
#include "base/Rounding.h"

namespace fs = std::filesystem;

std::optional<double> BitRateKbits(const std::string& value)
{
    if (value.empty())
        return std::nullopt;
    // Only the last character is read as a unit, so "1.5M" leaves "1.5" with a factor of 1000,
    // giving 1500. A lowercase 'm' is no unit and stays in the text handed to ParseCNumber.
    double toKbits = 0.001;   // a bare number is bits per second
    std::string number = value;
    switch (value.back()) {
    case 'k':
    case 'K':
        toKbits = 1;
        number.pop_back();
        break;
    case 'M':
        toKbits = 1000;
        number.pop_back();
        break;
    default: break;
    }
    const std::optional<double> parsed = ParseCNumber(number);
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0)
        return std::nullopt;
    return *parsed * toKbits;
}

OutputRates RatesOf(const std::vector<ProfileSwitch>& switches)
{
    OutputRates rates;
    // Each match replaces the earlier value, so the last rate switch counts. If that last one
    // can't be read, the rate is unknown.
    for (const ProfileSwitch& s : switches) {
        if (s.Switch == "-b:v" || s.Switch == "-vb")
            rates.VideoKbits = BitRateKbits(s.Value);
        else if (s.Switch == "-b:a" || s.Switch == "-ab")
            rates.AudioKbits = BitRateKbits(s.Value);
        else if (s.Switch == "-vn")
            rates.NoVideo = true;
        else if (s.Switch == "-an")
            rates.NoAudio = true;
    }
    return rates;
}

namespace {

std::string VideoCodecOf(const std::vector<ProfileSwitch>& switches)
{
    std::string codec;
    for (const ProfileSwitch& s : switches)
        if (s.Switch == "-c:v" || s.Switch == "-vcodec" || s.Switch == "-codec:v")
            codec = s.Value;
    return codec;
}

// The highest video rate the device takes: its own cap, else its level's.
std::optional<double> DeviceVideoCapKbits(const DeviceLimits& device, const std::string& codec)
{
    // A device cap of 0 or less means it has none, and the level is looked up instead. "libx265"
    // and "hevc" use the HEVC level; any other name, an empty one included, uses the H.264 level.
    if (device.MaxVideoKbps > 0)
        return device.MaxVideoKbps;
    const bool hevc = codec == "libx265" || codec == "hevc";
    const std::optional<CodecLevel> level =
        hevc ? LevelNamed(LevelFamily::Hevc, device.HevcLevel) : LevelNamed(LevelFamily::H264, device.H264Level);
    if (!level)
        return std::nullopt;
    return level->MaxKbps;
}

}   // namespace

OutputRates RatesOfRun(const ProfileArguments& run)
{
    OutputRates rates = RatesOf(run.Switches);
    const std::string codec = VideoCodecOf(run.Switches);
    // Nothing is estimated when the video is dropped, has its own rate, or is copied. A copied
    // video keeps VideoKbits empty, so its size stays unknown.
    if (rates.NoVideo || rates.VideoKbits || codec == "copy")
        return rates;
    rates.VideoKbits = DeviceVideoCapKbits(run.Device, codec);
    rates.VideoEstimated = rates.VideoKbits.has_value();
    return rates;
}

std::optional<unsigned long long> EstimateOutputBytes(const OutputRates& rates, double durationSeconds)
{
    double kbits = 0;
    if (!rates.NoVideo) {
        if (!rates.VideoKbits)
            return std::nullopt;
        kbits += *rates.VideoKbits;
    }
    if (!rates.NoAudio) {
        if (!rates.AudioKbits)
            return std::nullopt;
        kbits += *rates.AudioKbits;
    }
    // A duration that is not finite, or not above 0, counts as 0 s. For 1500 + 128 kbit/s over 60
    // s: 1628 × 1000 / 8 = 203500 bytes a second, × 60 = 12210000, × 1.02 = 12454200 bytes.
    const double seconds = std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds : 0;
    const double bytes = kbits * 1000 / 8 * seconds * (1 + ContainerOverhead);
    return static_cast<unsigned long long>(RoundHalfEven(bytes));
}

unsigned long long EstimateBatchBytes(const OutputRates& rates, const std::vector<SpaceTask>& tasks)
{
    unsigned long long total = 0;
    // A kept video, or an output that can't be estimated, counts as its input's bytes, so no task
    // is left out of the total.
    for (const SpaceTask& task : tasks)
        total += task.VideoKept ? task.InputBytes
                                : EstimateOutputBytes(rates, task.DurationSeconds).value_or(task.InputBytes);
    return total;
}

std::string SizeText(unsigned long long bytes)
{
    constexpr unsigned long long Megabyte = 1000ULL * 1000;
    constexpr unsigned long long Gigabyte = 1000 * Megabyte;
    // Whole numbers, rounded half up, so no locale can put a comma in.
    if (bytes < Gigabyte - Gigabyte / 20)
        return std::to_string((bytes + Megabyte / 2) / Megabyte) + " MB";
    // Sizes below 950,000,000 bytes are shown in whole MB; from there on they are shown in tenths
    // of a GB, since 0.95 GB already rounds to "1.0 GB". For 3,249,999,999 bytes: (3,249,999,999 +
    // 50,000,000) / 100,000,000 = 32 tenths, shown as "3.2 GB".
    const unsigned long long tenths = (bytes + Gigabyte / 20) / (Gigabyte / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB";
}

std::string ShortSpaceMessage(unsigned long long neededBytes, unsigned long long freeBytes, bool estimate)
{
    if (neededBytes <= freeBytes)
        return {};
    std::string need = SizeText(neededBytes);
    std::string have = SizeText(freeBytes);
    // "needs about 1.2 GB but has 1.2 GB free" would read as a mistake.
    if (need == have) {
        constexpr unsigned long long Megabyte = 1000ULL * 1000;
        // Needed rounds up and free rounds down to whole MB. Free is below needed, so the two
        // texts then always differ: 1,200,000,001 against 1,200,000,000 bytes gives 1201 MB and
        // 1200 MB.
        need = std::to_string((neededBytes + Megabyte - 1) / Megabyte) + " MB";
        have = std::to_string(freeBytes / Megabyte) + " MB";
    }
    if (estimate)
        return "The outputs may need up to about " + need +
               " (an estimate from the device's highest bit rate: Auto quality sets no size) but the output folder "
               "has " +
               have + " free.";
    return "The outputs need about " + need + " but the output folder has " + have + " free.";
}

std::optional<unsigned long long> FreeBytes(const std::string& folder)
{
    struct statvfs status {};
    if (::statvfs(folder.c_str(), &status) != 0)
        return std::nullopt;
    // f_bavail counts the blocks left to unprivileged users, in units of f_frsize.
    return static_cast<unsigned long long>(status.f_bavail) * status.f_frsize;
}

std::string FolderWriteProblem(const std::string& folder)
{
    if (folder.empty())
        return "No output folder is set.";
    std::error_code ec;
    fs::path target = fs::absolute(folder, ec).lexically_normal();
    if (ec)
        return "The output folder can't be found: " + ec.message() + ".";
    if (!target.has_filename() && target.has_relative_path())
        target = target.parent_path();   // "/videos/out/" is "/videos/out"
    // The folder itself, or the nearest parent that exists to make it in.
    fs::path existing = target;
    // symlink_status makes a dangling link count as existing, so the walk stops there and
    // is_directory below refuses it. The walk ends at the root, which has no relative path.
    while (existing.has_relative_path() && !fs::exists(fs::symlink_status(existing, ec)))
        existing = existing.parent_path();
    const std::string shown = existing.string();
    if (!fs::is_directory(existing, ec))
        return "\"" + shown + "\" is not a folder.";
    // Making an entry in a folder needs both write and search permission on it.
    if (::access(shown.c_str(), W_OK | X_OK) != 0) {
        const std::string reason = std::strerror(errno);
        if (existing == target)
            return "The output folder \"" + shown + "\" can't be written: " + reason + ".";
        return "The output folder can't be made in \"" + shown + "\": " + reason + ".";
    }
    return {};
}
