#pragma once
// Whether a batch's outputs will fit: their size estimated from the bit rates
// the run asks for and each task's duration, compared with the free space of
// the output folder; and whether the output folder can be written at all.
// The arithmetic is apart from the file system, so it can be checked alone.
#include <optional>
#include <string>
#include <vector>

#include "convert/CommandLine.h"

// A bit rate as the encoder takes it, in kbit/s: "1500k" 1500, "128000" 128,
// "2M" 2000, "1.5M" 1500. Nothing for an empty, unreadable or negative value.
std::optional<double> BitRateKbits(const std::string& value);

// The rates a run asks for ("-b:v", "-b:a"; the older "-vb", "-ab" too) and
// the streams it leaves out ("-vn", "-an"). A kept stream without a rate gets
// one the encoder chooses (Auto) or is copied: its size is not known.
struct OutputRates {
    std::optional<double> VideoKbits;
    std::optional<double> AudioKbits;
    bool NoVideo = false;
    bool NoAudio = false;
    bool VideoEstimated = false;   // VideoKbits is the device's cap, not a rate asked for
};
OutputRates RatesOf(const std::vector<ProfileSwitch>& switches);

// The same for a whole run: a video encoded by constant quality ("Auto", no
// rate) is counted at the device's cap (its "Video Kbps", else its level's
// highest rate), marked as an estimate; a copied one stays unknown.
OutputRates RatesOfRun(const ProfileArguments& run);

// What the container adds beyond the streams: 2 %.
constexpr double ContainerOverhead = 0.02;

// The bytes of one output of durationSeconds: the kept streams' rates times
// the duration, plus the container's share. Nothing when a kept stream's rate
// is not known.
std::optional<unsigned long long> EstimateOutputBytes(const OutputRates& rates, double durationSeconds);

struct SpaceTask {
    double DurationSeconds = 0;
    unsigned long long InputBytes = 0;
    bool VideoKept = false;   // the video is copied as it is
};
// The bytes of all outputs. A task whose output can't be estimated from the
// rates (streams copied, rate left to the encoder) counts as large as its
// input; so does one whose video is kept, which is most of its input.
unsigned long long EstimateBatchBytes(const OutputRates& rates, const std::vector<SpaceTask>& tasks);

// A size for people: "850 MB", "3.2 GB" (1 MB = 1,000,000 bytes, as file
// managers count), independent of the locale.
std::string SizeText(unsigned long long bytes);

// Empty when neededBytes fit into freeBytes; else one sentence such as "The
// outputs need about 3.2 GB but the output folder has 1.1 GB free." An
// estimate from the device's cap says so.
std::string ShortSpaceMessage(unsigned long long neededBytes, unsigned long long freeBytes, bool estimate = false);

// The bytes an unprivileged user may still write in folder's file system;
// nothing when that can't be read (the folder is missing, for one).
std::optional<unsigned long long> FreeBytes(const std::string& folder);

// Empty when files can be made in folder, or when folder does not exist yet
// and can be made in its nearest existing parent; else why not, one sentence.
std::string FolderWriteProblem(const std::string& folder);
