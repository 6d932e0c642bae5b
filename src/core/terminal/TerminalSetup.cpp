/*
 * Readies a Session for a terminal run: it picks and loads a profile, applies the --set values,
 * lays the command line's choices over the stored preferences and checks the output folder.
 * RunTerminal calls PrepareTerminalRun before ListTerminalInputs. The latter adds the inputs
 * through the session, waits until their probes have listed them, turns tasks that are not media
 * into refusals, and trims each task to the start and end times. The TerminalInput vector and the
 * task list stay parallel: the inputs without a refusal, in order, are the task rows.
 */
#include "terminal/TerminalSetup.h"

#include "app/UserVideos.h"
#include "programfolder/InstalledDefaults.h"

#include <QEventLoop>
#include <QThread>

#include <algorithm>

#include "base/PathText.h"
#include "settings/StartupValues.h"
#include "profiles/ProfileModel.h"
#include "settings/Preferences.h"
#include "session/Session.h"
#include "tasks/InputSorting.h"
#include "tasks/MediaIntake.h"
#include "tasks/TaskList.h"
#include "terminal/ProfileSettings.h"
#include "terminal/RunTrim.h"
#include "terminal/TerminalLines.h"

namespace {

// The position of the profile of the display name, or of the one the
// preferences hold.
Result<std::size_t> ChooseProfile(const TerminalOptions& options, const std::vector<ProfileEntry>& entries,
                                  const std::string& folder)
{
    // Refusing an empty list first means the fallback position 0 below always names a profile.
    if (entries.empty())
        return Refusal{"There are no profiles in " + ProfilesFolder(folder) + "."};
    if (options.Profile) {
        for (std::size_t position = 0; position < entries.size(); ++position) {
            const std::string& name = entries[position].DisplayName;
            // An exact or a case-insensitive match is tried on each entry in turn, so the first
            // entry matching either way is taken.
            if (name == *options.Profile || EqualsNoCase(name, *options.Profile))
                return position;
        }
        return Refusal{"There is no profile \"" + *options.Profile + "\" (see --list-profiles)."};
    }
    std::string problem;
    std::vector<std::string> names;
    for (const ProfileEntry& entry : entries)
        names.push_back(entry.DisplayName);
    // Without --profile, the preferences choose among the display names; an installed copy passes
    // InstalledCopyProfile to ChooseStoredProfile.
    const int stored = ChooseStoredProfile(ReadShownPreferences(folder, true, problem), names,
                                           IsInstalledCopyFolder(folder) ? InstalledCopyProfile : "");
    // A negative or out-of-range result, such as -1, falls back to the first profile.
    return stored >= 0 && static_cast<std::size_t>(stored) < entries.size() ? static_cast<std::size_t>(stored) : 0;
}

// The profile at the position with the run's values, each one of the
// parameter's choices.
Outcome UseProfile(const TerminalOptions& options, Session& session, std::size_t position)
{
    const std::string name = session.profiles()[position].DisplayName;
    const Result<ProfileLoad> load = session.selectProfile(static_cast<int>(position));
    if (!load)
        return Refusal{"The profile \"" + name + "\" can't be read: " + load.refusal().Reason};
    const std::string unusable = "The profile \"" + name + "\" can't be used: ";
    const Profile& profile = session.profile().profile();
    // The device's defect is reported before a profile that was cut short, and both before any
    // --set value is tried.
    if (!profile.Device.Defect.empty())
        return Refusal{unusable + profile.Device.Defect};
    if (session.profile().cutShort())
        return Refusal{unusable + profile.Defect};
    // The values are applied in order, and the first one refused ends the setup with its reason.
    for (const auto& [parameter, value] : options.Settings)
        if (const Outcome chosen = session.chooseProfileValue(parameter, value); !chosen)
            return Refusal{unusable + chosen.refusal().Reason};
    // A shown choice without its encoder value.
    if (const auto run = session.runOptions(TerminalStartRequest(options)); !run)
        return Refusal{unusable + run.refusal().Reason};
    return Done{};
}

// The preferences' output folder; for an installed copy that holds none, the
// user's Videos folder rather than the hidden folder the program keeps its files in.
std::string StoredOutputFolder(const std::string& folder, const PreferenceValues& preferences)
{
    std::string problem;
    // The stored output path is used unless this is an installed copy whose preferences never
    // stored one; an empty Videos path also falls back to it.
    if (!IsInstalledCopyFolder(folder) || ReadShownPreferences(folder, false, problem).OutputPathStored)
        return preferences.OutputPath;
    const QString videos = UserVideosFolder();
    return videos.isEmpty() ? preferences.OutputPath : videos.toStdString();
}

// Why the outputs can't go to the folder, or empty.
std::string OutputFolderProblem(const std::string& folder)
{
    const std::string named = "The output folder " + ShownName(folder);
    // A path the program can't take at all is refused with that reason before its kind is looked
    // at.
    if (const std::string problem = InputPathProblem(folder); !problem.empty())
        return named + ": " + problem + ".";
    switch (KindOfPath(folder)) {
    case PathKind::Folder: return {};
    case PathKind::Missing: return named + " does not exist.";
    // Every kind that is neither a folder nor missing gets the "is a file" wording.
    default: return named + " is a file, not a folder.";
    }
}

const std::string NotMedia = "not a video or audio file the encoder can read";

// Refuses the tasks whose input the probe read as neither video nor audio:
// the encoder would only fail on them.
void RefuseWhatIsNotMedia(Session& session, std::vector<TerminalInput>& inputs)
{
    const TaskList& tasks = session.tasks();
    std::vector<int> kept;
    int row = 0;
    // Inputs refused already have no task, so row advances only past the others; this keeps input
    // and row aligned.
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
            // Only the text after the first line break of FailureReason is added. For example,
            // "x\nInvalid data" gives NotMedia + " (Invalid data)"; a reason with no line break
            // adds nothing.
            input.Refusal = NotMedia + (line == std::string::npos ? "" : " (" + reason.substr(line + 1) + ")");
        }
        ++row;
    }
    // kept holds the surviving rows in list order, and the list is arranged only when some row was
    // dropped.
    if (static_cast<int>(kept.size()) != tasks.Count())
        session.arrangeTasks(kept);
}

}   // namespace

