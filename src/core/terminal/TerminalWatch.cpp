/*
 * Checks the watched folder against the output folder, then builds a WatchRun from the terminal
 * options, takes hold of the output folder, reads its state file and runs the Qt event loop until
 * the run reports that it has ended. An interrupt asks the run to finish instead of leaving the
 * loop itself. Every problem found before the loop starts goes to standard error, and the status
 * is 2.
 */
#include "terminal/TerminalWatch.h"

#include <QCoreApplication>

#include <cstdio>

#include "base/PathText.h"
#include "session/Session.h"
#include "tasks/MediaIntake.h"
#include "terminal/TerminalInterrupts.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalSetup.h"
#include "watch/WatchRun.h"

namespace {

// Prefixes the reason with the program's name, and returns the usage status 2 so that RunWatch can
// hand it straight back.
int Refuse(const std::string& error)
{
    std::fputs(("lumora: " + error + "\n").c_str(), stderr);
    return 2;
}

// True when inner is outer or lies below it (both canonical).
bool Within(const std::string& inner, const std::string& outer)
{
    // Both sides get a trailing separator so that a sibling sharing a prefix doesn't count:
    // "D:\out2\" does not start with "D:\out\", but "D:\out\a\" does.
    const std::string folder = AddTrailingBackslash(outer);
    return AddTrailingBackslash(inner).rfind(folder, 0) == 0;
}

// Why the folder can't be watched into the output folder, or empty.
std::string WatchFolderProblem(const std::string& folder, const std::string& output, bool recursive)
{
    const std::string named = "The watched folder " + ShownName(folder);
    if (const std::string problem = InputPathProblem(folder); !problem.empty())
        return named + ": " + problem + ".";
    if (KindOfPath(folder) != PathKind::Folder)
        return named + " is not a folder.";
    // Both are made canonical, as Within expects. Without recursion only the folder itself is
    // listed, so an output folder below it is allowed and only equality is refused.
    const std::string watched = CanonicalPath(folder);
    const std::string outputs = CanonicalPath(output);
    // The outputs would be found and converted again.
    if (watched == outputs || (recursive && Within(outputs, watched)))
        return "The output folder " + ShownName(output) + " must lie outside the watched folder" +
               (recursive ? " and its sub-folders." : ".");
    return {};
}

}   // namespace

int RunWatch(const TerminalOptions& options, Session& session)
{
    const std::string folder = AbsolutePath(*options.WatchFolder);
    const std::string output = session.outputFolder().toStdString();
    if (const std::string problem = WatchFolderProblem(folder, output, options.Recursive); !problem.empty())
        return Refuse(problem);

    WatchSettings settings;
    settings.Folder = AddTrailingBackslash(folder);
    settings.Recursive = options.Recursive;
    settings.SettleSeconds = options.SettleSeconds.value_or(DefaultSettleSeconds);
    settings.Json = options.Json;
    WatchRun watch(session, TerminalStartRequest(options), settings);
    std::string problem;
    // The output folder is held before its state file is read, so a second watcher is refused
    // before it reads or writes that file.
    if (!watch.hold(problem))
        return Refuse(problem);
    if (!watch.load(problem))
        return Refuse("The state file " + WatchState::PathIn(output) + " can't be used (" + problem +
                      "); move it away to convert everything again.");
    // ended comes only once the run is idle after finish, and leaving the loop with 0 makes that
    // the exit status.
    QObject::connect(&watch, &WatchRun::ended, &watch, [] { QCoreApplication::exit(0); });
    // Lives until RunWatch returns. The callback only asks the run to finish, so the batch under
    // way ends as the session was told.
    const TerminalInterrupts interrupts(session, [&watch] { watch.finish(); });
    watch.start();
    return QCoreApplication::exec();
}
