#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, Ctrl+C, a task manager)
// end the program like a close of its window: the handler only wakes the
// event loop, which then calls the given function on the GUI thread.
#include <functional>

class QWidget;

// Installs the handlers; onSignal gets the signal number. A later call
// replaces the earlier one.
void HandleTerminationSignals(std::function<void(int)> onSignal);

// The program's answer: the main window is closed as the user would close it
// (a running encoder is stopped, the preferences saved), every event loop
// ends (a message box's included), and the program exits with 128 + signal.
void CloseOnTerminationSignals(QWidget& mainWindow);
