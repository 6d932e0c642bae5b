#pragma once
// What a finished batch leads to, and what is kept of an encoder run that
// failed, so the user can see why.
#include <string>
#include <string_view>

#include "settings/EndActions.h"
#include "tasks/TaskStatus.h"

// The end of a batch that ran to its last task: the chosen action that ends
// the program and outranks the others, else the report; and what the machine
// is then asked for (the last chosen row that asks anything).
struct BatchEndAction {
    const EndActionRow* EndsProgram = nullptr;   // nullptr: the report
    MachineRequest Machine = MachineRequest::None;
    bool isReport() const { return EndsProgram == nullptr; }
};
BatchEndAction ChooseBatchEndAction(const EndChoices& choices);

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
