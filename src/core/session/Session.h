#pragma once
// One session of the converter: the task list, the intake that fills it, the
// engine that converts it and the settings a run goes by. It is the one door:
// the window, the terminal and a watched folder call its verbs (add, start,
// retry failed, stop, stop after current, restore, save) and follow its
// signals; none of them reaches the engine, the intake or the writable list,
// and none keeps a copy of its state.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "convert/BatchOutcome.h"
#include "convert/CommandLine.h"
#include "convert/RunOptions.h"
#include "encoder/Probe.h"
#include "profiles/EditedProfile.h"
#include "profiles/ProfileModel.h"
#include "session/StartCheck.h"
#include "session/StartRequest.h"
#include "settings/Preferences.h"
#include "tasks/InputSorting.h"
#include "tasks/RemovedTasks.h"
#include "tasks/TaskList.h"

class BatchEngine;
class JournalWriter;
class TaskIntake;
class ProgressState;

class Session : public QObject {
    Q_OBJECT
public:
    // programFolder ends with the separator.
    explicit Session(const QString& programFolder, QObject* parent = nullptr);
    ~Session() override;

    const QString& programFolder() const { return programFolder_; }
    const QString& encoderPath() const { return encoderPath_; }

    // ---- the tasks ----
    const TaskList& tasks() const { return tasks_; }
    // A task as it was kept (the last session's, a removed one's): appended whole.
    int appendTask(const TaskRecord& task);
    // Stores one part of record in the task of a row (its own options: name, trim).
    void editTask(int row, int part, const TaskRecord& record);
    // Puts the tasks in the order given (order[newRow] is the row that goes
    // there) and drops those it does not name, keeping nothing for undo.
    void arrangeTasks(const std::vector<int>& order);
    // Remove: the tasks of these rows (ascending) leave the list and are
    // kept for undoRemove().
    void removeTasks(const std::vector<int>& rows);
    // Clear: every task leaves the list, kept for undoRemove().
    void clearTasks();
    // Puts the last removal back; the rows the tasks now have, empty when
    // nothing was kept.
    std::vector<int> undoRemove();
    bool canUndoRemove() const { return !removed_.empty(); }

    // ---- adding inputs ----
    // Sorts the inputs by the rules and queues those taken, in the order
    // given: each becomes a task once probed (taskListed()). An input listed
    // or on its way already is not queued again.
    SortedInputs add(const std::vector<std::string>& inputs, const AddRules& rules);
    // The same for a command line: a list file's lines, or the arguments.
    SortedInputs addCommandLine(const std::vector<std::string>& arguments, const AddRules& rules);
    // Queues inputs sorted already, setting each one's Queued.
    void queue(std::vector<SortedInput>& inputs);
    // True while inputs are being probed or wait to be listed.
    bool isAdding() const;
    // Runs `then` once every input queued so far has been listed, at once
    // when nothing waits; cancelled adding never runs it.
    void whenListed(std::function<void()> then);
    // Forgets what waits and ends the probes that run.
    void cancelAdding();
    // How long one probe may take before its encoder is ended.
    int probeTimeoutMs() const;
    void setProbeTimeoutMs(int milliseconds);

    // The profiles of the program folder in selector order: listed anew,
    // returning the files left out (names that are not UTF-8).
    std::vector<std::string> listProfiles();
    const std::vector<ProfileEntry>& profiles() const { return profiles_; }

