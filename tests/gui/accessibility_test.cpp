// Screen readers and keyboard users: every control a person operates has a
// name and can be reached with Tab, and the lists expose their cells.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStyleFactory>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "support/IntakeWait.h"
#include "ui/SettingForm.h"
#include "ui/Skin.h"
#include "ui/SizeForm.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "ui/AboutForm.h"
#include "ui/ImageButton.h"
#include "ui/ValueListGrid.h"
#include "ui/WidgetMaking.h"

namespace {

// Qt's own inner parts (scroll bars of views, headers) are named by Qt.
bool IsQtInternal(const QWidget* widget)
{
    for (const QObject* part = widget; part; part = part->parent())
        if (part->objectName().startsWith(QLatin1String("qt_")))
            return true;
    return qobject_cast<const QScrollBar*>(widget) || qobject_cast<const QHeaderView*>(widget);
}

bool IsOperable(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || dynamic_cast<const LinkLabel*>(widget);
}

QString AccessibleName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

QStringList CellNames(QWidget* view)
{
    QStringList names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    if (!face)
        return names;
    for (int i = 0; i < face->childCount(); ++i)
        if (QAccessibleInterface* cell = face->child(i))
            names << cell->text(QAccessible::Name);
    return names;
}

// The Tab key, to the focused control or, before any has the focus, to the active window.
void PressTab()
{
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (!focus)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focus, &tab);
    QCoreApplication::processEvents();
}

// Makes `window` the active window, as a click on it would.
void Activate(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// Every control the Tab key lands on in `window`, going round it more than once.
QSet<QWidget*> TabStops(QWidget* window)
{
    Activate(window);
    QSet<QWidget*> stops;
    for (int i = 0; i < 300; ++i) {
        stops.insert(QApplication::focusWidget());
        PressTab();
    }
    return stops;
}

// Presses Tab until `target` has the focus; false when the Tab key never gets there.
bool TabTo(QWidget* target)
{
    Activate(target->window());
    for (int i = 0; i < 300 && QApplication::focusWidget() != target; ++i)
        PressTab();
    return QApplication::focusWidget() == target;
}

// How far the most changed pixel of two pictures of one widget moved, in the
// largest of its colour channels (0 to 255).
int StrongestChange(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return 255;
    int strongest = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            strongest = std::max({strongest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
        }
    }
    return strongest;
}

// A change a person sees at a glance, not a faint tint.
constexpr int ClearlySeen = 100;

// The program's own look for the life of the object.
class SkinApplied {
public:
    SkinApplied() { QApplication::setStyle(NewSkinStyle()); }
    ~SkinApplied() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

}   // namespace

TEST(Accessibility, EveryOperableControlHasANameAndTakesTabFocus)
{
    TestProgram program;
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    main.drop({program.path(QStringLiteral("first.mp4"))});   // the placeholder goes
    // The dialogs as they are when shown.
    main.windows().AboutForm->ensureBuilt();
    main.windows().SettingForm->ensureBuilt();
    main.windows().SizeForm->ensureBuilt();
    // Both pages of the settings dialog: the Profiles page is made when first shown.
    Child<QTabWidget>(*main.windows().SettingForm, "pgcSetting")->setCurrentIndex(1);
    WaitForIntake(main);
    QWidget* windows[] = {&main.widget(), main.windows().AboutForm, main.windows().SettingForm,
                          main.windows().SizeForm};
    int checked = 0;
    for (QWidget* window : windows) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!IsOperable(widget) || IsQtInternal(widget))
                continue;
            // A view's in-place editors belong to the view.
            if (qobject_cast<QAbstractItemView*>(widget->parentWidget()) ||
                widget->parentWidget()->inherits("QComboBox"))
                continue;
            ++checked;
            const std::string where = (window->objectName() + QLatin1Char('.') + widget->objectName()).toStdString();
            const QString name = AccessibleName(widget);
            EXPECT_FALSE(name.trimmed().isEmpty()) << where;
            EXPECT_FALSE(name.contains(QLatin1Char('&'))) << where << ": " << name.toStdString();
            EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus) << where;
            // Two controls of one window never read the same.
            for (QWidget* other : window->findChildren<QWidget*>()) {
                if (other == widget || other->window() != widget->window() || !IsOperable(other) || IsQtInternal(other))
                    continue;
                EXPECT_NE(AccessibleName(other).toStdString(), name.toStdString())
                    << where << " and " << other->objectName().toStdString();
            }
        }
    }
    EXPECT_GT(checked, 30);

    // Picture and flat buttons are named by their hints.
    const struct {
        QWidget* widget;
        const char* name;
    } hinted[] = {{&main.control<ImageButton>("imgStart"), "Start"},
                  {&main.control<ImageButton>("imgStop"), "Stop conversion"},
                  {&main.control<QToolButton>("sbtnPlay"), "Play"},
                  {&main.control<QToolButton>("sbtnPause"), "Pause / Resume"},
                  {&main.control<QToolButton>("sbtnStop"), "Stop preview"},
                  {&main.control<QToolButton>("sbtnAddFile"), "Add File"},
                  {&main.control<QToolButton>("sbtnDelete"), "Delete"},
                  {&main.control<QPushButton>("bbtnBrowser"), "Browse"},
                  {&main.control<QToolButton>("SpeedButton2"), "Help"}};
    for (const auto& h : hinted)
        EXPECT_EQ(AccessibleName(h.widget), QLatin1String(h.name));
}

