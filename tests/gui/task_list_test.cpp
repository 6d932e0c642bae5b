// The task list: its rows, its commands from buttons, menu and keys, the
// column shares and the list click that fills the options grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

#include "session/Session.h"
#include "support/ProfileTestKit.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "ui/ValueListGrid.h"

namespace {

// Single-letter names let Order spell the list as one short string.
const QStringList FiveTasks = {"A", "B", "C", "D", "E"};

// The rows by their task's name, "ABCDE".
QString Order(const MainWindowKit& main)
{
    QString order;
    for (int row = 0; row < main.taskList().topLevelItemCount(); ++row)
        order += QString::fromStdString(ReadTask(main, row).OutputName);
    return order;
}

// The options grid's three fields, in a fixed order so they can be compared with EmptyGrid.
QStringList GridValues(const MainWindowKit& main)
{
    return {main.grid("vleOutput").valueOf(QStringLiteral("New Filename")),
            main.grid("vleOutput").valueOf(QStringLiteral("Start Time")),
            main.grid("vleOutput").valueOf(QStringLiteral("End Time"))};
}

// Non-empty values, so that a later emptying of the grid shows.
void FillGrid(const MainWindowKit& main)
{
    main.grid("vleOutput").setValueOf(QStringLiteral("New Filename"), QStringLiteral("x.mp4"));
    main.grid("vleOutput").setValueOf(QStringLiteral("Start Time"), QStringLiteral("00:00:01"));
    main.grid("vleOutput").setValueOf(QStringLiteral("End Time"), QStringLiteral("00:00:02"));
}

const QStringList EmptyGrid = {QString(), QString(), QString()};

// The order is Up, Down, Remove, Clear, Start. Stop is checked on its own where it matters.
QList<bool> CommandStates(const MainWindowKit& main)
{
    return {main.control<QAction>("tbtnUp").isEnabled(), main.control<QAction>("tbtnDown").isEnabled(),
            main.control<QAction>("tbtnRemove").isEnabled(), main.control<QAction>("tbtnClear").isEnabled(),
            main.control<QAction>("tbtnStart").isEnabled()};
}

const QList<bool> AllEnabled = {true, true, true, true, true};
const QList<bool> AllDisabled = {false, false, false, false, false};

// A record whose every text is its own, so a copy that mixes fields shows.
TaskRecord Distinct(const std::string& tag)
{
    // With tag "2", the text fields read "2-0", "2-1" and so on. Length becomes "00:00:12",
    // SourceStart "00:00:02", and so on. Parts for which SubItemField returns null are skipped.
    TaskRecord task;
    task.InputFile = "/in/" + tag + ".avi";
    for (int part = 0; part < SubItemCount; ++part)
        if (std::string* field = SubItemField(task, part))
            *field = tag + "-" + std::to_string(part);
    // Tags are digits: each task shows its own percentage.
    task.Status = TaskStatus::ConvertingAt(std::stoi(tag));
    task.Outcome.Output = "/out/" + tag + ".mp4";
    task.Length = "00:00:1" + tag.substr(0, 1);
    task.SourceStart = "00:00:0" + tag.substr(0, 1);
    task.SourceEnd = "00:01:0" + tag.substr(0, 1);
    task.Duration = "00:02:0" + tag.substr(0, 1);
    task.StartTime = "00:03:0" + tag.substr(0, 1);
    task.EndTime = "00:04:0" + tag.substr(0, 1);
    // This brings the seconds fields in line with the time texts, so they too differ between tags.
    RecomputeAllSeconds(task);
    return task;
}

// Status and the seconds fields are not compared here; the part test checks the seconds
// separately.
void ExpectSameTask(const TaskRecord& actual, const TaskRecord& expected)
{
    EXPECT_EQ(actual.InputFile, expected.InputFile);
    for (int part = 0; part < SubItemCount; ++part)
        EXPECT_EQ(SubItemText(actual, part), SubItemText(expected, part)) << "part " << part;
    EXPECT_EQ(actual.Outcome, expected.Outcome);
}

TEST(TaskList, RowShowsCaptionAndThreeSubItemsAndHidesTheOtherSeven)
{
    TestProgram program;
    MainWindowKit main = program.start();
    const TaskRecord task = Distinct("1");
    AddTestTask(main, task);

    const QTreeWidgetItem* row = main.taskList().topLevelItem(0);
    // The four columns are the input file, length, size and status. The status shows "Converting
    // 1%" for tag "1".
    ASSERT_EQ(main.taskList().columnCount(), 4);
    EXPECT_EQ(row->text(0), QStringLiteral("/in/1.avi"));
    EXPECT_EQ(row->text(1), QString::fromStdString(task.Length));
    EXPECT_EQ(row->text(2), QString::fromStdString(task.Size));
    EXPECT_EQ(row->text(3), QStringLiteral("Converting 1%"));
    // Reading the row back must give every field that was written.
    ExpectSameTask(ReadTask(main, 0), task);
    EXPECT_EQ(main.taskList().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(main.taskList().selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(TaskList, EachPartNumberCopiesItsOwnFieldOnly)
{
    TestProgram program;
    MainWindowKit main = program.start();
    const TaskRecord inRow = Distinct("1");
    const TaskRecord other = Distinct("2");
    AddTestTask(main, inRow);

    // The loop runs below zero and one past the last sub item. Every number not named in the
    // branches, SubItemCount included, is expected to behave as CopySubItem does.
    for (int part = -3; part <= SubItemCount; ++part) {
        // Reading: the record keeps what it held except the part's field and seconds.
        TaskRecord read = other;
        // Read fills a record that already holds another task's values. Any field it should not
        // touch therefore keeps the other tag's values.
        main.session().tasks().Read(0, part, read);
        TaskRecord expected = other;
        if (part == PartWhole) {
            expected = inRow;
        } else if (part == PartInputFile) {
            expected.InputFile = inRow.InputFile;
        } else if (part == PartOutcome) {
            expected.Outcome = inRow.Outcome;
        } else {
            CopySubItem(inRow, expected, part);
        }
        ExpectSameTask(read, expected);
        EXPECT_EQ(read.LengthSec, expected.LengthSec) << part;
        EXPECT_EQ(read.SourceStartSec, expected.SourceStartSec) << part;
        EXPECT_EQ(read.SourceEndSec, expected.SourceEndSec) << part;
        EXPECT_EQ(read.DurationSec, expected.DurationSec) << part;
        EXPECT_EQ(read.StartSec, expected.StartSec) << part;
        EXPECT_EQ(read.EndSec, expected.EndSec) << part;

        // Writing: only the part's slot of the row changes.
        main.session().editTask(0, PartWhole, inRow);
        main.session().editTask(0, part, other);
        expected = inRow;
        if (part == PartWhole)
            expected = other;
        else if (part == PartInputFile)
            expected.InputFile = other.InputFile;
        else if (part == PartOutcome)
            expected.Outcome = other.Outcome;
        else
            CopySubItem(other, expected, part);
        ExpectSameTask(ReadTask(main, 0), expected);
        main.session().editTask(0, PartWhole, inRow);
    }
}

// The rows selected, the direction, the expected order of names, and the rows selected afterwards.
struct MoveCase {
    QList<int> selected;
    bool up;
    const char* order;
    QList<int> selectedAfter;
};

TEST(TaskList, MoveUpAndDownMoveTheSelectedRowsAsBlocks)
{
    // With {0, 2, 4} moved up, A cannot rise, C passes B and E passes D, giving "ACBED". The
    // selection follows to rows 0, 1 and 3.
    const MoveCase cases[] = {
        {{2}, true, "ACBDE", {1}},
        {{2}, false, "ABDCE", {3}},
        {{0}, true, "ABCDE", {0}},          // the first row can't go up
        {{4}, false, "ABCDE", {4}},         // the last row can't go down
        {{1, 2}, true, "BCADE", {0, 1}},    // rows 2 and 3 become 1 and 2
        {{1, 2}, false, "ADBCE", {2, 3}},   // rows 2 and 3 become 3 and 4
        {{0, 1}, true, "BACDE", {0}},       // two at the top trade places
        {{3, 4}, false, "ABCED", {4}},      // two at the bottom trade places
        {{0, 2, 4}, true, "ACBED", {0, 1, 3}},
        {{}, true, "ABCDE", {}},
        {{}, false, "ABCDE", {}},
    };
    for (const MoveCase& c : cases) {
        // A fresh program for each case, so that each starts from ABCDE.
        TestProgram program;
        MainWindowKit main = program.start();
        program.show();
        AddTestTasks(main, FiveTasks);
        SelectRows(main, c.selected);
        (c.up ? &main.control<QToolButton>("sbtnUp") : &main.control<QToolButton>("sbtnDown"))->click();
        EXPECT_EQ(Order(main), QLatin1String(c.order)) << c.order;
        EXPECT_EQ(SelectedRows(main), c.selectedAfter) << c.order;
    }
}

TEST(TaskList, MovedRowsTakeAllTheirValuesAlong)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    std::vector<TaskRecord> tasks;
    for (const char* tag : {"1", "2", "3", "4"}) {
        tasks.push_back(Distinct(tag));
        AddTestTask(main, tasks.back());
    }
    // The grid is filled first, so the final check shows the moves left it alone.
    FillGrid(main);

    // Moving tasks 3 and 4 up as a block puts task 2 after them. Moving them down again restores
    // the first order.
    SelectRows(main, {2, 3});
    main.click("sbtnUp");
    ExpectSameTask(ReadTask(main, 0), tasks[0]);
    ExpectSameTask(ReadTask(main, 1), tasks[2]);
    ExpectSameTask(ReadTask(main, 2), tasks[3]);
    ExpectSameTask(ReadTask(main, 3), tasks[1]);
    main.click("sbtnDown");
    for (int row = 0; row < 4; ++row)
        ExpectSameTask(ReadTask(main, row), tasks[static_cast<std::size_t>(row)]);
    // A move does not refresh the options grid.
    EXPECT_EQ(GridValues(main), QStringList({"x.mp4", "00:00:01", "00:00:02"}));
}

TEST(TaskList, MovesKeepTheFocusedRowAndTheScrollPosition)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    // Three hundred rows make the list long enough to scroll past 100.
    for (int task = 0; task < 300; ++task)
        AddTestTask(main, TestTask("t" + std::to_string(task)));
    QCoreApplication::processEvents();
    QScrollBar* scroll = main.taskList().verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 100);
    scroll->setValue(100);
    // NoUpdate sets the current row to 120 without selecting it, so the focus and the selection
    // can be followed apart.
    main.taskList().selectionModel()->setCurrentIndex(main.taskList().model()->index(120, 0),
                                                      QItemSelectionModel::NoUpdate);
    SelectRows(main, {110, 111, 112});

    main.click("sbtnUp");
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), 100);
    EXPECT_EQ(main.taskList().currentIndex().row(), 120);
    EXPECT_EQ(SelectedRows(main), QList<int>({109, 110, 111}));
    main.click("sbtnDown");
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), 100);
    EXPECT_EQ(main.taskList().currentIndex().row(), 120);
    EXPECT_EQ(SelectedRows(main), QList<int>({110, 111, 112}));
    // After one move up and one down, row 110 again holds its own task.
    EXPECT_EQ(ReadTask(main, 110).OutputName, "t110");
}

