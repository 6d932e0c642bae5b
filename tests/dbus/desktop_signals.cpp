// Sends what the program tells the desktop at the end of a batch: the
// launcher-entry progress and one notification, through the real platform
// implementation, so a test can watch the messages on a private bus.
#include <QApplication>
#include <QTimer>

#include "platform/QtPlatform.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QtPlatform platform;
    platform.publishProgress(0.42, true);
    platform.notify(QStringLiteral("Conversion finished"), QStringLiteral("2 completed, 1 failed"), [] {});
    platform.publishProgress(0, false);
    // Long enough for the messages to leave; the reply to Notify may never come.
    QTimer::singleShot(500, &application, &QCoreApplication::quit);
    return QApplication::exec();
}
