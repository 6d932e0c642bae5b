#include "terminal/TerminalSetup.h"

#include "app/UserVideos.h"
#include "programfolder/InstalledDefaults.h"

#include <QDir>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <filesystem>

#include "base/PathText.h"
#include "settings/StartupValues.h"
#include "profiles/ProfileModel.h"
#include "settings/Preferences.h"
#include "tasks/FolderTree.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"
#include "terminal/ProfileSettings.h"
#include "terminal/RunTrim.h"
#include "terminal/TerminalLines.h"

namespace {

std::string Absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The profile of the display name, or the one the preferences hold.
bool ChooseProfile(const TerminalOptions& options, const std::string& folder, ProfileEntry& chosen, std::string& error)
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
    std::vector<std::string> names;
    for (const ProfileEntry& entry : entries)
        names.push_back(entry.DisplayName);
    const int stored = ChooseStoredProfile(ReadShownPreferences(folder, true, problem), names,
                                           IsInstalledCopyFolder(folder) ? InstalledCopyProfile : "");
    chosen = entries[stored >= 0 && static_cast<std::size_t>(stored) < entries.size() ? static_cast<std::size_t>(stored)
                                                                                      : 0];
    return true;
}

// The preferences' output folder; for an installed copy that holds none, the
// user's Videos folder rather than the hidden folder the program keeps its files in.
std::string StoredOutputFolder(const std::string& folder, const PreferenceValues& preferences)
{
    std::string problem;
    if (!IsInstalledCopyFolder(folder) || ReadShownPreferences(folder, false, problem).OutputPathStored)
        return preferences.OutputPath;
    const QString videos = UserVideosFolder();
    return videos.isEmpty() ? preferences.OutputPath : videos.toStdString();
}

// Why the outputs can't go to the folder, or empty.
std::string OutputFolderProblem(const std::string& folder)
{
    const std::string named = "The output folder " + ShownName(folder);
    if (const std::string problem = InputPathProblem(folder); !problem.empty())
        return named + ": " + problem + ".";
    switch (KindOfPath(folder)) {
    case PathKind::Folder: return {};
    case PathKind::Missing: return named + " does not exist.";
    default: return named + " is a file, not a folder.";
    }
}

const std::string NotMedia = "not a video or audio file the encoder can read";

// Probes the files, several at once; their tasks are listed in the order
// given, each with the sub-folder of its tree.
void ProbeInto(TaskList& tasks, const std::vector<TreeFile>& files, const RunOptions& run,
               std::vector<TerminalInput>& inputs)
{
    TaskIntake intake(tasks);
    intake.setEncoderPath(run.EncoderPath);
    intake.setOutputExtension([extension = run.OutputExtension] { return extension; });
    for (const TreeFile& file : files)
        if (intake.enqueue(file.Path, file.RelativeFolder))   // a second spelling of one file is one task
            inputs.push_back({file.Path, {}});
    if (intake.busy()) {
        QEventLoop listing;
        QObject::connect(&intake, &TaskIntake::drained, &listing, &QEventLoop::quit);
        listing.exec();
    }
}

// Refuses the tasks whose input the probe read as neither video nor audio:
// the encoder would only fail on them.
void RefuseWhatIsNotMedia(TaskList& tasks, std::vector<TerminalInput>& inputs)
{
    std::vector<int> kept;
    int row = 0;
    for (TerminalInput& input : inputs) {
        if (!input.Refusal.empty())
            continue;
        const TaskRecord& task = tasks.At(row);
        if (task.Facts.HasVideo() || task.Facts.HasAudio()) {
            kept.push_back(row);
        } else {
            // The encoder's own line says why, where it said anything.
            const std::string& reason = task.Outcome.FailureReason;
            const std::size_t line = reason.find('\n');
            input.Refusal = NotMedia + (line == std::string::npos ? "" : " (" + reason.substr(line + 1) + ")");
        }
        ++row;
    }
    if (static_cast<int>(kept.size()) != tasks.Count())
        tasks.Arrange(kept);
}

}   // namespace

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
    const std::string outputFolder = Absolute(options.OutputFolder.value_or(StoredOutputFolder(folder, preferences)));
    run.OutputFolder = AddTrailingBackslash(outputFolder);
    run.OutputExtension = "." + read.Type;
    run.Parameters = std::move(parameters.Parameters);
    run.Parameters.FirstAudioOnly = options.FirstAudioOnly;
    run.Rename = options.Rename.value_or(!preferences.Overwrite);
    run.Parameters.KeepFitting = options.KeepFitting.value_or(preferences.KeepFitting);
    run.Jobs = options.Jobs;
    run.StallSeconds = options.StallSeconds.value_or(preferences.StallSeconds);
    run.End = EndChoices::None();   // a terminal run only reports
    setup.Error = JobsProblem(options.Jobs, QThread::idealThreadCount());
    if (setup.Error.empty())
        setup.Error = OutputFolderProblem(outputFolder);
    return setup;
}

