#pragma once
// Keeps the journal file equal to a task list: every change arms a zero timer,
// so a command that touches thousands of rows costs one write, done when the
// event loop next turns. The text is made on the list's thread and handed to
// a writing thread, so the disk (and its sync) never holds up the window; a
// text not yet written is replaced by a newer one. An empty list leaves no
// journal.
#include <QObject>
#include <QString>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class TaskList;

class JournalWriter : public QObject {
    Q_OBJECT
public:
    JournalWriter(const TaskList& tasks, const QString& path, QObject* parent = nullptr);
    // Writes what was handed over, then stops.
    ~JournalWriter() override;

    const QString& path() const { return path_; }
    // Texts handed over for writing so far.
    int writes() const { return writes_; }
    // Hands a pending change over now and waits until it is on disk.
    void flush();
    // Stops following the list and removes the journal: a normal end.
    void discard();
    // Writes the list as it is now and stops following it, leaving the
    // journal for the next start: an end that was not the user's choice.
    void keep();

signals:
    // A write failed; sent once until a write succeeds again.
    void failed(const QString& reason);

private:
    struct Job {
        bool Remove = false;   // the list is empty
        std::string Text;
    };

    void schedule();
    void stopFollowing();
    void handOver();
    void run();
    void finished(const QString& problem);
    std::string perform(const Job& job) const;

    const TaskList& tasks_;
    QString path_;
    std::string nativePath_;
    QTimer timer_;
    int writes_ = 0;
    bool failing_ = false;
    bool stopped_ = false;   // no longer follows the list

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;   // last: started once everything it uses exists
};
