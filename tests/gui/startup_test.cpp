// Start-up of the main window in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QComboBox>
#include <QMediaPlayer>
#include <QRadioButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <sys/stat.h>

#include "preview/PreviewPlayer.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "support/EventWait.h"
#include "support/TestProgram.h"
#include "ui/AboutForm.h"
#include "ui/ProcessForm.h"
#include "ui/ValueListGrid.h"
#include "support/WindowControls.h"
#include "window/WindowStart.h"

// A start in an empty folder must produce the default caption, point the output folder and encoder
// at the program folder, create the preferences file, and raise no message.
TEST(Startup, FreshFolderGivesDefaultCaptionAndAnEmptyPreferencesFile)
{
    TestProgram program;
    MainWindowKit main = program.start();

    EXPECT_EQ(main.widget().windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    EXPECT_EQ(main.control<QLabel>("labProgramName").text(), QStringLiteral("iPhone Video Converter"));
    EXPECT_EQ(main.outputFolder().text(), program.folder());
    // The expected encoder path is the folder text with the file name appended directly, with no
    // separator added in between.
    EXPECT_EQ(main.session().encoderPath(), program.folder() + QStringLiteral("durodu.dll"));
    // The start creates the preferences file even when none was there, but writes nothing into it,
    // so its size stays 0.
    const QFileInfo preferences(program.path(QStringLiteral("Preferences.ini")));
    ASSERT_TRUE(preferences.isFile());
    EXPECT_EQ(preferences.size(), 0);
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    // Help opens the page beside the program.
    program.writeFile(QStringLiteral("Clipstream.html"), "<html></html>");
    // The help page is written just before the command runs. The command must then open exactly
    // that one file, by its full path in the program folder.
    ASSERT_TRUE(main.trigger("tbtnHelp"));
    EXPECT_EQ(program.Desktop.Opened, QStringList{program.folder() + QStringLiteral("Clipstream.html")});
}

// The caption takes the Version value from the [Main] section of the preferences file.
TEST(Startup, CaptionFollowsTheStoredVersion)
{
    // The section and key are matched without regard to case, so "[MAIN]" and "version" still give
    // V3.5. An empty value gives a bare "V", not the default. A Version under another section is
    // ignored, which leaves V3.0.
    const struct {
        QByteArray file;
        QString caption;
    } cases[] = {
        {"[Main]\r\nVersion=3.5\r\n", QStringLiteral("Lumora iPhone Video Converter V3.5")},
        {"[MAIN]\r\nversion=3.5\r\n", QStringLiteral("Lumora iPhone Video Converter V3.5")},
        {"[Main]\r\nVersion=\r\n", QStringLiteral("Lumora iPhone Video Converter V")},
        {"[Other]\r\nVersion=9\r\n", QStringLiteral("Lumora iPhone Video Converter V3.0")},
    };
    for (const auto& c : cases) {
        // A fresh program for each case keeps one case's preferences file from being read by the
        // next.
        TestProgram program;
        program.writeFile(QStringLiteral("Preferences.ini"), c.file);
        EXPECT_EQ(program.start().widget().windowTitle(), c.caption) << c.file.constData();
    }
}

// A folder stands where the preferences file should be. The start must still finish with defaults,
// raise a single message naming the file, and leave the folder in place.
TEST(Startup, UnusablePreferencesFileGivesOneMessageAndDefaults)
{
    TestProgram program;
    QDir().mkpath(program.path(QStringLiteral("Preferences.ini")));   // a folder of that name
    MainWindowKit main = program.start();
    // Showing and closing happen before the count, so any message raised by those steps would be
    // counted too; still only one is expected.
    program.show();
    program.close();

    EXPECT_EQ(main.widget().windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("Preferences.ini")));
    // The folder is neither removed nor replaced by a file.
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("Preferences.ini"))).isDir());
}

TEST(Startup, OpenDialogFilterListsAllPatternsFirst)
{
    TestProgram program;
    MainWindowKit main = program.start();
    // The filter the Add File dialog is given: every entry of the list, each
    // with its patterns once.
    ASSERT_TRUE(main.trigger("tbtnAddFile"));
    ASSERT_EQ(program.Desktop.OpenFilters.size(), 1);
    // Qt separates filter entries with ";;". The expected list is the combined entry, then one
    // entry per type in the same order as its patterns, then "All Files": ten entries in all.
    const QStringList qtEntries = program.Desktop.OpenFilters[0].split(QStringLiteral(";;"));
    EXPECT_EQ(qtEntries,
              QStringList({QStringLiteral("All Support Files (*.avi *.mpg *.mpeg *.mp4 *.wmv *.mov *.vob *.asf)"),
                           QStringLiteral("AVI Files (*.avi)"), QStringLiteral("MPG Files (*.mpg)"),
                           QStringLiteral("MPEG Files (*.mpeg)"), QStringLiteral("MP4 Files (*.mp4)"),
                           QStringLiteral("WMV Files (*.wmv)"), QStringLiteral("MOV Files (*.mov)"),
                           QStringLiteral("VOB Files (*.vob)"), QStringLiteral("ASF Files (*.asf)"),
                           QStringLiteral("All Files (*.*)")}));
}

