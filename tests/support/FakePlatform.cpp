/*
 * Implements the platform interface without any dialog or desktop call: each call appends its
 * arguments to a public record, and each dialog takes its answer from the front of its queue. When
 * a queue is empty, the call answers as if the dialog had been cancelled. Tests fill the Next
 * queues before acting and read the records afterwards.
 */
#include "support/FakePlatform.h"

MessageAnswer FakePlatform::showMessage(QWidget*, const QString& caption, const QString& text, MessageIcon icon,
                                        MessageButtons buttons)
{
    Messages.push_back({caption, text, icon, buttons});
    if (!NextAnswers.empty()) {
        const MessageAnswer answer = NextAnswers.front();
        NextAnswers.pop_front();
        return answer;
    }
    // With no queued answer, a Yes/No question answers No and any other message answers Ok.
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

QStringList FakePlatform::openFileNames(QWidget*, const QString& filter)
{
    OpenFilters << filter;
    if (NextOpenFiles.empty())
        return {};
    QStringList files = NextOpenFiles.front();
    NextOpenFiles.pop_front();
    return files;
}

QString FakePlatform::saveFileName(QWidget*, const QString& filter, const QString&)
{
    SaveFilters << filter;
    if (NextSaveFiles.empty())
        return {};
    QString file = NextSaveFiles.front();
    NextSaveFiles.pop_front();
    return file;
}

bool FakePlatform::browseForFolder(QWidget*, const QString& title, const QString&, QString& folder)
{
    FolderTitles << title;
    if (NextFolders.empty())
        return false;
    const QString chosen = NextFolders.front();
    NextFolders.pop_front();
    // An empty queued entry is still used up, counts as cancelled and leaves folder untouched.
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

void FakePlatform::openWithDesktop(QWidget*, const QString& target)
{
    Opened << target;
}

void FakePlatform::requestMachine(MachineRequest request)
{
    // Only power-off requests are counted; any other request is ignored.
    if (request == MachineRequest::PowerOff)
        ++PowerOffRequests;
}

void FakePlatform::showBalloonTip(QWidget*, const QString& title, const QString& text)
{
    // Stored as "title|text".
    BalloonTexts << title + QLatin1Char('|') + text;
}

void FakePlatform::notify(const QString& title, const QString& text, std::function<void()> clicked)
{
    Notifications << title + QStringLiteral(": ") + text;
    // Only the latest callback is kept, so each notify replaces the previous one.
    ClickLastNotification = std::move(clicked);
}

void FakePlatform::publishProgress(double fraction, bool visible)
{
    // A taken-away progress is stored as -1, whatever its fraction.
    PublishedProgress << (visible ? fraction : -1.0);
}
