/*
 * Maps a task row's sub-items onto a tree item: the first three go in columns 1 to 3, the rest in
 * column 0's data roles.
 */
#include "window/TaskRows.h"

#include <QTreeWidgetItem>

#include "tasks/TaskRecord.h"

namespace {

constexpr int VisibleSubItems = 3;
// For example, sub-item 5 is stored in column 0 under role Qt::UserRole + 105.
constexpr int HiddenRoleBase = Qt::UserRole + 100;

}   // namespace

QTreeWidgetItem* NewTaskRow(const QString& caption)
{
    auto* row = new QTreeWidgetItem;
    row->setText(0, caption);
    for (int subItem = 0; subItem < SubItemCount; ++subItem)
        SetRowSubItem(*row, subItem, QString());
    return row;
}

QString RowSubItem(const QTreeWidgetItem& row, int subItem)
{
    if (subItem < VisibleSubItems)
        return row.text(subItem + 1);
    return row.data(0, HiddenRoleBase + subItem).toString();
}

void SetRowSubItem(QTreeWidgetItem& row, int subItem, const QString& text)
{
    if (subItem < VisibleSubItems)
        row.setText(subItem + 1, text);
    else
        row.setData(0, HiddenRoleBase + subItem, text);
}
