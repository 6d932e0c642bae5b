#pragma once
// The text of the journal that keeps the task list across a crash: a header
// line, one line per task with its eleven texts separated by tabs, and an end
// line with the count, so a cut-off or foreign file is told from a journal.
// Backslash, tab, line feed and carriage return are escaped; any other byte
// (except NUL, which no path holds) is stored as it is.
#include <cstddef>
#include <string>
#include <vector>

#include "tasks/TaskRecord.h"

// Larger journals are not read: no task list comes near it.
constexpr std::size_t MaxTaskJournalBytes = 64u * 1024u * 1024u;

std::string FormatTaskJournal(const std::vector<TaskRecord>& tasks);

// The same text built one task at a time, for a list kept elsewhere.
class TaskJournalText {
public:
    TaskJournalText();
    void Add(const TaskRecord& task);
    std::string Finish();

private:
    std::string text_;
    std::size_t count_ = 0;
};

struct TaskJournalContent {
    bool Valid = false;
    std::vector<TaskRecord> Tasks;   // with their seconds computed
    std::string Problem;             // why it is not a journal, when not Valid
};

TaskJournalContent ParseTaskJournal(const std::string& bytes);

// A task as it comes back after a crash: one that was being converted is
// converted again, whatever percentage it showed; every other status is kept.
TaskRecord RestoredTask(TaskRecord task);
