/*
 * At start-up, reads the journal an earlier session left in the program folder and offers its
 * tasks back, then has the session keep its own journal at the same path. With no journal,
 * journaling starts at once. A damaged journal is renamed aside, and journaling starts only if
 * that rename worked. A readable journal with tasks leads to a Yes/No question; a declined or
 * empty one is deleted first.
 */
#include "window/SessionJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <string>
#include <utility>

#include "platform/Platform.h"
#include "settings/FileStore.h"
#include "tasks/TaskJournal.h"
#include "tasks/TaskList.h"
#include "session/Session.h"

const QString TaskJournalName = QStringLiteral("Tasks.journal");

namespace {

const QString Caption = QStringLiteral("Last Session");

QString AsSentence(std::string reason)
{
    // Only an ASCII lowercase first letter is raised, so "it is not a regular file" becomes "It is
    // not a regular file."; an empty reason gives just ".".
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    return QString::fromStdString(reason + ".");
}

// The journal's tasks, or why it is not one.
TaskJournalContent ReadJournal(const QString& path)
{
    TaskJournalContent damaged;
    const QFileInfo info(path);
    // A folder or a dangling link fails here too, so the caller sets it aside instead of parsing
    // it.
    if (!info.isFile()) {
        damaged.Problem = "it is not a regular file";
        return damaged;
    }
    if (static_cast<std::size_t>(info.size()) > MaxTaskJournalBytes) {
        damaged.Problem = "it is larger than 64 MiB";
        return damaged;
    }
    try {
        // Store read errors become the journal's problem rather than escaping start-up.
        return ParseTaskJournal(ReadFileBytes(path.toStdString()));
    } catch (const FileStoreError& error) {
        damaged.Problem = error.what();
        return damaged;
    }
}

// A free name beside the journal for keeping a damaged one.
QString AsideName(const QString& path)
{
    QString aside = path + QStringLiteral(".damaged");
    // exists() follows links, so isSymLink also counts a dangling link as taken; names run
    // .damaged, .damaged-2, .damaged-3 until one is free.
    for (int number = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++number)
        aside = path + QStringLiteral(".damaged-%1").arg(number);
    return aside;
}

// Moves a damaged journal out of the way and says so; false when it could
// not be moved, so this session must leave it alone.
bool SetAside(Platform& platform, QWidget* owner, const QString& path, const std::string& problem)
{
    const QString aside = AsideName(path);
    // On a failed rename the damaged file stays at the journal's path, and the caller then starts
    // no journal there.
    const bool moved = QDir().rename(path, aside);
    const QString outcome = moved ? QStringLiteral("It was set aside as\n%1").arg(aside)
                                  : QStringLiteral("It could not be set aside, so the task list of this "
                                                   "session is not kept for a restart.");
    platform.showMessage(owner, Caption,
                         QStringLiteral("The task list of the last session can't be restored from\n"
                                        "%1\n\n%2\n\n%3")
                             .arg(path, AsSentence(problem), outcome),
                         MessageIcon::Warning, MessageButtons::Ok);
    return moved;
}

QString RestoreQuestion(std::size_t tasks)
{
    if (tasks == 1)
        return QStringLiteral("Restore the task of the last session?");
    return QStringLiteral("Restore the %1 tasks of the last session?").arg(tasks);
}

// Starts the journal of this session; a failing write is reported once.
void KeepJournal(Session& session, Platform& platform, QWidget* owner, const QString& path)
{
    session.keepJournal(path);
    QObject::connect(&session, &Session::journalFailed, owner,
                     [&platform, owner, reported = false](const QString& reason) mutable {
                         // std::exchange returns the old flag, so only the first failure shows a
                         // message; with owner as context the connection ends with the window.
                         if (std::exchange(reported, true))
                             return;
                         platform.showMessage(
                             owner, Caption,
                             QStringLiteral("The task list can't be kept for a restart after a crash:\n%1").arg(reason),
                             MessageIcon::Warning, MessageButtons::Ok);
                     });
}

}   // namespace

void ResumeSessionJournal(Session& session, Platform& platform, QWidget* owner)
{
    const QString path = session.programFolder() + TaskJournalName;
    const QFileInfo info(path);
    // The isSymLink check sends a dangling link down the read path, where it is refused and set
    // aside, instead of counting as no journal.
    if (!info.exists() && !info.isSymLink()) {
        KeepJournal(session, platform, owner, path);
        return;
    }
    const TaskJournalContent last = ReadJournal(path);
    if (!last.Valid) {
        if (SetAside(platform, owner, path, last.Problem))
            KeepJournal(session, platform, owner, path);
        return;
    }
    const bool restore =
        !last.Tasks.empty() && platform.showMessage(owner, Caption, RestoreQuestion(last.Tasks.size()),
                                                    MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes;
    // A declined or empty journal is removed before this session's journal starts at the same
    // path.
    if (!restore)
        QFile::remove(path);
    KeepJournal(session, platform, owner, path);
    if (!restore)
        return;
    for (const TaskRecord& task : last.Tasks)
        session.appendTask(RestoredTask(task));
}