TEST(TaskList, RemoveDeletesTheSelectedRowsAndAlwaysEmptiesTheOptions)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    // ListTasks goes through the intake, which enables the commands. AddTestTasks does not, as the
    // last test shows.
    ListTasks(main, FiveTasks);

    // Nothing selected: the rows stay, the grid is emptied all the same.
    FillGrid(main);
    main.control<QToolButton>("sbtnDelete").click();
    EXPECT_EQ(Order(main), QStringLiteral("ABCDE"));
    EXPECT_EQ(GridValues(main), EmptyGrid);

    FillGrid(main);
    SelectRows(main, {0, 2, 3});
    main.control<QToolButton>("sbtnDelete").click();
    // Removing rows 0, 2 and 3 from ABCDE leaves B and E.
    EXPECT_EQ(Order(main), QStringLiteral("BE"));
    EXPECT_TRUE(SelectedRows(main).isEmpty());
    EXPECT_EQ(GridValues(main), EmptyGrid);
    // The commands stay enabled while rows remain.
    EXPECT_EQ(CommandStates(main), AllEnabled);

    // Removing the last rows disables the list's commands.
    SelectRows(main, {0, 1});
    main.click("sbtnDelete");
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    EXPECT_EQ(CommandStates(main), AllDisabled);
}

