// A start from the desktop shows the picture an earlier start kept of its
// first sight, then makes the controls under it: the picture must be what the
// controls then show, pixel for pixel, and must not count once what it shows
// may have changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "window/FirstSight.h"
#include "window/WindowStart.h"

namespace {

class FirstSightStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCache_ = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
        program_.copyShippedProfiles();
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", savedCache_); }

    std::unique_ptr<AppWindows> open(const QStringList& arguments = {})
    {
        return OpenAppWindows(program_.Desktop, program_.folder(), arguments);
    }
    static bool showsPicture(const AppWindows& windows)
    {
        return windows.mainWindow().findChild<QWidget*>(QStringLiteral("PictureCover")) != nullptr;
    }
    // Every control and dialog made, the picture gone.
    static void waitUntilMade(const AppWindows& windows)
    {
        ASSERT_TRUE(RunEventsUntil([&windows] { return windows.ProcessForm && !showsPicture(windows); }));
    }
    static QByteArray kept() { return ReadBytes(FirstSightFile()); }
    static QByteArray ReadBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The picture kept holds for a start now.
    bool keptPictureHolds() const
    {
        return ReadFirstSight(FirstSightFile(), FirstSightKey(program_.folder())).has_value();
    }
    // Starts until one has kept a picture that holds for the next. The very
    // first close writes the preferences in full, so the first picture of a
    // new program folder is only good for that start.
    void startToKeepAPicture()
    {
        for (int start = 0; start < 2; ++start) {
            QFile::remove(FirstSightFile());
            std::unique_ptr<AppWindows> windows = open();
            ASSERT_TRUE(RunEventsUntil([] { return QFile::exists(FirstSightFile()); }));
            windows->mainWindow().close();
        }
        ASSERT_TRUE(keptPictureHolds());
    }
    static QImage picture(QWidget& window)
    {
        return window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    QTemporaryDir cache_;
    QByteArray savedCache_;
    TestProgram program_;
};

}   // namespace

TEST_F(FirstSightStart, ThePictureShownFirstIsWhatTheControlsShow)
{
    startToKeepAPicture();
    // What a start without a picture focuses.
    QFile::remove(FirstSightFile());
    std::unique_ptr<AppWindows> first = open();
    ASSERT_TRUE(RunEventsUntil([] { return QFile::exists(FirstSightFile()); }));
    const QString firstFocus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    EXPECT_EQ(QFile(FirstSightFile()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    first->mainWindow().close();
    first.reset();
    const QByteArray keptPicture = kept();

    std::unique_ptr<AppWindows> second = open();
    QWidget& window = second->mainWindow();
    ASSERT_TRUE(showsPicture(*second));
    EXPECT_EQ(window.findChild<QTreeWidget*>(QStringLiteral("ltvTask")), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    const QImage shownFirst = picture(window);

    waitUntilMade(*second);
    EXPECT_TRUE(picture(window) == shownFirst);
    // The picture still holds: it is not written again.
    EXPECT_EQ(kept(), keptPicture);
    // The controls are live and hold what a start without a picture gives them.
    EXPECT_TRUE(FindControl<QTreeWidget>(window, "ltvTask").isVisible());
    EXPECT_EQ(FindControl<QLineEdit>(window, "edtOutputdir").text(), program_.folder());
    const QString focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    EXPECT_EQ(focus, firstFocus);
}

TEST_F(FirstSightStart, APictureCountsOnlyForTheStartItWasTakenFor)
{
    const struct {
        const char* change;
        std::function<void(TestProgram&)> make;
        QStringList arguments;
    } cases[] = {
        {"another output folder in the preferences",
         [](TestProgram& program) {
             program.writeFile(QStringLiteral("Preferences.ini"),
                               "[Main]\r\nOutputPath=" + program.path(QStringLiteral("elsewhere/")).toUtf8() + "\r\n");
         },
         {}},
        {"a damaged picture file",
         [](TestProgram&) {
             QFile file(FirstSightFile());
             ASSERT_TRUE(file.resize(200));
         },
         {}},
        {"not a picture file at all",
         [](TestProgram&) {
             QFile file(FirstSightFile());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("LMFS but nothing of ours");
         },
         {}},
        {"inputs named on the command line", [](TestProgram&) {}, {QStringLiteral("--no-such-option-or-file")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        QFile::remove(FirstSightFile());
        startToKeepAPicture();
        c.make(program_);

        const QByteArray before = kept();
        std::unique_ptr<AppWindows> windows = open(c.arguments);
        EXPECT_FALSE(showsPicture(*windows));
        EXPECT_NE(windows->ProcessForm, nullptr);
        // The start keeps its own picture for the next (not one with inputs).
        if (c.arguments.isEmpty()) {
            EXPECT_TRUE(RunEventsUntil([&before] { return kept() != before; }));
        }
        windows->mainWindow().close();
    }
}

TEST_F(FirstSightStart, ClosedWhileThePictureShowsItLeavesThePreferencesAlone)
{
    startToKeepAPicture();
    const QByteArray preferences = program_.readFile(QStringLiteral("Preferences.ini"));
    std::unique_ptr<AppWindows> windows = open();
    ASSERT_TRUE(showsPicture(*windows));
    windows->mainWindow().close();
    // The controls are not made after the close, and nothing is written.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows->ProcessForm, nullptr);
    EXPECT_EQ(program_.readFile(QStringLiteral("Preferences.ini")), preferences);
    EXPECT_FALSE(QFile::exists(program_.path(QStringLiteral("Tasks.journal"))));
}

TEST_F(FirstSightStart, AWindowTheDesktopDoesNotPaintGetsItsControlsAllTheSame)
{
    startToKeepAPicture();
    std::unique_ptr<AppWindows> windows = open();
    auto* cover = windows->mainWindow().findChild<QWidget*>(QStringLiteral("PictureCover"));
    ASSERT_NE(cover, nullptr);
    cover->hide();   // never painted, as on a workspace not in view
    waitUntilMade(*windows);
    EXPECT_TRUE(FindControl<QTreeWidget>(windows->mainWindow(), "ltvTask").isVisible());
    windows->mainWindow().close();
}

TEST(FirstSightKey, ChangesWithWhatChangesThePixelsOnly)
{
    TestProgram program;
    const struct {
        const char* variable;
        const char* value;
        bool changesPixels;
    } cases[] = {
        {"LANG", "de_DE.UTF-8", true},
        {"QT_SCALE_FACTOR", "1.5", true},
        {"FONTCONFIG_FILE", "/etc/fonts/other.conf", true},
        {"XDG_DATA_DIRS", "/opt/share", true},
        // A new login, another terminal, another cache: the same window.
        {"XDG_SESSION_ID", "c42", false},
        {"XDG_RUNTIME_DIR", "/run/user/4242", false},
        {"XDG_CACHE_HOME", "/tmp/another-cache", false},
        {"DISPLAY", ":42", false},
        {"TERM", "dumb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        const bool wasSet = qEnvironmentVariableIsSet(c.variable);
        const QByteArray was = qgetenv(c.variable);
        const QByteArray before = FirstSightKey(program.folder());
        qputenv(c.variable, c.value);
        EXPECT_EQ(FirstSightKey(program.folder()) != before, c.changesPixels);
        if (wasSet)
            qputenv(c.variable, was);
        else
            qunsetenv(c.variable);
        EXPECT_EQ(FirstSightKey(program.folder()), before);
    }
}
