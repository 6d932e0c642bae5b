#include "app/UserVideos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// What the desktop's own tool answers; empty when it is missing, slow or
// answers with the home folder itself (its way of saying "not set").
QString AskXdgUserDir()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-user-dir"));
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, {QStringLiteral("VIDEOS")});
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString folder = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (!QDir::isAbsolutePath(folder) || QDir(folder) == QDir::home())
        return {};
    return folder;
}

}   // namespace

QString UserVideosFolder()
{
    QString folder = AskXdgUserDir();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty() && !QDir::homePath().isEmpty() && QDir::homePath() != QDir::rootPath())
        folder = QDir::home().filePath(QStringLiteral("Videos"));
    if (folder.isEmpty())
        return {};
    if (!QFileInfo(folder).isDir()) {
        // Made for the user alone; a parent that is missing is made too.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir())
            return {};
    }
    return QDir::cleanPath(folder) + QLatin1Char('/');
}
