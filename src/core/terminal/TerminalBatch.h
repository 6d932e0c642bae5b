#pragma once
// A batch run from the terminal, with no window: the same task model, engine,
// profiles and preferences (read, never written) as the window.
#include <QString>

#include <string>
#include <vector>

struct TerminalContext {
    QString ProgramFolder;   // ends with the separator
    QString ProgramName;
    std::vector<std::string> Arguments;   // without the program's own name
};

// Runs the command and returns the exit status: 0 every task completed,
// 1 a task failed or was stopped or an input was refused, 2 a usage error,
// 128 + signal when interrupted (130 for Ctrl+C). Needs a QCoreApplication.
int RunTerminal(const TerminalContext& context);
