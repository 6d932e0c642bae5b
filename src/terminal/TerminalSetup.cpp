/*
 * Builds what a terminal run works on from its options, the program folder's profiles and the
 * preferences. PrepareTerminalRun picks and checks a profile, then fills the run options, with
 * command-line choices taking the place of the preferences; any problem ends up in Error.
 * ListTerminalInputs then uses those run options to expand the inputs into paths, have them probed
 * into the task list and apply the start and end times. ListProfilesText shares the same profile
 * choice.
 */
#include "terminal/TerminalSetup.h"

#include <QDir>
#include <QEventLoop>
#include <QThread>

#include <filesystem>

#include "app/PathText.h"
#include "app/StartupValues.h"
#include "profiles/ProfileModel.h"
#include "settings/Preferences.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"
#include "terminal/ProfileSettings.h"
#include "terminal/RunTrim.h"
#include "terminal/TerminalLines.h"

namespace {

// Normalizes lexically after making the path absolute, e.g. "out/../clips" becomes "<working
// dir>/clips"; if that fails, the path comes back unchanged.
std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The profile of the display name, or the one the preferences hold.
bool ChooseProfile(const TerminalOptions& options, const std::string& folder, ProfileEntry& chosen,
                   std::string& error)
{
    const std::vector<ProfileEntry> entries = ListProfiles(folder);
    if (entries.empty()) {
        error = "There are no profiles in " + ProfilesFolder(folder) + ".";
        return false;
    }
    if (options.Profile) {
        // The first entry in list order that matches exactly or case-insensitively wins; a name
        // without a match is an error, with no fall-back to the preferences.
        for (const ProfileEntry& entry : entries)
            if (entry.DisplayName == *options.Profile || EqualsNoCase(entry.DisplayName, *options.Profile)) {
                chosen = entry;
                return true;
            }
        error = "There is no profile \"" + *options.Profile + "\" (see --list-profiles).";
        return false;
    }
    std::string problem;
    // Problems reading the preferences are ignored here. A stored index outside the list falls
    // back to the first profile: with three profiles, -1 or 5 both give entries[0].
    const int stored = ReadShownPreferences(folder, true, problem).Profile;
    chosen = entries[stored >= 0 && static_cast<std::size_t>(stored) < entries.size()
                         ? static_cast<std::size_t>(stored) : 0];
    return true;
}

// Why the outputs can't go to the folder, or empty.
std::string OutputFolderProblem(const std::string& folder)
{
    // The name is checked the way an input's is before the path's kind is asked; anything that
    // exists but is not a folder is reported as a file.
    const std::string named = "The output folder " + ShownName(folder);
    if (const std::string problem = InputPathProblem(folder); !problem.empty())
        return named + ": " + problem + ".";
    switch (KindOfPath(folder)) {
    case PathKind::Folder:
        return {};
    case PathKind::Missing:
        return named + " does not exist.";
    default:
        return named + " is a file, not a folder.";
    }
}

// A line of its own for an input that is left out.
std::string LeftOut(const std::string& input, const std::string& why)
{
    return "lumora: " + ShownName(input) + ": " + why + "\n";
}

}  // namespace

TerminalSetup PrepareTerminalRun(const TerminalOptions& options, const QString& programFolder)
{
    TerminalSetup setup;
    const std::string folder = programFolder.toStdString();
    ProfileEntry profile;
    if (!ChooseProfile(options, folder, profile, setup.Error))
        return setup;
    setup.ProfileName = profile.DisplayName;
    Profile read;
    try {
        read = ReadProfile(ProfilesFolder(folder) + profile.FileName);
    } catch (const std::exception& error) {
        setup.Error = "The profile \"" + profile.DisplayName + "\" can't be read: " + error.what();
        return setup;
    }
    // Settings from the options are combined with the profile here, and an error from that
    // combination stops the run.
    ProfileRunParameters parameters = ParametersForRun(read, options.Settings);
    if (!parameters.Error.empty()) {
        setup.Error = "The profile \"" + profile.DisplayName + "\" can't be used: " + parameters.Error;
        return setup;
    }

    std::string problem;   // unreadable preferences: their defaults
    const PreferenceValues preferences = ReadMainPreferences(folder, problem);
    RunOptions& run = setup.Options;
    run.EncoderPath = QString::fromStdString(EncoderPathOf(folder));
    // A given output folder wins over the preferences' path; the folder check below uses the
    // absolute form without the trailing backslash.
    const std::string outputFolder = Absolute(options.OutputFolder.value_or(preferences.OutputPath));
    run.OutputFolder = AddTrailingBackslash(outputFolder);
    run.OutputExtension = "." + read.Type;
    run.Parameters = std::move(parameters.Parameters);
    // Without a choice on the command line, renaming follows the preferences: Overwrite false
    // means rename.
    run.Rename = options.Rename.value_or(!preferences.Overwrite);
    run.Jobs = options.Jobs;
    run.StallSeconds = options.StallSeconds.value_or(preferences.StallSeconds);
    run.End = {false, false, false};   // a terminal run only reports
    // The jobs count is checked against the machine's ideal thread count first, and the output
    // folder only when that passes, so at most one problem is reported; the run options are filled
    // either way.
    setup.Error = JobsProblem(options.Jobs, QThread::idealThreadCount());
    if (setup.Error.empty())
        setup.Error = OutputFolderProblem(outputFolder);
    return setup;
}

