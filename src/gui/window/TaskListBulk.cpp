/*
 * Whole-list operations on a task list's top-level rows. The selection is read out as one flag per
 * row, rows are rebuilt in a new order with one take and one insert, and a flag vector is written
 * back as one selection. ArrangeRows leaves nothing selected, so flags read before it can be
 * reapplied afterwards.
 */
#include "window/TaskListBulk.h"

#include <QItemSelection>
#include <QScrollBar>
#include <QTreeWidget>

std::vector<bool> SelectedRowFlags(const QTreeWidget& list)
{
    // There is one false flag per top-level row; with no selection model they all stay false.
    std::vector<bool> selected(static_cast<std::size_t>(list.topLevelItemCount()), false);
    const QItemSelectionModel* model = list.selectionModel();
    if (!model)
        return selected;
    for (const QItemSelectionRange& range : model->selection()) {
        if (range.parent().isValid())
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (row >= 0 && row < static_cast<int>(selected.size()))
                selected[static_cast<std::size_t>(row)] = true;
    }
    return selected;
}

void ArrangeRows(QTreeWidget& list, const std::vector<int>& order)
{
    // The focus is kept as a row number, not an item, so after reordering the same position, not
    // the same task, has the focus.
    const int focusedRow = list.currentIndex().isValid() ? list.currentIndex().row() : -1;
    const int scrolledTo = list.verticalScrollBar()->value();

    // takeChildren detaches every row without deleting it, so named rows can be reinserted; order
    // indexes into this list.
    QList<QTreeWidgetItem*> rows = list.invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> arranged;
    arranged.reserve(static_cast<qsizetype>(order.size()));
    for (int row : order) {
        arranged.append(rows[row]);
        rows[row] = nullptr;
    }
    qDeleteAll(rows);   // the rows not named; the named ones are null now
    list.insertTopLevelItems(0, arranged);

    if (focusedRow >= 0 && focusedRow < list.topLevelItemCount())
        list.selectionModel()->setCurrentIndex(list.model()->index(focusedRow, 0), QItemSelectionModel::NoUpdate);
    list.verticalScrollBar()->setValue(scrolledTo);
}

void SelectRowFlags(QTreeWidget& list, const std::vector<bool>& selected)
{
    const QAbstractItemModel* model = list.model();
    const int lastColumn = model->columnCount() - 1;
    QItemSelection selection;
    const int rows = static_cast<int>(selected.size());
    for (int row = 0; row < rows;) {
        if (!selected[static_cast<std::size_t>(row)]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < rows && selected[static_cast<std::size_t>(row)])
            ++row;
        // Each run of set flags becomes one range: flags true, true, false, true give rows 0–1 and
        // row 3, each spanning column 0 to the last column.
        selection.select(model->index(first, 0), model->index(row - 1, lastColumn));
    }
    // ClearAndSelect replaces the old selection in one change and leaves the current index as it
    // was.
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}
