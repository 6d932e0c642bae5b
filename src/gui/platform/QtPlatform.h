/*
 * Implements Platform with Qt widgets and D-Bus. A dress function set through dressDialogsWith is
 * applied to every dialog. A map from notification ids to click handlers is filled by notify and
 * emptied by the ActionInvoked slot.
 */
#pragma once
#include <QObject>

#include <functional>
#include <map>

#include "platform/Platform.h"

class QtPlatform : public QObject, public Platform {
    Q_OBJECT
public:
    QtPlatform();

    MessageAnswer showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon,
                              MessageButtons buttons) override;
    QStringList openFileNames(QWidget* owner, const QString& filter) override;
    QString saveFileName(QWidget* owner, const QString& filter, const QString& defaultSuffix) override;
    bool browseForFolder(QWidget* owner, const QString& title, const QString& root, QString& folder) override;
    void openWithDesktop(QWidget* owner, const QString& target) override;
    void requestMachine(MachineRequest request) override;
    void showBalloonTip(QWidget* target, const QString& title, const QString& text) override;
    void notify(const QString& title, const QString& text, std::function<void()> clicked) override;
    void publishProgress(double fraction, bool visible) override;

    // The desktop entry the dock knows the program by.
    static QString applicationUri();
    // Called on each message box and file dialog before it shows: the
    // program's look for them.
    void dressDialogsWith(std::function<void(QWidget&)> dress);

private slots:
    // The action key is ignored, so any action invoked on the notification runs its handler.
    void notificationActionInvoked(uint id, const QString& action);

private:
    // Holds one entry for each notification whose handler has not run yet; an entry leaves the map
    // only when its notification is clicked.
    std::map<uint, std::function<void()>> clickHandlers_;
    bool listeningForClicks_ = false;
    // Starts as a no-op, so dialogs can be shown before dressDialogsWith is called.
    std::function<void(QWidget&)> dress_ = [](QWidget&) {};
};
