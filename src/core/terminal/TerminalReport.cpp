/*
 * Turns the session's task events into lines on standard output in one of three modes. Live
 * redraws one line holding every running task, Plain prints only starts and ends, and Json also
 * prints each step of a bar. Refused inputs never become tasks, so their entries are built from
 * inputs_, and numbers_ maps each task row back to its place among all the inputs. end merges
 * tasks and refusals in input order for the summary.
 */
#include "terminal/TerminalReport.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "convert/ProgressParser.h"
#include "session/Session.h"
#include "tasks/TaskList.h"

namespace {

void Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// The terminal's width now (it may have been resized), else $COLUMNS, else 80.
std::size_t TerminalColumns()
{
    // The width is read on every redraw, so a resized terminal is followed; a width of 0 from the
    // ioctl falls through to $COLUMNS.
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS"); columns != nullptr) {
        const int value = std::atoi(columns);
        if (value > 0)
            return static_cast<std::size_t>(value);
    }
    return 80;
}

}   // namespace

TerminalReport::TerminalReport(Mode mode, const std::vector<TerminalInput>& inputs, const Session& session)
    : mode_(mode),
      inputs_(inputs),
      session_(session),
      tasks_(session.tasks()),
      clocks_(static_cast<std::size_t>(tasks_.Count())),
      lastPercent_(static_cast<std::size_t>(tasks_.Count()), -1)
{
    // For example, inputs a, b (refused) and c give numbers_ = {1, 3}, so row 1 reports as input 3
    // of 3.
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i].Refusal.empty())
            numbers_.push_back(static_cast<int>(i) + 1);
}

void TerminalReport::refused()
{
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (!inputs_[i].Refusal.empty())
            emitLine(EventKind::Finished, refusal(i));
}

void TerminalReport::started(int row)
{
    clocks_[static_cast<std::size_t>(row)].start();
    emitLine(EventKind::Started, event(row));
}

void TerminalReport::progress(int row)
{
    const ProgressState* running = session_.progressOf(row);
    // A row with no progress state prints nothing.
    if (!running)
        return;
    const ProgressState& progress = *running;
    TaskEvent now = event(row);
    now.Percent = progress.CurrentBar();
    const double seconds = clocks_[static_cast<std::size_t>(row)].elapsed() / 1000.0;
    // Speed is media seconds per wall second, computed only after 0.2 s and once media time has
    // advanced, so there is never a division by zero. For example, 30 s of a 120 s task done in 10
    // s gives speed 3 and (90 / 3 + 0.5) = 30 s left; going past the total clamps this to 0.
    if (seconds > 0.2 && progress.CurrentSeconds() > 0) {
        now.Speed = progress.CurrentSeconds() / seconds;
        now.SecondsLeft =
            static_cast<long long>((progress.TaskSeconds() - progress.CurrentSeconds()) / now.Speed + 0.5);
        now.SecondsLeft = std::max(0LL, now.SecondsLeft);
    }
    if (mode_ == Mode::Live) {
        // live_ is ordered by row, so the running tasks appear in list order; "\r\033[K" returns
        // to the line's start and clears it before the redraw.
        live_[row] = now;
        std::vector<TaskEvent> shown;
        for (const auto& [liveRow, task] : live_)   // every running task, in list order
            shown.push_back(task);
        Print("\r\033[K" + LiveLine(shown, TerminalColumns()));
        return;
    }
    // A log or a pipe gets the events, not a line per step of every bar.
    if (mode_ == Mode::Plain)
        return;
    // lastPercent_ starts at -1, so the first progress of each task is always printed.
    int& last = lastPercent_[static_cast<std::size_t>(row)];
    if (now.Percent == last)   // one event per step of the bar
        return;
    last = now.Percent;
    emitLine(EventKind::Progress, now);
}

void TerminalReport::finished(int row)
{
    // The task leaves live_ before its line is cleared, so later redraws no longer show it.
    live_.erase(row);
    if (mode_ == Mode::Live)
        Print("\r\033[K");
    emitLine(EventKind::Finished, event(row));
}

BatchCounts TerminalReport::end()
{
    BatchCounts counts = session_.countOutcomes();
    std::vector<TaskEvent> rows;
    int row = 0;
    // row advances only on inputs that were not refused, the same way numbers_ was built.
    // countOutcomes only sees tasks, so each refusal is added to the counts here as failed.
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (inputs_[i].Refusal.empty()) {
            rows.push_back(event(row++));
        } else {
            rows.push_back(refusal(i));
            counts.Add(rows.back().Status);
        }
    }
    if (mode_ == Mode::Json)
        Print(JsonEndLine(counts) + "\n");
    else
        Print((mode_ == Mode::Live ? "\r\033[K\n" : "\n") + SummaryTable(rows, counts));
    return counts;
}

TaskEvent TerminalReport::event(int row) const
{
    const TaskRecord& task = tasks_.At(row);
    TaskEvent event;
    // numbers_ holds one entry per task row, indexed by row.
    event.Number = numbers_[static_cast<std::size_t>(row)];
    event.Count = static_cast<int>(inputs_.size());
    event.Input = task.InputFile;
    event.Output = task.Outcome.Output;
    event.Status = task.Status;
    event.Reason = task.Outcome.FailureReason;
    event.Leftover = task.Outcome.Leftover;
    event.Notes = task.Outcome.NotesText();
    return event;
}

TaskEvent TerminalReport::refusal(std::size_t input) const
{
    TaskEvent event;
    event.Number = static_cast<int>(input) + 1;
    event.Count = static_cast<int>(inputs_.size());
    event.Input = inputs_[input].Path;
    event.Status = TaskState::Failed;
    event.Reason = inputs_[input].Refusal;
    return event;
}

void TerminalReport::emitLine(EventKind kind, const TaskEvent& event)
{
    Print((mode_ == Mode::Json ? JsonEventLine(kind, event) : PlainEventLine(kind, event)) + "\n");
}
