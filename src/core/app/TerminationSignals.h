#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a task manager)
// end the program like a close of its window: the handler only wakes the
// event loop, which then calls the given function on the GUI thread.
#include <functional>

// Installs the handlers; onSignal gets the signal number. A later call
// replaces the earlier one.
void HandleTerminationSignals(std::function<void(int)> onSignal);
