#include "ui/FolderIcon.h"

#include <QFile>
#include <QStyle>

QIcon FolderIcon(const QStyle& style)
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QIcon::fallbackThemeName()) {
        const QString own = QStringLiteral(":/qt-project.org/styles/commonstyle/images/diropen-16.png");
        if (QFile::exists(own))
            return QIcon(own);
    }
    return style.standardIcon(QStyle::SP_DirOpenIcon);
}
