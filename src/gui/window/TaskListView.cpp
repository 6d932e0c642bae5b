/*
 * Mirrors the task model on a tree view. Each model signal is answered by the matching row change
 * (add, refresh, reorder or clear), and the view is the context of every connection, so the links
 * end when it is destroyed.
 */
#include "window/TaskListView.h"

#include <QTreeWidget>

#include "tasks/TaskList.h"
#include "window/TaskListBulk.h"
#include "window/TaskRows.h"

namespace {

// PartWhole rewrites the caption and every sub-item. Any other part rewrites only the caption, or
// only the sub-item with that number. A row the view does not have yet is skipped.
void ShowPart(const TaskList& tasks, QTreeWidget& view, int row, int part)
{
    QTreeWidgetItem* item = view.topLevelItem(row);
    if (!item)
        return;
    const TaskRecord& task = tasks.At(row);
    if (part == PartWhole || part == PartInputFile)
        item->setText(0, QString::fromStdString(task.InputFile));
    for (int subItem = 0; subItem < SubItemCount; ++subItem)
        if (part == PartWhole || part == subItem)
            SetRowSubItem(*item, subItem, QString::fromStdString(SubItemText(task, subItem)));
}

}   // namespace

void ShowTaskList(const TaskList& tasks, QTreeWidget& view)
{
    QObject::connect(&tasks, &TaskList::appended, &view, [&tasks, &view](int row) {
        view.addTopLevelItem(NewTaskRow(QString()));
        ShowPart(tasks, view, row, PartWhole);
    });
    QObject::connect(&tasks, &TaskList::changed, &view,
                     [&tasks, &view](int row, int part) { ShowPart(tasks, view, row, part); });
    QObject::connect(&tasks, &TaskList::arranged, &view,
                     [&view](const std::vector<int>& order) { ArrangeRows(view, order); });
    QObject::connect(&tasks, &TaskList::cleared, &view, [&view] { view.clear(); });
}
