// The settings dialog: its controls, the live preferences and the profile defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

#include "ui/SettingForm.h"
#include "ui/SizeForm.h"
#include "support/ProfileTestKit.h"
#include "support/TestProgram.h"
#include "ui/CollapsibleSection.h"
#include "ui/ValueListGrid.h"
#include "support/WindowControls.h"

namespace {

// Two profiles, "Other" and "Small", the main window showing "Small".
struct SettingsProgram {
    // program is declared before main, so it exists when main's initializer calls program.main().
    TestProgram program;
    MainWindowKit main = program.main();
    // Set only after program.start(), once the main window has built its forms.
    TSettingForm* settings = nullptr;

    // preferences: nullptr puts the shipped "Preferences.ini" in place.
    explicit SettingsProgram(const char* preferences = "[Main]\nProfile=1\n")
    {
        if (preferences) {
            // Crlf converts the line endings before the text is written.
            program.writeFile(QStringLiteral("Preferences.ini"), Crlf(preferences));
        } else {
            // LUMORA_DATA_DIR is pasted in by the preprocessor as the folder that holds the
            // shipped data files.
            QFile shipped(QStringLiteral(LUMORA_DATA_DIR "/Preferences.ini"));
            EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
            program.writeFile(QStringLiteral("Preferences.ini"), shipped.readAll());
        }
        WriteProfile(program, QStringLiteral("Small.apf"), SmallProfile);
        // "Other" is a copy of Small whose only change is Type=ogv instead of mkv, so a profile
        // load onto the main window would change its output extension.
        QByteArray other = Crlf(SmallProfile);
        other.replace("Type=mkv", "Type=ogv");
        program.writeFile(QStringLiteral("Profiles/Other.apf"), other);
        program.start();
        program.show();
        // The settings dialog's fields are read through this pointer while the main window stays
        // shown.
        settings = main.windows().SettingForm;
    }

