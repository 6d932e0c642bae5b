/*
 * Links termination signals and the desktop session's data request to the main window's ending.
 */
#include "window/WindowSignals.h"

#include <QGuiApplication>
#include <QPointer>

#include "base/ExitStatus.h"
#include "app/TerminationSignals.h"
#include "window/AppWindows.h"
#include "window/MainForm.h"

void CloseOnTerminationSignals(const AppWindows& windows)
{
    TMainForm& mainWindow = *windows.MainForm;
    // The pointer turns null if the window is gone before a signal comes, so the window is then
    // left alone. SIGTERM (15) gives status 143.
    HandleTerminationSignals([window = QPointer<TMainForm>(&mainWindow)](int number) {
        SetExitStatus(128 + number);
        if (window) {
            window->EndWithSession();
            window->close();
        }
        QCoreApplication::exit(ExitStatus());
    });
    // A logout asks for the session's data first, then closes the windows.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &mainWindow, &TMainForm::EndWithSession,
                     Qt::UniqueConnection);
}
