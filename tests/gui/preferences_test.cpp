// The moments "Preferences.ini" is read and written: start-up, show, close.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "ui/SettingForm.h"
#include "support/ProfileTestKit.h"
#include "support/TestProgram.h"
#include "ui/ValueListGrid.h"
#include "support/WindowControls.h"

TEST(Preferences, MomentsOfOneRun)
{
    // Each case is one run in a new program folder. The dialog is checked straight after start,
    // the main window after show, and the whole file after close. For example, the third case
    // stores Profile=7 with three profiles. No profile is selected, so the file gets Profile=-1.
    // Its Overwrite=False is read as false and written back as 0, and its Version=3.5 is kept.
    const struct {
        const char* name;
        const char* stored;   // nullptr: no file before the first start
        int profiles;
        // -1 means the selector has no current item. It happens when there are no profiles or when
        // the stored position lies past the end of the list.
        int selected;   // the main window's profile after show
        const char* outputPath;
        // -1 when the stored Syn Mode lies beyond the combo's items, as with the stored 5.
        int syn;
        bool openDir, exit, turnOff, overwrite;
        // Compared as a whole, so order counts. In the expected text, keys the stored file lacked
        // come first and stored keys follow in their stored order. A section such as [Default] is
        // kept unchanged.
        const char* afterClose;   // the whole file; %1 is the program folder
    } cases[] = {
        {"fresh folder, no profiles", nullptr, 0, -1, "%1", 0, true, false, false, true,
         "[Main]\nOverwrite=1\nAuto Turn Off=0\nAuto Exit=0\nAuto Open Dir=1\nSyn Mode=0\nOutput "
         "Path=%1\nProfile Name=\nProfile=-1\n"},
        {"fresh folder, three profiles", nullptr, 3, 0, "%1", 0, true, false, false, true,
         "[Main]\nOverwrite=1\nAuto Turn Off=0\nAuto Exit=0\nAuto Open Dir=1\nSyn Mode=0\nOutput Path=%1\n"
         "Profile Name=p0\nProfile=0\n"},
        {"stored profile beyond the list, overwrite as a word", "[Main]\nVersion=3.5\nProfile=7\nOverwrite=False\n", 3,
         -1, "%1", 0, true, false, false, false,
         "[Main]\nAuto Turn Off=0\nAuto Exit=0\nAuto Open Dir=1\nSyn Mode=0\nOutput Path=%1\nProfile Name=\n"
         "Version=3.5\nProfile=-1\nOverwrite=0\n"},
        {"every key stored, mode beyond the list",
         "[Main]\nProfile=1\nOutput Path=/srv/videos/\nSyn Mode=5\nAuto Open Dir=0\nAuto Exit=1\n"
         "Auto Turn Off=True\nOverwrite=1\n[Default]\nSyn Mode=2\n",
         3, 1, "/srv/videos/", -1, false, true, true, true,
         "[Main]\nProfile Name=p1\nProfile=1\nOutput Path=/srv/videos/\nSyn Mode=-1\nAuto Open Dir=0\nAuto Exit=1\n"
         "Auto Turn Off=1\nOverwrite=1\n[Default]\nSyn Mode=2\n"},
        {"no profiles folder keeps the stored folder", "[Main]\nOutput Path=/srv/videos/\nProfile=0\n", 0, -1,
         "/srv/videos/", 0, true, false, false, true,
         "[Main]\nOverwrite=1\nAuto Turn Off=0\nAuto Exit=0\nAuto Open Dir=1\nSyn Mode=0\n"
         "Profile Name=\nOutput Path=/srv/videos/\nProfile=-1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new TestProgram per case, so no file or profile from one case leaks into the next.
        TestProgram program;
        const QString folder = program.folder();
        if (c.stored)
            program.writeFile(QStringLiteral("Preferences.ini"), Crlf(c.stored));
        for (int n = 0; n < c.profiles; ++n)
            WriteProfile(program, QStringLiteral("p%1.apf").arg(n), SmallProfile);
        // Starting reads the file before the window is shown, so the dialog's controls already
        // hold the stored values here.
        MainWindowKit main = program.start();
        TSettingForm& settings = *main.windows().SettingForm;

        EXPECT_EQ(Child<QLineEdit>(settings, "edtOutputDir")->text(), QString::fromUtf8(c.outputPath).arg(folder));
        EXPECT_EQ(Child<QComboBox>(settings, "cmbSyn")->currentIndex(), c.syn);
        EXPECT_EQ(FindControl<QCheckBox>(settings, "chkOpenDir").isChecked(), c.openDir);
        EXPECT_EQ(FindControl<QCheckBox>(settings, "chkExit").isChecked(), c.exit);
        EXPECT_EQ(FindControl<QCheckBox>(settings, "chkTurnoff").isChecked(), c.turnOff);
        EXPECT_EQ(Child<QRadioButton>(settings, "rdbOverWrite")->isChecked(), c.overwrite);
        // The two radio buttons are exclusive, so exactly one of them carries the overwrite
        // choice.
        EXPECT_EQ(Child<QRadioButton>(settings, "rdbRename")->isChecked(), !c.overwrite);

        // Only after show does the main window hold the output folder and the profile list.
        program.show();
        EXPECT_EQ(main.outputFolder().text(), QString::fromUtf8(c.outputPath).arg(folder));
        EXPECT_EQ(main.profileSelector().count(), c.profiles);
        EXPECT_EQ(main.profileSelector().currentIndex(), c.selected);
        // Nothing selected: nothing loaded, the first rows stay.
        EXPECT_EQ(main.session().outputExtension(), c.selected >= 0 ? QStringLiteral(".mkv") : QString());
        EXPECT_EQ(main.grid("vleVideo").key(0),
                  c.selected >= 0 ? QStringLiteral("Video Size") : QStringLiteral("Video Codec"));

        program.close();
        // Compared as std::string so a mismatch prints both whole files.
        EXPECT_EQ(QString::fromUtf8(program.readFile(QStringLiteral("Preferences.ini"))).toStdString(),
                  QString::fromUtf8(Crlf(c.afterClose)).arg(folder).toStdString());
        // None of these cases may put a message in front of the user.
        EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    }
}

// The two folders are set to different values. At close, the main window's folder is the one
// stored, while the dialog's controls are stored as they stand, without OK ever being pressed.
TEST(Preferences, CloseStoresTheMainWindowsFolderAndTheDialogsLiveControls)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    TSettingForm& settings = *main.windows().SettingForm;
    main.outputFolder().setText(QStringLiteral("/srv/main/"));
    Child<QLineEdit>(settings, "edtOutputDir")->setText(QStringLiteral("/srv/dialog/"));
    FindControl<QCheckBox>(settings, "chkTurnoff").setChecked(true);
    Child<QRadioButton>(settings, "rdbRename")->setChecked(true);
    Child<QComboBox>(settings, "cmbSyn")->setCurrentIndex(2);

    program.close();
    // Lines are checked by membership only, so their order is left open here.
    const QStringList lines = FileLines(program.readFile(QStringLiteral("Preferences.ini")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Output Path=/srv/main/")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Auto Turn Off=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Overwrite=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Syn Mode=2")));
}

