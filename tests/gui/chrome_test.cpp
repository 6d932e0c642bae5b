// The main window's chrome: the Start/Stop image buttons, the collapsible
// sections, the output-folder buttons and Help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QTreeWidget>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "support/ProfileTestKit.h"
#include "support/TestProgram.h"
#include "ui/CollapsibleSection.h"
#include "ui/ImageButton.h"
#include "ui/ValueListGrid.h"

namespace {

// Delivers one synthetic mouse event at the widget's centre through sendEvent, so the handler has
// run before the call returns and no turn of the event loop is needed.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // Only a press reports its button as held; moves, releases and double-clicks report no held
    // button, so Move always looks like hovering with the mouse up.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Move(QWidget* target)
{
    SendMouse(target, QEvent::MouseMove);
}

// Sends a press and then a release of the key, as one keystroke arrives from a keyboard.
void SendKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Each test gets a started, shown program. main is taken from program when the fixture is built,
// before SetUp runs, and program is declared first so it already exists then.
class ShownWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        program.start();
        program.show();
    }

    TestProgram program;
    MainWindowKit main = program.main();
};

// A section of the parameter pane, found by its collapse button (the section itself has no name of its own).
CollapsibleSection& Section(const MainWindowKit& main, const char* button)
{
    // Climbs the parent chain from the named tool button to the nearest CollapsibleSection; the
    // button must lie inside one.
    QWidget* widget = &main.control<QToolButton>(button);
    while (widget != nullptr && qobject_cast<CollapsibleSection*>(widget) == nullptr)
        widget = widget->parentWidget();
    return *qobject_cast<CollapsibleSection*>(widget);
}

}   // namespace

using ImageButtons = ShownWindow;

// Walks the Start image through a table of mouse steps. Tag 0 is the normal picture, 1 hover and 2
// pressed, and each step checks the tag, whether pictureChanges moved and the click count. In this
// table only a press followed by a release on the button adds a click, so the stray release and
// the right press add none.
TEST_F(ImageButtons, StateTableOfTheStartButton)
{
    ImageButton* start = &main.control<ImageButton>("imgStart");
    int clicks = 0;
    const QObject counting;   // the window outlives this count
    // The connection's context object drops the lambda when counting is destroyed, so nothing
    // writes to clicks after the test returns.
    QObject::connect(start, &ImageButton::clicked, &counting, [&] { ++clicks; });
    const struct {
        const char* step;
        std::function<void()> act;
        int tag;
        bool redrawn;
        int clicks;
    } steps[] = {
        {"starts normal", [] {}, 0, false, 0},
        {"move onto it shows hover", [&] { Move(start); }, 1, true, 0},
        {"moving on it again redraws nothing", [&] { Move(start); }, 1, false, 0},
        {"press shows pressed", [&] { SendMouse(start, QEvent::MouseButtonPress, Qt::LeftButton); }, 2, true, 0},
        {"moving while pressed keeps pressed", [&] { Move(start); }, 2, false, 0},
        {"release shows hover and clicks", [&] { SendMouse(start, QEvent::MouseButtonRelease, Qt::LeftButton); }, 1,
         true, 1},
        {"a move over the panel behind restores normal", [&] { Move(&main.control<QLabel>("Image3")); }, 0, true, 1},
        {"another move there redraws nothing", [&] { Move(&main.control<QLabel>("Image3")); }, 0, false, 1},
        {"hover again", [&] { Move(start); }, 1, true, 1},
        {"a move over the bottom strip restores normal", [&] { Move(&main.control<QFrame>("panBottomRight")); }, 0,
         true, 1},
        {"a release without a press changes nothing",
         [&] { SendMouse(start, QEvent::MouseButtonRelease, Qt::LeftButton); }, 0, false, 1},
        {"a right press also shows pressed", [&] { SendMouse(start, QEvent::MouseButtonPress, Qt::RightButton); }, 2,
         true, 1},
        {"leaving elsewhere keeps the pressed picture", [&] { Move(main.taskList().viewport()); }, 2, false, 1},
    };
    for (const auto& step : steps) {
        // Comparing the counter before and after each step tells a real picture change from a move
        // that leaves the picture as it was.
        const int before = start->pictureChanges();
        step.act();
        EXPECT_EQ(start->tag(), step.tag) << step.step;
        EXPECT_EQ(start->pictureChanges() != before, step.redrawn) << step.step;
        EXPECT_EQ(clicks, step.clicks) << step.step;
    }
    // The click with an empty list starts nothing.
    EXPECT_EQ(main.convertState(), 0);
    // Start is still shown because no run swapped it for Stop.
    EXPECT_TRUE(main.control<ImageButton>("imgStart").isVisible());
}

