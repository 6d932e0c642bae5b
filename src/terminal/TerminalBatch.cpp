/*
 * Runs the program from a terminal. RunTerminal parses the arguments and answers help, version and
 * profile listing at once. Otherwise it prepares the options and lists the inputs, then either
 * prints each task's encoder command line (a dry run) or converts. Converting runs BatchEngine
 * inside the Qt event loop, and BatchReport turns the engine's and list's signals into a live
 * line, plain lines or JSON lines. Exit codes are 0, 1 when some task did not complete, 2 for
 * usage problems, and 128 plus the signal number after an interruption.
 */
#include "terminal/TerminalBatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "app/TerminationSignals.h"
#include "app/UserProgramFolder.h"
#include "convert/BatchEngine.h"
#include "convert/EncoderRun.h"
#include "settings/Preferences.h"
#include "tasks/TaskList.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalOptions.h"
#include "terminal/TerminalSetup.h"

namespace {

// Returned for every argument, setup or input problem, and for a dry run that cannot be listed.
constexpr int UsageError = 2;

void Print(std::FILE* stream, const std::string& text)
{
    std::fputs(text.c_str(), stream);
    // Each text is flushed at once, so a live line or an event shows immediately and keeps its
    // order with the other stream.
    std::fflush(stream);
}

int Usage(const std::string& error)
{
    Print(stderr, "lumora: " + error + "\n");
    return UsageError;
}

// Shows a running batch: a live line on a terminal, else one line per event.
class BatchReport {
public:
    enum class Mode { Live, Plain, Json };

    // Both per-row vectors are sized from the task count here, so the list must not grow during
    // the batch; lastPercent_ starts at -1 so the first progress always prints.
    BatchReport(Mode mode, const TaskList& tasks, const BatchEngine& engine)
        : mode_(mode), tasks_(tasks), engine_(engine), clocks_(static_cast<std::size_t>(tasks.Count())),
          lastPercent_(static_cast<std::size_t>(tasks.Count()), -1)
    {
    }

    void started(int row)
    {
        clocks_[static_cast<std::size_t>(row)].start();
        emitLine(EventKind::Started, event(row));
    }

    void progress(int row)
    {
        const ProgressState* running = engine_.ProgressOf(row);
        if (!running)
            return;
        const ProgressState& progress = *running;
        TaskEvent now = event(row);
        now.Percent = progress.CurrentBar();
        const double seconds = clocks_[static_cast<std::size_t>(row)].elapsed() / 1000.0;
        // The estimate waits for 0.2 s of running time and some progress. Example: 30 current
        // seconds after 10 s of wall time gives speed 3, and with 120 task seconds, (120 - 30) / 3
        // + 0.5 rounds to 30 seconds left, clamped at zero.
        if (seconds > 0.2 && progress.CurrentSeconds() > 0) {
            now.Speed = progress.CurrentSeconds() / seconds;
            now.SecondsLeft = static_cast<long long>((progress.TaskSeconds() - progress.CurrentSeconds()) / now.Speed + 0.5);
            now.SecondsLeft = std::max(0LL, now.SecondsLeft);
        }
        if (mode_ == Mode::Live) {
            live_[row] = LiveLine(now);
            std::string line;
            for (const auto& [liveRow, text] : live_)   // every running task, in list order
                line += (line.empty() ? "" : "  |  ") + text;
            // "\r\033[K" moves to the start of the line and erases it, so the joined lines of all
            // running tasks redraw in place.
            Print(stdout, "\r\033[K" + line);
            return;
        }
        // Only the non-live modes reach here; live mode redraws on every call instead.
        int& last = lastPercent_[static_cast<std::size_t>(row)];
        if (now.Percent == last)   // one event per step of the bar
            return;
        last = now.Percent;
        emitLine(EventKind::Progress, now);
    }

    // A task has ended. The engine sets its unfinished output aside only
    // after it set the status, so the event waits for finishedTasks().
    void finishing(int row)
    {
        live_.erase(row);
        finishing_.push_back(row);
    }

    void finishedTasks()
    {
        for (int row : finishing_) {
            if (mode_ == Mode::Live)
                Print(stdout, "\r\033[K");
            emitLine(EventKind::Finished, event(row));
        }
        finishing_.clear();
    }

    BatchCounts end()
    {
        // Tasks ended in the last event-loop turn are reported before the summary.
        finishedTasks();
        const BatchCounts counts = CountOutcomes(tasks_);
        std::vector<TaskEvent> rows;
        for (int row = 0; row < tasks_.Count(); ++row)
            rows.push_back(event(row));
        // JSON output ends with a single summary line; the other modes clear any live line and
        // print a table of every row.
        if (mode_ == Mode::Json)
            Print(stdout, JsonEndLine(counts) + "\n");
        else
            Print(stdout, (mode_ == Mode::Live ? "\r\033[K\n" : "\n") + SummaryTable(rows, counts));
        return counts;
    }

private:
    TaskEvent event(int row) const
    {
        const ltvItemData& task = tasks_.At(row);
        TaskEvent event;
        // Numbers count from 1, as shown to the user.
        event.Number = row + 1;
        event.Count = tasks_.Count();
        event.Input = task.InputFile;
        event.Output = engine_.OutputPath(task.InputFile).toStdString();
        event.Status = task.Status;
        event.Reason = engine_.FailureReason(task.InputFile).toStdString();
        event.Leftover = engine_.Leftover(task.InputFile).toStdString();
        return event;
    }

    void emitLine(EventKind kind, const TaskEvent& event)
    {
        const std::string line = mode_ == Mode::Json ? JsonEventLine(kind, event) : PlainEventLine(kind, event);
        Print(stdout, line + "\n");
    }

