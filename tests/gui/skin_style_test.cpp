// The main window's controls are drawn by the skin's style, the dialogs' by the
// skin's sheet: a control looks the same either way, in every state a person
// can put it in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHoverEvent>
#include <QCursor>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleFactory>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <iterator>
#include <vector>

#include "support/EventWait.h"
#include "ui/CollapsibleSection.h"
#include "ui/Skin.h"
#include "ui/ValueListGrid.h"
#include "ui/WidgetMaking.h"

namespace {

// The skin's style for the life of the object, as the program applies it.
class SkinStyleApplied {
public:
    SkinStyleApplied() { QApplication::setStyle(NewSkinStyle()); }
    ~SkinStyleApplied() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }
};

struct Drawn {
    QImage Picture;
    QString State;   // what the control was put in, as a check that it took
};

struct Case {
    const char* name;
    QSize size;
    // Makes the control in `host`; returns the widget to picture.
    std::function<QWidget*(QWidget& host)> make;
    // Puts it in the state to compare; returns a word on it.
    std::function<QString(QWidget& control)> state;
    // A window of its own to picture instead (a tip, a dropped list).
    std::function<QWidget*(QWidget& control)> popup = {};
    // What the control carried itself when the sheet drew it, beside the sheet.
    std::function<void(QWidget& control)> ownRules = {};
};

QString Focus(QWidget& control)
{
    control.window()->activateWindow();
    control.setFocus(Qt::TabFocusReason);
    RunEventsUntil([&control] { return control.hasFocus(); });
    return control.hasFocus() ? QStringLiteral("focused") : QStringLiteral("no focus");
}

QString Hover(QWidget& control)
{
    const QPoint inside(control.width() / 2, control.height() / 2);
    QCursor::setPos(control.mapToGlobal(inside));
    RunEventsUntil([&control] { return control.underMouse(); });
    return control.underMouse() ? QStringLiteral("hovered") : QStringLiteral("not hovered");
}

QString Plain(QWidget&)
{
    return QStringLiteral("plain");
}

QString Disable(QWidget& control)
{
    control.setEnabled(false);
    return QStringLiteral("disabled");
}

// The control drawn inside a part of a window that carries the skin's sheet,
// or by the style; pictured over the window's own background.
Drawn Draw(const Case& c, bool bySheet)
{
    QWidget window;
    window.setFixedSize(c.size + QSize(0, 30));
    QWidget host(&window);
    host.setGeometry(QRect(QPoint(0, 0), window.size()));
    if (bySheet)
        host.setStyleSheet(SkinStyleSheet());
    // Where the keyboard is unless a case puts it on the control.
    QLineEdit elsewhere(&window);
    elsewhere.setGeometry(0, c.size.height() + 4, 40, 22);
    QWidget* control = c.make(host);
    if (bySheet && c.ownRules)
        c.ownRules(*control);
    control->setGeometry(QRect(QPoint(0, 0), c.size));
    // Away from the pointer: hovering is a case of its own.
    window.move(QCursor::pos() + QPoint(200, 200));
    window.show();
    window.activateWindow();
    elsewhere.setFocus();
    QCoreApplication::processEvents();
    const QString state = c.state(*control);
    QCoreApplication::processEvents();
    if (c.popup) {
        QWidget* popup = c.popup(*control);
        if (!popup)
            return {QImage(), QStringLiteral("no popup")};
        Drawn drawn{popup->grab().toImage().convertToFormat(QImage::Format_RGB32), state};
        popup->hide();
        return drawn;
    }
    return {window.grab(QRect(QPoint(0, 0), c.size)).toImage().convertToFormat(QImage::Format_RGB32), state};
}

template <typename Control>
std::function<QWidget*(QWidget&)> Made(std::function<void(Control&)> setUp = {})
{
    return [setUp](QWidget& host) {
        auto* control = new Control(&host);
        if (setUp)
            setUp(*control);
        return control;
    };
}

QWidget* ListWithScrollBar(QWidget& host)
{
    auto* list = new QTreeWidget(&host);
    list->setHeaderLabels({QStringLiteral("Input File"), QStringLiteral("Size")});
    for (int row = 0; row < 40; ++row)
        list->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("clip %1.mp4").arg(row), QStringLiteral("1 MB")}));
    return list;
}

// The task list's header has a colour of its own.
QWidget* TaskListHeader(QWidget& host)
{
    auto* list = static_cast<QTreeWidget*>(ListWithScrollBar(host));
    QPalette colours = list->header()->palette();
    colours.setColor(QPalette::Button, QColor(202, 227, 255));
    list->header()->setPalette(colours);
    return list;
}

void TaskListHeaderRules(QWidget& list)
{
    static_cast<QTreeWidget&>(list).header()->setStyleSheet(
        SkinRulesNaming({QStringLiteral("QHeaderView")}) +
        QStringLiteral("QHeaderView::section { background-color: rgb(202, 227, 255); }"));
}

