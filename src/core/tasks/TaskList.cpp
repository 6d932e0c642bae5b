/*
 * Keeps the tasks in list order and, beside each, its canonical input path in keys_, with a count
 * per canonical path in inputs_ so that Contains answers without scanning. Write, Append, Arrange
 * and Clear each keep these three in step before emitting the signal the views follow.
 */
#include "tasks/TaskList.h"

#include "tasks/MediaIntake.h"

namespace {

// The parts Write accepts are whole, input file, outcome, or a sub-item index from 0 to
// SubItemCount-1; any other part makes Write leave the task as it is.
bool IsPart(int part)
{
    return part == PartWhole || part == PartInputFile || (part >= 0 && part < SubItemCount) || part == PartOutcome;
}

}   // namespace

TaskList::TaskList(QObject* parent)
    : QObject(parent)
{
}

void TaskList::Read(int row, int part, TaskRecord& record) const
{
    if (row < 0 || row >= Count())
        return;
    const TaskRecord& task = At(row);
    if (part == PartWhole) {
        record = task;
        return;
    }
    if (part == PartInputFile) {
        record.InputFile = task.InputFile;
        return;
    }
    // Read does not check the part with IsPart: any part not named above is handled as a sub-item.
    if (part == PartOutcome)
        record.Outcome = task.Outcome;
    else
        CopySubItem(task, record, part);
}

void TaskList::Write(int row, int part, const TaskRecord& record)
{
    if (row < 0 || row >= Count() || !IsPart(part))
        return;
    TaskRecord& task = tasks_[static_cast<std::size_t>(row)];
    // A new input moves its count from the old canonical path to the new one. Equal input texts
    // skip this, so the path is not made canonical again.
    if ((part == PartWhole || part == PartInputFile) && task.InputFile != record.InputFile) {
        std::string& key = keys_[static_cast<std::size_t>(row)];
        Count(key, -1);
        task.InputFile = record.InputFile;
        key = CanonicalPath(task.InputFile);
        Count(key, +1);
    }
    if (part == PartWhole) {
        task.Facts = record.Facts;
        task.RelativeFolder = record.RelativeFolder;
    }
    if (part == PartWhole || part == PartOutcome)
        task.Outcome = record.Outcome;
    // PartWhole copies every sub-item; a sub-item index copies only that one.
    for (int subItem = 0; subItem < SubItemCount; ++subItem)
        if (part == PartWhole || part == subItem)
            CopySubItem(record, task, subItem);
    emit changed(row, part);
}

int TaskList::Append(const TaskRecord& record)
{
    return Append(record, CanonicalPath(record.InputFile));
}

int TaskList::Append(const TaskRecord& record, std::string canonicalInput)
{
    TaskRecord task = record;
    RecomputeAllSeconds(task);
    // The key goes in beside the task so that keys_[row] always belongs to tasks_[row].
    keys_.push_back(std::move(canonicalInput));
    Count(keys_.back(), +1);
    tasks_.push_back(std::move(task));
    const int row = Count() - 1;
    emit appended(row);
    return row;
}

void TaskList::Arrange(const std::vector<int>& order)
{
    std::vector<TaskRecord> inOrder;
    std::vector<std::string> keysInOrder;
    inOrder.reserve(order.size());
    keysInOrder.reserve(order.size());
    // Rows that order does not name are dropped with their keys; inputs_ is rebuilt from the kept
    // keys. For example, tasks A, B, C with order {2, 0} become C, A, and B's input is no longer
    // contained.
    for (int row : order) {
        inOrder.push_back(std::move(tasks_[static_cast<std::size_t>(row)]));
        keysInOrder.push_back(std::move(keys_[static_cast<std::size_t>(row)]));
    }
    tasks_ = std::move(inOrder);
    keys_ = std::move(keysInOrder);
    inputs_.clear();
    for (const std::string& key : keys_)
        Count(key, +1);
    emit arranged(order);
}

void TaskList::Clear()
{
    tasks_.clear();
    keys_.clear();
    inputs_.clear();
    emit cleared();
}

bool TaskList::Contains(const std::string& inputFile) const
{
    return ContainsCanonical(CanonicalPath(inputFile));
}

bool TaskList::ContainsCanonical(const std::string& canonicalInput) const
{
    return inputs_.count(canonicalInput) > 0;
}

void TaskList::Count(const std::string& key, int delta)
{
    // An unseen key starts at 0 through operator[]. A count that falls to 0 is erased, so inputs_
    // holds only listed inputs: two tasks of one clip give 2, and removing both erases the clip.
    const int now = (inputs_[key] += delta);
    if (now <= 0)
        inputs_.erase(key);
}
