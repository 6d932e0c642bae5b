#pragma once
// The record of one task: its input, its status, nine texts and six seconds
// values derived from the time texts with ParseTimeText; what its last run
// left beside them.
#include <string>
#include <vector>

#include "media/MediaFacts.h"
#include "tasks/TaskStatus.h"

// What the last run of a task left to tell; none of it is a sub-item of the row.
struct TaskOutcome {
    std::string FailureReason;        // why it failed, when it did
    std::string Output;               // the output it was given
    std::string OutputNote;           // why the output has another name than the one decided at the start
    std::string Leftover;             // where an unfinished output was set aside
    std::vector<std::string> Notes;   // what the output leaves out or converts beyond the profile

    // The notes one a line.
    std::string NotesText() const;
    bool operator==(const TaskOutcome&) const = default;
};

struct TaskRecord {
    std::string InputFile;
    std::string Length;
    std::string Size;
    TaskStatus Status;
    std::string OutputName;
    std::string OutputExt;
    std::string SourceStart;
    std::string SourceEnd;
    std::string Duration;
    std::string StartTime;
    std::string EndTime;
    double LengthSec = 0;
    double SourceStartSec = 0;
    double SourceEndSec = 0;
    double DurationSec = 0;
    double StartSec = 0;
    double EndSec = 0;
    // What the probe learnt beyond the texts; not a sub-item of the row.
    MediaFacts Facts;
    TaskOutcome Outcome;
    // The sub-folder of a listed folder tree the input lies in ("" or "a/b");
    // its output goes to the same sub-folder of the output folder.
    std::string RelativeFolder;
};

// Part numbers of GetItemData / SetItemData: -2 whole, -1 input file, 0..9
// sub-items; the outcome is a part of its own, never shown in a row.
constexpr int PartWhole = -2;
constexpr int PartInputFile = -1;
constexpr int PartLength = 0;
constexpr int PartSize = 1;
constexpr int PartStatus = 2;
constexpr int PartOutputName = 3;
constexpr int PartOutputExt = 4;
constexpr int PartSourceStart = 5;
constexpr int PartSourceEnd = 6;
constexpr int PartDuration = 7;
constexpr int PartStartTime = 8;
constexpr int PartEndTime = 9;
constexpr int SubItemCount = 10;
constexpr int PartOutcome = SubItemCount;

// The text field of a sub-item part (0..9 but the status); nullptr for any other part.
std::string* SubItemField(TaskRecord& record, int part);
const std::string* SubItemField(const TaskRecord& record, int part);
// The text a sub-item part (0..9) shows; "" for any other part.
std::string SubItemText(const TaskRecord& record, int part);
// Copies one sub-item part (0..9) from one record to another, with its seconds.
void CopySubItem(const TaskRecord& from, TaskRecord& to, int part);
// Recomputes the seconds value that belongs to a part (0, 5..9); no-op otherwise.
void RecomputeSeconds(TaskRecord& record, int part);
void RecomputeAllSeconds(TaskRecord& record);

// The record a new task gets from its path and probe results.
TaskRecord NewTaskRecord(const std::string& inputFile, const std::string& probeLength, const std::string& probeSize,
                         const std::string& outputExtension, const MediaFacts& facts = {});
