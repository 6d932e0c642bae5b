#pragma once
// What Remove and Clear took from the task list, kept so that Undo puts it
// back: one key must never lose an hour of list work.
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "tasks/TaskRecord.h"

class TaskList;

class RemovedTasks {
public:
    // Keeps the tasks of these rows (ascending) before they are removed.
    // Nothing is kept for an empty selection.
    void keep(const TaskList& tasks, const std::vector<int>& rows);
    // Puts the last removal back, each task at its old row as far as the list
    // allows (after the tasks listed since), with its names, trims, status and
    // outcome; a task whose input is listed again meanwhile is not doubled.
    // Returns the rows the tasks now have; empty when nothing was kept.
    std::vector<int> restoreLast(TaskList& tasks);
    bool empty() const { return removals_.empty(); }

    // The removals kept; older ones give way.
    static constexpr std::size_t Depth = 20;

private:
    using Removal = std::vector<std::pair<int, TaskRecord>>;   // old row, task
    std::deque<Removal> removals_;
};
