/*
 * Chooses the FFmpeg backend by setting an environment variable when a plug-in folder holds its
 * plug-in. The installation's own folder is searched first, then each entry of QT_PLUGIN_PATH.
 */
#include "preview/MediaBackend.h"

#include <QDir>
#include <QLibraryInfo>

namespace {

bool HoldsFfmpegPlugin(const QString& pluginFolder)
{
    const QDir multimedia(QDir(pluginFolder).filePath(QStringLiteral("multimedia")));
    // Any file whose name contains "ffmpegmediaplugin" counts, for example
    // "libffmpegmediaplugin.so" under "multimedia".
    return !multimedia.entryList({QStringLiteral("*ffmpegmediaplugin*")}, QDir::Files).isEmpty();
}

}   // namespace

QStringList MediaPluginFolders()
{
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    const QString extra = qEnvironmentVariable("QT_PLUGIN_PATH");
    if (!extra.isEmpty())
        folders << extra.split(QDir::listSeparator(), Qt::SkipEmptyParts);
    return folders;
}

bool PreferFfmpegMediaBackend(const QStringList& pluginFolders)
{
    // An empty value chooses nothing; any other value is the user's choice.
    if (!qEnvironmentVariableIsEmpty(MediaBackendVariable))
        return false;
    for (const QString& folder : pluginFolders) {
        if (HoldsFfmpegPlugin(folder)) {
            // The search stops at the first folder that matches.
            qputenv(MediaBackendVariable, "ffmpeg");
            return true;
        }
    }
    return false;
}
