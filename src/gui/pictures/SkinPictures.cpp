/*
 * Turns the skin's SVG drawings into pixmaps. Each picture is asked of ShelvedPicture under a key
 * that names its size or state, together with a lambda that renders the SVG from the resources at
 * that size when it is called.
 */
#include "pictures/SkinPictures.h"

#include <QImage>
#include <QImageReader>

#include "pictures/PictureShelf.h"

// Outside any namespace: Q_INIT_RESOURCE names a global function.
void InitSkinResources()
{
    Q_INIT_RESOURCE(skin);
}

namespace {

QImage FromSvg(const QString& resource, QSize size)
{
    InitSkinResources();
    QImageReader reader(resource);
    reader.setScaledSize(size);
    return reader.read();
}

}   // namespace

QPixmap ProgramIconPicture(int pixels)
{
    // The key carries the size, so ProgramIconPicture(32) and ProgramIconPicture(64) stay apart as
    // "ProgramIcon/32" and "ProgramIcon/64".
    return ShelvedPicture(QStringLiteral("ProgramIcon/%1").arg(pixels), [pixels] {
        return QPixmap::fromImage(FromSvg(QStringLiteral(":/icons/lumora.svg"), QSize(pixels, pixels)));
    });
}

QPixmap ComboArrowPicture(bool enabled)
{
    // Both states share one size, and the key tells them apart: true gives "ComboArrow/1", false
    // gives "ComboArrow/0".
    return ShelvedPicture(QStringLiteral("ComboArrow/%1").arg(enabled ? 1 : 0), [enabled] {
        const QString file =
            enabled ? QStringLiteral(":/skin/arrow-down.svg") : QStringLiteral(":/skin/arrow-down-disabled.svg");
        return QPixmap::fromImage(FromSvg(file, ComboArrowSize));
    });
}
