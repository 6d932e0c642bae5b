/*
 * Counts the top-level rows of one tree widget under their canonical keys by following its model's
 * insert, remove and reset signals. A row's key is stored in the row under KeyRole the first time
 * it is needed, so removal uses the same key even if the file has since moved or vanished. Counts
 * rather than a set let duplicate rows leave the key listed until the last one goes.
 */
#include "tasks/ListedInputs.h"

#include <QTreeWidget>

#include "tasks/MediaIntake.h"

namespace {

// Beside the sub-items' roles of TaskRows.
constexpr int KeyRole = Qt::UserRole + 200;

}  // namespace

ListedInputs& ListedInputs::of(QTreeWidget& list)
{
    if (auto* listed = list.findChild<ListedInputs*>(QString(), Qt::FindDirectChildrenOnly))
        return *listed;
    return *new ListedInputs(list);
}

QString ListedInputs::keyOf(const QString& path)
{
    return QString::fromStdString(CanonicalPath(path.toStdString()));
}

void ListedInputs::markRow(QTreeWidgetItem& row, const QString& key)
{
    row.setData(0, KeyRole, key);
}

ListedInputs::ListedInputs(QTreeWidget& list)
    : QObject(&list), list_(list)
{
    const QAbstractItemModel* model = list.model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListedInputs::rowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ListedInputs::rowsAboutToBeRemoved);
    // A reset of the list's model (clear(), or the list going away) leaves no
    // rows; the list itself is not asked, as it may be half destroyed.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { counts_.clear(); });
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        ++counts_[rowKey(*list.topLevelItem(row))];
}

QString ListedInputs::rowKey(QTreeWidgetItem& row) const
{
    // The first time a row is seen without a stored key, its key is worked out from the text of
    // column 0 and then stored in the row.
    QString key = row.data(0, KeyRole).toString();
    if (key.isEmpty()) {
        key = keyOf(row.text(0));
        markRow(row, key);
    }
    return key;
}

void ListedInputs::rowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (int row = first; row <= last; ++row)
        if (QTreeWidgetItem* item = list_.topLevelItem(row))
            ++counts_[rowKey(*item)];
}

void ListedInputs::rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The rows are still present before removal, which is why their keys can be read here.
    for (int row = first; row <= last; ++row) {
        QTreeWidgetItem* item = list_.topLevelItem(row);
        if (!item)
            continue;
        const auto found = counts_.find(rowKey(*item));
        // A key leaves the set only when its count reaches zero; a key never counted is ignored.
        if (found != counts_.end() && --found.value() <= 0)
            counts_.erase(found);
    }
}