Outcome PrepareTerminalRun(const TerminalOptions& options, Session& session)
{
    const std::string folder = session.programFolder().toStdString();
    session.listProfiles();
    const Result<std::size_t> position = ChooseProfile(options, session.profiles(), folder);
    if (!position)
        return position.refusal();
    if (const Outcome used = UseProfile(options, session, *position); !used)
        return used;

    session.readRunChoices();   // unreadable preferences: their defaults
    PreferenceValues choices = session.settings();
    // --rename flips Overwrite and --no-rename keeps or sets it. Unset, value_or(!Overwrite) is
    // negated back, so the stored value stays.
    choices.Overwrite = !options.Rename.value_or(!choices.Overwrite);
    choices.KeepFitting = options.KeepFitting.value_or(choices.KeepFitting);
    // --burn-subtitles can only turn burning on, never off.
    choices.BurnSubtitles = options.BurnSubtitles || choices.BurnSubtitles;
    // Jobs always comes from the command line and is checked against the ideal thread count only
    // after it is stored.
    choices.Jobs = options.Jobs;
    choices.StallSeconds = options.StallSeconds.value_or(choices.StallSeconds);
    choices.End = EndChoices::None();   // a terminal run only reports
    session.setRunChoices(choices);
    // --output wins over the stored folder; the folder is made absolute, then the session gets it
    // with a trailing separator while the check below uses it without.
    const std::string outputFolder =
        AbsolutePath(options.OutputFolder.value_or(StoredOutputFolder(folder, session.storedChoices())));
    session.setOutputFolder(QString::fromStdString(AddTrailingBackslash(outputFolder)));
    // Refusals here come after the choices and output folder are already set on the session.
    if (const std::string problem = JobsProblem(options.Jobs, QThread::idealThreadCount()); !problem.empty())
        return Refusal{problem};
    if (const std::string problem = OutputFolderProblem(outputFolder); !problem.empty())
        return Refusal{problem};
    return Done{};
}