// Folder names may hold "[", "]", "=", ";" and leading blanks: the folder, the
// profile choice and every other key survive restart after restart.
TEST(Preferences, AwkwardOutputFolderAndEveryOtherKeySurviveRestarts)
{
    // Brackets, "=", ";", a text that looks like a section and a key, and leading blanks are all
    // things an ini line could misread.
    const char* const folders[] = {"/videos/out[2024]/", "/v/[Main]Profile=0/", "/v/a=b;c]/", "  /v/lead/"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        const std::string expected = folder;
        // The file starts with only a Version; each run's closing file becomes the next run's
        // stored file.
        QByteArray stored = Crlf("[Main]\nVersion=3.5\n");
        // Run 0 sets the values. Run 1 checks the first reload, and run 2 checks a reload of a
        // file the program itself rewrote.
        for (int run = 0; run < 3; ++run) {
            TestProgram program;
            program.writeFile(QStringLiteral("Preferences.ini"), stored);
            for (int n = 0; n < 3; ++n)
                WriteProfile(program, QStringLiteral("p%1.apf").arg(n), SmallProfile);
            MainWindowKit main = program.start();
            TSettingForm& settings = *main.windows().SettingForm;
            program.show();
            if (run == 0) {
                main.outputFolder().setText(QString::fromStdString(expected));
                PickProfile(&main.profileSelector(), 2);
                Child<QComboBox>(settings, "cmbSyn")->setCurrentIndex(2);
                FindControl<QCheckBox>(settings, "chkExit").setChecked(true);
            } else {
                EXPECT_EQ(main.outputFolder().text().toStdString(), expected) << run;
                EXPECT_EQ(Child<QLineEdit>(settings, "edtOutputDir")->text().toStdString(), expected) << run;
                EXPECT_EQ(main.profileSelector().currentIndex(), 2) << run;
                EXPECT_EQ(Child<QComboBox>(settings, "cmbSyn")->currentIndex(), 2) << run;
                EXPECT_TRUE(FindControl<QCheckBox>(settings, "chkExit").isChecked()) << run;
                // Auto Open Dir is never touched, so its default of checked must survive all three
                // rewrites.
                EXPECT_TRUE(FindControl<QCheckBox>(settings, "chkOpenDir").isChecked()) << run;
            }
            // The title's version comes from the stored Version key, so that key must outlive
            // every save.
            EXPECT_TRUE(main.widget().windowTitle().endsWith(QStringLiteral(" V3.5"))) << run;   // the version read
            program.close();
            stored = program.readFile(QStringLiteral("Preferences.ini"));
            EXPECT_TRUE(program.Desktop.Messages.isEmpty());
        }
    }
}

