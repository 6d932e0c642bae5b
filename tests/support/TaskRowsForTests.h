#pragma once
// Rows for tests of the task list, made the way adding a file makes them:
// a new task appended whole to the session's list, without a probe.
#include <QStringList>
#include <string>

#include "tasks/TaskRecord.h"

class MainWindowKit;

// Appends a row holding `task`; returns its index.
int AddTestTask(const MainWindowKit& main, const TaskRecord& task);
// A task as a probe of "/videos/<name>.avi" would give it, with its own
// length; the output extension is ".mp4".
TaskRecord TestTask(const std::string& name, const std::string& length = "00:01:40");
// Appends one TestTask per name.
void AddTestTasks(const MainWindowKit& main, const QStringList& names);
// Lists tasks named "/nowhere/<name>.avi" as a drop on the window does,
// through the intake (with no encoder to probe them, their facts stay empty),
// and waits until they are listed.
void ListTasks(const MainWindowKit& main, const QStringList& names);
// A row read whole.
TaskRecord ReadTask(const MainWindowKit& main, int row);
// The captions of all rows, in row order.
QStringList RowCaptions(const MainWindowKit& main);
// Selects exactly the given rows (the focused row does not move).
void SelectRows(const MainWindowKit& main, const QList<int>& rows);
QList<int> SelectedRows(const MainWindowKit& main);

// Input as the user gives it, on a shown window: a mouse click on a row (or,
// for row -1, on the empty part of the list below the rows), which selects it
// and runs the list click (events are processed after it); and a key
// pressed in the list.
void ClickTaskRow(const MainWindowKit& main, int row);
// A double click on a row, which selects it and opens it.
void DoubleClickTaskRow(const MainWindowKit& main, int row);
void PressKeyInList(const MainWindowKit& main, int key);
