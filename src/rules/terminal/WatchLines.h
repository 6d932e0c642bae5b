#pragma once
// The lines a watched folder prints, one per event, plain or as JSON objects
// in the style of the batch's events.
#include <string>

#include "terminal/TerminalLines.h"

enum class WatchEvent {
    Watching,     // Input: the folder, Output: the output folder
    Found,        // a new or changed file, not yet whole
    Converting,   // its task started, Output decided
    Done,         // converted: Output
    Failed,       // Reason (Output, Leftover when there are)
    Stopped,      // stopped by a signal; converted again at the next start
    Ended,        // Input: the folder
};

std::string WatchEventLine(WatchEvent kind, const TaskEvent& event, bool json);