// A value the file can't keep (a line break) stays as stored and is named to
// the user; every other key of the save at close is still written.
TEST(Preferences, ALineBreakLosesOnlyItsOwnKeyAndIsReported)
{
    TestProgram program;
    program.writeFile(QStringLiteral("Preferences.ini"), Crlf("[Main]\nOutput Path=/srv/old/\nAuto Exit=0\n"));
    MainWindowKit main = program.start();
    program.show();
    // A line break in the folder cannot be kept in one ini line.
    main.outputFolder().setText(QStringLiteral("/srv/a\nb/"));
    FindControl<QCheckBox>(*main.windows().SettingForm, "chkExit").setChecked(true);
    Child<QComboBox>(*main.windows().SettingForm, "cmbSyn")->setCurrentIndex(1);

    program.close();
    // Output Path keeps /srv/old/, while Auto Exit becomes 1 in its stored place. The keys the
    // file lacked, Syn Mode=1 among them, are written ahead of the stored ones.
    EXPECT_EQ(program.readFile(QStringLiteral("Preferences.ini")).toStdString(),
              Crlf("[Main]\nOverwrite=1\nAuto Turn Off=0\nAuto Open Dir=1\nSyn Mode=1\nProfile Name=\nProfile=-1\n"
                   "Output Path=/srv/old/\nAuto Exit=1\n")
                  .toStdString());
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Preferences"));
    // The single message names the lost key in quotes.
    EXPECT_TRUE(program.Desktop.Messages[0].Text.contains(QStringLiteral("\"Output Path\"")))
        << program.Desktop.Messages[0].Text.toStdString();
}

