#pragma once
// The window's answer to SIGTERM, SIGINT and SIGHUP: the main window is closed
// as the user would close it (a running encoder is stopped, the preferences
// saved), every event loop ends (a message box's included), and the program
// exits with 128 + the signal's number. Such an end, like the end of the
// desktop session (a logout), keeps the tasks left to convert for the next start.
struct AppWindows;

void CloseOnTerminationSignals(const AppWindows& windows);
