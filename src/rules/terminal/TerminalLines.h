#pragma once
// The texts a terminal run prints: plain lines, the live line of a running
// task, JSON events and the summary table.
#include <string>
#include <vector>

#include "convert/BatchOutcome.h"
#include "tasks/TaskStatus.h"

// The text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, so whatever reads the output can decode it.
std::string ValidUtf8(const std::string& text);
// A path as a message names it: valid UTF-8, and a line break or carriage
// return in it written as \n or \r so the message stays one line.
std::string ShownName(const std::string& path);
// True when the text holds a line break or a carriage return.
bool HoldsLineBreak(const std::string& text);

// A JSON string literal, quotes included; always valid UTF-8.
std::string JsonString(const std::string& text);

struct TaskEvent {
    int Number = 0;   // 1-based
    int Count = 0;
    std::string Input;
    std::string Output;
    TaskStatus Status;
    std::string Reason;
    std::string Leftover;   // where the unfinished output of a stopped or failed task was set aside
    std::string Notes;      // what the output leaves out or converts beyond the profile, a line each
    int Percent = 0;
    double Speed = 0;             // media seconds per second; 0 while unknown
    long long SecondsLeft = -1;   // -1 while unknown
};

// A task's reason on one line, with where its unfinished output went and
// what its output leaves out.
std::string ReasonLine(const TaskEvent& event);

enum class EventKind { Started, Progress, Finished };

// One line per event for a log or a pipe.
std::string PlainEventLine(EventKind kind, const TaskEvent& event);
// One JSON object per event.
std::string JsonEventLine(EventKind kind, const TaskEvent& event);
// The line a terminal shows for a running task, rewritten in place.
std::string LiveLine(const TaskEvent& event);
// The running tasks' lines side by side in a terminal `columns` wide: the
// names cut with "…" so the whole fits in one line short of the last
// column (where a terminal would wrap), the figures kept whole where they fit.
std::string LiveLine(const std::vector<TaskEvent>& running, std::size_t columns);

std::string JsonEndLine(const BatchCounts& counts);
// Task, status, output and the reason of a failure, in aligned columns,
// followed by the counts.
std::string SummaryTable(const std::vector<TaskEvent>& tasks, const BatchCounts& counts);
