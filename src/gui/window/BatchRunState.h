#pragma once
// The state of a conversion run that belongs to the main window.
#include <memory>
#include <utility>
#include <vector>

class BatchRun;
class QAction;

struct BatchRunState {
    long long ElapsedSeconds = 0;     // timer ticks since Start
    long long RemainingSeconds = 0;   // last estimate
    // The commands a run disables, with the state each had before it.
    std::vector<std::pair<QAction*, bool>> CommandsBeforeRun;
    // Shows the run in the window; made at the first Start and kept for the window's life.
    std::unique_ptr<BatchRun> Run;

    // Out of line: BatchRun is complete only where the run is built.
    BatchRunState();
    ~BatchRunState();
};
