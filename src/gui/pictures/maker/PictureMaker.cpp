// Run by the build: paints every picture the windows show and writes them as
// one shelf file (the path given), which the build puts in the resources.
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "pictures/PictureShelf.h"
#include "pictures/WindowPictures.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_picture_maker SHELF-FILE\n");
        return 2;
    }
    // The build has no display; fonts and painting need none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const ShelfRecording recording;
    AskForWindowPictures();
    QSaveFile shelf(QFile::decodeName(argv[1]));
    if (!shelf.open(QIODevice::WriteOnly) || shelf.write(recording.shelf()) < 0 || !shelf.commit()) {
        std::fprintf(stderr, "lumora_picture_maker: can't write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