std::string ListTerminalInputs(const TerminalOptions& options, const RunOptions& run, TaskList& tasks,
                               std::string& warnings)
{
    const std::vector<std::string> extensions = BuildInputExtensions();
    const std::string patterns = BuildSupportedPatterns(extensions);
    // A list file that can't be read is named as a warning, and the other inputs are still taken.
    const CommandLineCandidates candidates = ReadCommandLineCandidates(options.Inputs);
    if (!candidates.ListFileError.empty())
        warnings += LeftOut(candidates.ListFile, candidates.ListFileError);

    std::vector<std::string> paths;
    // A name the encoder would be handed changed (not UTF-8, too long) is left out.
    const auto take = [&paths, &warnings](const std::string& path) {
        if (const std::string problem = InputPathProblem(path); !problem.empty())
            warnings += LeftOut(path, problem);
        else
            paths.push_back(path);
    };
    // Each candidate is checked as given, then by what it is: a folder gives its supported files,
    // a file must have a supported extension, and anything else is reported missing.
    for (const std::string& candidate : candidates.Paths) {
        if (const std::string problem = InputPathProblem(candidate); !problem.empty()) {
            warnings += LeftOut(candidate, problem);
            continue;
        }
        switch (KindOfPath(candidate)) {
        case PathKind::Folder: {
            // take checks each joined name again, since the absolute folder plus a file name can
            // fail where the candidate alone passed.
            const std::string base = AddTrailingBackslash(Absolute(candidate));
            for (const std::string& name : ListSupportedFiles(base, patterns))
                take(base + name);
            break;
        }
        case PathKind::File:
            if (IsSupportedFile(candidate, extensions))
                take(Absolute(candidate));
            else
                warnings += LeftOut(candidate, "not a supported video file");
            break;
        default:
            warnings += LeftOut(candidate, "no such file or folder");
        }
    }
    // Probed several at once, listed in the order given.
    TaskIntake intake(tasks);
    intake.setEncoderPath(run.EncoderPath);
    intake.setOutputExtension([extension = run.OutputExtension] { return extension; });
    for (const std::string& path : paths)
        intake.enqueue(path);
    // The loop runs only while the intake is busy, and the intake's drained signal quits it.
    if (intake.busy()) {
        QEventLoop listing;
        QObject::connect(&intake, &TaskIntake::drained, &listing, &QEventLoop::quit);
        listing.exec();
    }
    // Every task is tried, so all refusals come back together: two give "A\nlumora: B", with no
    // prefix on the first.
    std::string refused;
    for (int row = 0; row < tasks.Count(); ++row) {
        ltvItemData task = tasks.At(row);
        // A task that fits is written back only when --start or --end was given; otherwise tasks
        // stay as probed.
        if (const std::string problem = TrimForRun(options.StartTime, options.EndTime, task); !problem.empty())
            refused += (refused.empty() ? "" : "\nlumora: ") + problem;
        else if (options.StartTime || options.EndTime)
            tasks.Write(row, PartWhole, task);
    }
    return refused;
}

std::string ListProfilesText(const TerminalOptions& options, const QString& programFolder, std::string& error)
{
    const std::string folder = programFolder.toStdString();
    // With a profile named, its name line is followed by its parameters, and a failure leaves the
    // text empty with error set; otherwise every display name is listed.
    if (options.Profile) {
        ProfileEntry chosen;
        if (!ChooseProfile(options, folder, chosen, error))
            return {};
        try {
            return chosen.DisplayName + "\n" + DescribeParameters(ReadProfile(ProfilesFolder(folder) + chosen.FileName));
        } catch (const std::exception& problem) {
            error = "The profile \"" + chosen.DisplayName + "\" can't be read: " + problem.what();
            return {};
        }
    }
    std::string text;
    for (const ProfileEntry& entry : ListProfiles(folder))
        text += entry.DisplayName + "\n";
    return text;
}
