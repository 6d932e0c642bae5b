#pragma once
// What a terminal run shows of its batch: on a terminal one live line, redrawn
// and as wide as the terminal; else one line per start and end (or a JSON
// object per event); the summary at the end. Inputs refused before the batch
// are failed entries of it, in their place among the tasks.
#include <QElapsedTimer>

#include <map>
#include <string>
#include <vector>

#include "convert/BatchOutcome.h"
#include "terminal/TerminalLines.h"
#include "terminal/TerminalSetup.h"

class Session;
class TaskList;

class TerminalReport {
public:
    enum class Mode { Live, Plain, Json };

    // inputs: every input of the run in order, the tasks among them in the
    // order of the session's list.
    TerminalReport(Mode mode, const std::vector<TerminalInput>& inputs, const Session& session);

    // The refused inputs, each as a failed entry; before the first task starts.
    void refused();
    void started(int row);
    void progress(int row);
    // A task has ended; its status and outcome are in the list.
    void finished(int row);
    // The summary; the counts hold the refused inputs as failed.
    BatchCounts end();

private:
    TaskEvent event(int row) const;
    TaskEvent refusal(std::size_t input) const;
    void emitLine(EventKind kind, const TaskEvent& event);

    Mode mode_;
    const std::vector<TerminalInput>& inputs_;
    const Session& session_;
    const TaskList& tasks_;
    std::vector<int> numbers_;            // each task's 1-based place among the inputs
    std::vector<QElapsedTimer> clocks_;   // since each task started
    std::vector<int> lastPercent_;
    std::map<int, TaskEvent> live_;   // where each running task stands
};