    QByteArray file(const QString& name) const { return program.readFile(name); }
    QByteArray profile(const char* name) const
    {
        // Profile names map to "Profiles/<name>.apf" under the program folder.
        return file(QStringLiteral("Profiles/%1.apf").arg(QLatin1String(name)));
    }
    QStringList messages() const
    {
        // Each message becomes "Caption|Text", so a failure prints both at once.
        QStringList texts;
        for (const RecordedMessage& m : program.Desktop.Messages)
            texts << m.Caption + QLatin1Char('|') + m.Text;
        return texts;
    }
};

// A home folder of its own for one test, with or without a Videos folder.
class ScopedHome {
public:
    // HOME points at a fresh temporary folder, and unsetting XDG_CONFIG_HOME makes the XDG config
    // folder follow that HOME.
    explicit ScopedHome(bool withVideos)
        : oldHome_(qgetenv("HOME")),
          oldConfig_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        if (withVideos)
            QDir(home_.path()).mkdir(QStringLiteral("Videos"));
    }
    // A null saved value means XDG_CONFIG_HOME was not set, so it is unset again instead of being
    // set to an empty string.
    ~ScopedHome()
    {
        qputenv("HOME", oldHome_);
        if (oldConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // A copy would restore the environment twice and share the same temporary folder.
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    // The trailing slash matches how the folder box shows folders.
    QString videos() const { return home_.path() + QStringLiteral("/Videos/"); }

private:
    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

// The row is found by its key name, and a missing key fails the ASSERT and returns early instead
// of writing to row -1.
void setShown(ValueListGrid* grid, const char* key, const char* value)
{
    const int row = grid->findRow(QString::fromUtf8(key));
    ASSERT_GE(row, 0) << key;
    grid->setValue(row, QString::fromUtf8(value));
}

}   // namespace

TEST(SettingForm, ControlsCaptionsAndPlaces)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    // The Profiles page's grids are made when that page is first shown.
    s.ensureBuilt();
    EXPECT_EQ(Child<QWidget>(s, "ScrollBox1"), nullptr);
    // Making the Profiles page current is what builds its grids; the ScrollBox1 lookup in the
    // table below needs them.
    Child<QTabWidget>(s, "pgcSetting")->setCurrentIndex(1);
    EXPECT_FALSE(Child<QToolButton>(s, "sbtnBrowse")->icon().isNull());
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Settings"));
    // The dialog keeps its fixed 391 by 498 size and is not laid out to the font.
    EXPECT_EQ(s.size(), QSize(391, 498));
    EXPECT_EQ(Child<QTabWidget>(s, "pgcSetting")->geometry(), QRect(0, 5, 391, 442));
    // The tab captions are padded with spaces on both sides.
    EXPECT_EQ(Child<QTabWidget>(s, "pgcSetting")->tabText(0), QStringLiteral("     General     "));
    EXPECT_EQ(Child<QTabWidget>(s, "pgcSetting")->tabText(1), QStringLiteral("     Profiles     "));

    // Fitted controls keep their place but give way where the desktop's font
    // needs more room than the form was laid out for: check boxes grow to the
    // right, boxes beside a label give up room on their left.
    enum Fit { Exact, GrowsRight, ShrinksLeft };
    // Geometries are relative to each control's parent, so the radio buttons are placed inside
    // gpbOverWrite and cmbProfile inside the Profiles page.
    const struct {
        const char* name;
        QRect geometry;
        const char* text;   // nullptr: not checked
        Fit fit;
    } controls[] = {
        {"btnDefault", {16, 461, 89, 25}, "&Load Default", Exact},
        {"btnOK", {208, 461, 75, 25}, "&OK", Exact},
        {"btnCancel", {296, 461, 75, 25}, "&Cancel", Exact},
        {"edtOutputDir", {112, 16, 225, 21}, nullptr, ShrinksLeft},
        {"sbtnBrowse", {344, 16, 23, 22}, nullptr, Exact},
        {"cmbSyn", {124, 56, 245, 21}, nullptr, ShrinksLeft},
        {"chkOpenDir", {24, 128, 313, 17}, "Open the output directory when the task is completed. ", GrowsRight},
        {"chkExit", {24, 160, 337, 17}, "Exit the program when the task is completed.", GrowsRight},
        {"chkTurnoff", {24, 192, 281, 17}, "Turn off the computer when the task is completed.", GrowsRight},
        {"gpbOverWrite", {16, 240, 353, 105}, nullptr, Exact},
        {"rdbOverWrite", {24, 32, 305, 17}, "Overwrite", GrowsRight},
        {"rdbRename", {24, 67, 305, 17}, "Not overwrite (Rename to <Filename> + Index", GrowsRight},
        {"cmbProfile", {8, 7, 283, 21}, nullptr, Exact},
        {"btnSaveAs", {298, 4, 75, 25}, "&Save as...", Exact},
        {"ScrollBox1", {8, 36, 366, 373}, nullptr, Exact},
    };
    for (const auto& c : controls) {
        const auto* widget = s.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        const QRect place = widget->geometry();
        switch (c.fit) {
        case Exact: EXPECT_EQ(place, c.geometry) << c.name; break;
        // The width must reach the caption's size hint, capped at 340 so a long caption cannot
        // push past the dialog, and it may never shrink below the laid-out width.
        case GrowsRight:
            EXPECT_EQ(place.topLeft(), c.geometry.topLeft()) << c.name;
            EXPECT_EQ(place.height(), c.geometry.height()) << c.name;
            EXPECT_GE(place.width(), std::min(widget->sizeHint().width(), 340)) << c.name;
            EXPECT_GE(place.width(), c.geometry.width()) << c.name;
            break;
        // The right edge stays put while the left edge may move right; for edtOutputDir,
        // QRect(112, 16, 225, 21) keeps topRight (336, 16).
        case ShrinksLeft:
            EXPECT_EQ(place.topRight(), c.geometry.topRight()) << c.name;
            EXPECT_EQ(place.height(), c.geometry.height()) << c.name;
            EXPECT_GE(place.left(), c.geometry.left()) << c.name;
            break;
        }
        if (c.text) {
            EXPECT_EQ(widget->property("text").toString(), QString::fromUtf8(c.text)) << c.name;
        }
    }
    const auto* labOutputDir = s.findChild<QLabel*>(QStringLiteral("labOutputDir"));
    const auto* labSyn = s.findChild<QLabel*>(QStringLiteral("labSyn"));
    EXPECT_EQ(labOutputDir->text(), QStringLiteral("Default Output Path:"));
    EXPECT_EQ(labSyn->text(), QStringLiteral("Synchronization Mode:"));
    EXPECT_EQ(labSyn->pos(), QPoint(11, 59));
    // Each label must end before its box starts, so a box that gives up room on its left never
    // covers its label.
    EXPECT_LT(labOutputDir->x() + labOutputDir->sizeHint().width(), Child<QLineEdit>(s, "edtOutputDir")->x());
    EXPECT_LT(labSyn->x() + labSyn->sizeHint().width(), Child<QComboBox>(s, "cmbSyn")->x());
    EXPECT_EQ(Child<QGroupBox>(s, "gpbOverWrite")->title(), QStringLiteral("Output File Overwrite"));
    ASSERT_EQ(Child<QComboBox>(s, "cmbSyn")->count(), 3);
    EXPECT_EQ(Child<QComboBox>(s, "cmbSyn")->itemText(0), QStringLiteral("Auto"));
    EXPECT_EQ(Child<QComboBox>(s, "cmbSyn")->itemText(1), QStringLiteral("Force Mode"));
    EXPECT_EQ(Child<QComboBox>(s, "cmbSyn")->itemText(2), QStringLiteral("Progressive Mode"));
    // The dialog lists the main window's profiles in the same order.
    ASSERT_EQ(Child<QComboBox>(s, "cmbProfile")->count(), 2);
    EXPECT_EQ(Child<QComboBox>(s, "cmbProfile")->itemText(0), QStringLiteral("Other"));
    EXPECT_EQ(Child<QComboBox>(s, "cmbProfile")->itemText(1), QStringLiteral("Small"));

    for (CollapsibleSection* section :
         {Child<CollapsibleSection>(s, "secVideo"), Child<CollapsibleSection>(s, "secAudio"),
          Child<CollapsibleSection>(s, "secAdvanced")}) {
        // All three sections share a key column 160 wide and an 18-pixel title bar painted with
        // the section's Dark palette color.
        EXPECT_EQ(section->grid()->columnWidth(0), 160);
        EXPECT_EQ(section->titlePanel()->height(), 18);
        EXPECT_EQ(section->titlePanel()->palette().color(QPalette::Window), section->palette().color(QPalette::Dark));
        // The 12 by 12 button at (5, 3) ends at x 16, which is why the section title is padded
        // with leading spaces.
        EXPECT_EQ(section->button()->geometry(), QRect(5, 3, 12, 12));
        EXPECT_EQ(section->button()->text(), QStringLiteral("-"));
    }
    EXPECT_EQ(Child<CollapsibleSection>(s, "secVideo")->titlePanel()->text(), QStringLiteral("      Video"));
    EXPECT_EQ(Child<CollapsibleSection>(s, "secAdvanced")->button()->objectName(), QStringLiteral("btnAdvanced"));
}

TEST(SettingForm, OpensWithTheMainWindowsFolderOnTheAskedPageAndDisablesTheMainWindow)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    // The stored preferences are kept so Cancel can be shown to write nothing.
    const QByteArray stored = p.file(QStringLiteral("Preferences.ini"));
    // The text is typed on the main window and not saved; the dialog still shows it when it opens.
    p.main.outputFolder().setText(QStringLiteral("/srv/now/"));

