#pragma once
// Where a task stands, and the text the task list shows for it. The text is
// also what the journal keeps, so a status reads back from the text it shows.
#include <optional>
#include <string>

enum class TaskState {
    Ok,           // added, not converted (again) yet
    Converting,   // its encoder runs
    Complete,     // converted, the output in place
    Failed,       // the encoder or its output failed
    Stopped,      // the batch was stopped while it ran
};

struct TaskStatus {
    TaskState State = TaskState::Ok;
    // While converting with several tasks at once, each shows its own
    // percentage (0..100); -1 when it shows none.
    int Percent = -1;

    TaskStatus() = default;
    TaskStatus(TaskState state)
        : State(state)
    {
    }   // implicit: a state is a status
    static TaskStatus ConvertingAt(int percent);

    bool operator==(const TaskStatus&) const = default;
};

// "OK", "Converting", "Converting 42%", "Complete", "Failed" or "Stop".
std::string StatusText(const TaskStatus& status);
// The status a text shows; nothing for a text no status shows.
std::optional<TaskStatus> ParseStatusText(const std::string& text);
