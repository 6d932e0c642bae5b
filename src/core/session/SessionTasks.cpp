// The session's task list and the inputs on their way into it.
#include "session/Session.h"

#include <algorithm>

#include "tasks/TaskIntake.h"

int Session::appendTask(const TaskRecord& task)
{
    return tasks_.Append(task);
}

void Session::editTask(int row, int part, const TaskRecord& record)
{
    tasks_.Write(row, part, record);
}

void Session::arrangeTasks(const std::vector<int>& order)
{
    tasks_.Arrange(order);
}

// The rows are walked once against the ascending selection, the same order keep expects. Example:
// 5 rows with rows {1,3} gives kept {0,2,4}, and Arrange with kept drops rows 1 and 3.
void Session::removeTasks(const std::vector<int>& rows)
{
    if (rows.empty())
        return;
    removed_.keep(tasks_, rows);
    std::vector<int> kept;
    auto removed = rows.begin();
    for (int row = 0; row < tasks_.Count(); ++row) {
        if (removed != rows.end() && *removed == row)
            ++removed;
        else
            kept.push_back(row);
    }
    tasks_.Arrange(kept);
}

std::vector<int> Session::undoRemove()
{
    return removed_.restoreLast(tasks_);
}

void Session::clearTasks()
{
    // Every row, 0 to Count-1, is kept for undo before the list is cleared; an empty list keeps
    // nothing.
    std::vector<int> all(static_cast<std::size_t>(tasks_.Count()));
    for (std::size_t row = 0; row < all.size(); ++row)
        all[row] = static_cast<int>(row);
    removed_.keep(tasks_, all);
    tasks_.Clear();
}

SortedInputs Session::add(const std::vector<std::string>& inputs, const AddRules& rules)
{
    SortedInputs sorted = SortInputs(inputs, rules);
    queue(sorted.Inputs);
    return sorted;
}

SortedInputs Session::addCommandLine(const std::vector<std::string>& arguments, const AddRules& rules)
{
    SortedInputs sorted = SortCommandLine(arguments, rules);
    queue(sorted.Inputs);
    return sorted;
}

void Session::queue(std::vector<SortedInput>& inputs)
{
    // inputsQueued is sent once, and only when at least one input has no refusal. Queued records
    // what enqueue answered, which is false when the same canonical path is already queued or
    // listed.
    const bool any =
        std::any_of(inputs.begin(), inputs.end(), [](const SortedInput& input) { return input.Refusal.empty(); });
    if (!any)
        return;
    emit inputsQueued();
    for (SortedInput& input : inputs)
        if (input.Refusal.empty())
            input.Queued = intake_->enqueue(input.Path, input.RelativeFolder);
}

bool Session::isAdding() const
{
    return intake_->busy();
}

void Session::whenListed(std::function<void()> then)
{
    // With nothing being listed the callback runs at once; otherwise it waits for onAllListed, and
    // cancelAdding throws it away.
    if (isAdding())
        whenListed_.push_back(std::move(then));
    else
        then();
}

void Session::cancelAdding()
{
    whenListed_.clear();
    intake_->cancel();
}

int Session::probeTimeoutMs() const
{
    return intake_->probeTimeoutMs();
}

void Session::setProbeTimeoutMs(int milliseconds)
{
    intake_->setProbeTimeoutMs(milliseconds);
}

void Session::forwardIntakeSignals()
{
    connect(intake_.get(), &TaskIntake::listed, this, &Session::taskListed);
    connect(intake_.get(), &TaskIntake::drained, this, &Session::onAllListed);
}

void Session::onAllListed()
{
    emit lastListed();
    // The callbacks are moved out and the member cleared before any of them runs, so one that
    // registers another does not change the loop. lastListed comes before the callbacks and
    // allListed after them.
    const std::vector<std::function<void()>> waiting = std::move(whenListed_);
    whenListed_.clear();
    for (const std::function<void()>& then : waiting)
        then();
    emit allListed();
}
