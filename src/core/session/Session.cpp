#include "session/Session.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include "app/UserVideos.h"
#include "convert/SpaceCheck.h"
#include "programfolder/InstalledDefaults.h"
#include "settings/StartupValues.h"
#include "tasks/JournalWriter.h"

Session::Session(const QString& programFolder, QObject* parent)
    : QObject(parent),
      programFolder_(programFolder),
      installedCopy_(IsInstalledCopyFolder(programFolder.toStdString())),
      encoderPath_(QString::fromStdString(EncoderPathOf(programFolder.toStdString()))),
      intake_(tasks_),
      engine_(tasks_),
      freeSpace_(FreeBytes)
{
    settings_.OutputPath = programFolder.toStdString();
    intake_.setEncoderPath(encoderPath_);
    intake_.setOutputExtension([this] { return outputExtension_.toStdString(); });
    connect(&engine_, &BatchEngine::ended, this, [this] {
        intake_.setPaused(false);
        emit runningChanged(false);
    });
}

Session::~Session() = default;

void Session::setRunChoices(const PreferenceValues& choices)
{
    const std::string folder = settings_.OutputPath;
    settings_ = choices;
    settings_.OutputPath = folder;
    settings_.Jobs = std::clamp(settings_.Jobs, 1, MostJobs());
    settings_.StallSeconds = std::clamp(settings_.StallSeconds, 0, MaxStallSeconds);
    // The end choices are the user's until the batch ends.
    if (isRunning())
        engine_.SetEndChoices(endChoices());
    emit runChoicesChanged();
}

void Session::setOutputFolder(const QString& folder)
{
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

ProfileLoadResult Session::selectProfile(int position)
{
    profilePosition_ = position >= 0 && static_cast<std::size_t>(position) < profiles_.size() ? position : -1;
    const ProfileLoadResult result = LoadEditedProfile(profileFile(), profile_);
    if (result.Loaded) {
        outputExtension_ = QStringLiteral(".") + QString::fromStdString(profile_.profile().Type);
        emit profileChanged();
    }
    return result;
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

ProfileArguments Session::profileArguments() const
{
    // The file the selector listed, without listing the folder again.
    const std::string file = profileFile();
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        return {};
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
    return std::max(1, QThread::idealThreadCount());
}

EndChoices Session::endChoices() const
{
    return settings_.End;
}

RunOptions Session::runOptions(const ProfileArguments& parameters) const
{
    RunOptions options;
    options.EncoderPath = encoderPath_;
    options.OutputFolder = settings_.OutputPath;
    options.OutputExtension = outputExtension_.toStdString();
    options.Parameters = parameters;
    options.Rename = !settings_.Overwrite;
    options.Jobs = settings_.Jobs;
    options.StallSeconds = settings_.StallSeconds;
    options.End = endChoices();
    return options;
}

std::string Session::readRunChoices()
{
    std::string problem;
    stored_ = ReadMainPreferences(programFolder_.toStdString(), problem);
    setRunChoices(stored_);
    return problem;
}

std::string Session::savePreferences(int profilePosition) const
{
    const bool listed = profilePosition >= 0 && static_cast<std::size_t>(profilePosition) < profiles_.size();
    const std::string name = listed ? profiles_[static_cast<std::size_t>(profilePosition)].DisplayName : std::string();
    return WriteClosingPreferences(programFolder_.toStdString(), profilePosition, name, settings_);
}

QString Session::defaultOutputFolder() const
{
    if (!installedCopy_)
        return programFolder_;
    const QString videos = UserVideosFolder();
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
    const BatchCounts counts = CountOutcomes(tasks_);
    if (interrupted && counts.Completed < counts.Total)
        journal_->keep();
    else
        journal_->discard();
}

std::string Session::checkBeforeStart(const RunOptions& options) const
{
    return CheckBeforeStart(tasks_, options, freeSpace_);
}

bool Session::start(const RunOptions& options)
{
    if (isRunning())
        return false;
    // A batch walks the rows; no probe lists a task meanwhile.
    intake_.setPaused(true);
    emit runningChanged(true);
    engine_.Start(options);
    return true;
}