// The preview's position bar, a third of the way.
QWidget* PositionBar(QWidget& host)
{
    auto* bar = new QSlider(Qt::Horizontal, &host);
    bar->setRange(0, 90);
    bar->setValue(30);
    bar->setTickPosition(QSlider::TicksAbove);
    return bar;
}

// The pointer on the position bar's handle.
QString OnHandle(QWidget& control)
{
    auto& bar = static_cast<QSlider&>(control);
    const QRect groove = bar.rect().adjusted(2, 0, -2, 0);
    const QPoint onHandle(groove.x() + 6 + (groove.width() - 12) * bar.value() / bar.maximum(), bar.height() / 2);
    QCursor::setPos(bar.mapToGlobal(onHandle));
    QHoverEvent move(QEvent::HoverMove, QPointF(onHandle), QPointF(bar.mapToGlobal(onHandle)), QPointF(onHandle));
    QCoreApplication::sendEvent(&bar, &move);
    RunEventsUntil([&bar] { return bar.underMouse(); });
    return bar.underMouse() ? QStringLiteral("hovered") : QStringLiteral("not hovered");
}

std::function<QWidget*(QWidget&)> ProgressBar(int done)
{
    return [done](QWidget& host) {
        auto* bar = new QProgressBar(&host);
        bar->setRange(0, 100);
        bar->setValue(done);
        bar->setTextVisible(false);
        return bar;
    };
}

// The run strip's box, in the strip's ink.
QWidget* RunStripBox(QWidget& host)
{
    auto* box = new QCheckBox(QStringLiteral("Stop after the current task"), &host);
    box->setObjectName(QStringLiteral("chkStopAfterCurrent"));
    setCheckBoxInk(box, QColor(235, 235, 235));
    return box;
}