    p.main.control<QAction>("tbtnSetting").trigger();
    EXPECT_TRUE(s.isVisible());
    // The main window stays disabled for as long as the dialog is open.
    EXPECT_FALSE(p.main.widget().isEnabled());
    EXPECT_EQ(Child<QTabWidget>(s, "pgcSetting")->currentWidget(), Child<QWidget>(s, "tabGeneral"));
    EXPECT_EQ(Child<QLineEdit>(s, "edtOutputDir")->text(), QStringLiteral("/srv/now/"));
    EXPECT_EQ(Child<QComboBox>(s, "cmbProfile")->currentIndex(), -1);   // "Settings" leaves the Profiles page as it was

    FindControl<QCheckBox>(s, "chkOpenDir").setChecked(false);
    Child<QPushButton>(s, "btnCancel")->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(p.main.widget().isEnabled());
    EXPECT_EQ(p.file(QStringLiteral("Preferences.ini")), stored);
    // Cancel leaves the file alone but not the live preference; the choice reaches the file only
    // when the program closes.
    EXPECT_FALSE(FindControl<QCheckBox>(s, "chkOpenDir").isChecked());   // the live preference keeps the user's choice

    // This button opens the Profiles page with the main window's profile, Small, selected.
    p.main.control<QPushButton>("bbtnSetting").click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_FALSE(p.main.widget().isEnabled());
    EXPECT_EQ(Child<QTabWidget>(s, "pgcSetting")->currentWidget(), Child<QWidget>(s, "tabProfiles"));
    EXPECT_EQ(Child<QComboBox>(s, "cmbProfile")->currentText(), QStringLiteral("Small"));
    EXPECT_EQ(GridRows(Child<ValueListGrid>(s, "vleVideo")),
              (QStringList{"Video Size=Original Size", "Bit Rate=High"}));
    EXPECT_EQ(GridRows(Child<ValueListGrid>(s, "vleAudio")), QStringList{"Audio Codec=AAC"});
    // Two rows of 18 pixels each.
    EXPECT_EQ(Child<ValueListGrid>(s, "vleVideo")->height(), 2 * 18);

