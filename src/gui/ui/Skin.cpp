#include "ui/Skin.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QStyleFactory>

#include "pictures/SkinPictures.h"

namespace {

constexpr int SkinFontPixels = 11;

}   // namespace

QString SkinStyleSheet()
{
    InitSkinResources();
    QFile sheet(QStringLiteral(":/skin/lumora.qss"));
    if (!sheet.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(sheet.readAll());
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int pixels : ProgramIconSizes)
        icon.addPixmap(ProgramIconPicture(pixels));
    return icon;
}

void ApplySkin(QApplication& application)
{
    InitSkinResources();
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Every window is laid out at fixed places for a small 8-point face; the
    // standard dialogs match them.
    QFont font = QApplication::font();
    font.setPixelSize(SkinFontPixels);
    QApplication::setFont(font);
    application.setStyleSheet(SkinStyleSheet());
    application.setWindowIcon(ProgramIcon());
}