TEST_F(ImageButtons, HiddenButtonKeepsItsStateAndShownOneIsRestored)
{
    // Stop is put in the pressed state while hidden; the move off Start below must reset only the
    // shown button and leave Stop at tag 2.
    main.control<ImageButton>("imgStop").showState(2);   // hidden, as before any run
    Move(&main.control<ImageButton>("imgStart"));
    ASSERT_EQ(main.control<ImageButton>("imgStart").tag(), 1);
    Move(&main.control<QLabel>("Image3"));
    EXPECT_EQ(main.control<ImageButton>("imgStart").tag(), 0);
    EXPECT_EQ(main.control<ImageButton>("imgStop").tag(), 2);
}

TEST_F(ImageButtons, KeyboardReachesAndClicksThem)
{
    ImageButton* start = &main.control<ImageButton>("imgStart");
    // TabFocus is one bit of the policy, so the bit is checked rather than an exact policy value.
    EXPECT_TRUE(start->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(start->accessibleName(), QStringLiteral("Start"));
    EXPECT_EQ(main.control<ImageButton>("imgStop").accessibleName(), QStringLiteral("Stop conversion"));
    int clicks = 0;
    const QObject counting;   // the window outlives this count
    QObject::connect(start, &ImageButton::clicked, &counting, [&] { ++clicks; });
    // Space, Return and Enter each count one click, three in all.
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)})
        SendKey(start, key);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(start->tag(), 0);   // the keyboard does not change the pictures
}

using Sections = ShownWindow;

// Collapses and re-expands each section, by its button or, for Audio, by a double-click on the
// title panel. Collapsed grids are 1 pixel high with a + button. On re-expansion each grid is one
// pixel taller than at first (54 to 55, 108 to 109), and the table records this.
TEST_F(Sections, CollapseAndExpandFromButtonHandlerAndTitle)
{
    const struct {
        CollapsibleSection* section;
        std::function<void()> toggle;
        int startHeight;
        int expanded;
    } cases[] = {
        {&Section(main, "btnOutput"), [&] { Section(main, "btnOutput").button()->click(); }, 54, 55},
        {&Section(main, "btnVideo"), [&] { Section(main, "btnVideo").button()->click(); }, 108, 109},
        {&Section(main, "btnAudio"),
         [&] { SendMouse(Section(main, "btnAudio").titlePanel(), QEvent::MouseButtonDblClick, Qt::LeftButton); }, 108,
         109},
        {&Section(main, "btnAdvanced"), [&] { Section(main, "btnAdvanced").button()->click(); }, 36, 37},
    };
    for (const auto& c : cases) {
        ValueListGrid* grid = c.section->grid();
        const QString name = grid->objectName();
        // Pending events run before each height is read, so the height reflects any queued layout
        // work.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->height(), c.startHeight) << name.toStdString();
        c.toggle();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->height(), 1) << name.toStdString();
        EXPECT_EQ(c.section->button()->text(), QStringLiteral("+")) << name.toStdString();
        c.toggle();
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->height(), c.expanded) << name.toStdString();
        EXPECT_EQ(c.section->button()->text(), QStringLiteral("-")) << name.toStdString();
    }
}