    // The dialog's load leaves the main window's output extension alone.
    PickProfile(Child<QComboBox>(s, "cmbProfile"), 0);
    // Loading Other (Type=ogv) into the dialog would give ".ogv" if it reached the main window.
    EXPECT_EQ(p.main.session().outputExtension(), QStringLiteral(".mkv"));
    s.close();
    EXPECT_TRUE(p.main.widget().isEnabled());

    p.program.close();
    // The unchecked box from before Cancel is written as "Auto Open Dir=0" on close.
    EXPECT_TRUE(FileLines(p.file(QStringLiteral("Preferences.ini"))).contains(QStringLiteral("Auto Open Dir=0")));
    EXPECT_TRUE(p.program.Desktop.Messages.isEmpty());
}

TEST(SettingForm, OkStoresPreferencesAndTheProfilesNewDefaultsAndReloadsTheMainWindow)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    setShown(&p.main.grid("vleVideo"), "Video Size", "640x480");   // an unsaved change on the main window
    p.main.click("bbtnSetting");
    Child<QLineEdit>(s, "edtOutputDir")->setText(QStringLiteral("/srv/out/"));
    FindControl<QCheckBox>(s, "chkExit").setChecked(true);
    setShown(Child<ValueListGrid>(s, "vleVideo"), "Video Size", "640X480");   // letter case does not matter
    setShown(Child<ValueListGrid>(s, "vleVideo"), "Bit Rate", "Low");         // read-only: never written
    setShown(Child<ValueListGrid>(s, "vleAdvanced"), "Title", "typed text");

    // OK writes the preferences and Small's profile file, then closes the dialog and enables the
    // main window.
    Child<QPushButton>(s, "btnOK")->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(p.main.widget().isEnabled());
    EXPECT_EQ(p.main.outputFolder().text(), QStringLiteral("/srv/out/"));
    const QStringList preferences = FileLines(p.file(QStringLiteral("Preferences.ini")));
    EXPECT_TRUE(preferences.contains(QStringLiteral("Output Path=/srv/out/")));
    EXPECT_TRUE(preferences.contains(QStringLiteral("Auto Exit=1")));

    QByteArray expected = Crlf(SmallProfile);
    // Index goes from 0 to 1, the position of 640x480 in the comma list ",640x480,," whose item 0
    // is empty; Bit Rate stays as stored.
    expected.replace("Value=,640x480,,\r\nIndex=0", "Value=,640x480,,\r\nIndex=1");
    expected.replace("Caption=hello\r\nValue=hello", "Caption=typed text\r\nValue=typed text");
    EXPECT_EQ(p.profile("Small"), expected);

    // Same profile on the main window: its grids show the new defaults.
    EXPECT_EQ(p.main.grid("vleVideo").valueOf(QStringLiteral("Video Size")), QStringLiteral("640x480"));
    EXPECT_EQ(p.main.grid("vleAdvanced").valueOf(QStringLiteral("Title")), QStringLiteral("typed text"));
    // The main window's unsaved 640x480 is replaced by the reload, which happens to show the same
    // value.
    EXPECT_TRUE(p.messages().isEmpty()) << p.messages().join(QLatin1Char('\n')).toStdString();
}

