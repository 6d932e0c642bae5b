// The key/value grid, its collapsible sections and the balloon tip, driven as
// real widgets.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "platform/BalloonTip.h"
#include "ui/CollapsibleSection.h"
#include "ui/ValueListGrid.h"
#include "look/ValueListGridColours.h"

namespace {

// Input as the platform delivers it: a press first gives the focus to the
// nearest widget that takes focus by click, keys go to the focus widget.
void press(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Walks from the target up through its parents and focuses the first widget that accepts click
    // focus, so a click on a grid's viewport focuses the grid itself; without this, key() and
    // type() would deliver keys to whatever held the focus before the click.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (w->focusPolicy() & Qt::ClickFocus) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    // The pressed button is passed both as the changed button and as the held buttons, and the
    // global position is mapped from the target, so a handler reading either coordinate sees the
    // same point.
    QMouseEvent event(QEvent::MouseButtonPress, pos, target->mapToGlobal(pos), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void release(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // After a release no button is held any more, hence Qt::NoButton as the buttons state.
    QMouseEvent event(QEvent::MouseButtonRelease, pos, target->mapToGlobal(pos), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A click is a press and a release at the same point with no move between them, so the
    // receiver never sees a drag.
    press(target, pos, button);
    release(target, pos, button);
}

void drag(QWidget* target, const QPoint& to)
{
    // No button changes but the left one is held, so the receiver sees a left-button drag;
    // ColumnBorderCanBeDragged sends this between its press and its release.
    QMouseEvent event(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void keyTo(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    // An ASSERT in a void helper only returns from the helper, so with no focus widget the key is
    // dropped and the test goes on, marked as failed.
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    // Editors commit Enter through the event queue.
    QCoreApplication::processEvents();
}

// The key goes to whichever widget holds the focus now, which is an open editor rather than the
// grid once typing has opened one.
void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    keyTo(QApplication::focusWidget(), key, modifiers);
}

void type(const QString& text)
{
    for (const QChar c : text) {
        // Letters map to Qt::Key_A to Key_Z by their upper-case offset, e.g. 'c' gives Key_A + 2 =
        // Key_C; other characters use their Unicode value, which for ASCII digits equals the Qt
        // key code, e.g. '7' is 0x37 = Key_7. The character also goes as the event text, so
        // editors insert it.
        const int code = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        keyTo(QApplication::focusWidget(), code, Qt::NoModifier, QString(c));
    }
}

void showActive(QWidget& window)
{
    // The window is also made active, because the grid's drawing and its focus handling depend on
    // the window being active; processEvents delivers the show and activation events before the
    // test acts.
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

// A layout change travels up one parent per turn of the event loop.
void settleLayouts()
{
    // A fixed number of turns with no condition to wait on; widgets nested deeper than four
    // parents would need more turns.
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::processEvents();
}

QPoint cell(const ValueListGrid& grid, int row, int column)
{
    // The centre is in viewport coordinates, so callers send the mouse events to grid.viewport(),
    // not to the grid.
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// The pixels of one cell, its grid line left out.
QImage cellImage(ValueListGrid& grid, int row, int column)
{
    // Shrinking the rect by one pixel on the right and bottom leaves out the grid line, e.g. a
    // cell 18 pixels high gives an image 17 rows high.
    const QRect rect = grid.visualRect(grid.model()->index(row, column)).adjusted(0, 0, -1, -1);
    return grid.viewport()->grab(rect).toImage();
}

int darkestGray(const QImage& image)
{
    // Starts from white and keeps the lowest qGray over every pixel; an empty image gives 255.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

QColor keyBackground(ValueListGrid& grid, int row)
{
    // Sampled one pixel in from the cell's top-left corner.
    return cellImage(grid, row, 0).pixelColor(1, 1);
}

// A window with one grid and an edit box to take the focus away.
struct GridWindow {
    // The layout reparents the grid and the edit box to this window, so both are destroyed with
    // the GridWindow.
    QWidget window;
    // ColumnBorderCanBeDragged expects column 0 to start 95 pixels wide, the value given here.
    ValueListGrid* grid = new ValueListGrid(95);
    QLineEdit* elsewhere = new QLineEdit;

    // Rows get keys only and their values stay empty until a test sets them; the window is shown
    // and active before the constructor returns, so tests can click at once.
    explicit GridWindow(const QStringList& keys = {})
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        window.resize(240, 200);
        for (const QString& k : keys)
            grid->appendRow(k);
        showActive(window);
    }
};

}   // namespace

// The cases show that only ASCII A-Z fold case, that spacing must match exactly and an empty key
// finds nothing, and that among keys differing only in case the lowest row wins; "GRÖSSE" misses
// "Größe" because neither Ö nor ß is folded.
TEST(ValueListGrid, FindsRowsByKeyIgnoringLetterCaseOfAToZOnly)
{
    ValueListGrid grid;
    for (const char* k : {"Video Codec", "Video Size", "VIDEO SIZE", "Größe"})
        grid.appendRow(QString::fromUtf8(k), QStringLiteral("v"));

    const struct {
        const char* key;
        int row;
    } cases[] = {
        {"Video Size", 1},  {"video size", 1},   {"VIDEO SIZE", 1},   // the first match wins
        {"vIdEo cOdEc", 0}, {"Video  Size", -1}, {"Video Size ", -1}, {"", -1},
        {"Größe", 3},       {"GRÖSSE", -1},      {"grösse", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.findRow(QString::fromUtf8(c.key)), c.row) << c.key;
}

TEST(ValueListGrid, SetValueOfChangesTheKeyedRowOrAppendsItAndReportsEveryChange)
{
    ValueListGrid grid;
    std::vector<int> changed;
    // Records the row of every valueChanged signal in the order emitted.
    QObject::connect(&grid, &ValueListGrid::valueChanged, &grid, [&](int row) { changed.push_back(row); });

    grid.appendRow(QStringLiteral("Start Time"), QStringLiteral("00:00:00.0"));
    // "start time" matches row 0 with its case ignored, so row 0 changes.
    grid.setValueOf(QStringLiteral("start time"), QStringLiteral("00:00:30.0"));
    // No row has this key, so a row keyed "End Time" is appended as row 1.
    grid.setValueOf(QStringLiteral("End Time"), QStringLiteral("00:01:10.0"));
    grid.setValue(0, QStringLiteral("00:00:30.0"));   // the same text is no change

    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.key(0), QStringLiteral("Start Time"));
    EXPECT_EQ(grid.value(0), QStringLiteral("00:00:30.0"));
    EXPECT_EQ(grid.key(1), QStringLiteral("End Time"));
    EXPECT_EQ(grid.valueOf(QStringLiteral("END TIME")), QStringLiteral("00:01:10.0"));
    EXPECT_EQ(grid.valueOf(QStringLiteral("Duration")), QString());
    // Three reports: appending row 0 with a value, the change of row 0, and the appended row 1;
    // the repeated text at the setValue call adds none.
    EXPECT_EQ(changed, (std::vector<int>{0, 0, 1}));

    // Row flags are no value change.
    grid.setRowReadOnly(0, true);
    grid.setPickList(1, {QStringLiteral("a")});
    EXPECT_EQ(changed.size(), 3u);

    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 0);
    // An emptied grid has no current row, and reading a row that does not exist gives an empty
    // string.
    EXPECT_EQ(grid.currentGridRow(), -1);
    EXPECT_EQ(grid.value(0), QString());
    grid.setValue(5, QStringLiteral("x"));   // no such row: nothing happens
    grid.appendRow(QStringLiteral("Aspect"));
    EXPECT_EQ(grid.currentGridRow(), 0);   // a refilled grid starts on its first row
}

TEST(ValueListGrid, ReadOnlyPickListIsPickedFromButNotTypedInto)
{
    GridWindow w({QStringLiteral("Video Codec"), QStringLiteral("Video Size")});
    ValueListGrid& grid = *w.grid;
    const QStringList choices{QStringLiteral("Original Size"), QStringLiteral("320x240"),
                              QStringLiteral("Custom Size")};
    grid.setValue(1, QStringLiteral("Original Size"));
    grid.setPickList(1, choices);
    grid.setRowReadOnly(1, true);
    std::vector<int> changed;
    QObject::connect(&grid, &ValueListGrid::valueChanged, &grid, [&](int row) { changed.push_back(row); });

    // A read-only row that has a pick list is not fixed; FixedValuesAreDrawnSilverAndOthersDark
    // draws such a row dark.
    EXPECT_FALSE(grid.isFixedRow(1));
    click(grid.viewport(), cell(grid, 1, 1));   // makes the row current and drops the list down
    // openEditor() gives the grid's open editor widget, or nullptr when none is open.
    auto* combo = qobject_cast<QComboBox*>(grid.openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo->itemText(i), choices[i]);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Original Size"));
    ASSERT_TRUE(combo->view()->isVisible());

    // Keys go to the popup's view, which takes the keyboard while it is open; Down moves from
    // "Original Size" to "320x240" and Return picks it.
    keyTo(combo->view(), Qt::Key_Down);
    keyTo(combo->view(), Qt::Key_Return);
    // An extra turn of the event loop lets the pick reach the grid.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.value(1), QStringLiteral("320x240"));
    // The pick is reported once, for row 1.
    EXPECT_EQ(changed, (std::vector<int>{1}));
    EXPECT_EQ(grid.openEditor(), nullptr);   // a pick is committed at once

    EXPECT_TRUE(grid.hasFocus());   // keyboard work goes on in the grid

    // Typing on the read-only row neither edits nor jumps to another row.
    type(QStringLiteral("Custom"));
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(grid.value(1), QStringLiteral("320x240"));
    EXPECT_EQ(grid.currentGridRow(), 1);

    // Enter opens the list from the keyboard.
    key(Qt::Key_Return);
    combo = qobject_cast<QComboBox*>(grid.openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->view()->isVisible());
    // hidePopup closes the list without a pick; moving the focus away then closes the editor.
    combo->hidePopup();
    w.elsewhere->setFocus();
    EXPECT_EQ(grid.value(1), QStringLiteral("320x240"));   // closed without a pick: unchanged
    EXPECT_EQ(changed.size(), 1u);
}

TEST(ValueListGrid, ValueOutsideThePickListSurvivesOpeningTheList)
{
    GridWindow w({QStringLiteral("Video Size")});
    ValueListGrid& grid = *w.grid;
    grid.setPickList(0, {QStringLiteral("Original Size"), QStringLiteral("Custom Size")});
    grid.setRowReadOnly(0, true);
    grid.setValue(0, QStringLiteral("640x480"));

    click(grid.viewport(), cell(grid, 0, 1));
    auto* combo = qobject_cast<QComboBox*>(grid.openEditor());
    ASSERT_NE(combo, nullptr);
    // Closing the list without a pick must not replace "640x480", which is not among the choices,
    // with a listed item.
    combo->hidePopup();
    w.elsewhere->setFocus();
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(grid.value(0), QStringLiteral("640x480"));
}

TEST(ValueListGrid, FreeRowsTakeTypingAndFixedRowsNone)
{
    GridWindow w({QStringLiteral("Bit Rate"), QStringLiteral("Aspect"), QStringLiteral("Channels")});
    ValueListGrid& grid = *w.grid;
    grid.setValue(1, QStringLiteral("4:3"));
    grid.setRowReadOnly(1, true);
    grid.setValue(2, QStringLiteral("2"));
    grid.setPickList(2, {QStringLiteral("1"), QStringLiteral("2")});   // a pick list that may be typed in

    // The grid takes the focus first, so type() reaches the grid rather than the edit box.
    grid.setFocus();
    grid.setCurrentGridRow(0);
    // The first typed key opens a line editor on the free row and the remaining keys go into that
    // editor.
    type(QStringLiteral("768"));

    EXPECT_NE(qobject_cast<QLineEdit*>(grid.openEditor()), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(grid.value(0), QStringLiteral("768"));

    grid.setCurrentGridRow(1);
    // Row 1 is read-only and has no pick list, so it is fixed: neither typing nor F2 opens an
    // editor.
    type(QStringLiteral("16"));
    key(Qt::Key_F2);
    EXPECT_EQ(grid.openEditor(), nullptr);
    EXPECT_EQ(grid.value(1), QStringLiteral("4:3"));

    grid.setCurrentGridRow(2);
    // Row 2 is not read-only, so typing opens an editable combo, and "6", which is not one of the
    // choices, still becomes the value.
    type(QStringLiteral("6"));
    auto* combo = qobject_cast<QComboBox*>(grid.openEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    key(Qt::Key_Return);
    w.elsewhere->setFocus();
    EXPECT_EQ(grid.value(2), QStringLiteral("6"));
}

TEST(ValueListGrid, ValidateFiresOnceWhenAnEditedCellIsLeft)
{
    GridWindow w({QStringLiteral("New Filename"), QStringLiteral("Start Time"), QStringLiteral("End Time")});
    ValueListGrid& grid = *w.grid;
    std::vector<int> validated;
    QObject::connect(&grid, &ValueListGrid::validate, &grid, [&](int row) { validated.push_back(row); });

    // Moving around without editing validates nothing.
    click(grid.viewport(), cell(grid, 1, 1));
    // The click opened an editor on row 1; Escape closes it unedited, and Down and Up then only
    // move between rows.
    key(Qt::Key_Escape);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    w.elsewhere->setFocus();
    EXPECT_TRUE(validated.empty());

    // Leaving the cell by the mouse: the typed text is in place when validate comes.
    click(grid.viewport(), cell(grid, 1, 1));
    type(QStringLiteral("0:0:30"));
    QString seen;
    // Connected after the recorder, so it runs second and reads the value the grid holds at the
    // moment validate is emitted.
    QObject::connect(&grid, &ValueListGrid::validate, &grid, [&](int row) { seen = grid.value(row); });
    // Leaving row 1 for row 2 fires validate once for row 1, with the typed text already stored.
    click(grid.viewport(), cell(grid, 2, 1));
    EXPECT_EQ(validated, (std::vector<int>{1}));
    EXPECT_EQ(seen, QStringLiteral("0:0:30"));
    // Escape closes row 2's editor unedited, so leaving it for row 0 validates nothing.
    key(Qt::Key_Escape);
    click(grid.viewport(), cell(grid, 0, 1));
    EXPECT_EQ(validated.size(), 1u);

    // Leaving the grid: the focus goes elsewhere while the editor is open.
    key(Qt::Key_Escape);
    type(QStringLiteral("clip.avi"));
    w.elsewhere->setFocus();
    EXPECT_EQ(validated, (std::vector<int>{1, 0}));
    EXPECT_EQ(grid.value(0), QStringLiteral("clip.avi"));
    grid.setFocus();
    // Changing the row and then the focus with no edit adds nothing.
    grid.setCurrentGridRow(2);
    w.elsewhere->setFocus();
    EXPECT_EQ(validated.size(), 2u);

    // Enter stores the text; validate waits until the cell is left.
    grid.setFocus();
    // Row 2 is current and the grid has the focus, so typing opens an editor there.
    type(QStringLiteral("0:1:10"));
    key(Qt::Key_Return);
    EXPECT_EQ(grid.value(2), QStringLiteral("0:1:10"));
    EXPECT_EQ(validated.size(), 2u);
    // Leaving row 2 after its Enter-stored edit is what fires validate for row 2.
    key(Qt::Key_Up);
    EXPECT_EQ(validated, (std::vector<int>{1, 0, 2}));

    // The program's own changes are no edit.
    grid.setValue(1, QStringLiteral("00:00:10.0"));
    key(Qt::Key_Down);
    w.elsewhere->setFocus();
    EXPECT_EQ(validated.size(), 3u);
}

TEST(ValueListGrid, MousePressCanKeepTheEditorClosed)
{
    GridWindow w({QStringLiteral("New Filename"), QStringLiteral("Start Time")});
    ValueListGrid& grid = *w.grid;
    bool refuse = true;
    std::vector<Qt::MouseButton> presses;
    int clicks = 0;
    // mousePressed comes before the editor would open, so calling cancelEditOnPress from the
    // handler keeps the editor closed for that press only.
    QObject::connect(&grid, &ValueListGrid::mousePressed, &grid, [&](Qt::MouseButton button) {
        presses.push_back(button);
        if (refuse)
            grid.cancelEditOnPress();
    });
    QObject::connect(&grid, &ValueListGrid::clicked, &grid, [&] { ++clicks; });

    click(grid.viewport(), cell(grid, 1, 1));
    EXPECT_EQ(grid.currentGridRow(), 1);
    EXPECT_EQ(grid.openEditor(), nullptr);
    // The right button neither moves the current row nor opens anything.
    click(grid.viewport(), cell(grid, 0, 1), Qt::RightButton);
    EXPECT_EQ(grid.currentGridRow(), 1);   // only the left button moves the current cell
    click(grid.viewport(), cell(grid, 0, 0));
    EXPECT_EQ(grid.openEditor(), nullptr);

    refuse = false;
    click(grid.viewport(), cell(grid, 0, 1));
    EXPECT_NE(qobject_cast<QLineEdit*>(grid.openEditor()), nullptr);
    // Each of the four presses is reported with its button, the right one included, and clicked
    // fires for each press, the refused ones too.
    EXPECT_EQ(presses, (std::vector<Qt::MouseButton>{Qt::LeftButton, Qt::RightButton, Qt::LeftButton, Qt::LeftButton}));
    EXPECT_EQ(clicks, 4);
}

TEST(ValueListGrid, CurrentCellStaysInTheValueColumn)
{
    GridWindow w({QStringLiteral("Audio Codec"), QStringLiteral("Sample Rate"), QStringLiteral("Volumn")});
    ValueListGrid& grid = *w.grid;
    // A click on the key cell of row 2 makes the value cell of row 2 current.
    click(grid.viewport(), cell(grid, 2, 0));
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
    EXPECT_EQ(grid.currentKey(), QStringLiteral("Volumn"));
    EXPECT_EQ(grid.openEditor(), nullptr);   // a key cell opens nothing
    // Left and Home cannot move the current cell out of the value column.
    key(Qt::Key_Left);
    EXPECT_EQ(grid.currentIndex(), grid.model()->index(2, 1));
    key(Qt::Key_Home);
    EXPECT_EQ(grid.currentIndex().column(), 1);
}

TEST(ValueListGrid, ColumnBorderCanBeDragged)
{
    GridWindow w({QStringLiteral("Frame Rate")});
    ValueListGrid& grid = *w.grid;
    // One grid line to the left of where column 1 starts, that is on the line between the two
    // columns.
    const int border = grid.columnViewportPosition(1) - ValueListGrid::GridLine;
    const int y = cell(grid, 0, 0).y();
    press(grid.viewport(), QPoint(border, y));
    drag(grid.viewport(), QPoint(border + 40, y));
    release(grid.viewport(), QPoint(border + 40, y));
    QCoreApplication::processEvents();
    // A drag of 40 pixels widens column 0 from 95 to 135 while column 1 gives up the difference,
    // so the two still fill the viewport; a press on the border opens no editor.
    EXPECT_EQ(grid.columnWidth(0), 95 + 40);
    EXPECT_EQ(grid.columnWidth(0) + grid.columnWidth(1), grid.viewport()->width());
    EXPECT_EQ(grid.openEditor(), nullptr);
}

TEST(ValueListGrid, CellColoursFollowTheDrawingRules)
{
    using P = CellPaint;
    const struct {
        // Each case lists its facts in this order: key column, current row, grid has focus, fixed
        // value.
        CellFacts facts;   // key column, current row, grid has focus, fixed value
        CellColours colours;
    } cases[] = {
        {{false, false, false, true}, {P::Window, P::Silver}}, {{false, false, true, true}, {P::Window, P::Silver}},
        {{false, true, true, true}, {P::Window, P::Silver}},   {{false, true, false, false}, {P::Window, P::Black}},
        {{false, true, true, false}, {P::Window, P::Black}},   {{false, false, true, false}, {P::Window, P::Font}},
        {{true, true, true, false}, {P::FocusBlue, P::Font}},  {{true, true, false, false}, {P::Window, P::Black}},
        {{true, false, true, false}, {P::FixedCell, P::Font}}, {{true, false, false, false}, {P::FixedCell, P::Font}},
    };
    // The cases show fixed values drawn Silver on any row, with or without focus; other value
    // cells are Black on the current row and Font elsewhere; the current row's key cell is
    // FocusBlue only while the grid has the focus, and other key cells use FixedCell.
    for (const auto& c : cases) {
        const CellColours got = CellColoursFor(c.facts);
        // On failure the four facts are printed as four 0/1 digits.
        EXPECT_TRUE(got == c.colours) << c.facts.keyColumn << c.facts.currentRow << c.facts.gridHasFocus
                                      << c.facts.fixedValue;
    }
}

TEST(ValueListGrid, FixedValuesAreDrawnSilverAndOthersDark)
{
    GridWindow w({QStringLiteral("Fixed"), QStringLiteral("Free"), QStringLiteral("Choice")});
    ValueListGrid& grid = *w.grid;
    for (int row = 0; row < 3; ++row)
        grid.setValue(row, QStringLiteral("HHHH"));
    grid.setRowReadOnly(0, true);
    grid.setRowReadOnly(2, true);
    grid.setPickList(2, {QStringLiteral("HHHH")});
    grid.setCurrentGridRow(1);

    // Anti-aliased silver text is never darker than silver itself.
    const int fixedDarkest = darkestGray(cellImage(grid, 0, 1));
    // The lower bound keeps the darkest pixel at silver or lighter; the upper bound proves text
    // was drawn, since an empty cell would stay near white.
    EXPECT_GE(fixedDarkest, 192);
    EXPECT_LE(fixedDarkest, 210);
    EXPECT_LT(darkestGray(cellImage(grid, 1, 1)), 100);
    // Row 2 is read-only but has a pick list, so it is not fixed and is drawn dark.
    EXPECT_LT(darkestGray(cellImage(grid, 2, 1)), 100);
}

TEST(ValueListGrid, CurrentKeyCellIsBlueOnlyInTheGridWithTheFocus)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    ValueListGrid* video = new ValueListGrid(95);
    ValueListGrid* audio = new ValueListGrid(95);
    layout->addWidget(video);
    layout->addWidget(audio);
    for (ValueListGrid* grid : {video, audio}) {
        grid->appendRow(QStringLiteral("A"));
        grid->appendRow(QStringLiteral("B"));
    }
    showActive(window);
    const QColor blue(49, 106, 197);
    const QColor base = video->palette().color(QPalette::Base);
    // Key cells not on the current row are expected in the palette's Button colour, the current
    // key cell of a grid without the focus in Base.
    const QColor fixed = video->palette().color(QPalette::Button);

    click(video->viewport(), cell(*video, 1, 1));
    EXPECT_EQ(keyBackground(*video, 1), blue);
    EXPECT_EQ(keyBackground(*video, 0), fixed);
    // Audio's current row is row 0, but audio lacks the focus, so its key cell shows Base rather
    // than blue.
    EXPECT_EQ(keyBackground(*audio, 0), base);

    // Clicking audio's key cell moves the focus to audio, so video's current key cell drops back
    // to Base.
    click(audio->viewport(), cell(*audio, 1, 0));
    EXPECT_EQ(keyBackground(*video, 1), base);
    EXPECT_EQ(keyBackground(*audio, 1), blue);
    // The grid's own editor holding the focus still counts as the grid's focus.
    click(audio->viewport(), cell(*audio, 1, 1));
    ASSERT_NE(audio->openEditor(), nullptr);
    // hasKeyboardFocus counts the open editor's focus as the grid's.
    EXPECT_TRUE(audio->hasKeyboardFocus());
    EXPECT_EQ(keyBackground(*audio, 1), blue);
}

TEST(ValueListGrid, NameForScreenReadersComesFromTheObjectName)
{
    ValueListGrid grid;
    grid.setObjectName(QStringLiteral("vleVideo"));
    EXPECT_EQ(grid.accessibleName(), QStringLiteral("vleVideo"));
    ValueListGrid named;
    // An accessible name set explicitly wins over the object name.
    named.setAccessibleName(QStringLiteral("Output options"));
    named.setObjectName(QStringLiteral("vleOutput"));
    EXPECT_EQ(named.accessibleName(), QStringLiteral("Output options"));
}

TEST(CollapsibleSection, ToggleSetsTheGridHeightFromItsRows)
{
    const struct {
        int rows;
        int fitted;
        int expanded;
    } cases[] = {{3, 54, 55}, {6, 108, 109}, {2, 36, 37}, {0, 18, 19}};   // an empty grid shows one blank row
    for (const auto& c : cases) {
        auto* grid = new ValueListGrid(160);
        for (int i = 0; i < c.rows; ++i)
            grid->appendRow(QString::number(i));
        grid->fitHeightToRows();
        EXPECT_EQ(grid->height(), c.fitted) << c.rows;
        CollapsibleSection section(QStringLiteral("Video"), QStringLiteral("panVideo"), QStringLiteral("btnVideo"),
                                   grid, false);
        // The section only asks for a toggle; this connection makes the button click below
        // actually toggle.
        QObject::connect(&section, &CollapsibleSection::toggleRequested, &section, &CollapsibleSection::toggle);
        EXPECT_EQ(section.button()->text(), QStringLiteral("-"));
        // Called directly on the expanded section, toggle collapses the grid to 1 and the button
        // shows "+".
        section.toggle();
        EXPECT_EQ(grid->height(), 1) << c.rows;
        EXPECT_EQ(section.button()->text(), QStringLiteral("+"));
        // The click goes through toggleRequested to toggle, which expands the grid and also caps
        // its maximum height.
        section.button()->click();
        EXPECT_EQ(grid->height(), c.expanded) << c.rows;
        EXPECT_EQ(grid->maximumHeight(), c.expanded) << c.rows;
        EXPECT_EQ(section.button()->text(), QStringLiteral("-"));
    }
}

TEST(CollapsibleSection, TitlePanelButtonAndDoubleClickAskForTheToggle)
{
    for (const bool doubleClickToggles : {true, false}) {
        auto* grid = new ValueListGrid(95);
        grid->appendRow(QStringLiteral("Bit Exact Algorithms"));
        grid->appendRow(QStringLiteral("Deinterlace"));
        grid->setFixedHeight(36);
        CollapsibleSection section(QStringLiteral("Advanced"), QStringLiteral("panAdvanced"),
                                   QStringLiteral("btnAdvanced"), grid, doubleClickToggles);
        section.setTitleColor(QColor(91, 172, 242));
        QLabel* panel = section.titlePanel();
        EXPECT_EQ(panel->objectName(), QStringLiteral("panAdvanced"));
        EXPECT_EQ(panel->text(), QStringLiteral("      Advanced"));
        EXPECT_TRUE(panel->font().bold());
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(91, 172, 242));
        EXPECT_EQ(panel->height(), 18);
        EXPECT_EQ(section.button()->objectName(), QStringLiteral("btnAdvanced"));
        // The 12-pixel button at y 3 leaves 3 pixels above and below it in the 18-pixel title
        // panel.
        EXPECT_EQ(section.button()->geometry(), QRect(5, 3, 12, 12));

        int requests = 0;
        QObject::connect(&section, &CollapsibleSection::toggleRequested, &section, [&] { ++requests; });
        // A double click at the middle of the panel, sent straight to the panel.
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(60, 9), panel->mapToGlobal(QPointF(60, 9)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &twice);
        EXPECT_EQ(requests, doubleClickToggles ? 1 : 0);
        section.button()->click();
        EXPECT_EQ(requests, doubleClickToggles ? 2 : 1);
        // Nothing here is connected to toggle, so the requests leave the grid at 36.
        EXPECT_EQ(grid->height(), 36);   // the window's handler toggles, not the request
    }
}

TEST(CollapsibleSection, StackedSectionsMoveWhenOneCollapses)
{
    QScrollArea area;
    area.resize(237, 196);
    QList<CollapsibleSection*> sections;
    for (const char* title : {"Output", "Video"}) {
        auto* grid = new ValueListGrid(95);
        for (int i = 0; i < 3; ++i)
            grid->appendRow(QString::number(i));
        grid->fitHeightToRows();
        sections.append(new CollapsibleSection(QString::fromLatin1(title), QString(), QString(), grid, true));
        sections.last()->setTitleColor(QColor(91, 172, 242));
    }
    // StackSections places the sections one under another in the scroll area.
    StackSections(&area, sections);
    showActive(area);
    const QImage panel = sections[1]->titlePanel()->grab().toImage();
    // A pixel near the panel's right edge already has the title colour, so the colour fills the
    // panel's whole width.
    EXPECT_EQ(panel.pixelColor(panel.width() - 2, 1), QColor(91, 172, 242));

    EXPECT_EQ(sections[0]->y(), 0);
    // The second section starts below the first one's 18-pixel title and its grid fitted to 54.
    EXPECT_EQ(sections[1]->y(), 18 + 54);
    EXPECT_EQ(sections[1]->width(), area.viewport()->width());
    sections[0]->toggle();
    settleLayouts();
    // Collapsed, the first section takes its title plus a 1-pixel grid.
    EXPECT_EQ(sections[1]->y(), 18 + 1);
    sections[0]->toggle();
    settleLayouts();
    // Expanded again, the grid is 55, one more than it was fitted to, as in
    // ToggleSetsTheGridHeightFromItsRows.
    EXPECT_EQ(sections[1]->y(), 18 + 55);
}

TEST(BalloonTip, OneTipPerWindowIsReusedAndClosesOnTheNextClick)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new ValueListGrid(95);
    auto* other = new QLineEdit;
    layout->addWidget(grid);
    layout->addWidget(other);
    showActive(window);

    BalloonTip* first =
        BalloonTip::showFor(grid, QStringLiteral("Tip:"), QStringLiteral("Please select a file in Task List."));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->title(), QStringLiteral("Tip:"));
    EXPECT_EQ(first->text(), QStringLiteral("Please select a file in Task List."));

    // A second request for another widget in the same window returns the same tip with the new
    // text, and the window still has one tip.
    BalloonTip* second = BalloonTip::showFor(other, QStringLiteral("Tip:"), QStringLiteral("Another text"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->text(), QStringLiteral("Another text"));
    EXPECT_EQ(window.findChildren<BalloonTip*>().size(), 1);
    EXPECT_EQ(BalloonTip::existingFor(other), first);

    QCoreApplication::processEvents();
    // A click on another widget of the window hides the tip.
    click(other, QPoint(5, 5));
    EXPECT_FALSE(first->isVisible());
    // A null target gives no tip.
    EXPECT_EQ(BalloonTip::showFor(nullptr, QString(), QString()), nullptr);
}
