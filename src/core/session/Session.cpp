/*
 * Holds the session's state and turns requests into changes to it: profile selection and editing,
 * run choices, preferences read and saved, and the crash journal. The task list lives here and is
 * passed to the intake, the engine and the journal writer. Profiles must be listed before
 * restorePreferences or selectProfile can pick one, and the selected position indexes profiles_ as
 * last listed.
 */
#include "session/Session.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include "app/UserVideos.h"
#include "convert/BatchEngine.h"
#include "convert/SpaceCheck.h"
#include "programfolder/InstalledDefaults.h"
#include "settings/StartupValues.h"
#include "tasks/JournalWriter.h"
#include "tasks/TaskIntake.h"

// tasks_ is declared before intake_ and engine_, so it exists when they are given it.
Session::Session(const QString& programFolder, QObject* parent)
    : QObject(parent),
      programFolder_(programFolder),
      installedCopy_(IsInstalledCopyFolder(programFolder.toStdString())),
      encoderPath_(QString::fromStdString(EncoderPathOf(programFolder.toStdString()))),
      intake_(std::make_unique<TaskIntake>(tasks_)),
      engine_(std::make_unique<BatchEngine>(tasks_)),
      freeSpace_(FreeBytes)
{
    // Until the preferences or setOutputFolder say otherwise, outputs go to the program folder.
    settings_.OutputPath = programFolder.toStdString();
    intake_->setEncoderPath(encoderPath_);
    // A callback rather than a copy: the intake reads the extension when it needs it, so a profile
    // chosen later still applies.
    intake_->setOutputExtension([this] { return outputExtension_.toStdString(); });
    forwardIntakeSignals();
    forwardEngineSignals();
}

Session::~Session() = default;

void Session::setRunChoices(const PreferenceValues& choices)
{
    // choices carries an output folder of its own; the one in use is put back after the copy.
    const std::string folder = settings_.OutputPath;
    settings_ = choices;
    settings_.OutputPath = folder;
    // Example: Jobs 0 becomes 1, and 64 on a machine with 8 threads becomes 8.
    settings_.Jobs = std::clamp(settings_.Jobs, 1, MostJobs());
    settings_.StallSeconds = std::clamp(settings_.StallSeconds, 0, MaxStallSeconds);
    // The end choices are the user's until the batch ends.
    if (isRunning())
        engine_->SetEndChoices(endChoices());
    emit runChoicesChanged();
}

void Session::setOutputFolder(const QString& folder)
{
    // No signal when the folder is unchanged.
    if (folder.toStdString() == settings_.OutputPath)
        return;
    settings_.OutputPath = folder.toStdString();
    emit outputFolderChanged(folder);
}

std::vector<std::string> Session::listProfiles()
{
    std::vector<std::string> refused;
    profiles_ = ListProfiles(programFolder_.toStdString(), &refused);
    return refused;
}

Result<ProfileLoad> Session::selectProfile(int position)
{
    // Any position outside the list, -1 included, selects none; profileSelected is sent before the
    // load, whatever the load comes to.
    profilePosition_ = position >= 0 && static_cast<std::size_t>(position) < profiles_.size() ? position : -1;
    emit profileSelected(profilePosition_);
    Result<ProfileLoad> load = LoadEditedProfile(profileFile(), profile_);
    if (load && load->Found) {
        // A profile with Type "mp4" gives ".mp4"; a load that failed or found no file keeps the
        // last extension.
        outputExtension_ = QStringLiteral(".") + QString::fromStdString(profile_.profile().Type);
        emit profileChanged();
    }
    return load;
}

std::string Session::profileName() const
{
    if (profilePosition_ < 0)
        return {};
    return profiles_[static_cast<std::size_t>(profilePosition_)].DisplayName;
}

std::string Session::profileFile() const
{
    if (profilePosition_ < 0)
        return {};
    return ProfilesFolder(programFolder_.toStdString()) +
           profiles_[static_cast<std::size_t>(profilePosition_)].FileName;
}

QString Session::profileValue(int group, const QString& name) const
{
    return QString::fromStdString(profile_.value(group, name.toStdString()));
}

