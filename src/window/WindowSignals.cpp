/*
 * A termination signal sets exit status 128 plus its number, closes the main window if it still
 * exists, then quits the event loop with that status.
 */
#include "window/WindowSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "app/ExitStatus.h"
#include "app/TerminationSignals.h"

void CloseOnTerminationSignals(QWidget& mainWindow)
{
    HandleTerminationSignals([window = QPointer<QWidget>(&mainWindow)](int number) {
        SetExitStatus(128 + number);
        if (window)
            window->close();
        QCoreApplication::exit(ExitStatus());
    });
}
