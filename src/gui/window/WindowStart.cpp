#include "window/WindowStart.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <functional>

#include "session/Session.h"
#include "ui/PictureCover.h"
#include "window/AppWindows.h"
#include "window/FirstSight.h"
#include "window/MainForm.h"

namespace {

constexpr std::chrono::milliseconds UnpaintedWindowWait{500};

// Notices any other window shown while it lives: a start that asked or told
// the user something is not what the next start shows first.
class OtherWindowWitness : public QObject {
public:
    explicit OtherWindowWitness(QWidget& main)
        : main_(main)
    {
        qApp->installEventFilter(this);
    }
    ~OtherWindowWitness() override { qApp->removeEventFilter(this); }
    bool saw() const { return saw_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget != &main_)
                saw_ = true;
        }
        return false;
    }

private:
    QWidget& main_;
    bool saw_ = false;
};

// Whether doing step showed any window but main.
bool ShowedAnotherWindow(QWidget& main, const std::function<void()>& step)
{
    const OtherWindowWitness witness(main);
    step();
    return witness.saw();
}

struct FirstSightPlace {
    QString File;
    QByteArray Key;
};

// Keeps what the window shows now as its first sight, unless it is what was
// shown already.
void KeepFirstSight(const AppWindows& windows, const FirstSightPlace& place, const QImage* shown)
{
    TMainForm& main = *windows.MainForm;
    if (!main.isVisible() || windows.State->tasks().Count() > 0)
        return;
    // Layouts still pending (a scroll bar coming) belong to the first sight.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const FirstSight sight{main.grab().toImage(), main.windowTitle()};
    if (shown && sight.Picture == *shown)
        return;
    WriteFirstSight(place.File, place.Key, sight);
}

void Centre(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// The controls made under the picture, the picture taken away; a start that
// showed anything else leaves no picture for the next.
void CompleteUnderPicture(AppWindows& windows, Platform& platform, const FirstSightPlace& place, PictureCover* cover,
                          const QImage& shown)
{
    TMainForm& main = *windows.MainForm;
    if (!main.isVisible())   // closed before its controls were made
        return;
    const bool spoke = ShowedAnotherWindow(main, [&] { CompleteAppWindows(windows, platform, {}); });
    cover->hide();
    if (spoke)
        QFile::remove(place.File);
    else
        KeepFirstSight(windows, place, &shown);
    cover->deleteLater();
}

}   // namespace

std::unique_ptr<AppWindows> OpenAppWindows(Platform& platform, const QString& programFolder,
                                           const QStringList& arguments)
{
    // Inputs named on the command line fill the list: not a first sight to keep.
    const FirstSightPlace place{FirstSightFile(), arguments.isEmpty() ? FirstSightKey(programFolder) : QByteArray()};
    std::optional<FirstSight> sight;
    if (!place.Key.isEmpty())
        sight = ReadFirstSight(place.File, place.Key);

    auto windows = std::make_unique<AppWindows>(CreateAppWindowFrame(platform, programFolder));
    TMainForm& main = *windows->MainForm;
    Centre(main);
    if (sight) {
        main.setWindowTitle(sight->Title);
        auto* cover = new PictureCover(sight->Picture, &main);
        const auto complete = [windows = windows.get(), &platform, place, cover = QPointer<PictureCover>(cover),
                               shown = sight->Picture] {
            if (cover && !windows->ProcessForm)
                CompleteUnderPicture(*windows, platform, place, cover, shown);
        };
        QObject::connect(cover, &PictureCover::firstPainted, &main, complete);
        // A window the desktop does not paint yet (on another workspace, behind
        // a locked screen) gets its controls all the same.
        QTimer::singleShot(UnpaintedWindowWait, cover, complete);
        main.show();
        return windows;
    }

    const bool spoke = ShowedAnotherWindow(main, [&] {
        CompleteAppWindows(*windows, platform, arguments);
        main.show();   // its first show reads the stored preferences into it
    });
    if (!place.Key.isEmpty() && !spoke)
        // Once the first frame is out: taking the picture costs the start nothing.
        QTimer::singleShot(0, &main, [windows = windows.get(), place] { KeepFirstSight(*windows, place, nullptr); });
    return windows;
}
