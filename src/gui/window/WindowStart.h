#pragma once
// Opens the program's windows for a start from the desktop: the main window
// centred on the screen and shown.
#include <QString>
#include <QStringList>
#include <memory>

class Platform;
struct AppWindows;

std::unique_ptr<AppWindows> OpenAppWindows(Platform& platform, const QString& programFolder,
                                           const QStringList& arguments);

// Earlier versions kept a picture of the window in the user's cache folder:
// removes that file when it is a plain file of this user's (never through a link).
void RemoveLeftoverWindowPicture(const QString& cacheFolder);
