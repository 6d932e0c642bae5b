#include "terminal/TerminalSetup.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <filesystem>

#include "app/PathText.h"
#include "app/StartupValues.h"
#include "profiles/ProfileModel.h"
#include "settings/Preferences.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"
#include "tasks/TaskOptions.h"
#include "terminal/ProfileSettings.h"

namespace {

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
        for (const ProfileEntry& entry : entries)
            if (entry.DisplayName == *options.Profile || EqualsNoCase(entry.DisplayName, *options.Profile)) {
                chosen = entry;
                return true;
            }
        error = "There is no profile \"" + *options.Profile + "\" (see --list-profiles).";
        return false;
    }
    std::string problem;
    const int stored = ReadShownPreferences(folder, true, problem).Profile;
    chosen = entries[stored >= 0 && static_cast<std::size_t>(stored) < entries.size()
                         ? static_cast<std::size_t>(stored) : 0];
    return true;
}

void ApplyTimes(const TerminalOptions& options, ltvItemData& task)
{
    const StoredTaskOptions stored =
        TaskOptionsToStore(task, {task.OutputName + task.OutputExt, options.StartTime.value_or(task.StartTime),
                                  options.EndTime.value_or(task.EndTime)});
    task.Duration = stored.Duration;
    task.StartTime = stored.StartTime;
    task.EndTime = stored.EndTime;
    RecomputeAllSeconds(task);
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
    ProfileRunParameters parameters = ParametersForRun(read, options.Settings);
    if (!parameters.Error.empty()) {
        setup.Error = "The profile \"" + profile.DisplayName + "\" can't be used: " + parameters.Error;
        return setup;
    }

    std::string problem;   // unreadable preferences: their defaults
    const PreferenceValues preferences = ReadMainPreferences(folder, problem);
    RunOptions& run = setup.Options;
    run.EncoderPath = QString::fromStdString(EncoderPathOf(folder));
    run.OutputFolder = AddTrailingBackslash(Absolute(options.OutputFolder.value_or(preferences.OutputPath)));
    run.OutputExtension = "." + read.Type;
    run.Parameters = std::move(parameters.Parameters);
    run.Rename = options.Rename.value_or(!preferences.Overwrite);
    run.Jobs = options.Jobs;
    run.End = {false, false, false};   // a terminal run only reports
    if (!QFileInfo(QString::fromStdString(run.OutputFolder)).isDir())
        setup.Error = "The output folder " + run.OutputFolder + " does not exist.";
    return setup;
}

void ListTerminalInputs(const TerminalOptions& options, const RunOptions& run, TaskList& tasks,
                        std::string& warnings)
{
    const std::vector<std::string> extensions = BuildInputExtensions();
    const std::string patterns = BuildSupportedPatterns(extensions);
    const CommandLineCandidates candidates = ReadCommandLineCandidates(options.Inputs);
    if (!candidates.ListFileError.empty())
        warnings += "lumora: " + candidates.ListFile + ": " + candidates.ListFileError + "\n";

    std::vector<std::string> paths;
    for (const std::string& candidate : candidates.Paths) {
        if (const std::string problem = InputPathProblem(candidate); !problem.empty()) {
            warnings += "lumora: " + candidate + ": " + problem + "\n";
            continue;
        }
        switch (KindOfPath(candidate)) {
        case PathKind::Folder: {
            const std::string base = AddTrailingBackslash(Absolute(candidate));
            for (const std::string& name : ListSupportedFiles(base, patterns))
                paths.push_back(base + name);
            break;
        }
        case PathKind::File:
            if (IsSupportedFile(candidate, extensions))
                paths.push_back(Absolute(candidate));
            else
                warnings += "lumora: " + candidate + ": not a supported video file\n";
            break;
        default:
            warnings += "lumora: " + candidate + ": no such file or folder\n";
        }
    }
    // Probed several at once, listed in the order given.
    TaskIntake intake(tasks);
    intake.setEncoderPath(run.EncoderPath);
    intake.setOutputExtension([extension = run.OutputExtension] { return extension; });
    for (const std::string& path : paths)
        intake.enqueue(path);
    if (intake.busy()) {
        QEventLoop listing;
        QObject::connect(&intake, &TaskIntake::drained, &listing, &QEventLoop::quit);
        listing.exec();
    }
    if (!options.StartTime && !options.EndTime)
        return;
    for (int row = 0; row < tasks.Count(); ++row) {
        ltvItemData task = tasks.At(row);
        ApplyTimes(options, task);
        tasks.Write(row, PartWhole, task);
    }
}

std::string ListProfilesText(const TerminalOptions& options, const QString& programFolder, std::string& error)
{
    const std::string folder = programFolder.toStdString();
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
