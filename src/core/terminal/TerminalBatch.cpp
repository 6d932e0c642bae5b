#include "terminal/TerminalBatch.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <csignal>
#include <cstdio>
#include <set>
#include <vector>

#include "programfolder/UserProgramFolder.h"
#include "convert/BatchEngine.h"
#include "session/StartRequest.h"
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

// Starts the run; what the check before the start found is said on standard
// error, and --force starts all the same. The exit status when it did not start.
std::optional<int> StartRun(const TerminalOptions& options, Session& session)
{
    StartRequest request = TerminalStartRequest(options);
    const Result<Done, StartRefusal> started = session.start(request);
    if (started)
        return std::nullopt;
    const StartRefusal& refusal = started.refusal();
    if (refusal.Why == StartRefusal::Kind::ProfileUnusable)
        return Usage("The profile \"" + session.profileName() + "\" can't be used: " + refusal.Reason);
    if (refusal.Why != StartRefusal::Kind::CheckFailed)   // the folder or the profile changed since the setup
        return Usage(refusal.Reason.empty() ? "The run can't start." : refusal.Reason);
    std::string text;
    for (std::size_t start = 0; start < refusal.Reason.size();) {
        const std::size_t end = std::min(refusal.Reason.find('\n', start), refusal.Reason.size());
        text += "lumora: " + refusal.Reason.substr(start, end - start) + "\n";
        start = end + 1;
    }
    if (!options.Force) {
        Print(stderr, text + "lumora: nothing was converted; --force starts all the same.\n");
        return StartRefused;
    }
    Print(stderr, text + "lumora: starting all the same (--force).\n");
    request.Force = true;
    if (session.start(request))
        return std::nullopt;
    return Usage("The run can't start.");
}

int Convert(const TerminalOptions& options, const TerminalInputs& inputs, Session& session)
{
    const TerminalReport::Mode mode = options.Json                 ? TerminalReport::Mode::Json
                                      : isatty(STDOUT_FILENO) != 0 ? TerminalReport::Mode::Live
                                                                   : TerminalReport::Mode::Plain;
    TerminalReport report(mode, inputs.Inputs, session);
    report.refused();
    if (session.tasks().Count() == 0) {   // every input was refused
        report.end();
        return 1;
    }
    std::set<int> running;
    QObject::connect(&session, &Session::taskStarted, &session, [&report, &running](int row, const QString&) {
        running.insert(row);
        report.started(row);
    });
    QObject::connect(&session, &Session::progressChanged, &session, [&report, &running] {
        for (int row : running)
            report.progress(row);
    });
    QObject::connect(&session, &Session::taskFinished, &session, [&report, &running](int row) {
        running.erase(row);
        report.finished(row);
    });
    QObject::connect(&session, &Session::encoderNotStarted, &session, [&session] {
        Print(stderr, "lumora: the encoder " + session.encoderPath().toStdString() + " could not be started.\n");
    });
    QObject::connect(&session, &Session::runEnded, &session, [] { QCoreApplication::exit(0); });

    const TerminalInterrupts interrupts(session);
    QCoreApplication::exec();
    const BatchCounts counts = report.end();
    if (interrupts.first() != 0)
        return 128 + interrupts.first();
    return counts.Completed == counts.Total ? 0 : 1;
}

}   // namespace

int RunTerminal(const TerminalContext& context)
{
    // A reader that goes away (lumora ... | head) costs the lines no one
    // reads, never the batch: writes to it fail instead of killing the program.
    std::signal(SIGPIPE, SIG_IGN);
    const Result<TerminalOptions> command = ParseTerminalCommand(context.Arguments);
    if (!command) {
        // A command line that can't be read gets the usage beside the reason.
        Print(stderr, "lumora: " + command.refusal().Reason + "\n\n" + TerminalSynopsis() +
                          "\nlumora --help tells every option.\n");
        return UsageError;
    }
    const TerminalOptions& options = command.value();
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
        const Result<std::string> text = ListProfilesText(options, context.ProgramFolder);
        if (!text)
            return Usage(text.refusal().Reason);
        Print(stdout, *text);
        return 0;
    }

    Session session(context.ProgramFolder);
    if (const Outcome ready = PrepareTerminalRun(options, session); !ready)
        return Usage(ready.refusal().Reason);
    if (options.WatchFolder)
        return RunWatch(options, session);
    const TerminalInputs inputs = ListTerminalInputs(options, session);
    for (const TerminalInput& input : inputs.Inputs)
        if (!input.Refusal.empty())
            Print(stderr, RefusalLine(input));
    if (!inputs.TimesRefused.empty())
        return Usage(inputs.TimesRefused);
    if (inputs.Inputs.empty())
        return Usage("No input could be used.");
    if (options.DryRun) {
        const int status = DryRun(session.tasks(), *session.runOptions(TerminalStartRequest(options)));
        return status == 0 && inputs.AnyRefused() ? 1 : status;
    }
    if (session.tasks().Count() > 0)
        if (const std::optional<int> refused = StartRun(options, session))
            return *refused;
    return Convert(options, inputs, session);
}