TEST(Startup, FirstLayout)
{
    TestProgram program;
    MainWindowKit main = program.start();
    EXPECT_EQ(main.widget().size(), QSize(812, 547));
    // isVisibleTo is judged against the window itself, so this holds even though the window was
    // never shown. The hidden panel already has the same width as the one below it.
    EXPECT_FALSE(main.control<QFrame>("panBottomLeft").isVisibleTo(&main.widget()));
    EXPECT_EQ(main.control<QFrame>("panBottomLeft").width(), 637);
    EXPECT_EQ(main.control<QFrame>("panBottomCenter").width(), 637);
    // These are the widths before the first show. The column test further on shows them shrinking
    // once the list is laid out.
    const int widths[] = {230, 90, 80, 100};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(main.taskList().columnWidth(column), widths[column]);
    // The header's button colour is the RGB value 202, 227, 255.
    EXPECT_EQ(main.taskList().header()->palette().color(QPalette::Button), QColor(202, 227, 255));
    EXPECT_TRUE(main.widget().acceptDrops());
}

// The window shows as soon as it is built: the dialogs exist, in their order,
// but what only their showing needs is made after the window's first frame,
// or when one is shown before. The live preferences of the settings dialog
// are there from the start.
TEST(Startup, DialogsExistInOrderButTheirContentsWaitForTheFirstFrame)
{
    TestProgram program;
    // "Auto Exit=1" should tick chkExit, and "Overwrite=0" should pick the rename choice. Both
    // must show before the dialog is built.
    program.writeFile(QStringLiteral("Preferences.ini"), "[Main]\r\nAuto Exit=1\r\nOverwrite=0\r\n");
    MainWindowKit main = program.start();

    const AppWindows& windows = program.windows();
    // children() keeps the order in which the children were made, so this list also checks the
    // creation order.
    QList<QObject*> dialogs;
    for (QObject* child : main.widget().children())
        if (qobject_cast<OwnedDialog*>(child))
            dialogs << child;
    EXPECT_EQ(dialogs,
              (QList<QObject*>{windows.ProcessForm, windows.AboutForm, windows.SettingForm, windows.SizeForm}));

    TSettingForm& settings = *main.windows().SettingForm;
    EXPECT_TRUE(FindControl<QCheckBox>(settings, "chkExit").isChecked());
    EXPECT_TRUE(Child<QRadioButton>(settings, "rdbRename")->isChecked());
    // The profile box is already filled before building, with as many entries as the main window's
    // selector.
    EXPECT_EQ(Child<QComboBox>(settings, "cmbProfile")->count(), main.profileSelector().count());
    // Only these three are expected to defer their contents; the process dialog is left out of the
    // check.
    const std::array<OwnedDialog*, 3> contentful{main.windows().AboutForm, main.windows().SettingForm,
                                                 main.windows().SizeForm};
    for (const OwnedDialog* dialog : contentful)
        EXPECT_FALSE(dialog->isBuilt()) << dialog->objectName().toStdString();
    // Each of these controls only appears once its dialog is built, so a null here means the
    // building has not happened yet.
    EXPECT_EQ(Child<ValueListGrid>(settings, "vleVideo"), nullptr);
    EXPECT_EQ(Child<QLabel>(*main.windows().AboutForm, "labVersion"), nullptr);
    EXPECT_EQ(Child<QLineEdit>(*main.windows().SizeForm, "edtWidth"), nullptr);

    // Any way of showing builds them once; the Profiles page's grids wait
    // until that page is shown.
    main.trigger("tbtnSetting");
    EXPECT_TRUE(settings.isBuilt());
    // Opening the dialog builds it, but the Profiles page is still empty until that page becomes
    // the current tab.
    EXPECT_EQ(Child<ValueListGrid>(settings, "vleVideo"), nullptr);
    Child<QTabWidget>(settings, "pgcSetting")->setCurrentWidget(Child<QWidget>(settings, "tabProfiles"));
    ValueListGrid* const grid = Child<ValueListGrid>(settings, "vleVideo");
    ASSERT_NE(grid, nullptr);
    settings.close();
    main.trigger("tbtnSetting");
    // Reopening keeps the grid made the first time rather than making a new one.
    EXPECT_EQ(Child<ValueListGrid>(settings, "vleVideo"), grid);
    settings.close();
    // A plain show() builds the size dialog as well, not just the command.
    main.windows().SizeForm->show();
    EXPECT_NE(Child<QLineEdit>(*main.windows().SizeForm, "edtWidth"), nullptr);
    main.windows().SizeForm->close();
    main.trigger("tbtnAbout");
    EXPECT_EQ(Child<QLabel>(*main.windows().AboutForm, "labVersion")->text(), QStringLiteral("Version 3.0"));
    main.windows().AboutForm->close();
    // After all three dialogs have been closed, the main window must be enabled again.
    EXPECT_TRUE(main.widget().isEnabled());

    // Once the first frame of a window is out, the rest are made; the
    // Profiles page waits until it is shown, the media player for the first play.
    TestProgram shown;
    MainWindowKit other = shown.start();
    shown.show();
    const AppWindows& made = shown.windows();
    // RunEventsUntil keeps processing events until the condition holds. Building only starts once
    // the shown window has put out its first frame.
    EXPECT_TRUE(RunEventsUntil(
        [&made] { return made.SettingForm->isBuilt() && made.SizeForm->isBuilt() && made.AboutForm->isBuilt(); }));
    EXPECT_EQ(Child<ValueListGrid>(*made.SettingForm, "vleVideo"), nullptr);
    // Building in the background must not also show the dialog.
    EXPECT_FALSE(made.SettingForm->isVisible());
    EXPECT_EQ(other.widget().findChild<PreviewPlayer*>(), nullptr);
    EXPECT_EQ(other.widget().findChild<QMediaPlayer*>(), nullptr);
}