// Builds its own program because the shipped profiles must be copied in before start. Collapsing
// Video and then picking the second profile must leave Video collapsed and Audio expanded.
TEST(SectionsAndProfiles, LoadingAProfileLeavesTheButtonsAlone)
{
    TestProgram program;
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    ASSERT_GE(main.profileSelector().count(), 2);
    main.click("btnVideo");
    ASSERT_EQ(Section(main, "btnVideo").button()->text(), QStringLiteral("+"));
    PickProfile(&main.profileSelector(), 1);
    EXPECT_EQ(Section(main, "btnVideo").button()->text(), QStringLiteral("+"));
    EXPECT_EQ(Section(main, "btnAudio").button()->text(), QStringLiteral("-"));
}

using OutputFolder = ShownWindow;

// Each chosen folder is queued as the next answer of the fake folder dialog. The field shows it
// with exactly one trailing slash, so a path already ending in one, the root included, is shown
// unchanged.
TEST_F(OutputFolder, BrowseTakesTheChosenFolderWithOneSeparator)
{
    const struct {
        QString chosen;
        QString shown;
    } cases[] = {
        {QStringLiteral("/srv/videos"), QStringLiteral("/srv/videos/")},
        {QStringLiteral("/srv/videos/"), QStringLiteral("/srv/videos/")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/srv/name with blanks"), QStringLiteral("/srv/name with blanks/")},
    };
    for (const auto& c : cases) {
        program.Desktop.NextFolders.push_back(c.chosen);
        main.control<QPushButton>("bbtnBrowser").click();
        EXPECT_EQ(main.outputFolder().text(), c.shown);
        EXPECT_EQ(program.Desktop.FolderTitles.last(), QStringLiteral("Select the output directory."));
    }
}

TEST_F(OutputFolder, CancelledBrowseLeavesTheText)
{
    main.outputFolder().setText(QStringLiteral("typed by hand"));
    main.click("bbtnBrowser");   // no answer queued: cancelled
    EXPECT_EQ(main.outputFolder().text(), QStringLiteral("typed by hand"));
    // Exactly one dialog was shown, even though it returned nothing.
    EXPECT_EQ(program.Desktop.FolderTitles.size(), 1);
}

// Only the existing folder is handed to the desktop to open. A missing path, a file and an empty
// field open nothing, and none of them brings up a message.
TEST_F(OutputFolder, OpenOnlyOpensAnExistingFolder)
{
    const QString existing = program.folder();
    const QString file = program.path(QStringLiteral("Preferences.ini"));
    const struct {
        QString text;
        bool opened;
    } cases[] = {
        {existing, true},
        {program.path(QStringLiteral("missing")), false},
        {file, false},   // a file is not a folder
        {QString(), false},
    };
    for (const auto& c : cases) {
        // Cleared per case so each expectation sees only its own click.
        program.Desktop.Opened.clear();
        main.outputFolder().setText(c.text);
        main.control<QPushButton>("bbtnOpen").click();
        EXPECT_EQ(program.Desktop.Opened, c.opened ? QStringList{c.text} : QStringList{}) << c.text.toStdString();
    }
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
}

using Help = ShownWindow;

TEST_F(Help, MissingPageDoesNothingAndPresentPageOpens)
{
    // With no help page in the program folder, the tool button opens nothing, shows no message and
    // leaves the window enabled.
    main.control<QToolButton>("SpeedButton2").click();
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    EXPECT_TRUE(main.widget().isEnabled());

    // Once the page exists, the tbtnHelp command opens it by its full path in the program folder.
    program.writeFile(QStringLiteral("Clipstream.html"), "<html></html>");
    ASSERT_TRUE(main.trigger("tbtnHelp"));
    EXPECT_EQ(program.Desktop.Opened, QStringList{program.path(QStringLiteral("Clipstream.html"))});
}

TEST(HelpPage, ShipsBesideTheProgram)
{
    // The build copies the page into the program folder.
    EXPECT_TRUE(QFileInfo(QStringLiteral(LUMORA_PROGRAM_DIR "/Clipstream.html")).isFile());
    // The page is read from the data folder, and each label named below must appear in its text.
    QFile page(QStringLiteral(LUMORA_DATA_DIR "/Clipstream.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    for (const char* words : {"Add File", "Add Dir", "New Filename", "Start Time", "End Time", "Settings", "Start",
                              "Stop", "Pause / Resume", "Profiles"})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words;
}
