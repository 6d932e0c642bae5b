// Run by the build: paints every picture the windows show into one shelf
// file (the path given), which the build puts in the resources.
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "pictures/PictureShelf.h"
#include "pictures/WindowPictures.h"

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}   // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_picture_maker SHELF-FILE\n");
        return 2;
    }
    // The build has no display; fonts, painting and the SVG reader need none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const ShelfRecording recording;
    AskForWindowPictures();
    // A picture that came out empty (an SVG the build can't read) is a broken
    // build, not a window without its icon.
    if (!recording.complete() || !Write(QFile::decodeName(argv[1]), recording.shelf())) {
        std::fprintf(stderr, "lumora_picture_maker: can't paint or write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
