/*
 * Rewrites the journal file from the whole task list, one write per burst of list signals. A
 * failure is reported once through failed until a later write succeeds.
 */
#include "tasks/JournalWriter.h"

#include <QFile>

#include "settings/FileStore.h"
#include "tasks/TaskJournal.h"
#include "tasks/TaskList.h"

JournalWriter::JournalWriter(TaskList& tasks, const QString& path, QObject* parent)
    : QObject(parent), tasks_(tasks), path_(path)
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &JournalWriter::write);
    connect(&tasks_, &TaskList::appended, this, &JournalWriter::schedule);
    connect(&tasks_, &TaskList::changed, this, &JournalWriter::schedule);
    connect(&tasks_, &TaskList::arranged, this, &JournalWriter::schedule);
    connect(&tasks_, &TaskList::cleared, this, &JournalWriter::schedule);
}

void JournalWriter::flush()
{
    if (timer_.isActive()) {
        timer_.stop();
        write();
    }
}

void JournalWriter::discard()
{
    discarded_ = true;
    timer_.stop();
    // Once discarded, the writer takes no more list signals, and discarded_ keeps schedule from
    // arming the timer again.
    disconnect(&tasks_, nullptr, this, nullptr);
    QFile::remove(path_);
}

void JournalWriter::schedule()
{
    if (!discarded_ && !timer_.isActive())
        timer_.start();
}

void JournalWriter::write()
{
    // writes_ counts every attempt: removals, failures and full writes alike.
    ++writes_;
    QString problem;
    if (tasks_.Count() == 0) {
        if (QFile::exists(path_) && !QFile::remove(path_))
            problem = QStringLiteral("Can't remove \"%1\"").arg(path_);
    } else {
        TaskJournalText text;
        for (int row = 0; row < tasks_.Count(); ++row)
            text.Add(tasks_.At(row));
        try {
            WriteFileBytes(path_.toStdString(), text.Finish());
        } catch (const FileStoreError& error) {
            problem = QString::fromStdString(error.what());
        }
    }
    if (problem.isEmpty()) {
        failing_ = false;
        return;
    }
    // failing_ is cleared by the next success, so a new run of failures is reported again.
    if (!failing_) {
        failing_ = true;
        emit failed(problem);
    }
}
