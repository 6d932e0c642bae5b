// Start-up of the main window in a temporary program folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QMediaPlayer>
#include <QRadioButton>
#include <QCheckBox>
#include <QTreeWidget>

#include "preview/PreviewPlayer.h"
#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "window/MainForm.h"
#include "support/TestProgram.h"
#include "ui/AboutForm.h"
#include "ui/ProcessForm.h"
#include "ui/ValueListGrid.h"
#include "support/WindowControls.h"

TEST(Startup, FreshFolderGivesDefaultCaptionAndAnEmptyPreferencesFile)
{
    TestProgram program;
    TMainForm& main = program.start();

    EXPECT_EQ(main.windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    EXPECT_EQ(main.labProgramName->text(), QStringLiteral("iPhone Video Converter"));
    EXPECT_EQ(main.edtOutputdir->text(), program.folder());
    EXPECT_EQ(main.encoderPath(), program.folder() + QStringLiteral("durodu.dll"));
    EXPECT_EQ(main.HelpFile, program.folder() + QStringLiteral("Clipstream.html"));
    const QFileInfo preferences(program.path(QStringLiteral("Preferences.ini")));
    ASSERT_TRUE(preferences.isFile());
    EXPECT_EQ(preferences.size(), 0);
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

TEST(Startup, CaptionFollowsTheStoredVersion)
{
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
        TestProgram program;
        program.writeFile(QStringLiteral("Preferences.ini"), c.file);
        EXPECT_EQ(program.start().windowTitle(), c.caption) << c.file.constData();
    }
}

TEST(Startup, UnusablePreferencesFileGivesOneMessageAndDefaults)
{
    TestProgram program;
    QDir().mkpath(program.path(QStringLiteral("Preferences.ini")));   // a folder of that name
    TMainForm& main = program.start();
    program.show();
    program.close();

    EXPECT_EQ(main.windowTitle(), QStringLiteral("Lumora iPhone Video Converter V3.0"));
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("Preferences.ini")));
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("Preferences.ini"))).isDir());
}

TEST(Startup, OpenDialogFilterListsAllPatternsFirst)
{
    TestProgram program;
    TMainForm& main = program.start();
    const QString patterns = QStringLiteral("*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;");
    EXPECT_EQ(main.supportedPatterns(), patterns);
    EXPECT_EQ(main.openDialogFilter(),
              QStringLiteral("All Support Files(") + patterns + QStringLiteral(")|") + patterns +
                  QStringLiteral("|AVI Files (*.avi)|*.avi|MPG Files (*.mpg)|*.mpg|MPEG Files (*.mpeg)|*.mpeg|"
                                 "MP4 Files (*.mp4)|*.mp4|WMV Files (*.wmv)|*.wmv|MOV Files (*.mov)|*.mov|"
                                 "VOB Files (*.vob)|*.vob|ASF Files (*.asf)|*.asf|All Files (*.*)|*.*"));
    const QStringList qtEntries = main.openDialogQtFilter().split(QStringLiteral(";;"));
    ASSERT_EQ(qtEntries.size(), 10);
    EXPECT_EQ(qtEntries.first(), QStringLiteral("All Support Files(") + patterns +
                                     QStringLiteral(") (*.avi *.mpg *.mpeg *.mp4 *.wmv *.mov *.vob *.asf)"));
    EXPECT_EQ(qtEntries.last(), QStringLiteral("All Files (*.*) (*.*)"));
}

TEST(Startup, FirstLayout)
{
    TestProgram program;
    TMainForm& main = program.start();
    EXPECT_EQ(main.size(), QSize(812, 547));
    EXPECT_FALSE(main.panBottomLeft->isVisibleTo(&main));
    EXPECT_EQ(main.panBottomLeft->width(), 637);
    EXPECT_EQ(main.panBottomCenter->width(), 637);
    const int widths[] = {230, 90, 80, 100};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(main.ltvTask->columnWidth(column), widths[column]);
    EXPECT_TRUE(main.ltvTask->header()->styleSheet().contains(QStringLiteral("rgb(202, 227, 255)")));
    EXPECT_TRUE(main.acceptDrops());
}

// The window shows as soon as it is built: the dialogs exist, in their order,
// but what only their showing needs waits for it. The live preferences of the
// settings dialog are there from the start.
TEST(Startup, DialogsExistInOrderButTheirContentsWaitForTheFirstShowing)
{
    TestProgram program;
    program.writeFile(QStringLiteral("Preferences.ini"), "[Main]\r\nAuto Exit=1\r\nOverwrite=0\r\n");
    TMainForm& main = program.start();
    program.show();

    const AppWindows& windows = program.windows();
    QList<QObject*> dialogs;
    for (QObject* child : main.children())
        if (qobject_cast<OwnedDialog*>(child))
            dialogs << child;
    EXPECT_EQ(dialogs,
              (QList<QObject*>{windows.ProcessForm, windows.AboutForm, windows.SettingForm, windows.SizeForm}));

    TSettingForm& settings = *main.settingForm();
    EXPECT_TRUE(FindControl<QCheckBox>(settings, "chkExit").isChecked());
    EXPECT_TRUE(settings.rdbRename->isChecked());
    EXPECT_EQ(settings.cmbProfile->count(), main.cmbProfile->count());
    for (const OwnedDialog* dialog :
         {static_cast<OwnedDialog*>(main.aboutForm()), static_cast<OwnedDialog*>(main.settingForm()),
          static_cast<OwnedDialog*>(main.sizeForm())})
        EXPECT_FALSE(dialog->isBuilt()) << dialog->objectName().toStdString();
    EXPECT_EQ(settings.vleVideo, nullptr);
    EXPECT_EQ(main.aboutForm()->labVersion, nullptr);
    EXPECT_EQ(main.sizeForm()->edtWidth, nullptr);
    EXPECT_EQ(main.findChild<PreviewPlayer*>(), nullptr);
    EXPECT_EQ(main.findChild<QMediaPlayer*>(), nullptr);

    // Any way of showing builds them once.
    main.tbtnSettingClick();
    ValueListGrid* const grid = settings.vleVideo;
    ASSERT_NE(grid, nullptr);
    settings.close();
    main.tbtnSettingClick();
    EXPECT_EQ(settings.vleVideo, grid);
    settings.close();
    main.sizeForm()->show();
    EXPECT_NE(main.sizeForm()->edtWidth, nullptr);
    main.sizeForm()->close();
    main.tbtnAboutClick();
    EXPECT_EQ(main.aboutForm()->labVersion->text(), QStringLiteral("Version 3.0"));
    main.aboutForm()->close();
    EXPECT_TRUE(main.isEnabled());
}
