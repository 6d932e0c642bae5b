#pragma once
#include <QString>
#include <QStringList>

class QApplication;
class QIcon;
class QStyle;
class QWidget;

// Applies the program's built-in skin and the program's icon to every window.
// The program's own windows are drawn by the skin's style (SkinStyle); the
// message boxes and file dialogs, and the menus, carry the skin's style sheet
// (compiled into the program), given by GiveSkinSheet. Widgets with the
// property unskinned="true" keep their own look.
void ApplySkin(QApplication& application);
// True once ApplySkin has given the application the skin's style.
bool SkinIsOn();
// Gives a window and what it holds the skin's sheet (nothing without the skin).
void GiveSkinSheet(QWidget& window);
// The skin's style sheet text, and the rules of it that name one of `names`.
QString SkinStyleSheet();
QString SkinRulesNaming(const QStringList& names);
// The skin's style (see SkinStyle), as ApplySkin gives it to the application.
QStyle* NewSkinStyle();
// The program's icon (the same drawing as the desktop entry's).
QIcon ProgramIcon();
