/*
 * Keeps one process-wide set of class names, and installs an accessibility factory that gives
 * widgets of those classes the window role; any other object gets Qt's default interface.
 */
#include "ui/WindowAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QString>
#include <QWidget>

namespace {

QSet<QString>& WindowClasses()
{
    static QSet<QString> names;
    return names;
}

QAccessibleInterface* WindowFactory(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && WindowClasses().contains(className))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

}   // namespace

void ReadAsWindow(const char* className)
{
    // The factory is installed once, at the first name; later names only join the set.
    if (WindowClasses().isEmpty())
        QAccessible::installFactory(WindowFactory);
    WindowClasses().insert(QString::fromLatin1(className));
}