    Mode mode_;
    const TaskList& tasks_;
    const BatchEngine& engine_;
    std::vector<QElapsedTimer> clocks_;   // since each task started
    std::vector<int> lastPercent_;
    std::map<int, std::string> live_;     // the live line of each running task
    std::vector<int> finishing_;          // ended, not yet reported
};

// Why a task's command line can't be one line of the list, or empty. Quoting
// can't help: GNU Parallel and a Slurm array read the list a line at a time.
std::string LineBreakProblem(const std::string& input, const std::string& program, const CommandPieces& line)
{
    const std::string unusable = " holds a line break or carriage return, and a --dry-run list has one command a line";
    // The first problem found is returned: the input name, then the encoder path, then the
    // arguments.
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
    // canonicalFilePath is empty when the encoder cannot be resolved, and the path is then printed
    // as given.
    const QString program = encoder.canonicalFilePath().isEmpty() ? options.EncoderPath : encoder.canonicalFilePath();
    const std::vector<CommandPieces> lines = PlanCommandLines(tasks, options);
    std::string problems;
    for (std::size_t row = 0; row < lines.size(); ++row)
        if (const std::string problem = LineBreakProblem(tasks.At(static_cast<int>(row)).InputFile,
                                                         program.toStdString(), lines[row]);
            !problem.empty())
            problems += "lumora: " + problem + ".\n";
    // All problems are gathered before anything goes to stdout, so a failing dry run prints no
    // commands at all.
    if (!problems.empty()) {
        Print(stderr, problems);
        return UsageError;
    }
    for (const CommandPieces& line : lines) {
        // Each word is shell-quoted separately and joined by single spaces, one command per line.
        QStringList words{EncoderRun::shellQuoted(program)};
        for (const std::string& arg : line.Args)
            words << EncoderRun::shellQuoted(QString::fromStdString(arg));
        Print(stdout, words.join(QLatin1Char(' ')).toStdString() + "\n");
    }
    return 0;
}

int Convert(const TerminalOptions& options, TaskList& tasks, const RunOptions& run)
{
    BatchEngine engine(tasks);
    // JSON when asked for; otherwise a live line only when stdout is a terminal, and plain lines
    // for a pipe or file.
    const BatchReport::Mode mode = options.Json                ? BatchReport::Mode::Json
                                   : isatty(STDOUT_FILENO) != 0 ? BatchReport::Mode::Live
                                                                : BatchReport::Mode::Plain;
    BatchReport report(mode, tasks, engine);
    std::set<int> running;
    QObject::connect(&engine, &BatchEngine::taskStarted, [&report, &running](int row, const QString&) {
        running.insert(row);
        report.started(row);
    });
    // The progress signal names no row, so every running row is reported.
    QObject::connect(&engine, &BatchEngine::progressChanged, [&report, &running] {
        for (int row : running)
            report.progress(row);
    });
    QObject::connect(&tasks, &TaskList::changed, [&](int row, int part) {
        const std::string& status = tasks.At(row).Status;
        // A status of Complete, Failed or Stop ends the row's tracking.
        if (part == PartStatus && (status == "Complete" || status == "Failed" || status == "Stop")) {
            running.erase(row);
            report.finishing(row);
            // Queued, so finishedTasks runs after control returns to the event loop; several ends
            // in one turn queue several calls, and the first one reports them all.
            QMetaObject::invokeMethod(&engine, [&report] { report.finishedTasks(); }, Qt::QueuedConnection);
        }
    });
    QObject::connect(&engine, &BatchEngine::encoderNotStarted,
                     [&run] { Print(stderr, "lumora: the encoder " + run.EncoderPath.toStdString() + " could not be started.\n"); });
    // Leaving exec is the only way out of the run loop here; report.end then prints the summary.
    QObject::connect(&engine, &BatchEngine::ended, [] { QCoreApplication::exit(0); });

    int interrupted = 0;
    // Ctrl+C or SIGTERM: the encoder is stopped, its task marked "Stop", the
    // summary printed. A second one ends at once.
    HandleTerminationSignals([&engine, &interrupted](int number) {
        // A second signal ends the process at once with std::_Exit, without the summary and
        // without flushing stdio buffers.
        if (interrupted != 0)
            std::_Exit(128 + number);
        interrupted = number;
        engine.Stop();
    });
    engine.Start(run);
    QCoreApplication::exec();
    const BatchCounts counts = report.end();
    // Example: Ctrl+C delivers signal 2, so the run exits with 130 even when every task completed.
    if (interrupted != 0)
        return 128 + interrupted;
    // Any Failed or Stop task makes the exit code 1.
    return counts.Completed == counts.Total ? 0 : 1;
}

}  // namespace

int RunTerminal(const TerminalContext& context)
{
    // Help, version and profile listing return before any setup, so they work without a usable
    // encoder or inputs; the version's problem text is not shown.
    const TerminalCommand command = ParseTerminalCommand(context.Arguments);
    if (!command.Error.empty())
        return Usage(command.Error);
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
    TaskList tasks;
    std::string warnings;
    // Warnings are printed first; a non-empty result then ends the run with a usage error, and so
    // does an empty task list.
    const std::string timesRefused = ListTerminalInputs(options, setup.Options, tasks, warnings);
    if (!warnings.empty())
        Print(stderr, warnings);
    if (!timesRefused.empty())
        return Usage(timesRefused);
    if (tasks.Count() == 0)
        return Usage("No input could be used.");
    if (options.DryRun)
        return DryRun(tasks, setup.Options);
    return Convert(options, tasks, setup.Options);
}