void Session::setProfileValue(int group, const QString& name, const QString& value)
{
    if (profile_.setValue(group, name.toStdString(), value.toStdString()))
        emit profileValueChanged(group, name, value);
}

Outcome Session::chooseProfileValue(const std::string& name, const std::string& value)
{
    const Result<bool> chosen = profile_.choose(name, value);
    // A refusal passes through as it is; only a true result sends profileValueChanged, with the
    // parameter's Sort as its group.
    if (!chosen)
        return chosen.refusal();
    if (*chosen) {
        const int n = profile_.findNamed(name);
        const ProfileParameter& parameter = profile_.profile().Parameters[static_cast<std::size_t>(n)];
        emit profileValueChanged(parameter.Sort, QString::fromStdString(parameter.Name), QString::fromStdString(value));
    }
    return Done{};
}

ProfileArguments Session::profileArguments() const
{
    // The file the selector listed, without listing the folder again.
    const std::string file = profileFile();
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        return {};
    // The file is read anew here, while the values come from the profile in use through the
    // callback.
    const Profile profile = ReadProfile(file);
    // Limits no device has would make outputs no device plays.
    if (!profile.Device.Defect.empty())
        throw ProfileDefect(profile.Device.Defect);
    ProfileArguments arguments =
        ProfileSwitches(profile, [this](int group, const std::string& name) { return profile_.value(group, name); });
    arguments.KeepFitting = settings_.KeepFitting;
    arguments.BurnSubtitles = settings_.BurnSubtitles;
    return arguments;
}

int Session::MostJobs()
{
    // At least 1, whatever the thread count reports.
    return std::max(1, QThread::idealThreadCount());
}

EndChoices Session::endChoices() const
{
    return settings_.End;
}

std::string Session::readRunChoices()
{
    std::string problem;
    // stored_ keeps the values as read, output folder included; setRunChoices takes all but that
    // folder.
    stored_ = ReadMainPreferences(programFolder_.toStdString(), problem);
    setRunChoices(stored_);
    return problem;
}

Session::Restored Session::restorePreferences()
{
    Restored restored;
    const bool hasProfiles = !profiles_.empty();
    const ShownPreferences stored = ReadShownPreferences(programFolder_.toStdString(), hasProfiles, restored.Problem);
    // A stored folder wins; without one the default folder is used.
    setOutputFolder(stored.OutputPathStored ? QString::fromStdString(stored.OutputPath) : defaultOutputFolder());
    // The stored name wins over the stored position, which a profile added
    // since may have shifted; a position outside the list selects none.
    if (hasProfiles)
        restored.Load = selectProfile(storedProfilePosition(stored));
    // With no profiles listed, no profile is selected and Load stays an empty ProfileLoad.
    return restored;
}

std::string Session::savePreferences() const
{
    return WriteClosingPreferences(programFolder_.toStdString(), profilePosition_, profileName(), settings_);
}

QString Session::defaultOutputFolder() const
{
    if (!installedCopy_)
        return programFolder_;
    const QString videos = UserVideosFolder();
    // An installed copy falls back to the program folder when no Videos folder is given.
    return videos.isEmpty() ? programFolder_ : videos;
}

std::string Session::defaultProfileName() const
{
    return installedCopy_ ? InstalledCopyProfile : std::string();
}

int Session::storedProfilePosition(const ShownPreferences& stored) const
{
    std::vector<std::string> names;
    for (const ProfileEntry& entry : profiles_)
        names.push_back(entry.DisplayName);
    return ChooseStoredProfile(stored, names, defaultProfileName());
}

void Session::keepJournal(const QString& path)
{
    // Replaces any earlier writer, and its failures are forwarded as journalFailed.
    journal_ = std::make_unique<JournalWriter>(tasks_, path);
    connect(journal_.get(), &JournalWriter::failed, this, &Session::journalFailed);
}

void Session::flushJournal()
{
    if (journal_)
        journal_->flush();
}

void Session::endJournal(bool interrupted)
{
    if (!journal_)
        return;
    const BatchCounts counts = countOutcomes();
    // Example: an interrupted end with 3 of 5 tasks complete keeps the journal; a normal end, or
    // one with all 5 complete, discards it.
    if (interrupted && counts.Completed < counts.Total)
        journal_->keep();
    else
        journal_->discard();
}