    // ---- the profile in use ----
    // Selects the profile at a position of profiles() (outside it: none) and
    // loads its file when it exists: its parameters with their defaults, the
    // user's edits gone, and its "Type" as the output extension. A file that
    // is missing or can't be read changes nothing but the selection.
    Result<ProfileLoad> selectProfile(int position);
    int profilePosition() const { return profilePosition_; }
    // The display name of the selected profile; "" when none is selected.
    std::string profileName() const;
    // The file of the selected profile; "" when none is selected.
    std::string profileFile() const;
    // The profile last loaded, with the values the user gave it since.
    const EditedProfile& profile() const { return profile_; }
    QString profileValue(int group, const QString& name) const;
    // A value typed or picked in a grid; ignored for a parameter the loaded
    // profile does not have.
    void setProfileValue(int group, const QString& name, const QString& value);
    // A value chosen by the parameter's name alone: refused for a parameter
    // the profile lacks or fixes, and for a value that is not one of a
    // choice's choices.
    Outcome chooseProfileValue(const std::string& name, const std::string& value);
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
    // The output folder and profile the preferences hold (the folder a
    // default one when they hold none); the reason when the file can't be
    // read, and what loading the profile came to.
    struct Restored {
        std::string Problem;
        Result<ProfileLoad> Load = ProfileLoad{};
    };
    Restored restorePreferences();
    // The save at close: the profile in use, and every setting; the reason
    // when they can't be written.
    std::string savePreferences() const;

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
    // The options a start with this request runs with: the settings, the
    // output folder and the profile's part; refused (ProfileUnusable) when
    // the profile can't give its arguments.
    Result<RunOptions, StartRefusal> runOptions(const StartRequest& request = {}) const;
    // Converts the tasks, or says what stands against it: a run under way,
    // no output folder, inputs still being listed, no tasks, a profile that
    // can't be used, and (unless forced) what the check before the start
    // found, one sentence a line.
    Result<Done, StartRefusal> start(const StartRequest& request = {});
    // Start again with the settings in use, converting only the tasks not
    // complete.
    Result<Done, StartRefusal> retryFailed();
    // Where the check reads the free space; FreeBytes unless a test says.
    void setFreeSpaceSource(FreeSpaceSource source) { freeSpace_ = std::move(source); }
    // Every running encoder is asked to end; only while converting.
    void stop();
    // The running tasks finish and no more start (or, off, the run goes on);
    // the end choices still count. Only while a run is under way.
    void stopAfterCurrent(bool on = true);
    // Ends the run at once (the program is closing).
    void abort();
    // From Start until the run has ended; the intake lists nothing meanwhile.
    bool isRunning() const;
    // 0 idle, 1 converting, 2 stop requested.
    int runState() const;
    // The bars: the earliest running task's, and the whole batch's media
    // seconds done (0..100).
    int currentPercent() const;
    int totalPercent() const;
    // The progress of a running task; nullptr when the row is not running.
    const ProgressState* progressOf(int row) const;
    // The earliest running encoder's process id, 0 when none runs.
    qint64 encoderProcessId() const;
    // The tasks the last run left unstarted because it stopped after the current task.
    int notStarted() const;
    // How the tasks of the list stand, counted from their statuses.
    BatchCounts countOutcomes() const;
    // "Failed: <input>: <reason>" for every failed task of the list.
    std::vector<QString> failureLines() const;

signals:
    void outputFolderChanged(const QString& folder);
    void runChoicesChanged();
    // A profile position was selected, whether its file could be loaded or not.
    void profileSelected(int position);
    // Another profile was loaded: every parameter and value is new.
    void profileChanged();
    void profileValueChanged(int group, const QString& name, const QString& value);
    // A journal write failed; sent once until a write succeeds again.
    void journalFailed(const QString& reason);

    // Adding: inputs were queued; a task was listed with what its probe
    // found; the last waiting input was listed (first this, then what waited
    // for it, then allListed()).
    void inputsQueued();
    void taskListed(int row, const ProbeResult& probe);
    void lastListed();
    void allListed();

    // The run: started and ended (always last, the session idle again), and
    // what happened in between.
    void runningChanged(bool running);
    void taskStarted(int row, const QString& fileName);
    // Complete, failed or stopped; its status and outcome are in the list.
    void taskFinished(int row);
    void progressChanged();
    // The task the current bar follows starts from 0.
    void currentReset();
    // Stopped by the user; the tasks left keep their status.
    void runCancelled();
    // The encoder could not be run at all.
    void encoderNotStarted();
    // Ran to its last task: what the end choices ask for, and how it went.
    void runFinished(BatchEndAction action, int failedTasks, int allTasks);
    void runEnded();

private:
    void forwardEngineSignals();
    void forwardIntakeSignals();
    void onAllListed();
    // Why no run can start now, before options are made.
    std::optional<StartRefusal> startBlocker() const;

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
    RemovedTasks removed_;   // what Remove and Clear took, for Undo
    std::unique_ptr<TaskIntake> intake_;
    std::vector<std::function<void()>> whenListed_;
    std::unique_ptr<BatchEngine> engine_;
    std::unique_ptr<JournalWriter> journal_;
    FreeSpaceSource freeSpace_;
};