// Earlier versions kept a picture of the window in the user's cache: a start
// removes that file, and nothing else, never through a link.
TEST(Startup, RemovesTheWindowPictureEarlierVersionsKept)
{
    // An ASSERT inside a void lambda returns from the lambda only. A failed open is recorded, but
    // that case's layout still goes on.
    const auto write = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // Each case lays out an entry at the leftover path and says whether it must survive. Only the
    // plain file is expected to go.
    const struct {
        const char* what;
        std::function<void(const QString& leftover, const QString& elsewhere)> lay;
        bool stays;
    } cases[] = {
        {"the user's own file", [&](const QString& leftover, const QString&) { write(leftover); }, false},
        {"a link to another file",
         [&](const QString& leftover, const QString& elsewhere) {
             // The link must stay, and so must the file it points to; the check on named covers
             // that file.
             write(elsewhere + QStringLiteral("/window-first-sight"));
             QFile::link(elsewhere + QStringLiteral("/window-first-sight"), leftover);
         },
         true},
        {"in a cache folder that is a link",
         [&](const QString& leftover, const QString& elsewhere) {
             // Here the "lumora" folder itself is swapped for a link to the other folder. The
             // leftover path then reaches a real file through that link, and the file must not be
             // removed.
             const QString folder = QFileInfo(leftover).path();
             QDir(folder).removeRecursively();
             write(elsewhere + QStringLiteral("/window-first-sight"));
             QFile::link(elsewhere, folder);
         },
         true},
        {"a pipe",
         [](const QString& leftover, const QString&) { mkfifo(QFile::encodeName(leftover).constData(), 0600); }, true},
        {"a folder", [](const QString& leftover, const QString&) { QDir().mkpath(leftover); }, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir cache, elsewhere;
        // The picture sits in a "lumora" folder under the cache root given to the removal.
        const QString leftover = cache.filePath(QStringLiteral("lumora/window-first-sight"));
        const QString named = elsewhere.filePath(QStringLiteral("window-first-sight"));
        // The folder is made before each layout; the link case removes it again to put its link in
        // place.
        QDir().mkpath(QFileInfo(leftover).path());
        c.lay(leftover, elsewhere.path());
        // The state is taken before the removal, so the final check compares before with after
        // whatever the case laid out.
        const bool namedBefore = QFileInfo::exists(named);

        RemoveLeftoverWindowPicture(cache.path());
        // lstat does not follow a link in the last part of the path, so it sees a link or pipe as
        // itself. Through the linked folder, it sees the file beyond that link.
        struct stat entry {};
        EXPECT_EQ(lstat(QFile::encodeName(leftover).constData(), &entry) == 0, c.stays) << c.what;
        EXPECT_EQ(QFileInfo::exists(named), namedBefore) << c.what;
    }
}