TEST(SettingForm, EnterPressesOkEvenOnLoadDefault)
{
    // Enter in the folder box, and on the focused Load Default button: OK
    // both times, never the question of Load Default.
    for (const char* focused : {"edtOutputDir", "btnDefault"}) {
        SCOPED_TRACE(focused);
        SettingsProgram p;
        TSettingForm& s = *p.settings;
        p.main.trigger("tbtnSetting");
        ASSERT_TRUE(s.isVisible());
        Child<QLineEdit>(s, "edtOutputDir")->setText(QStringLiteral("/srv/entered/"));
        QWidget& target = FindControl<QWidget>(s, focused);
        target.setFocus();
        // Press and release go straight to the focused widget; the dialog must turn Return into OK
        // even when Load Default, a push button, has the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&target, &release);
        EXPECT_FALSE(s.isVisible());
        // No message means Load Default's question never appeared.
        EXPECT_TRUE(p.program.Desktop.Messages.isEmpty());
        EXPECT_EQ(p.main.outputFolder().text(), QStringLiteral("/srv/entered/"));
        EXPECT_TRUE(
            FileLines(p.file(QStringLiteral("Preferences.ini"))).contains(QStringLiteral("Output Path=/srv/entered/")));
    }
}

TEST(SettingForm, NewDefaultCustomSizeAsksForTheSizeWithTheMainWindowStillDisabled)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    p.main.click("bbtnSetting");
    setShown(Child<ValueListGrid>(s, "vleVideo"), "Video Size", "Custom Size");
    // The reload makes "Video Size", the first row, current when its value is set.
    Child<QPushButton>(s, "btnOK")->click();
    EXPECT_FALSE(s.isVisible());
    // Custom Size needs a size, so the size form opens after the dialog has closed.
    ASSERT_TRUE(p.main.windows().SizeForm->isVisible());
    // The main window stays disabled until the size form is gone too.
    EXPECT_FALSE(p.main.widget().isEnabled());
    p.main.windows().SizeForm->close();
    EXPECT_TRUE(p.main.widget().isEnabled());
    // Closing the size form without a size leaves the default shown as Original Size.
    EXPECT_EQ(p.main.grid("vleVideo").valueOf(QStringLiteral("Video Size")), QStringLiteral("Original Size"));
}

TEST(SettingForm, OkWithAnotherProfileWritesThatProfileOnly)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    setShown(&p.main.grid("vleVideo"), "Video Size", "640x480");
    const QByteArray small = p.profile("Small");
    p.main.click("bbtnSetting");
    // Index 0 is Other, which differs from the profile shown on the main window.
    PickProfile(Child<QComboBox>(s, "cmbProfile"), 0);
    setShown(Child<ValueListGrid>(s, "vleAdvanced"), "Title", "other title");

    Child<QPushButton>(s, "btnOK")->click();
    EXPECT_TRUE(p.profile("Other").contains("Caption=other title\r\nValue=other title\r\n"));
    // Small's file is untouched byte for byte.
    EXPECT_EQ(p.profile("Small"), small);
    EXPECT_EQ(p.main.profileSelector().currentText(), QStringLiteral("Small"));
    // The main window is not reloaded, so its own unsaved 640x480 stays.
    EXPECT_EQ(p.main.grid("vleVideo").valueOf(QStringLiteral("Video Size")), QStringLiteral("640x480"));
}

