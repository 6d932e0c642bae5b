#pragma once
// What a finished batch leads to, and what is kept of an encoder run that
// failed, so the user can see why.
#include <string>
#include <string_view>

#include "tasks/TaskStatus.h"

// The end of a batch that ran to its last task: the first matching choice
// wins, so turning the computer off beats exiting, which beats the report.
enum class BatchEndAction { TurnOff, Exit, Report };
BatchEndAction ChooseBatchEndAction(bool turnOff, bool exit);

// The report's text: success, or how many of the tasks failed; and, when the
// batch stopped after the current task, how many it did not start.
std::string BatchEndText(int failedTasks, int allTasks, int notStarted = 0);

// How the tasks of a batch ended, counted from their statuses.
struct BatchCounts {
    int Completed = 0;
    int Failed = 0;
    int Stopped = 0;
    int Total = 0;

    // Counts one task of this status.
    void Add(const TaskStatus& status);
};

// Why a conversion failed: how the encoder ended and its last lines.
std::string EncoderFailureText(int exitCode, bool crashed, std::string_view encoderText);
