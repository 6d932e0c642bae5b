// Time from process start to the main window's first frame, against a bare
// Qt window program measured in the same run. Each sample spawns this
// executable anew in one of two child modes and waits for its "shown" line
// (the first frame painted) and its "ready" line (every control made).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

#include "window/AppWindows.h"
#include "window/WindowStart.h"
#include "platform/QtPlatform.h"
#include "ui/Skin.h"

namespace {

void say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

// Handles the expose that makes a window visible itself (painting its first
// frame), then says "shown" and waits until ready() holds to say "ready".
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(std::function<bool()> ready)
        : ready_(std::move(ready))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        static_cast<QObject*>(window)->event(event);
        if (window->isExposed()) {
            say("shown");
            qApp->removeEventFilter(this);
            auto* poll = new QTimer(this);
            connect(poll, &QTimer::timeout, this, [this] {
                if (ready_()) {
                    say("ready");
                    _exit(0);
                }
            });
            poll->start(0);
        }
        return true;
    }

private:
    std::function<bool()> ready_;
};

int runBare(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstFrameWatch watch([] { return true; });
    QWidget window;
    window.resize(812, 547);
    window.show();
    return QApplication::exec();
}

int runProgram(int argc, char** argv, const QString& folder)
{
    QApplication application(argc, argv);
    ApplySkin(application);
    QtPlatform platform;
    std::unique_ptr<AppWindows> windows;
    FirstFrameWatch watch([&windows] { return windows && windows->ProcessForm; });
    windows = OpenAppWindows(platform, folder, {});
    return QApplication::exec();
}

struct Sample {
    double Shown = -1;
    double Ready = -1;
};

Sample sample(const QString& self, const QStringList& args, const QString& cacheFolder)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheFolder);
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(self, args);
    Sample times;
    if (!child.waitForStarted(10000))
        return times;
    for (double* time : {&times.Shown, &times.Ready}) {
        while (!child.canReadLine())
            if (!child.waitForReadyRead(60000))
                return times;
        child.readLine();
        *time = clock.nsecsElapsed() / 1e6;
    }
    child.waitForFinished(10000);
    return times;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && QByteArray(argv[1]) == "--bare")
        return runBare(argc, argv);
    if (argc >= 3 && QByteArray(argv[1]) == "--program")
        return runProgram(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication driver(argc, argv);
    QTemporaryDir folder;
    const QString programFolder = folder.path() + QStringLiteral("/program/");
    QDir().mkpath(programFolder + QStringLiteral("Profiles"));
    QDir source(QStringLiteral(LUMORA_PROGRAM_DIR));
    QFile::copy(source.filePath(QStringLiteral("Preferences.ini")), programFolder + QStringLiteral("Preferences.ini"));
    for (const QString& name : QDir(source.filePath(QStringLiteral("Profiles"))).entryList(QDir::Files))
        QFile::copy(source.filePath(QStringLiteral("Profiles/") + name),
                    programFolder + QStringLiteral("Profiles/") + name);
    // The user's cache as one start leaves it for the next, and, for the very
    // first start, one that is empty every time.
    const QString keptCache = folder.path() + QStringLiteral("/cache");
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList program{QStringLiteral("--program"), programFolder};
    constexpr int Samples = 15;
    std::vector<double> bare, shown, ready, firstShown;
    for (int i = 0; i < Samples; ++i) {   // interleaved so all see the same machine load
        bare.push_back(sample(self, {QStringLiteral("--bare")}, keptCache).Shown);
        const Sample usual = sample(self, program, keptCache);
        shown.push_back(usual.Shown);
        ready.push_back(usual.Ready);
        const QString emptyCache = folder.path() + QStringLiteral("/empty-cache-%1").arg(i);
        firstShown.push_back(sample(self, program, emptyCache).Shown);
    }
    const double bareMs = median(bare), shownMs = median(shown);
    std::printf("platform: %s\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("bare Qt window shown:                 %8.1f ms (median of %d)\n", bareMs, Samples);
    std::printf("converter window shown:               %8.1f ms (median of %d)\n", shownMs, Samples);
    std::printf("converter window's controls all made: %8.1f ms\n", median(ready));
    std::printf("converter window shown, first start:  %8.1f ms (no picture kept yet; ratio %.2f)\n",
                median(firstShown), median(firstShown) / bareMs);
    std::printf("ratio: %.2f (goal: at most 1.30)\n", shownMs / bareMs);
    return 0;
}
