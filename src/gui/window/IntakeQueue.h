#pragma once
// The main window's side of the intake. Every way of adding (Add File, Add
// Dir, drops, the command line) queues its paths here; the core intake
// (TaskIntake) probes several at once without blocking the window and lists
// the tasks in the order given (the session holds it while a batch runs).
// This side drops what is waiting when the window closes and runs what waits
// for the inputs to be listed.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "tasks/FolderTree.h"
#include "tasks/TaskIntake.h"

class QWidget;

class IntakeQueue : public QObject {
    Q_OBJECT
public:
    // A child of the window, whose close drops what waits; the intake is the session's.
    IntakeQueue(TaskIntake& intake, QWidget& window);

    // Queues the paths after those already waiting; a path whose input is
    // listed, waiting or being probed is refused.
    void enqueue(const QStringList& paths);
    // The same for the files of a folder tree, each task keeping its sub-folder.
    void enqueueTree(const std::vector<TreeFile>& files);
    // Forgets what is still waiting and ends the probes that run.
    void cancel();
    bool busy() const { return intake_.busy(); }
    // Runs `then` once every path queued so far has been listed, at once
    // when nothing waits; a cancelled queue never runs it.
    void whenListed(std::function<void()> then);

    // How long one probe may take before its encoder is ended.
    int probeTimeoutMs() const { return intake_.probeTimeoutMs(); }
    void setProbeTimeoutMs(int milliseconds) { intake_.setProbeTimeoutMs(milliseconds); }

signals:
    // Paths were queued.
    void queued();
    // The last waiting path has been listed: first this, then what waited
    // for it (whenListed), then drained().
    void lastListed();
    void drained();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDrained();

    QWidget& window_;
    TaskIntake& intake_;
    std::vector<std::function<void()>> whenListed_;
};
