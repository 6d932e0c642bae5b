#pragma once
// One session of the converter: the task list, the intake that fills it, the
// engine that converts it and the settings a run goes by. The window and the
// terminal are views of it: they show what it says changed and call its verbs;
// neither keeps a copy of its state.
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert/BatchEngine.h"
#include "convert/CommandLine.h"
#include "convert/RunOptions.h"
#include "profiles/EditedProfile.h"
#include "profiles/ProfileModel.h"
#include "session/StartCheck.h"
#include "settings/Preferences.h"
#include "tasks/TaskIntake.h"
#include "tasks/TaskList.h"

class JournalWriter;

class Session : public QObject {
    Q_OBJECT
public:
    // programFolder ends with the separator.
    explicit Session(const QString& programFolder, QObject* parent = nullptr);
    ~Session() override;

    const QString& programFolder() const { return programFolder_; }
    const QString& encoderPath() const { return encoderPath_; }

    TaskList& tasks() { return tasks_; }
    const TaskList& tasks() const { return tasks_; }
    TaskIntake& intake() { return intake_; }
    BatchEngine& engine() { return engine_; }
    const BatchEngine& engine() const { return engine_; }

    // The profiles of the program folder in selector order: listed anew,
    // returning the files left out (names that are not UTF-8).
    std::vector<std::string> listProfiles();
    const std::vector<ProfileEntry>& profiles() const { return profiles_; }

    // ---- the profile in use ----
    // Selects the profile at a position of profiles() (outside it: none) and
    // loads its file when it exists: its parameters with their defaults, the
    // user's edits gone, and its "Type" as the output extension. A file that
    // is missing or can't be read changes nothing but the selection.
    ProfileLoadResult selectProfile(int position);
    int profilePosition() const { return profilePosition_; }
    // The file of the selected profile; "" when none is selected.
    std::string profileFile() const;
    // The profile last loaded, with the values the user gave it since.
    const EditedProfile& profile() const { return profile_; }
    QString profileValue(int group, const QString& name) const;
    // Ignored for a parameter the loaded profile does not have.
    void setProfileValue(int group, const QString& name, const QString& value);
    // The profile's part of every task's command line: the selected profile's
    // file read now, with the values of the profile in use. Empty when the
    // file does not exist; throws ProfileDefect (its device limits among the
    // reasons) or IniFileError when it can't be used.
    ProfileArguments profileArguments() const;

    // ---- what a run goes by ----
    // The run choices of the preferences (Overwrite/Rename, encoders at once,
    // stall time, end choices, notification, the accepted inputs) and, as
    // OutputPath, the output folder in use.
    const PreferenceValues& settings() const { return settings_; }
    // Takes every value but the output folder.
    void setRunChoices(const PreferenceValues& choices);
    QString outputFolder() const { return QString::fromStdString(settings_.OutputPath); }
    void setOutputFolder(const QString& folder);
    EndChoices endChoices() const;
    // The most encoders at once: more than cores only makes each slower.
    static int MostJobs();
    // The output extension of the profile in use, with its dot.
    const QString& outputExtension() const { return outputExtension_; }
    void setOutputExtension(const QString& extension) { outputExtension_ = extension; }
    // The options a run starts with: these settings and the profile's part.
    RunOptions runOptions(const ProfileArguments& parameters) const;

    // What the preferences fall back to when they hold no output folder or
    // profile: the program folder and the first profile; for an installed
    // copy the user's Videos folder (made when missing) and a profile for a
    // current iPhone.
    bool installedCopy() const { return installedCopy_; }
    QString defaultOutputFolder() const;
    std::string defaultProfileName() const;
    // The position of the profile the preferences choose (ChooseStoredProfile).
    int storedProfilePosition(const ShownPreferences& stored) const;

    // "Main" of the preferences into the run choices; the reason when the
    // file can't be read ("" when it could).
    std::string readRunChoices();
    // "Main" as read, its stored output folder included.
    const PreferenceValues& storedChoices() const { return stored_; }
    // The save at close: the profile position and name, and every setting.
    std::string savePreferences(int profilePosition) const;

    // ---- the task list kept across a crash ----
    // Keeps the journal at path equal to the task list from now on.
    void keepJournal(const QString& path);
    // Waits until the list as it is now is on disk.
    void flushJournal();
    // The end of the session: a normal one removes the journal; an
    // interrupted one (a termination signal, a logout) keeps it while tasks
    // are left to convert, so the next start offers them back.
    void endJournal(bool interrupted);

    // ---- the run ----
    // What stands against starting a run with these options (the outputs may
    // not fit, a folder can't be written), one sentence a line; "" when
    // nothing does. Start does not ask: the window and the terminal do first.
    std::string checkBeforeStart(const RunOptions& options) const;
    // Where the check reads the free space; FreeBytes unless a test says.
    void setFreeSpaceSource(FreeSpaceSource source) { freeSpace_ = std::move(source); }
    // Converts the tasks; false when a run is under way already.
    bool start(const RunOptions& options);
    void stop() { engine_.Stop(); }
    // The running tasks finish and no more start (or, off, the run goes on);
    // the end choices still count. Only while a run is under way.
    void stopAfterCurrent(bool on = true) { engine_.SetStopAfterCurrent(on); }
    // Ends the run at once (the program is closing).
    void abort() { engine_.Abort(); }
    // From Start until the engine has ended; the intake lists nothing meanwhile.
    bool isRunning() const { return engine_.ConvertState() != BatchEngine::Idle; }

signals:
    void outputFolderChanged(const QString& folder);
    void runChoicesChanged();
    // Another profile was loaded: every parameter and value is new.
    void profileChanged();
    void profileValueChanged(int group, const QString& name, const QString& value);
    void runningChanged(bool running);
    // A journal write failed; sent once until a write succeeds again.
    void journalFailed(const QString& reason);

private:
    QString programFolder_;
    bool installedCopy_ = false;
    QString encoderPath_;
    QString outputExtension_;
    std::vector<ProfileEntry> profiles_;
    int profilePosition_ = -1;
    EditedProfile profile_;
    PreferenceValues settings_;
    PreferenceValues stored_;
    TaskList tasks_;
    TaskIntake intake_;
    BatchEngine engine_;
    std::unique_ptr<JournalWriter> journal_;
    FreeSpaceSource freeSpace_;
};
