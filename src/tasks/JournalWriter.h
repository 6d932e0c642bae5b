#pragma once
// Keeps the journal file equal to a task list: every change arms a zero timer,
// so a command that touches thousands of rows costs one write, done when the
// event loop next turns. An empty list leaves no journal.
#include <QObject>
#include <QString>
#include <QTimer>

class TaskList;

class JournalWriter : public QObject {
    Q_OBJECT
public:
    JournalWriter(TaskList& tasks, const QString& path, QObject* parent = nullptr);

    const QString& path() const { return path_; }
    int writes() const { return writes_; }
    // Writes a pending change now.
    void flush();
    // Stops following the list and removes the journal: a normal end.
    void discard();

signals:
    // A write failed; sent once until a write succeeds again.
    void failed(const QString& reason);

private:
    void schedule();
    void write();

    TaskList& tasks_;
    QString path_;
    QTimer timer_;
    int writes_ = 0;
    bool failing_ = false;
    bool discarded_ = false;
};
