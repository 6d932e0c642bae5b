#pragma once
// The window's task list shows the task model: every change of the model is
// repeated on the list view's rows (the caption in column 0, sub-items 0 to 2
// in the visible columns, 3 to 9 in data roles), so the view never holds a
// task the model does not.
class QTreeWidget;
class TaskList;

void ShowTaskList(const TaskList& tasks, QTreeWidget& view);
