#pragma once
// Opens the program's windows for a start from the desktop: the main window
// centred on the screen and shown. When the picture of how it first looked at
// an earlier start still holds, that picture is what shows at once, and the
// controls are made under it right after; every start keeps the picture of
// its own first sight for the next.
#include <QString>
#include <QStringList>
#include <memory>

class Platform;
struct AppWindows;

std::unique_ptr<AppWindows> OpenAppWindows(Platform& platform, const QString& programFolder,
                                           const QStringList& arguments);
