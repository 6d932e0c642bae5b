#pragma once
// The task list itself: every task's record (its texts, their seconds, its
// status and the outcome of its last run) in list order, with the list commands as operations. Views (the
// window's list, a terminal) follow its signals; nothing else holds tasks.
#include <QObject>

#include <string>
#include <unordered_map>
#include <vector>

#include "tasks/TaskRecord.h"

class TaskList : public QObject {
    Q_OBJECT
public:
    explicit TaskList(QObject* parent = nullptr);

    int Count() const { return static_cast<int>(tasks_.size()); }
    const TaskRecord& At(int row) const { return tasks_[static_cast<std::size_t>(row)]; }
    // Copies one part of a task (PartWhole, PartInputFile, a sub-item or PartOutcome) into
    // record, with the seconds that belong to it. A row that does not exist
    // leaves record as it is.
    void Read(int row, int part, TaskRecord& record) const;
    // Stores one part of record in a task; the seconds follow from its text.
    void Write(int row, int part, const TaskRecord& record);

    // Adds a task at the end; returns its row.
    int Append(const TaskRecord& record);
    // The same, for a caller that has made the input's path canonical already
    // (CanonicalPath of record.InputFile).
    int Append(const TaskRecord& record, std::string canonicalInput);
    // Puts the tasks in the order given (order[newRow] is the row that goes
    // there) and drops the tasks it does not name.
    void Arrange(const std::vector<int>& order);
    void Clear();

    // True when a task of this input is listed: paths are compared once made
    // canonical, so "clip.mp4", "./clip.mp4" and a link to it are one input.
    bool Contains(const std::string& inputFile) const;
    // The same for an input path made canonical already.
    bool ContainsCanonical(const std::string& canonicalInput) const;

signals:
    void appended(int row);
    void changed(int row, int part);
    void arranged(const std::vector<int>& order);
    void cleared();

private:
    void Count(const std::string& key, int delta);

    std::vector<TaskRecord> tasks_;
    std::vector<std::string> keys_;                 // each task's canonical input path
    std::unordered_map<std::string, int> inputs_;   // canonical path -> tasks of it
};