TEST(SettingForm, OkRefusesAValueTheProfileCantKeepAndStaysOpen)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    const QByteArray small = p.profile("Small");
    p.main.click("bbtnSetting");
    // A value with square brackets is one the profile file refuses to store.
    setShown(Child<ValueListGrid>(s, "vleAdvanced"), "Title", "a [b] c");

    Child<QPushButton>(s, "btnOK")->click();
    EXPECT_EQ(p.profile("Small"), small);
    ASSERT_EQ(p.program.Desktop.Messages.size(), 1);
    EXPECT_EQ(p.program.Desktop.Messages[0].Caption, QStringLiteral("Profile"));
    EXPECT_TRUE(p.program.Desktop.Messages[0].Text.contains(QStringLiteral("a [b] c")));
    EXPECT_TRUE(s.isVisible());
    // After the refusal the dialog stays modal, so the main window is still disabled; Cancel below
    // closes it.
    EXPECT_FALSE(p.main.widget().isEnabled());
    Child<QPushButton>(s, "btnCancel")->click();
}

// The default output folder is one that exists: the stored one, else the
// user's Videos folder, else the program folder.
TEST(SettingForm, LoadDefaultAsksFirstAndReadsSectionDefault)
{
    const struct {
        const char* name;
        const char* preferences;   // nullptr: the shipped file
        bool videos;               // the user has a Videos folder
        MessageAnswer answer;
        const char* outputPath;   // %1: the program folder, %2: the Videos folder
        int syn;
        bool openDir, exit, turnOff, overwrite;
    } cases[] = {
        {"no section Default", "[Main]\nAuto Exit=1\nAuto Turn Off=1\nOverwrite=0\nSyn Mode=2\n", false,
         MessageAnswer::Yes, "%1", 0, false, false, false, true},
        {"section Default",
         "[Main]\nAuto Exit=1\n[Default]\nOutput Path=/usr/\nSyn Mode=1\n"
         "Auto Open Dir=1\nAuto Exit=0\nAuto Turn Off=1\nOverwrite=0\n",
         true, MessageAnswer::Yes, "/usr/", 1, true, false, true, false},
        {"answered No", "[Main]\nAuto Exit=1\nSyn Mode=2\n[Default]\nSyn Mode=1\n", true, MessageAnswer::No,
         "/srv/typed/", 2, true, true, false, true},
        {"shipped file", nullptr, true, MessageAnswer::Yes, "%2", 0, false, false, false, true},
        {"shipped file, no Videos folder", nullptr, false, MessageAnswer::Yes, "%1", 0, false, false, false, true},
        {"empty folder in Default", "[Default]\nOutput Path=\n", true, MessageAnswer::Yes, "%2", 0, false, false, false,
         true},
        {"missing folder in Default", "[Default]\nOutput Path=/srv/gone/\n", false, MessageAnswer::Yes, "%1", 0, false,
         false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before p, so HOME is set while the program starts and restored only after p is
        // gone.
        const ScopedHome home(c.videos);
        SettingsProgram p(c.preferences);
        TSettingForm& s = *p.settings;
        p.main.trigger("tbtnSetting");
        // The typed folder is what a No answer must keep.
        Child<QLineEdit>(s, "edtOutputDir")->setText(QStringLiteral("/srv/typed/"));
        const QByteArray stored = p.file(QStringLiteral("Preferences.ini"));
        // The queued answer is used by the single question Load Default asks.
        p.program.Desktop.NextAnswers.push_back(c.answer);

        Child<QPushButton>(s, "btnDefault")->click();
        ASSERT_EQ(p.program.Desktop.Messages.size(), 1);
        const RecordedMessage& question = p.program.Desktop.Messages[0];
        EXPECT_EQ(question.Caption, QStringLiteral("Load Default"));
        EXPECT_EQ(question.Text, QStringLiteral("Are you sure to load the default preferences?"));
        EXPECT_EQ(question.Icon, MessageIcon::Question);
        EXPECT_EQ(question.Buttons, MessageButtons::YesNo);

        // The placeholders are filled with the program folder and the Videos folder of this case's
        // home.
        const QString expected = QString::fromUtf8(c.outputPath)
                                     .replace(QStringLiteral("%1"), p.program.folder())
                                     .replace(QStringLiteral("%2"), home.videos());
        EXPECT_EQ(Child<QLineEdit>(s, "edtOutputDir")->text().toStdString(), expected.toStdString());
        EXPECT_EQ(Child<QComboBox>(s, "cmbSyn")->currentIndex(), c.syn);
        EXPECT_EQ(FindControl<QCheckBox>(s, "chkOpenDir").isChecked(), c.openDir);
        EXPECT_EQ(FindControl<QCheckBox>(s, "chkExit").isChecked(), c.exit);
        EXPECT_EQ(FindControl<QCheckBox>(s, "chkTurnoff").isChecked(), c.turnOff);
        EXPECT_EQ(Child<QRadioButton>(s, "rdbOverWrite")->isChecked(), c.overwrite);
        EXPECT_EQ(Child<QRadioButton>(s, "rdbRename")->isChecked(), !c.overwrite);
        // Nothing is written until OK or the close of the main window.
        Child<QPushButton>(s, "btnCancel")->click();
        // Neither Load Default nor Cancel writes the file.
        EXPECT_EQ(p.file(QStringLiteral("Preferences.ini")), stored);
    }
}

TEST(SettingForm, BrowsePutsTheChosenFolderWithItsSeparator)
{
    const struct {
        const char* chosen;   // "": cancelled
        const char* shown;
    } cases[] = {{"/srv/videos", "/srv/videos/"}, {"/srv/videos/", "/srv/videos/"}, {"/", "/"}, {"", "/"}};
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    p.main.trigger("tbtnSetting");
    for (const auto& c : cases) {
        // Each click consumes one queued folder; an empty string stands for a cancelled dialog.
        p.program.Desktop.NextFolders.push_back(QString::fromUtf8(c.chosen));
        Child<QToolButton>(s, "sbtnBrowse")->click();
        EXPECT_EQ(Child<QLineEdit>(s, "edtOutputDir")->text(), QString::fromUtf8(c.shown)) << c.chosen;
    }
    // The folder dialog's title is recorded on its first opening.
    EXPECT_EQ(p.program.Desktop.FolderTitles.first(), QStringLiteral("Select the output directory."));
    Child<QPushButton>(s, "btnCancel")->click();
}

TEST(SettingForm, SaveAsCopiesTheProfileWithTheShownValues)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    const QByteArray small = p.profile("Small");
    p.main.click("bbtnSetting");
    setShown(Child<ValueListGrid>(s, "vleAdvanced"), "Title", "copy title");
    setShown(Child<ValueListGrid>(s, "vleVideo"), "Video Size", "640x480");

    // Onto a new file, then over an existing one without a question.
    for (const QString& target :
         {p.program.path(QStringLiteral("Profiles/Copy.apf")), p.program.path(QStringLiteral("Profiles/Other.apf"))}) {
        // The queued name answers the save dialog that the next click opens.
        p.program.Desktop.NextSaveFiles.push_back(target);
        Child<QPushButton>(s, "btnSaveAs")->click();
        QByteArray expected = small;
        // The copy carries the shown values: Index 1 for 640x480 and the new title, both taken
        // from the dialog, not from Small's file.
        expected.replace("Value=,640x480,,\r\nIndex=0", "Value=,640x480,,\r\nIndex=1");
        expected.replace("Caption=hello\r\nValue=hello", "Caption=copy title\r\nValue=copy title");
        // Stripping the program folder prefix turns the absolute target back into a name that
        // file() can read.
        EXPECT_EQ(p.file(target.mid(p.program.folder().size())), expected) << target.toStdString();
    }
    EXPECT_EQ(p.program.Desktop.SaveFilters.first(), QStringLiteral("Profiles (*.apf)"));
    // Save As writes only the chosen file, never the profile on display.
    EXPECT_EQ(p.profile("Small"), small);
    EXPECT_TRUE(p.program.Desktop.Messages.isEmpty());
    // Neither selector learns of the new file.
    EXPECT_EQ(Child<QComboBox>(s, "cmbProfile")->count(), 2);

    // With no queued name the save dialog is cancelled.
    Child<QPushButton>(s, "btnSaveAs")->click();   // cancelled: nothing happens
    EXPECT_EQ(p.program.Desktop.Messages.size(), 0);
    Child<QPushButton>(s, "btnCancel")->click();
}

