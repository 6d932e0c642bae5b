#include "preview/PreviewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

// The library beside the program's own file, by its whole path; else where
// the program's own library path finds it (a test or tool of the build).
void* OpenPreviewLibrary(QString& problem)
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(PreviewLibraryName));
    if (void* library = ::dlopen(QFile::encodeName(beside).constData(), RTLD_NOW | RTLD_LOCAL))
        return library;
    problem = QString::fromLocal8Bit(::dlerror());
    return ::dlopen(PreviewLibraryName, RTLD_NOW | RTLD_LOCAL);
}

}   // namespace

std::unique_ptr<PreviewControl> LoadPreview(QWidget* videoArea, QSlider* trackBar, QLabel* timeLabel, QObject* parent,
                                            QString& problem)
{
    // Loaded once and never unloaded: its players live as long as their windows.
    static const struct Loaded {
        QString Problem;
        MakePreviewFunction* Make = nullptr;
    } loaded = [] {
        Loaded result;
        if (void* library = OpenPreviewLibrary(result.Problem)) {
            result.Make = reinterpret_cast<MakePreviewFunction*>(::dlsym(library, MakePreviewSymbol));
            result.Problem = result.Make ? QString() : QString::fromLocal8Bit(::dlerror());
        }
        return result;
    }();
    problem = loaded.Problem;
    if (!loaded.Make)
        return nullptr;
    return std::unique_ptr<PreviewControl>(loaded.Make(videoArea, trackBar, timeLabel, parent));
}
