// The program entry: the application object, the windows in their order, the loop.
#include <QApplication>
#include <QDir>
#include <QScreen>

#include "app/AppWindows.h"
#include "app/ExitStatus.h"
#include "app/MainForm.h"
#include "app/StartupValues.h"
#include "app/TerminationSignals.h"
#include "app/UserProgramFolder.h"
#include "platform/QtPlatform.h"
#include "preview/MediaBackend.h"
#include "ui/Skin.h"

int main(int argc, char* argv[])
{
    // Read by the media framework when it first starts, so set before anything else.
    PreferFfmpegMediaBackend();
    QApplication application(argc, argv);
    ApplySkin(application);

    const QString programFolder = QString::fromStdString(ResolveProgramFolder(
        ProgramFolderOf(QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("x")).toStdString())));
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    QtPlatform platform;
    AppWindows windows = CreateAppWindows(platform, programFolder, arguments);
    TMainForm& main = *windows.MainForm;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main.move(screen->availableGeometry().center() - main.rect().center());
    main.show();
    CloseOnTerminationSignals(main);
    const int status = QApplication::exec();
    return status != 0 ? status : ExitStatus();
}
