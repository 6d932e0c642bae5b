#pragma once
// lumora --watch DIR: converts what appears in the folder until SIGTERM or
// Ctrl+C, with the batch's profile, output folder and choices.
#include "terminal/TerminalOptions.h"

class Session;

// The session is set up for the run (PrepareTerminalRun). The exit status: 0
// when ended by a signal, 2 when it can't begin.
int RunWatch(const TerminalOptions& options, Session& session);
