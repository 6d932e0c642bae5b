#pragma once
// The inputs the task list holds, known by their canonical paths, so a second
// spelling of a listed file ("./clip.mp4", a link to it) is refused as the
// same input. The set follows the list's model, whoever adds, moves, removes
// or clears rows, so it never goes stale.
#include <QHash>
#include <QObject>
#include <QString>

class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

class ListedInputs : public QObject {
    Q_OBJECT
public:
    // The list's set, made on first use as a child of the list.
    static ListedInputs& of(QTreeWidget& list);

    // The key a path is listed under: its canonical path.
    static QString keyOf(const QString& path);
    // Stores the key in a new row before it is inserted, so it is not worked out again.
    static void markRow(QTreeWidgetItem& row, const QString& key);

    bool contains(const QString& key) const { return counts_.contains(key); }

private:
    explicit ListedInputs(QTreeWidget& list);
    void rowsInserted(const QModelIndex& parent, int first, int last);
    void rowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    QString rowKey(QTreeWidgetItem& row) const;

    QTreeWidget& list_;
    QHash<QString, int> counts_;   // a key can be listed twice by code that bypasses AddTask
};