TEST(TaskList, ClearDeletesEveryRowAndDisablesTheCommands)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    ListTasks(main, FiveTasks);
    FillGrid(main);
    SelectRows(main, {1});

    main.control<QToolButton>("sbtnClear").click();
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    EXPECT_EQ(GridValues(main), EmptyGrid);
    EXPECT_EQ(CommandStates(main), AllDisabled);
    // Stop stays disabled with no run going.
    EXPECT_FALSE(main.control<QAction>("tbtnStop").isEnabled());
}

TEST(TaskList, CommandsAreSafeOnAnEmptyList)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    QMenu& menu = main.control<QMenu>("ppmTask");
    // The menu entry pops the menu up and hides it again at once.
    const std::function<void()> commands[] = {
        [&main] { main.click("sbtnUp"); },     [&main] { main.click("sbtnDown"); },
        [&main] { main.click("sbtnDelete"); }, [&main] { main.click("sbtnClear"); },
        [&main] { ClickTaskRow(main, -1); },   [&menu] { menu.popup(QPoint()), menu.hide(); },
    };
    for (const std::function<void()>& command : commands) {
        // The grid is refilled before each command, so every command starts from the same state.
        FillGrid(main);
        command();
        EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    }
    // Backspace in the empty list empties the grid values.
    FillGrid(main);
    PressKeyInList(main, Qt::Key_Backspace);
    EXPECT_EQ(GridValues(main), EmptyGrid);
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
}

