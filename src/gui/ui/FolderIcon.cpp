#include "ui/FolderIcon.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>

QIcon FolderIcon(const QStyle& style)
{
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QIcon::fallbackThemeName()) {
        // Read as the PNG it is: a reader left to guess the format would load
        // every image plug-in to ask each whether it reads it.
        QImageReader own(QStringLiteral(":/qt-project.org/styles/commonstyle/images/diropen-16.png"), "png");
        own.setAutoDetectImageFormat(false);
        if (const QImage picture = own.read(); !picture.isNull())
            return QIcon(QPixmap::fromImage(picture));
    }
    return style.standardIcon(QStyle::SP_DirOpenIcon);
}
