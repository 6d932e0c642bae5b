#include "terminal/TerminalBatch.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <set>
#include <vector>

#include "programfolder/UserProgramFolder.h"
#include "convert/BatchEngine.h"
#include "convert/OutputMove.h"
#include "encoder/EncoderRun.h"
#include "session/Session.h"
#include "settings/Preferences.h"
#include "tasks/TaskList.h"
#include "terminal/TerminalInterrupts.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalOptions.h"
#include "terminal/TerminalReport.h"
#include "terminal/TerminalSetup.h"
#include "terminal/TerminalWatch.h"

namespace {

constexpr int UsageError = 2;
// The check before the start found that the outputs may not fit or be written.
constexpr int StartRefused = 3;

void Print(std::FILE* stream, const std::string& text)
{
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

int Usage(const std::string& error)
{
    Print(stderr, "lumora: " + error + "\n");
    return UsageError;
}

// Why a task's command line can't be one line of the list, or empty. Quoting
// can't help: GNU Parallel and a Slurm array read the list a line at a time.
std::string LineBreakProblem(const std::string& input, const std::string& program, const CommandPieces& line)
{
    const std::string unusable = " holds a line break or carriage return, and a --dry-run list has one command a line";
    if (HoldsLineBreak(input))
        return ShownName(input) + ": its name" + unusable + "; rename it";
    if (HoldsLineBreak(program))
        return "the encoder's path " + ShownName(program) + unusable;
    for (const std::string& arg : line.Args)
        if (HoldsLineBreak(arg))
            return "the command line of " + ShownName(input) + unusable + " (see --output and --set)";
    return {};
}

// Every task's command line, one a line; nothing at all when one of them can't
// be a single line.
int DryRun(const TaskList& tasks, const RunOptions& options)
{
    // The encoder as the machines that run the list know it: the link resolved.
    const QFileInfo encoder(options.EncoderPath);
    const QString program = encoder.canonicalFilePath().isEmpty() ? options.EncoderPath : encoder.canonicalFilePath();
    const std::vector<CommandPieces> lines = PlanCommandLines(tasks, options);
    std::string problems;
    for (std::size_t row = 0; row < lines.size(); ++row)
        if (const std::string problem =
                LineBreakProblem(tasks.At(static_cast<int>(row)).InputFile, program.toStdString(), lines[row]);
            !problem.empty())
            problems += "lumora: " + problem + ".\n";
    if (!problems.empty()) {
        Print(stderr, problems);
        return UsageError;
    }
    // The lines run elsewhere, one by one, and the encoder makes no folder:
    // the sub-folders of a tree are made now, so each line runs as it stands.
    for (const std::string& output : PlanOutputPaths(tasks, options))
        if (const std::string problem = MakeOutputFolder(output); !problem.empty())
            problems += "lumora: " + problem + "\n";
    if (!problems.empty()) {
        Print(stderr, problems);
        return 1;
    }
    for (const CommandPieces& line : lines) {
        QStringList words{EncoderRun::shellQuoted(program)};
        for (const std::string& arg : line.Args)
            words << EncoderRun::shellQuoted(QString::fromStdString(arg));
        Print(stdout, words.join(QLatin1Char(' ')).toStdString() + "\n");
    }
    return 0;
}

int Convert(const TerminalOptions& options, const TerminalInputs& inputs, Session& session, const RunOptions& run)
{
    TaskList& tasks = session.tasks();
    BatchEngine& engine = session.engine();
    const TerminalReport::Mode mode = options.Json                 ? TerminalReport::Mode::Json
                                      : isatty(STDOUT_FILENO) != 0 ? TerminalReport::Mode::Live
                                                                   : TerminalReport::Mode::Plain;
    TerminalReport report(mode, inputs.Inputs, tasks, engine);
    report.refused();
    if (tasks.Count() == 0) {   // every input was refused
        report.end();
        return 1;
    }
    std::set<int> running;
    QObject::connect(&engine, &BatchEngine::taskStarted, &engine, [&report, &running](int row, const QString&) {
        running.insert(row);
        report.started(row);
    });
    QObject::connect(&engine, &BatchEngine::progressChanged, &engine, [&report, &running] {
        for (int row : running)
            report.progress(row);
    });
    QObject::connect(&engine, &BatchEngine::taskFinished, &engine, [&report, &running](int row) {
        running.erase(row);
        report.finished(row);
    });
    QObject::connect(&engine, &BatchEngine::encoderNotStarted, &engine, [&run] {
        Print(stderr, "lumora: the encoder " + run.EncoderPath.toStdString() + " could not be started.\n");
    });
    QObject::connect(&engine, &BatchEngine::ended, &engine, [] { QCoreApplication::exit(0); });

    const TerminalInterrupts interrupts(session);
    session.start(run);
    QCoreApplication::exec();
    const BatchCounts counts = report.end();
    if (interrupts.first() != 0)
        return 128 + interrupts.first();
    return counts.Completed == counts.Total ? 0 : 1;
}

// Says what the check before the start found, on standard error; false when
// the run must not start (no --force).
bool PassesStartCheck(const TerminalOptions& options, const Session& session, const RunOptions& run)
{
    const std::string problem = session.checkBeforeStart(run);
    if (problem.empty())
        return true;
    std::string text;
    for (std::size_t start = 0; start < problem.size();) {
        const std::size_t end = std::min(problem.find('\n', start), problem.size());
        text += "lumora: " + problem.substr(start, end - start) + "\n";
        start = end + 1;
    }
    Print(stderr, text + (options.Force ? "lumora: starting all the same (--force).\n"
                                        : "lumora: nothing was converted; --force starts all the same.\n"));
    return options.Force;
}

}   // namespace

int RunTerminal(const TerminalContext& context)
{
    // A reader that goes away (lumora ... | head) costs the lines no one
    // reads, never the batch: writes to it fail instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    const TerminalCommand command = ParseTerminalCommand(context.Arguments);
    if (!command.Error.empty()) {
        // A command line that can't be read gets the usage beside the reason.
        Print(stderr,
              "lumora: " + command.Error + "\n\n" + TerminalSynopsis() + "\nlumora --help tells every option.\n");
        return UsageError;
    }
    const TerminalOptions& options = command.Options;
    if (options.Help) {
        Print(stdout, TerminalUsage());
        return 0;
    }
    if (options.Version) {
        std::string problem;
        Print(stdout, context.ProgramName.toStdString() + " " +
                          ProgramVersionText(context.ProgramFolder.toStdString(), problem) + "\n");
        return 0;
    }
    if (options.ListProfiles) {
        std::string error;
        const std::string text = ListProfilesText(options, context.ProgramFolder, error);
        if (!error.empty())
            return Usage(error);
        Print(stdout, text);
        return 0;
    }

    const TerminalSetup setup = PrepareTerminalRun(options, context.ProgramFolder);
    if (!setup.Error.empty())
        return Usage(setup.Error);
    if (options.WatchFolder)
        return RunWatch(context, options, setup);
    Session session(context.ProgramFolder);
    TaskList& tasks = session.tasks();
    const TerminalInputs inputs = ListTerminalInputs(options, setup.Options, tasks);
    for (const TerminalInput& input : inputs.Inputs)
        if (!input.Refusal.empty())
            Print(stderr, RefusalLine(input));
    if (!inputs.TimesRefused.empty())
        return Usage(inputs.TimesRefused);
    if (inputs.Inputs.empty())
        return Usage("No input could be used.");
    if (options.DryRun) {
        const int status = DryRun(tasks, setup.Options);
        return status == 0 && inputs.AnyRefused() ? 1 : status;
    }
    if (tasks.Count() > 0 && !PassesStartCheck(options, session, setup.Options))
        return StartRefused;
    return Convert(options, inputs, session, setup.Options);
}