TEST(TaskList, DeleteRemovesAndBackspaceClears)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    AddTestTasks(main, FiveTasks);
    SelectRows(main, {1, 3});

    // Keys other than Delete and Backspace must leave the list unchanged.
    for (int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Return})
        PressKeyInList(main, key);
    EXPECT_EQ(Order(main), QStringLiteral("ABCDE"));

    SelectRows(main, {1, 3});
    // Delete removes only the selected rows, B and D here.
    PressKeyInList(main, Qt::Key_Delete);
    EXPECT_EQ(Order(main), QStringLiteral("ACE"));
    // Backspace empties the whole list, whatever is selected.
    PressKeyInList(main, Qt::Key_Backspace);
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
}

TEST(TaskList, UndoBringsBackWhatDeleteAndBackspaceTook)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    std::vector<TaskRecord> tasks;
    for (const char* tag : {"1", "2", "3", "4", "5"}) {
        tasks.push_back(Distinct(tag));
        tasks.back().Status = TaskState::Ok;
        AddTestTask(main, tasks.back());
    }
    QAction& undo = main.control<QAction>("tbtnUndo");
    // The standard undo key works anywhere in the window, since the action is added to the main
    // window itself.
    EXPECT_EQ(undo.shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_EQ(undo.shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(main.widget().actions().contains(&undo));

    // First B and D are removed, then A, C and E are cleared, and then task 6 is added.
    SelectRows(main, {1, 3});
    PressKeyInList(main, Qt::Key_Delete);
    PressKeyInList(main, Qt::Key_Backspace);
    ASSERT_EQ(main.taskList().topLevelItemCount(), 0);
    AddTestTask(main, Distinct("6"));   // listed after the clear

    // The clear comes back first, after what was listed since; then the two
    // removed tasks at their old rows, selected; each task whole.
    ASSERT_TRUE(main.trigger("tbtnUndo"));
    ASSERT_EQ(main.taskList().topLevelItemCount(), 4);
    // The second undo puts B and D back at rows 1 and 3, which orders the six as 1 to 6.
    ASSERT_TRUE(main.trigger("tbtnUndo"));
    ASSERT_EQ(main.taskList().topLevelItemCount(), 6);
    std::vector<std::string> inputs;
    for (int row = 0; row < 6; ++row)
        inputs.push_back(main.task(row).InputFile);
    EXPECT_EQ(inputs,
              (std::vector<std::string>{"/in/1.avi", "/in/2.avi", "/in/3.avi", "/in/4.avi", "/in/5.avi", "/in/6.avi"}));
    for (int row = 0; row < 5; ++row)
        ExpectSameTask(main.task(row), tasks[static_cast<std::size_t>(row)]);
    // The restored rows 1 and 3 are selected, and row 2 between them is not.
    EXPECT_EQ(main.selectedRow(), 1);
    EXPECT_TRUE(main.taskList().topLevelItem(3)->isSelected());
    EXPECT_FALSE(main.taskList().topLevelItem(2)->isSelected());

    // Nothing more to bring back: nothing changes.
    main.trigger("tbtnUndo");
    EXPECT_EQ(main.taskList().topLevelItemCount(), 6);
}

TEST(TaskList, ContextMenuEntriesFollowTheListAndRunTheCommands)
{
    // Open and Remove need a selection, while Clear only needs rows. Adding files or folders is
    // always allowed.
    const struct {
        int rows;
        QList<int> selected;
        bool open, remove, clear;
    } cases[] = {
        {0, {}, false, false, false},
        {3, {}, false, false, true},
        {3, {2}, true, true, true},
        {3, {0, 1, 2}, true, true, true},
    };
    for (const auto& c : cases) {
        TestProgram program;
        MainWindowKit main = program.start();
        program.show();
        AddTestTasks(main, FiveTasks.mid(0, c.rows));
        SelectRows(main, c.selected);
        auto entry = [&](const char* name) {
            return main.control<QMenu>("ppmTask").findChild<QAction*>(QLatin1String(name));
        };
        // Emitting aboutToShow runs the entry update without showing the menu.
        emit main.control<QMenu>("ppmTask").aboutToShow();
        EXPECT_EQ(entry("mnuOpen")->isEnabled(), c.open) << c.rows;
        EXPECT_EQ(entry("mnuRemove")->isEnabled(), c.remove) << c.rows;
        EXPECT_EQ(entry("mnuClear")->isEnabled(), c.clear) << c.rows;
        EXPECT_TRUE(entry("mnuAddFiles")->isEnabled());
        EXPECT_TRUE(entry("mnuAddDirs")->isEnabled());

        entry("mnuRemove")->trigger();
        // Remove takes the selected rows, so none go when nothing is selected. Clear then empties
        // the rest.
        EXPECT_EQ(main.taskList().topLevelItemCount(), c.rows - c.selected.size()) << c.rows;
        entry("mnuClear")->trigger();
        EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
    }
}

TEST(TaskList, ColumnsShareEveryChangeOfTheListsWidth)
{
    TestProgram program;
    MainWindowKit main = program.start();
    auto widths = [&main] {
        QList<int> result;
        for (int column = 0; column < 4; ++column)
            result << main.taskList().columnWidth(column);
        return result;
    };
    EXPECT_EQ(widths(), QList<int>({230, 90, 80, 100}));

    // The list is laid out 519 wide: the first resize takes 43 pixels off.
    program.show();
    EXPECT_EQ(main.taskList().width(), 519);
    EXPECT_EQ(widths(), QList<int>({209, 83, 74, 92}));

    // Returning to 562 wide gives back the first widths exactly.
    main.taskList().resize(562, main.taskList().height());
    EXPECT_EQ(widths(), QList<int>({230, 90, 80, 100}));
    // A change of height alone leaves the widths as they were.
    main.taskList().resize(562, main.taskList().height() + 20);   // no change of width
    EXPECT_EQ(widths(), QList<int>({230, 90, 80, 100}));
    // The 100 extra pixels are shared out in full: 49, 17, 15 and 19.
    main.taskList().resize(662, main.taskList().height());
    EXPECT_EQ(widths(), QList<int>({279, 107, 95, 119}));
}

TEST(TaskList, ClickShowsTheSelectedTaskWithTheCurrentExtension)
{
    TestProgram program;
    // This profile's type is 3gp, while the tasks are added with ".mp4".
    WriteProfile(program, QStringLiteral("Phone.apf"), "[Main]\nType=3gp\nPara=0\n");
    MainWindowKit main = program.start();
    program.show();
    AddTestTasks(main, {"A", "B", "C"});
    TaskRecord trimmed = ReadTask(main, 1);
    trimmed.StartTime = "00:00:10";
    trimmed.EndTime = "00:01:00";
    main.session().editTask(1, PartWhole, trimmed);

    // Another profile than the tasks were added under.
    PickProfile(&main.profileSelector(), main.profileSelector().findText(QStringLiteral("Phone")));
    ASSERT_EQ(main.session().outputExtension(), QStringLiteral(".3gp"));
    ClickTaskRow(main, 1);
    EXPECT_EQ(SelectedRows(main), QList<int>({1}));
    // The grid shows the name with the session's current extension, and the times trimmed into the
    // task.
    EXPECT_EQ(GridValues(main), QStringList({"B.3gp", "00:00:10", "00:01:00"}));
    // The task's stored extension is not changed by the display.
    EXPECT_EQ(ReadTask(main, 1).OutputExt, ".mp4");

    // Arrow keys change the selection but not the grid.
    PressKeyInList(main, Qt::Key_Down);
    EXPECT_EQ(SelectedRows(main), QList<int>({2}));
    EXPECT_EQ(GridValues(main), QStringList({"B.3gp", "00:00:10", "00:01:00"}));

    ClickTaskRow(main, 2);
    // An untrimmed task shows these start and end values.
    EXPECT_EQ(GridValues(main), QStringList({"C.3gp", "00:00:00.0", "00:01:40"}));

    // With several selected, the first in row order is shown. A button let go over
    // row 2 whose press began elsewhere (a drag ending on the list) keeps the selection.
    SelectRows(main, {2, 0});
    QWidget* viewport = main.taskList().viewport();
    const QPoint over = main.taskList().visualItemRect(main.taskList().topLevelItem(2)).center();
    // This is a release with no press before it, like a drag ending on the list.
    QMouseEvent release(QEvent::MouseButtonRelease, over, viewport->mapToGlobal(over), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &release);
    QCoreApplication::processEvents();
    // The first selected row in row order, A, is shown, and the selection is kept.
    EXPECT_EQ(GridValues(main), QStringList({"A.3gp", "00:00:00.0", "00:01:40"}));

    // A click on the empty part of the list selects nothing and empties the grid.
    ClickTaskRow(main, -1);
    EXPECT_TRUE(SelectedRows(main).isEmpty());
    EXPECT_EQ(GridValues(main), EmptyGrid);

    // A click on one row of several selected narrows the selection to it first.
    SelectRows(main, {0, 1, 2});
    ClickTaskRow(main, 2);
    EXPECT_EQ(SelectedRows(main), QList<int>({2}));
    EXPECT_EQ(GridValues(main), QStringList({"C.3gp", "00:00:00.0", "00:01:40"}));
    // Emptying and refilling the grid does not change its three rows.
    EXPECT_EQ(main.grid("vleOutput").rowCount(), 3);
}

TEST(TaskList, CommandsAreEnabledOnlyWhenTheListHasRows)
{
    TestProgram program;
    MainWindowKit main = program.start();
    EXPECT_EQ(CommandStates(main), AllDisabled);
    // An intake that lists no rows leaves the commands disabled.
    ListTasks(main, {});   // an intake that lists nothing
    EXPECT_EQ(CommandStates(main), AllDisabled);

    ListTasks(main, {"A"});
    EXPECT_EQ(CommandStates(main), AllEnabled);
    EXPECT_FALSE(main.control<QAction>("tbtnStop").isEnabled());
    main.click("sbtnClear");
    // A row added outside the intake leaves the states as the clear set them.
    AddTestTasks(main, {"A"});   // a row that did not come through the intake
    EXPECT_EQ(CommandStates(main), AllDisabled);
    // The state gates nothing: a disabled command still runs.
    SelectRows(main, {0});
    main.click("sbtnDelete");
    EXPECT_EQ(main.taskList().topLevelItemCount(), 0);
}

}   // namespace
