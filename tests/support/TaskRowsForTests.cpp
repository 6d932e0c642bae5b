/*
 * Builds task rows for tests in two ways: by appending records straight to the session, or by
 * dropping paths on the window and waiting for the intake. Selection and input then act on the
 * window's task tree by top-level row. Clicks and double clicks go as Qt mouse events to its
 * viewport, and keys go to the list itself.
 */
#include "support/TaskRowsForTests.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include "session/Session.h"
#include "support/IntakeWait.h"
#include "support/MainWindowKit.h"

int AddTestTask(const MainWindowKit& main, const TaskRecord& task)
{
    return main.session().appendTask(task);
}

TaskRecord TestTask(const std::string& name, const std::string& length)
{
    // For example, TestTask("a") gives input "/videos/a.avi" with length "00:01:40".
    return NewTaskRecord("/videos/" + name + ".avi", length, " 320x240", ".mp4");
}

void AddTestTasks(const MainWindowKit& main, const QStringList& names)
{
    // The returned indices are dropped; rows are appended in name order.
    for (const QString& name : names)
        AddTestTask(main, TestTask(name.toStdString()));
}

void ListTasks(const MainWindowKit& main, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths << QStringLiteral("/nowhere/%1.avi").arg(name);
    main.drop(paths);
    // The drop only queues the paths, so this wait is what makes the rows present when the call
    // returns.
    WaitForIntake(main);
}

TaskRecord ReadTask(const MainWindowKit& main, int row)
{
    return main.task(row);
}

QStringList RowCaptions(const MainWindowKit& main)
{
    QStringList captions;
    for (int row = 0; row < main.taskList().topLevelItemCount(); ++row)
        captions << main.taskList().topLevelItem(row)->text(0);
    return captions;
}

void SelectRows(const MainWindowKit& main, const QList<int>& rows)
{
    QItemSelectionModel* selection = main.taskList().selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(main.taskList().model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<int> SelectedRows(const MainWindowKit& main)
{
    QList<int> rows;
    for (int row = 0; row < main.taskList().topLevelItemCount(); ++row)
        if (main.taskList().topLevelItem(row)->isSelected())
            rows << row;
    return rows;
}

namespace {

// Where a row lies in the list's viewport; row -1 is the empty part below the rows.
QPoint RowPoint(QTreeWidget& list, int row)
{
    QWidget* viewport = list.viewport();
    // Two pixels above the viewport's bottom edge, which is below the last row only while the rows
    // leave room there.
    if (row < 0)
        return {viewport->width() / 2, viewport->height() - 2};
    return list.visualItemRect(list.topLevelItem(row)).center();
}

// A left button going down (press or double click) and up again at that point.
void LeftButtonDownUp(QWidget* viewport, QEvent::Type down, const QPoint& at)
{
    // The press carries the left button as held; the release below reports no button held.
    QMouseEvent press(down, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

}   // namespace

void ClickTaskRow(const MainWindowKit& main, int row)
{
    QTreeWidget& list = main.taskList();
    // Focus comes first, as a real click would give it, so later key presses reach the list.
    list.setFocus(Qt::MouseFocusReason);
    LeftButtonDownUp(list.viewport(), QEvent::MouseButtonPress, RowPoint(list, row));
    QCoreApplication::processEvents();   // the list click is handled after the release
}

void DoubleClickTaskRow(const MainWindowKit& main, int row)
{
    // The single click comes first, as in a real double click: press, release, double click,
    // release.
    ClickTaskRow(main, row);
    QTreeWidget& list = main.taskList();
    LeftButtonDownUp(list.viewport(), QEvent::MouseButtonDblClick, RowPoint(list, row));
}

void PressKeyInList(const MainWindowKit& main, int key)
{
    // Sent to the list itself, not its viewport, since keys go to the focused widget.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&main.taskList(), &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(&main.taskList(), &up);
}
