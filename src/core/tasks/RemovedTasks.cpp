/*
 * Keeps up to Depth removals as a stack, each a list of old rows paired with copies of their
 * tasks. restoreLast pops the latest, appends every task whose input is not listed again, and then
 * arranges the list so that each appended row moves toward its old row.
 */
#include "tasks/RemovedTasks.h"

#include <algorithm>

#include "tasks/TaskList.h"

void RemovedTasks::keep(const TaskList& tasks, const std::vector<int>& rows)
{
    Removal removal;
    // Rows outside the list are skipped, and a removal with no valid rows keeps nothing.
    for (int row : rows)
        if (row >= 0 && row < tasks.Count())
            removal.emplace_back(row, tasks.At(row));
    if (removal.empty())
        return;
    removals_.push_back(std::move(removal));
    // When the stack grows past Depth, the oldest removal goes.
    if (removals_.size() > Depth)
        removals_.pop_front();
}

std::vector<int> RemovedTasks::restoreLast(TaskList& tasks)
{
    if (removals_.empty())
        return {};
    const Removal removal = std::move(removals_.back());
    removals_.pop_back();
    std::vector<int> order(static_cast<std::size_t>(tasks.Count()));
    for (std::size_t row = 0; row < order.size(); ++row)
        order[row] = static_cast<int>(row);
    std::vector<int> places;
    for (const auto& [oldRow, task] : removal) {
        if (tasks.Contains(task.InputFile))
            continue;
        const int appended = tasks.Append(task);
        // Example: 3 rows now and old rows {1,5}. order [0,1,2] with appended row 3 inserted at 1
        // gives [0,3,1,2]; the next appended row, 4, goes at min(5,4)=4, giving [0,3,1,2,4].
        // places comes back as {1,4}.
        const std::size_t place = std::min(static_cast<std::size_t>(oldRow), order.size());
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), appended);
        places.push_back(static_cast<int>(place));
    }
    tasks.Arrange(order);
    return places;
}
