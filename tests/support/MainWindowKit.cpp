/*
 * Drives and reads the main window for tests through widgets found by objectName and through the
 * session it shows. Input goes in as Qt events or button clicks, so the window reacts as it would
 * to a user. Task facts come back from the session's task list, not from the tree's text. Every
 * lookup goes through the AppWindows held by reference, and a missing control throws from
 * FindControl.
 */
#include "support/MainWindowKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>

#include <stdexcept>

#include "ui/BatchSummaryForm.h"
#include "ui/ValueListGrid.h"

namespace {

// Used by statusToolTip to aim its help event at the middle of a row's status cell.
constexpr int StatusColumn = PartStatus + 1;   // the input's column comes first

}   // namespace

MainWindowKit::MainWindowKit(const AppWindows& windows)
    : windows_(windows)
{
}

QTreeWidget& MainWindowKit::taskList() const
{
    return control<QTreeWidget>("ltvTask");
}

ValueListGrid& MainWindowKit::grid(const char* name) const
{
    return control<ValueListGrid>(name);
}

QComboBox& MainWindowKit::profileSelector() const
{
    return control<QComboBox>("cmbProfile");
}

QLineEdit& MainWindowKit::outputFolder() const
{
    return control<QLineEdit>("edtOutputdir");
}

void MainWindowKit::click(const char* button) const
{
    control<QAbstractButton>(button).click();
}

void MainWindowKit::drop(const QStringList& paths) const
{
    // The mime data stays on the stack until both events are sent, since each event only points at
    // it.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at = widget().rect().center();
    // The drag enter goes first, as in a real drag, so the window's enter handler can accept the
    // data before the drop arrives.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget(), &drop);
}

int MainWindowKit::selectedRow() const
{
    const QTreeWidget& list = taskList();
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        if (list.topLevelItem(row)->isSelected())
            return row;
    return -1;
}

TaskRecord MainWindowKit::task(int row) const
{
    TaskRecord record;
    session().tasks().Read(row, PartWhole, record);
    return record;
}

QString MainWindowKit::failureReason(int row) const
{
    const TaskRecord record = task(row);
    // Any status other than failed gives an empty string, even if the outcome holds a reason.
    if (record.Status != TaskState::Failed)
        return {};
    return QString::fromStdString(record.Outcome.FailureReason);
}

QString MainWindowKit::outputPath(int row) const
{
    return QString::fromStdString(task(row).Outcome.Output);
}

QString MainWindowKit::statusToolTip(int row) const
{
    QTreeWidget& list = taskList();
    QTreeWidgetItem* item = list.topLevelItem(row);
    if (!item)
        return {};
    // Scrolled into view first, so the row's rect and the point below lie inside the viewport.
    list.scrollToItem(item);
    const QRect cell = list.visualItemRect(item);
    // X is the middle of the status column and Y the row's centre, both in viewport coordinates as
    // the help event needs.
    const QPoint at(list.columnViewportPosition(StatusColumn) + list.columnWidth(StatusColumn) / 2, cell.center().y());
    // Otherwise a tip still shown from an earlier call would be read as this row's.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

int MainWindowKit::convertState() const
{
    return session().runState();
}

// The direct connection runs every slot on the timer's timeout before this returns.
void MainWindowKit::tickClock() const
{
    // The tick the timer would give after a second, without waiting that second.
    QMetaObject::invokeMethod(&control<QTimer>("timerTime"), "timeout", Qt::DirectConnection);
}

void MainWindowKit::typeInGrid(const char* name, const QString& key, const QString& text) const
{
    ValueListGrid& rows = grid(name);
    const int row = rows.findRow(key);
    if (row < 0)
        throw std::logic_error("no grid row " + key.toStdString());
    rows.setCurrentGridRow(row);
    // Column 1 is the value cell; the key sits in column 0.
    rows.edit(rows.model()->index(row, 1));
    // No editor, or one that is not a line editor, is thrown as a test fault.
    auto* line = qobject_cast<QLineEdit*>(rows.openEditor());
    if (line == nullptr)
        throw std::logic_error("no text editor on grid row " + key.toStdString());
    line->setText(text);
    line->setModified(true);   // as typing leaves it
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    // Leaving the row ends the edit: row 0 moves to row 1, and every other row moves to row 0.
    rows.setCurrentGridRow(row == 0 ? 1 : 0);
}

TBatchSummaryForm* MainWindowKit::summaryForm() const
{
    // A summary replaced by a later one is deleted later: the newest is the last child made.
    const QList<TBatchSummaryForm*> summaries = widget().findChildren<TBatchSummaryForm*>();
    // nullptr while the window has made no summary.
    return summaries.isEmpty() ? nullptr : summaries.last();
}