TEST(SettingForm, SaveAsWhoseCopyFailsWritesNothingAndSaysSo)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    const QByteArray small = p.profile("Small");
    p.main.click("bbtnSetting");
    setShown(Child<ValueListGrid>(s, "vleAdvanced"), "Title", "lost?");

    // A missing folder, and a "folder" that is a regular file.
    const QString targets[] = {p.program.path(QStringLiteral("missing/Copy.apf")),
                               p.program.path(QStringLiteral("Preferences.ini/Copy.apf"))};
    for (const QString& target : targets) {
        p.program.Desktop.Messages.clear();
        p.program.Desktop.NextSaveFiles.push_back(target);
        Child<QPushButton>(s, "btnSaveAs")->click();
        ASSERT_EQ(p.program.Desktop.Messages.size(), 1) << target.toStdString();
        EXPECT_EQ(p.program.Desktop.Messages[0].Caption, QStringLiteral("Profile"));
        // The message names the path that could not be written.
        EXPECT_TRUE(p.program.Desktop.Messages[0].Text.contains(target));
        // A failed copy leaves no partial file behind.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(p.profile("Small"), small);
    }
    Child<QPushButton>(s, "btnCancel")->click();
}

TEST(SettingForm, SectionButtonsCollapseAndExpandButTheHeadersIgnoreDoubleClicks)
{
    SettingsProgram p;
    TSettingForm& s = *p.settings;
    p.main.click("bbtnSetting");
    // Audio has one row, so its expanded height is one 18-pixel row.
    ASSERT_EQ(Child<ValueListGrid>(s, "vleAudio")->rowCount(), 1);

    // Collapsing shrinks the grid to 1 pixel and turns the button into "+".
    Child<CollapsibleSection>(s, "secVideo")->button()->click();
    EXPECT_EQ(Child<ValueListGrid>(s, "vleVideo")->height(), 1);
    EXPECT_EQ(Child<CollapsibleSection>(s, "secVideo")->button()->text(), QStringLiteral("+"));
    Child<CollapsibleSection>(s, "secVideo")->button()->click();
    // After expanding, two 17-pixel rows plus 2 and 1 give 37, not the 36 shown when the dialog
    // opened.
    EXPECT_EQ(Child<ValueListGrid>(s, "vleVideo")->height(), 2 * 17 + 2 + 1);
    EXPECT_EQ(Child<CollapsibleSection>(s, "secVideo")->button()->text(), QStringLiteral("-"));

    QLabel* header = Child<CollapsibleSection>(s, "secAudio")->titlePanel();
    // x 40 lies past the button, which spans x 5 to 16, so the double-click lands on the header
    // itself.
    const QPoint at(40, 9);
    QMouseEvent press(QEvent::MouseButtonDblClick, at, header->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    // The double-click changes nothing: still one row of 18 and a "-" button.
    EXPECT_EQ(Child<ValueListGrid>(s, "vleAudio")->height(), 18);
    EXPECT_EQ(Child<CollapsibleSection>(s, "secAudio")->button()->text(), QStringLiteral("-"));
    Child<QPushButton>(s, "btnCancel")->click();
}
