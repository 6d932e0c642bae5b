/*
 * Carries out the Platform calls with Qt widgets and D-Bus. Each message box and file dialog is
 * passed to dress_ before exec, so the program's look applies to all of them. Power requests go to
 * the login manager on the system bus. Notifications and launcher progress go over the session
 * bus. notify stores a click handler under the id the server returns, and
 * notificationActionInvoked takes that handler out and runs it once.
 */
#include "platform/QtPlatform.h"

#include <utility>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QCoreApplication>
#include <QVariantMap>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include "platform/BalloonTip.h"

namespace {

// Information, and any value not listed, falls through to QMessageBox::Information.
QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Information: break;
    }
    return QMessageBox::Information;
}

}   // namespace

MessageAnswer QtPlatform::showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                                      MessageButtons buttons)
{
    QMessageBox box(toQtIcon(icon), caption, text,
                    buttons == MessageButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, owner);
    dress_(box);
    // Any result other than Yes, No or Ok, such as the box being closed some other way, becomes
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    default: return MessageAnswer::Cancel;
    }
}

void QtPlatform::dressDialogsWith(std::function<void(QWidget&)> dress)
{
    dress_ = std::move(dress);
}

QStringList QtPlatform::openFileNames(QWidget* owner, const QString& filter)
{
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dress_(dialog);
    // A cancelled dialog returns an empty list, which callers treat as nothing chosen.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtPlatform::saveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The profile is written over without asking, as the settings dialog expects.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dress_(dialog);
    // The emptiness check keeps first() from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool QtPlatform::browseForFolder(QWidget* owner, const QString& title, const QString& root, QString& folder)
{
    // A folder that no longer exists is cleared, so the dialog starts at root; `folder` keeps that
    // cleared value even when the user then cancels.
    if (!QFileInfo(folder).isDir())
        folder.clear();
    const QString start = folder.isEmpty() ? root : folder;
    QFileDialog dialog(owner, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dress_(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().first();
    if (chosen.isEmpty())
        return false;
    // The chosen path goes back with the platform's own separators.
    folder = QDir::toNativeSeparators(chosen);
    return true;
}

void QtPlatform::openWithDesktop(QWidget*, const QString& target)
{
    // AssumeLocalFile makes a relative path resolve against the current directory; "report.txt"
    // becomes a file URL in that directory, while a web address stays a web URL.
    const QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
    QDesktopServices::openUrl(url);
}

void QtPlatform::requestMachine(MachineRequest request)
{
    QString method;
    switch (request) {
    // None sends nothing on the bus.
    case MachineRequest::None: return;
    case MachineRequest::PowerOff: method = QStringLiteral("PowerOff"); break;
    }
    // Interactive: the login manager may ask the user for permission.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"), method);
    call << true;
    // NoBlock returns at once without waiting for the reply, so a permission prompt never blocks
    // the window.
    QDBusConnection::systemBus().call(call, QDBus::NoBlock);
}

void QtPlatform::showBalloonTip(QWidget* target, const QString& title, const QString& text)
{
    BalloonTip::showFor(target, title, text);
}

namespace {

const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

}   // namespace

QtPlatform::QtPlatform() = default;

QString QtPlatform::applicationUri()
{
    // LUMORA_APP_ID is joined to the surrounding literals at compile time.
    return QStringLiteral("application://" LUMORA_APP_ID ".desktop");
}

void QtPlatform::notify(const QString& title, const QString& text, std::function<void()> clicked)
{
    // Subscribed with the first notification, not at start: reaching the
    // session bus holds the window back by a millisecond or more.
    if (!listeningForClicks_)
        listeningForClicks_ = QDBusConnection::sessionBus().connect(
            NotificationsService, NotificationsPath, NotificationsService, QStringLiteral("ActionInvoked"), this,
            SLOT(notificationActionInvoked(uint, QString)));
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                                       QStringLiteral("Notify"));
    // Following the desktop notification specification, these are: application name, 0 to ask for
    // a new notification rather than a replacement, icon, summary, body, action pairs of key and
    // label ("default" is the click on the body), no hints, and -1 for the server's own timeout.
    call << QCoreApplication::applicationName() << 0u << QStringLiteral("lumora") << title << text
         << QStringList{QStringLiteral("default"), QStringLiteral("Show")} << QVariantMap{} << -1;
    // No notification server (a bare session) is no error worth telling.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The handler moves into the lambda, because the notification id is known only once the reply
    // arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, clicked = std::move(clicked)] {
        const QDBusPendingReply<uint> reply = *watcher;
        // A failed call, for example with no notification server, stores nothing; a repeated id
        // overwrites the older handler.
        if (reply.isValid() && clicked)
            clickHandlers_[reply.value()] = clicked;
        watcher->deleteLater();
    });
}

void QtPlatform::notificationActionInvoked(uint id, const QString&)
{
    // Clicks on notifications that have no stored handler, including those from other programs,
    // end here.
    const auto handler = clickHandlers_.find(id);
    if (handler == clickHandlers_.end())
        return;
    // The handler is copied and erased before it runs, so each notification acts once, and a
    // handler that calls notify again does not change a map entry that is still in use.
    const std::function<void()> clicked = handler->second;
    clickHandlers_.erase(handler);
    clicked();
}

void QtPlatform::publishProgress(double fraction, bool visible)
{
    // The Unity launcher API, which KDE Plasma, Dash to Dock and others follow.
    QDBusMessage update =
        QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/lumora"),
                                   QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << applicationUri()
           << QVariantMap{{QStringLiteral("progress"), fraction}, {QStringLiteral("progress-visible"), visible}};
    // A signal with no reply; the launcher entry is matched through applicationUri().
    QDBusConnection::sessionBus().send(update);
}
