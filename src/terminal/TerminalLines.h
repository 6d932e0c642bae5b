#pragma once
// The texts a terminal run prints: plain lines, the live line of a running
// task, JSON events and the summary table.
#include <string>
#include <vector>

#include "convert/BatchOutcome.h"

// A JSON string literal, quotes included.
std::string JsonString(const std::string& text);

struct TaskEvent {
    int Number = 0;   // 1-based
    int Count = 0;
    std::string Input;
    std::string Output;
    std::string Status;
    std::string Reason;
    int Percent = 0;
    double Speed = 0;          // media seconds per second; 0 while unknown
    long long SecondsLeft = -1;   // -1 while unknown
};

enum class EventKind { Started, Progress, Finished };

// One line per event for a log or a pipe.
std::string PlainEventLine(EventKind kind, const TaskEvent& event);
// One JSON object per event.
std::string JsonEventLine(EventKind kind, const TaskEvent& event);
// The line a terminal shows for a running task, rewritten in place.
std::string LiveLine(const TaskEvent& event);

std::string JsonEndLine(const BatchCounts& counts);
// Task, status, output and the reason of a failure, in aligned columns,
// followed by the counts.
std::string SummaryTable(const std::vector<TaskEvent>& tasks, const BatchCounts& counts);