StartRequest TerminalStartRequest(const TerminalOptions& options)
{
    StartRequest request;
    request.FirstAudioOnly = options.FirstAudioOnly;
    return request;
}

bool TerminalInputs::AnyRefused() const
{
    return std::any_of(Inputs.begin(), Inputs.end(), [](const TerminalInput& input) { return !input.Refusal.empty(); });
}

std::string RefusalLine(const TerminalInput& input)
{
    return "lumora: " + ShownName(input.Path) + ": " + input.Refusal + "\n";
}

TerminalInputs ListTerminalInputs(const TerminalOptions& options, Session& session)
{
    // Whatever the probe reads is taken, so a folder gives every kind of media file.
    AddRules rules;
    // Every media extension, any named file that exists, trees only with --recursive, and absolute
    // paths.
    rules.Extensions = BuildMediaExtensions();
    rules.Named = NamedFiles::AnyExisting;
    rules.Trees = options.Recursive;
    rules.Absolute = true;
    const SortedInputs sorted = session.addCommandLine(options.Inputs, rules);
    // Probed several at once; their tasks are listed in the order given.
    if (session.isAdding()) {
        QEventLoop listing;
        QObject::connect(&session, &Session::allListed, &listing, &QEventLoop::quit);
        listing.exec();
    }
    TerminalInputs listed;
    std::vector<TerminalInput>& inputs = listed.Inputs;
    // A list file that can't be read becomes the first refused entry.
    if (!sorted.ListFileError.empty())
        inputs.push_back({sorted.ListFile, sorted.ListFileError});
    // Refusals keep their place among the tasks; a second spelling of one file is one task.
    for (const SortedInput& input : sorted.Inputs)
        if (!input.Refusal.empty() || input.Queued)
            inputs.push_back({input.Path, input.Refusal});
    RefuseWhatIsNotMedia(session, inputs);

    const TaskList& tasks = session.tasks();
    // Each task is trimmed on a copy, which is written back whole only when a time was given.
    // Problems are joined with "\nlumora: " so each prints as its own line under the prefix Usage
    // adds.
    for (int row = 0; row < tasks.Count(); ++row) {
        TaskRecord task = tasks.At(row);
        if (const std::string problem = TrimForRun(options.StartTime, options.EndTime, task); !problem.empty())
            listed.TimesRefused += (listed.TimesRefused.empty() ? "" : "\nlumora: ") + problem;
        else if (options.StartTime || options.EndTime)
            session.editTask(row, PartWhole, task);
    }
    return listed;
}

Result<std::string> ListProfilesText(const TerminalOptions& options, const QString& programFolder)
{
    const std::string folder = programFolder.toStdString();
    const std::vector<ProfileEntry> entries = ListProfiles(folder);
    // With --profile the text is that profile's name and its parameters, and a read error becomes
    // a refusal; without it, each display name goes on its own line, and an empty profiles folder
    // gives empty text rather than a refusal.
    if (options.Profile) {
        const Result<std::size_t> position = ChooseProfile(options, entries, folder);
        if (!position)
            return position.refusal();
        const ProfileEntry& chosen = entries[*position];
        try {
            return chosen.DisplayName + "\n" +
                   DescribeParameters(ReadProfile(ProfilesFolder(folder) + chosen.FileName));
        } catch (const std::exception& problem) {
            return Refusal{"The profile \"" + chosen.DisplayName + "\" can't be read: " + problem.what()};
        }
    }
    std::string text;
    for (const ProfileEntry& entry : entries)
        text += entry.DisplayName + "\n";
    return text;
}
