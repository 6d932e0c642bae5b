#pragma once
// Reaching a window's controls the way a user names them: by objectName.
#include <QAction>
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <stdexcept>

// The child of that objectName and type; a missing one is a test fault, thrown so that it is named.
template <class Control>
Control& FindControl(const QObject& window, const char* name)
{
    auto* control = window.findChild<Control*>(QLatin1String(name));
    if (control == nullptr)
        throw std::logic_error(QByteArray("no control named ").append(name).toStdString());
    return *control;
}

// The child of that objectName and type, or nullptr when there is none (yet):
// a dialog makes some of its controls only for its first showing.
template <class Control>
Control* Child(const QObject& window, const char* name)
{
    return window.findChild<Control*>(QLatin1String(name));
}

// Runs a command as its button, menu entry or key would; false when the command is disabled.
inline bool TriggerCommand(const QObject& window, const char* name)
{
    QAction& command = FindControl<QAction>(window, name);
    if (!command.isEnabled())
        return false;
    command.trigger();
    return true;
}
