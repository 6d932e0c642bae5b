// The program entry: a batch from the terminal, or the application object,
// the windows in their order and the loop.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "window/AppWindows.h"
#include "base/ExitStatus.h"
#include "app/ProgramInfo.h"
#include "settings/StartupValues.h"
#include "programfolder/UserProgramFolder.h"
#include "platform/FontSetupAhead.h"
#include "platform/QtPlatform.h"
#include "preview/MediaBackend.h"
#include "terminal/DisplayCheck.h"
#include "terminal/TerminalBatch.h"
#include "terminal/TerminalOptions.h"
#include "ui/Skin.h"
#include "window/SingleWindow.h"
#include "window/WindowSignals.h"
#include "window/WindowStart.h"

namespace {

// Beside the program for a build or a portable copy; the user's own folder
// for an installed copy, laid out on its first start.
QString ThisProgramFolder()
{
    return QString::fromStdString(ResolveProgramFolder(
        ProgramFolderOf(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("x")).toStdString())));
}

}   // namespace

int main(int argc, char* argv[])
{
    // The terminal gets no window and needs no display: no QApplication then.
    const std::vector<std::string> raw(argv + 1, argv + argc);
    if (WantsTerminal(raw)) {
        QCoreApplication application(argc, argv);
        return RunTerminal({ThisProgramFolder(), Identity().ProgramName, raw});
    }

    // Without a display the windowing library would abort the program.
    if (const std::string problem =
            NoDisplayProblem({std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM")});
        !problem.empty()) {
        std::fprintf(stderr, "lumora: %s\n", problem.c_str());
        return 2;
    }

    // Read by the media framework when it first starts, so set before anything else.
    PreferFfmpegMediaBackend();
    FontSetupAhead fonts;
    QApplication application(argc, argv);
    ApplySkin(application);

    const QString programFolder = ThisProgramFolder();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // A window already runs for this program folder: it takes the inputs.
    if (HandToRunningWindow(programFolder, arguments))
        return 0;

    fonts.wait();
    QtPlatform platform;
    platform.dressDialogsWith([](QWidget& dialog) { GiveSkinSheet(dialog); });
    const std::unique_ptr<AppWindows> windows = OpenAppWindows(platform, programFolder, arguments);
    ListenForLaterStarts(*windows);
    CloseOnTerminationSignals(*windows);
    const int status = QApplication::exec();
    return status != 0 ? status : ExitStatus();
}