bool TerminalInputs::AnyRefused() const
{
    return std::any_of(Inputs.begin(), Inputs.end(), [](const TerminalInput& input) { return !input.Refusal.empty(); });
}

std::string RefusalLine(const TerminalInput& input)
{
    return "lumora: " + ShownName(input.Path) + ": " + input.Refusal + "\n";
}

TerminalInputs ListTerminalInputs(const TerminalOptions& options, const RunOptions& run, TaskList& tasks)
{
    // Whatever the probe reads is taken, so a folder gives every kind of media file.
    const std::string patterns = BuildSupportedPatterns(BuildMediaExtensions());
    const CommandLineCandidates candidates = ReadCommandLineCandidates(options.Inputs);
    TerminalInputs listed;
    std::vector<TerminalInput>& inputs = listed.Inputs;
    if (!candidates.ListFileError.empty())
        inputs.push_back({candidates.ListFile, candidates.ListFileError});

    // Refusals keep their place among the tasks; the probed inputs follow them.
    std::vector<TreeFile> paths;
    const auto flush = [&] {
        ProbeInto(tasks, paths, run, inputs);
        paths.clear();
    };
    const auto refuse = [&](const std::string& path, const std::string& why) {
        flush();
        inputs.push_back({path, why});
    };
    // A name the encoder would be handed changed (not UTF-8, too long) is refused.
    const auto take = [&](const std::string& path, const std::string& relativeFolder) {
        if (const std::string problem = InputPathProblem(path); !problem.empty())
            refuse(path, problem);
        else
            paths.push_back({path, relativeFolder});
    };
    for (const std::string& candidate : candidates.Paths) {
        if (const std::string problem = InputPathProblem(candidate); !problem.empty()) {
            refuse(candidate, problem);
            continue;
        }
        switch (KindOfPath(candidate)) {
        case PathKind::Folder: {
            const std::string base = AddTrailingBackslash(Absolute(candidate));
            if (!options.Recursive) {
                for (const std::string& name : ListSupportedFiles(base, patterns))
                    take(base + name, {});
                break;
            }
            const FolderTreeListing tree = ListSupportedTree(base, patterns);
            for (const TreeFile& file : tree.Files)
                take(file.Path, file.RelativeFolder);
            for (const FileProblem& problem : tree.Problems)
                refuse(problem.Path, problem.Reason);
            break;
        }
        case PathKind::File: take(Absolute(candidate), {}); break;
        case PathKind::Missing: refuse(candidate, "no such file or folder"); break;
        default: refuse(candidate, "not a regular file or folder");
        }
    }
    flush();
    RefuseWhatIsNotMedia(tasks, inputs);

    for (int row = 0; row < tasks.Count(); ++row) {
        TaskRecord task = tasks.At(row);
        if (const std::string problem = TrimForRun(options.StartTime, options.EndTime, task); !problem.empty())
            listed.TimesRefused += (listed.TimesRefused.empty() ? "" : "\nlumora: ") + problem;
        else if (options.StartTime || options.EndTime)
            tasks.Write(row, PartWhole, task);
    }
    return listed;
}

std::string ListProfilesText(const TerminalOptions& options, const QString& programFolder, std::string& error)
{
    const std::string folder = programFolder.toStdString();
    if (options.Profile) {
        ProfileEntry chosen;
        if (!ChooseProfile(options, folder, chosen, error))
            return {};
        try {
            return chosen.DisplayName + "\n" +
                   DescribeParameters(ReadProfile(ProfilesFolder(folder) + chosen.FileName));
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