// The pointer on the list's scroll bar handle (at the top: the list is at its start).
QString HandleHovered(QWidget& list)
{
    QScrollBar* bar = static_cast<QTreeWidget&>(list).verticalScrollBar();
    const QPoint onHandle(bar->width() / 2, 8);
    QCursor::setPos(bar->mapToGlobal(onHandle));
    QMouseEvent move(QEvent::MouseMove, QPointF(onHandle), QPointF(bar->mapToGlobal(onHandle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    RunEventsUntil([bar] { return bar->underMouse(); });
    return bar->underMouse() ? QStringLiteral("hovered") : QStringLiteral("not hovered");
}

QWidget* Section(QWidget& host)
{
    auto* section = new CollapsibleSection(QStringLiteral("Video"), QStringLiteral("panVideo"),
                                           QStringLiteral("btnVideo"), 95, false, &host);
    section->grid()->appendRow(QStringLiteral("Video Codec"), QStringLiteral("H.264"));
    return section;
}

// A state of the section's "-" button.
std::function<QString(QWidget&)> OnItsButton(QString (*state)(QWidget&))
{
    return [state](QWidget& section) { return state(*static_cast<CollapsibleSection&>(section).button()); };
}

QWidget* GridEditor(QWidget& host)
{
    auto* grid = new ValueListGrid(95, &host);
    grid->appendRow(QStringLiteral("New Filename"), QStringLiteral("holiday"));
    grid->setCurrentGridRow(0);
    return grid;
}

QString OpenEditor(QWidget& control)
{
    auto& grid = static_cast<ValueListGrid&>(control);
    grid.setFocus();
    grid.editItem(grid.item(0, 1));
    QCoreApplication::processEvents();
    return grid.openEditor() ? QStringLiteral("editing") : QStringLiteral("no editor");
}

const auto Button = Made<QPushButton>([](QPushButton& b) { b.setText(QStringLiteral("&Browse")); });
const auto TextBox = Made<QLineEdit>([](QLineEdit& e) { e.setText(QStringLiteral("/tmp/out/")); });
const auto DropDown = Made<QComboBox>([](QComboBox& c) {
    c.addItems({QStringLiteral("iPhone 3G and Phones - 480x320"), QStringLiteral("Other")});
});

// A push button with one of its switches on.
std::function<QString(QWidget&)> Switched(void (QPushButton::*turnOn)(bool), const char* word)
{
    return [turnOn, word](QWidget& button) {
        (static_cast<QPushButton&>(button).*turnOn)(true);
        return QString::fromUtf8(word);
    };
}

const Case Cases[] = {
    {"push button", {75, 27}, Button, Plain},
    {"push button, hovered", {75, 27}, Button, Hover},
    {"push button, pressed", {75, 27}, Button, Switched(&QPushButton::setDown, "down")},
    {"push button, default", {75, 27}, Button, Switched(&QPushButton::setDefault, "default")},
    {"push button, focused", {75, 27}, Button, Focus},
    {"push button, disabled", {75, 27}, Button, Disable},
    {"text box", {200, 23}, TextBox, Plain},
    {"text box, focused", {200, 23}, TextBox, Focus},
    {"text box, disabled", {200, 23}, TextBox, Disable},
    {"drop-down list", {250, 23}, DropDown, Plain},
    {"drop-down list, focused", {250, 23}, DropDown, Focus},
    {"drop-down list, disabled", {250, 23}, DropDown, Disable},
    {"list with a scroll bar", {220, 120}, ListWithScrollBar, Plain},
    {"list with a scroll bar, focused", {220, 120}, ListWithScrollBar, Focus},
    {"list with a scroll bar, its handle hovered", {220, 120}, ListWithScrollBar, HandleHovered},
    {"scroll box, focused", {120, 80}, Made<QScrollArea>(), Focus},
    {"section", {200, 60}, Section, Plain},
    {"section, its button hovered", {200, 60}, Section, OnItsButton(Hover)},
    {"section, its button focused", {200, 60}, Section, OnItsButton(Focus)},
    {"grid editor", {220, 40}, GridEditor, OpenEditor},
    {"task list header", {220, 60}, TaskListHeader, Plain, {}, TaskListHeaderRules},
    {"position bar", {227, 21}, PositionBar, Plain},
    {"position bar, its handle hovered", {227, 21}, PositionBar, OnHandle},
    {"position bar, focused", {227, 21}, PositionBar, Focus},
    {"progress bar, not started", {210, 16}, ProgressBar(0), Plain},
    {"progress bar, a third done", {210, 16}, ProgressBar(33), Plain},
    {"progress bar, done", {210, 16}, ProgressBar(100), Plain},
    {"check box on the run strip", {200, 20}, RunStripBox, Plain},
    {"check box on the run strip, ticked",
     {200, 20},
     RunStripBox,
     [](QWidget& box) {
         static_cast<QCheckBox&>(box).setChecked(true);
         return QStringLiteral("ticked");
     }},
};

QString ShowTip(QWidget& control)
{
    QToolTip::showText(control.mapToGlobal(QPoint(4, 4)), QStringLiteral("Stop after the current task"), &control);
    return QToolTip::isVisible() ? QStringLiteral("tip shown") : QStringLiteral("no tip");
}

QWidget* Tip(QWidget&)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible())
            return window;
    return nullptr;
}

QString DropDownShown(QWidget& control)
{
    auto& list = static_cast<QComboBox&>(control);
    for (int more = 0; more < 30; ++more)
        list.addItem(QStringLiteral("Profile %1").arg(more));
    // Opened as a person opens it: the first time, with a press.
    const QPointF arrow(list.width() - 8, list.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, list.mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &press);
    QCoreApplication::processEvents();
    return list.view()->isVisible() ? QStringLiteral("dropped") : QStringLiteral("not dropped");
}

QWidget* DroppedList(QWidget& control)
{
    return static_cast<QComboBox&>(control).view()->window();
}

// A text box's own menu, as a right click opens it (it goes with its box).
QPointer<QMenu> g_menu;

QString MenuOpened(QWidget& control)
{
    g_menu = static_cast<QLineEdit&>(control).createStandardContextMenu();
    g_menu->setParent(&control, g_menu->windowFlags());
    g_menu->popup(control.mapToGlobal(QPoint(4, 4)));
    QCoreApplication::processEvents();
    return g_menu->isVisible() ? QStringLiteral("menu") : QStringLiteral("no menu");
}

QWidget* OpenedMenu(QWidget&)
{
    return g_menu;
}

const Case Popups[] = {
    {"text box's menu", {200, 23}, TextBox, MenuOpened, OpenedMenu},
    {"tool tip", {75, 27}, Button, ShowTip, Tip},
    {"dropped list", {250, 23}, DropDown, DropDownShown, DroppedList},
};

}   // namespace

TEST(SkinStyle, DrawsTheMainWindowsControlsAsTheSheetDrawsThem)
{
    const SkinStyleApplied skin;
    std::vector<Case> all(std::begin(Cases), std::end(Cases));
    all.insert(all.end(), std::begin(Popups), std::end(Popups));
    for (const Case& c : all) {
        const Drawn bySheet = Draw(c, true);
        const Drawn byStyle = Draw(c, false);
        EXPECT_EQ(byStyle.State, bySheet.State) << c.name;
        EXPECT_NE(bySheet.State, QStringLiteral("no focus")) << c.name;
        EXPECT_NE(bySheet.State, QStringLiteral("not hovered")) << c.name;
        if (byStyle.Picture != bySheet.Picture) {
            bySheet.Picture.save(QStringLiteral("/tmp/skin-%1-sheet.png").arg(QString::fromUtf8(c.name)));
            byStyle.Picture.save(QStringLiteral("/tmp/skin-%1-style.png").arg(QString::fromUtf8(c.name)));
        }
        EXPECT_TRUE(byStyle.Picture == bySheet.Picture) << c.name;
    }
}
