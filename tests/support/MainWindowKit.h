#pragma once
// The main window as a test reaches it: its controls by objectName, its
// commands through their buttons and actions, what it lists through the
// session it shows. Nothing here calls into the window's handlers.
#include <QString>
#include <QStringList>

#include "session/Session.h"
#include "support/WindowControls.h"
#include "tasks/TaskRecord.h"
#include "ui/ValueListGrid.h"
#include "window/AppWindows.h"

#include <QWidget>

class QComboBox;
class TBatchSummaryForm;
class QLineEdit;
class QTreeWidget;

class MainWindowKit {
public:
    explicit MainWindowKit(const AppWindows& windows);

    QWidget& widget() const { return windows_.mainWindow(); }
    Session& session() const { return *windows_.State; }
    const AppWindows& windows() const { return windows_; }

    template <class Control>
    Control& control(const char* name) const
    {
        return FindControl<Control>(widget(), name);
    }
    QTreeWidget& taskList() const;                 // "ltvTask"
    ValueListGrid& grid(const char* name) const;   // "vleOutput", "vleVideo", "vleAudio", "vleAdvanced"
    QComboBox& profileSelector() const;            // "cmbProfile"
    QLineEdit& outputFolder() const;               // "edtOutputdir"

    // Triggers the command's hidden action; false when it is disabled.
    bool trigger(const char* command) const { return TriggerCommand(widget(), command); }
    // Clicks the button (tool button, push button or image button) of that name.
    void click(const char* button) const;
    // The big Start button, which starts whenever there are rows or inputs on their way.
    void clickStart() const { click("imgStart"); }

    // Drops local files or folders on the window, as the desktop does.
    void drop(const QStringList& paths) const;

    // Types text into the value cell of `key` as a user does, commits it with
    // Enter and moves to another row, which validates the edit.
    void typeInGrid(const char* grid, const QString& key, const QString& text) const;

    // One second of the run's clock: the window's timer ticks once.
    void tickClock() const;

    // The first selected row, -1 when none.
    int selectedRow() const;
    // The task of a row as the session holds it, whole.
    TaskRecord task(int row) const;
    // What the last run left with the task of a row: why it failed ("" unless
    // its status is failed), the output it was given.
    QString failureReason(int row) const;
    QString outputPath(int row) const;
    // The tool tip the list shows over the status of a row ("" when none).
    QString statusToolTip(int row) const;
    // The summary of the last batch that ended with failed tasks, a child of the window; nullptr before one.
    TBatchSummaryForm* summaryForm() const;
    // The engine's state: 0 idle, 1 converting, 2 stop requested.
    int convertState() const;

private:
    const AppWindows& windows_;   // read anew each time: a restarted program has new windows
};
