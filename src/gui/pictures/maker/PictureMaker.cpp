// Run by the build: paints every picture the windows show into one shelf
// file, and the style sheet's drop-down arrows into PNG files (at one and two
// times their size), all in the folder given, which the build puts in the
// resources.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

#include "pictures/PictureShelf.h"
#include "pictures/SkinPictures.h"
#include "pictures/WindowPictures.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool WriteArrows(const QDir& folder)
{
    for (const SkinArrow& arrow : SkinArrows) {
        for (const int scale : {1, 2}) {
            const QImage picture = SkinArrowPicture(arrow, scale);
            const QString name =
                QLatin1String(arrow.Png) + (scale == 1 ? QString() : QStringLiteral("@2x")) + QStringLiteral(".png");
            if (picture.isNull() || !picture.save(folder.filePath(name), "PNG"))
                return false;
        }
    }
    return true;
}

}   // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_picture_maker FOLDER\n");
        return 2;
    }
    // The build has no display; fonts, painting and the SVG reader need none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QFile::decodeName(argv[1]));
    const ShelfRecording recording;
    AskForWindowPictures();
    // An SVG the build can't read is a broken build, not a window without icon.
    if (!Write(folder.filePath(QStringLiteral("shelf")), recording.shelf()) || !WriteArrows(folder) ||
        ProgramIconPicture(16).isNull()) {
        std::fprintf(stderr, "lumora_picture_maker: can't paint or write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
