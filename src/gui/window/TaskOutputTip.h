#pragma once
// The tool tip of a task row: where its output goes (and why it failed, for
// a task the encoder could not read when it was added). Before a run that is
// the output folder with the task's output name as it stands now; after one,
// the output it was given. The status column's own tip (the run's outcome)
// comes first where there is one.
#include <QObject>

class QTreeWidget;
class Session;

class TaskOutputTip : public QObject {
    Q_OBJECT
public:
    // A child of the list, watching its viewport.
    TaskOutputTip(Session& session, QTreeWidget& list);

    // "Output: <path>" for a row, after the reason of a task that failed;
    // empty for a row that is not there.
    QString text(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
    QTreeWidget& list_;
};
