#pragma once
// lumora --watch DIR: converts what appears in the folder until SIGTERM or
// Ctrl+C, with the batch's profile, output folder and choices.
#include "terminal/TerminalBatch.h"
#include "terminal/TerminalOptions.h"
#include "terminal/TerminalSetup.h"

// The exit status: 0 when ended by a signal, 2 when it can't begin.
int RunWatch(const TerminalContext& context, const TerminalOptions& options, const TerminalSetup& setup);