// The profiles sort as Audio, Full HD, Phone, at positions 0 to 2. A stored name that is still
// listed picks its profile whatever the stored position says, and close rewrites the position to
// match.
TEST(Preferences, TheStoredProfileNameWinsOverAPositionANewProfileShifted)
{
    const struct {
        const char* stored;
        const char* selected;
        const char* afterClose;   // the profile's lines
    } cases[] = {
        // "Audio" sorts before the profile chosen last time.
        {"[Main]\nProfile=0\nProfile Name=Full HD\n", "Full HD", "Profile=1|Profile Name=Full HD"},
        {"[Main]\nProfile=1\nProfile Name=full hd\n", "Full HD", "Profile=1|Profile Name=Full HD"},
        // A name no longer listed: the position, as before names were kept.
        {"[Main]\nProfile=2\nProfile Name=Gone\n", "Phone", "Profile=2|Profile Name=Phone"},
        {"[Main]\nProfile=0\n", "Audio", "Profile=0|Profile Name=Audio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TestProgram program;
        program.writeFile(QStringLiteral("Preferences.ini"), Crlf(c.stored));
        for (const char* name : {"Audio", "Full HD", "Phone"})
            WriteProfile(program, QString::fromUtf8(name) + QStringLiteral(".apf"), SmallProfile);
        MainWindowKit main = program.start();
        program.show();
        EXPECT_EQ(main.profileSelector().currentText(), QString::fromUtf8(c.selected));
        program.close();
        const QStringList lines = FileLines(program.readFile(QStringLiteral("Preferences.ini")));
        // Each expected line is split on '|' and looked for anywhere in the file.
        for (const QString& line : QString::fromUtf8(c.afterClose).split(QLatin1Char('|')))
            EXPECT_TRUE(lines.contains(line))
                << line.toStdString() << " in " << lines.join(QLatin1Char('|')).toStdString();
    }
}

namespace {

// A fresh account for one test: its own home, whose Videos folder the desktop
// names "Filme" and which does not exist yet.
class FreshAccount {
public:
    // HOME points at a new temporary folder, and XDG_CONFIG_HOME is unset so the desktop's folder
    // names are read from $HOME/.config. The Videos folder is named but never made, so the test
    // can see whether the program creates it.
    FreshAccount()
        : oldHome_(qgetenv("HOME")),
          oldConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        QDir(home_.path()).mkpath(QStringLiteral(".config"));
        QFile dirs(home_.filePath(QStringLiteral(".config/user-dirs.dirs")));
        EXPECT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    }
    ~FreshAccount()
    {
        // Restores the values saved at construction. A config variable that was unset before is
        // unset again rather than set to empty.
        qputenv("HOME", oldHome_);
        if (oldConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // A copy would restore the environment twice.
    FreshAccount(const FreshAccount&) = delete;
    FreshAccount& operator=(const FreshAccount&) = delete;
    // Ends in '/' to match the output folder text the window shows.
    QString videos() const { return home_.filePath(QStringLiteral("Filme")) + QLatin1Char('/'); }

private:
    // Removed along with the object, so each account's home leaves nothing behind.
    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

}   // namespace

// The empty Profiles/.offered file marks the copy as installed. An installed copy starts in the
// user's Videos folder with the iPhone Full HD profile; a portable one starts in its program
// folder with the first listed profile.
TEST(Preferences, AnInstalledCopyStartsWithTheUsersVideosFolderAndACurrentIPhone)
{
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed copy" : "portable copy");
        // Declared inside the loop, so each pass gets its own home, and the environment is
        // restored before the next pass.
        const FreshAccount account;
        TestProgram program;
        program.copyShippedProfiles();
        QFile shipped(QStringLiteral(LUMORA_DATA_DIR "/Preferences.ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        program.writeFile(QStringLiteral("Preferences.ini"), shipped.readAll());
        if (installed)   // what laying out a user's folder from the installed one leaves
            program.writeFile(QStringLiteral("Profiles/.offered"), "");
        MainWindowKit main = program.start();
        program.show();

        const QString folder = installed ? account.videos() : program.folder();
        EXPECT_EQ(main.outputFolder().text(), folder);
        // The Videos folder exists only when the installed copy used it, and the portable copy
        // never creates it.
        EXPECT_EQ(QDir(account.videos()).exists(), installed) << "made when missing, only when used";
        EXPECT_EQ(main.profileSelector().currentText(),
                  installed ? QStringLiteral("iPhone Full HD - 1920x1080") : main.profileSelector().itemText(0));
        if (installed) {
            // Load Default sends the outputs there too.
            TSettingForm& settings = *main.windows().SettingForm;
            settings.showGeneralPage();
            Child<QLineEdit>(settings, "edtOutputDir")->setText(QStringLiteral("/srv/elsewhere/"));
            program.Desktop.NextAnswers.push_back(MessageAnswer::Yes);
            // The Yes answer is queued first, so Load Default goes ahead and puts the edited
            // folder back to the Videos folder. Cancel then drops the dialog's edits.
            Child<QPushButton>(settings, "btnDefault")->click();
            EXPECT_EQ(Child<QLineEdit>(settings, "edtOutputDir")->text(), folder);
            Child<QPushButton>(settings, "btnCancel")->click();
        }
        // Closing stores the folder the run started with, so the next start keeps it instead of
        // working it out again.
        program.close();
        // Once stored, the choices are the user's: the next start keeps them.
        EXPECT_TRUE(FileLines(program.readFile(QStringLiteral("Preferences.ini")))
                        .contains(QStringLiteral("Output Path=") + folder));
    }
}
