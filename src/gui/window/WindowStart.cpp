/*
 * Starts the desktop window. A leftover cache file is removed first, then the windows are made,
 * and the main window is centred and shown.
 */
#include "window/WindowStart.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "window/AppWindows.h"
#include "window/MainForm.h"

namespace {

void Centre(QWidget& window)
{
    // The window's centre is placed on the centre of the primary screen's free area; with no
    // screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

}   // namespace

void RemoveLeftoverWindowPicture(const QString& cacheFolder)
{
    // O_NOFOLLOW makes the open fail when the folder itself is a link, so removal only happens
    // inside a real folder.
    const int folder = ::open(QFile::encodeName(cacheFolder + QStringLiteral("/lumora")).constData(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat file {};
    // Should a link take its place meanwhile, unlinking removes the link, not what it names.
    if (fstatat(folder, "window-first-sight", &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
        file.st_uid == getuid())
        unlinkat(folder, "window-first-sight", 0);
    ::close(folder);
}

std::unique_ptr<AppWindows> OpenAppWindows(Platform& platform, const QString& programFolder,
                                           const QStringList& arguments)
{
    RemoveLeftoverWindowPicture(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    auto windows = std::make_unique<AppWindows>(CreateAppWindows(platform, programFolder, arguments));
    TMainForm& main = *windows->MainForm;
    // The window is centred before its first show, so it first appears in place.
    Centre(main);
    main.show();   // its first show reads the stored preferences into it
    return windows;
}