TEST(Accessibility, TaskListAndGridsExposeTheirCells)
{
    TestProgram program;
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    const QString input = program.path(QStringLiteral("holiday.mp4"));
    main.drop({input});
    WaitForIntake(main);
    QCoreApplication::processEvents();   // the view lays out its rows

    EXPECT_EQ(AccessibleName(&main.taskList()), QStringLiteral("Task List"));
    const QStringList listCells = CellNames(&main.taskList());
    EXPECT_TRUE(listCells.contains(input)) << listCells.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listCells.contains(QStringLiteral("OK")));

    const QStringList gridCells = CellNames(&main.grid("vleVideo"));
    EXPECT_TRUE(gridCells.contains(QStringLiteral("Video Size"))) << gridCells.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gridCells.contains(main.grid("vleVideo").valueOf(QStringLiteral("Video Size"))));
}

TEST(Accessibility, BothStopButtonsKeepTheirHintButReadApart)
{
    TestProgram program;
    MainWindowKit main = program.start();
    EXPECT_EQ(main.control<QToolButton>("sbtnStop").toolTip(), QStringLiteral("Stop"));
    EXPECT_EQ(main.control<ImageButton>("imgStop").toolTip(), QStringLiteral("Stop"));
    EXPECT_NE(AccessibleName(&main.control<QToolButton>("sbtnStop")),
              AccessibleName(&main.control<ImageButton>("imgStop")));
}

TEST(Accessibility, MainWindowReadsAsAWindow)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&main.widget());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Window);
    EXPECT_EQ(face->text(QAccessible::Name), main.widget().windowTitle());
    // Its controls are still found through it.
    bool listFound = false;
    for (int i = 0; i < face->childCount(); ++i)
        listFound = listFound || face->child(i)->object() == &main.control<QFrame>("panMain");
    EXPECT_TRUE(listFound);
}

TEST(Accessibility, ControlsUnderThePlaceholderAreOutOfReachUntilItGoes)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    // The small tool bar's buttons go out of sight; the empty list stays laid
    // out under the placeholder but the Tab key passes it by.
    const struct {
        QWidget* widget;
        bool hidden;
    } covered[] = {{&main.taskList(), false},
                   {&main.control<QToolButton>("sbtnDelete"), true},
                   {&main.control<QToolButton>("sbtnClear"), true},
                   {&main.control<QToolButton>("sbtnUp"), true},
                   {&main.control<QToolButton>("sbtnDown"), true},
                   {&main.control<QToolButton>("SpeedButton1"), true},
                   {&main.control<QToolButton>("SpeedButton2"), true}};
    ASSERT_TRUE(main.control<QFrame>("panbg").isVisible());
    QSet<QWidget*> stops = TabStops(&main.widget());
    EXPECT_TRUE(stops.contains(&main.control<QToolButton>("sbtnAddFile")));   // the walk went round the window
    for (const auto& c : covered) {
        const std::string name = c.widget->objectName().toStdString();
        EXPECT_FALSE(stops.contains(c.widget)) << name;
        EXPECT_EQ(c.widget->isVisible(), !c.hidden) << name;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.widget)->state().invisible, c.hidden) << name;
    }

    main.drop({program.path(QStringLiteral("first.mp4"))});
    WaitForIntake(main);
    ASSERT_FALSE(main.control<QFrame>("panbg").isVisible());
    stops = TabStops(&main.widget());
    for (const auto& c : covered) {
        EXPECT_TRUE(c.widget->isVisible()) << c.widget->objectName().toStdString();
        EXPECT_TRUE(stops.contains(c.widget) || !c.widget->isEnabled()) << c.widget->objectName().toStdString();
    }
    EXPECT_TRUE(stops.contains(&main.taskList()));
    EXPECT_TRUE(stops.contains(&main.control<QToolButton>("SpeedButton1")));
}

TEST(Accessibility, KeyboardFocusIsDrawnOnThePositionBarScrollBoxAndLinks)
{
    SkinApplied skin;
    TestProgram program;
    program.copyShippedProfiles();
    MainWindowKit main = program.start();
    program.show();
    main.drop({program.path(QStringLiteral("first.mp4"))});
    WaitForIntake(main);
    TAboutForm& about = *main.windows().AboutForm;
    about.ensureBuilt();

    const struct {
        QWidget* widget;
        std::function<void()> open;
    } targets[] = {
        {&main.control<QSlider>("TrackBar"), [] {}},
        {&main.control<QScrollArea>("ScrollBox1"), [] {}},
        {Child<QLabel>(about, "labWebsite"), [&] { main.trigger("tbtnAbout"); }},
        {Child<QLabel>(about, "labMore"), [&] { main.trigger("tbtnAbout"); }},
    };
    for (const auto& target : targets) {
        const std::string name = target.widget->objectName().toStdString();
        target.open();
        QCoreApplication::processEvents();
        const QImage unfocused = target.widget->grab().toImage();
        ASSERT_TRUE(TabTo(target.widget)) << name;
        const QImage focused = target.widget->grab().toImage();
        EXPECT_GE(StrongestChange(unfocused, focused), ClearlySeen) << name;
        about.close();
    }
}
