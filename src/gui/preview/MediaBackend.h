#pragma once
// Chooses the media framework's backend before the application object exists.
#include <QStringList>

// The variable the media framework reads to pick its backend.
inline constexpr const char* MediaBackendVariable = "QT_MEDIA_BACKEND";

// The folders the media framework loads its plug-ins from: the installation's
// own, then those named in QT_PLUGIN_PATH.
QStringList MediaPluginFolders();

// Asks for the FFmpeg backend when one of `pluginFolders` holds its plug-in
// (under "multimedia/") and the user has not chosen a backend already. The
// GStreamer backend can wait forever for its first frame and leave the preview
// black for the rest of the session. True when the choice was made here.
bool PreferFfmpegMediaBackend(const QStringList& pluginFolders = MediaPluginFolders());
