// The per-task options grid: storing typed names and times into the selected
// task, the tip on a press without a task, and SetGridValue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "session/Session.h"
#include "platform/QtPlatform.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "platform/BalloonTip.h"
#include "ui/ValueListGrid.h"

namespace {

const QString NewFilename = QStringLiteral("New Filename");
const QString StartTime = QStringLiteral("Start Time");
const QString EndTime = QStringLiteral("End Time");
const QString Tip = QStringLiteral("Tip:|Please select a file in Task List.");

// The options as the user leaves them: name and start in place, the end typed
// into its cell and the cell left, which stores the three.
void TypeOptions(const MainWindowKit& main, const QString& name, const QString& start, const QString& end)
{
    // Name and start are only set in their cells, which stores nothing by itself; typing the end
    // and leaving its cell is the step that writes all three values into the selected task.
    main.grid("vleOutput").setValueOf(NewFilename, name);
    main.grid("vleOutput").setValueOf(StartTime, start);
    main.typeInGrid("vleOutput", EndTime, end);
}

// Types into a value cell as the user does: the editor opens, keys go to it.
void TypeIntoCell(ValueListGrid& grid, int row, const QString& text)
{
    // Focus, current row and an open editor are all needed before key events can land; row 0 is
    // the name, row 1 the start and row 2 the end.
    grid.setFocus();
    grid.setCurrentGridRow(row);
    grid.edit(grid.model()->index(row, 1));
    // A failed ASSERT here only returns from this helper, so the calling test goes on and fails at
    // its own checks.
    auto* editor = qobject_cast<QLineEdit*>(grid.openEditor());
    ASSERT_NE(editor, nullptr);
    // Selecting the old text first makes the typed characters replace it rather than add to it.
    editor->selectAll();
    for (const QChar ch : text) {
        // Key code 0 with the character as its text is enough for the line edit to insert it; the
        // edit is not committed until the row changes.
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(editor, &down);
    }
}

void PressOnCell(ValueListGrid& grid, int row)
{
    // The press lands at the centre of the value column (column 1) in viewport coordinates, with
    // the matching global point.
    const QPoint at = grid.visualRect(grid.model()->index(row, 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
}

// One table row: what the user types for name, start and end, then the five values the task must
// hold afterwards.
struct StoreCase {
    const char* name;
    const char* start;
    const char* end;
    const char* outputName;   // stored OutputName, OutputExt, StartTime, EndTime, Duration
    const char* outputExt;
    const char* startTime;
    const char* endTime;
    const char* duration;
};

TEST(TaskOptions, TypedValuesAreStoredIntoTheirFiveSlotsOnly)
{
    // Traced rows: "my.clip.mp4" splits at the last dot into "my.clip" and ".mp4", and "a b."
    // gives "a b" and "."; 0:0:30 to 0:1:10 gives 00:00:40, i.e. 70 s minus 30 s. The rows also
    // fix fallbacks: an unreadable start is stored as 00:00:00, and an unreadable end as 00:01:40.
    const StoreCase cases[] = {
        {"clip.avi", "0:0:30", "0:1:10", "clip", ".avi", "00:00:30", "00:01:10", "00:00:40"},
        {"my.clip.mp4", "0:2:00", "0:3:00", "my.clip", ".mp4", "00:00:00", "00:03:00", "00:03:00"},
        {"clip", "1:30", "0:0:0", "clip", "", "00:00:00", "00:01:40", "00:01:40"},
        {"", "abc", "0:0:.5", "", "", "00:00:00", "00:01:40", "00:01:40"},
        {"a b.", "0:0:50", "0:0:50", "a b", ".", "00:00:00", "00:00:50", "00:00:50"},
        {"x.mkv", "0:0:-5", "0:0:20.5", "x", ".mkv", "00:00:00", "00:00:20.5", "00:00:20.5"},
    };
    for (const StoreCase& c : cases) {
        TestProgram program;
        MainWindowKit main = program.start();
        AddTestTasks(main, {"first", "second"});
        TaskRecord before = ReadTask(main, 1);
        before.Status = TaskState::Complete;   // a slot the grid never writes
        // Writing the changed record back puts a Complete status into the stored task, so the loop
        // below fails if the grid writes any slot besides its five.
        main.session().editTask(1, PartWhole, before);
        SelectRows(main, {1});

        TypeOptions(main, c.name, c.start, c.end);

        TaskRecord expected = before;
        expected.OutputName = c.outputName;
        expected.OutputExt = c.outputExt;
        expected.StartTime = c.startTime;
        expected.EndTime = c.endTime;
        expected.Duration = c.duration;
        const TaskRecord stored = ReadTask(main, 1);
        // Comparing every sub-item text, not just the five fields, catches a stray write to any
        // other column.
        for (int part = 0; part < SubItemCount; ++part)
            EXPECT_EQ(SubItemText(stored, part), SubItemText(expected, part)) << c.name << " part " << part;
        EXPECT_EQ(stored.InputFile, expected.InputFile);
        // The grid keeps the values as typed; the other task is untouched.
        EXPECT_EQ(main.grid("vleOutput").valueOf(StartTime), QLatin1String(c.start));
        EXPECT_EQ(ReadTask(main, 0).OutputName, "first");
    }
}

TEST(TaskOptions, AnEditIsStoredWhenTheUserLeavesTheCell)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    AddTestTasks(main, {"A", "B"});
    ClickTaskRow(main, 1);

    TypeIntoCell(main.grid("vleOutput"), 1, QStringLiteral("0:0:30"));
    // Moving to another row leaves the edited cell, which is what stores the value; the last move
    // to row 1 stores the name typed into row 0.
    main.grid("vleOutput").setCurrentGridRow(2);
    TypeIntoCell(main.grid("vleOutput"), 2, QStringLiteral("0:1:10"));
    main.grid("vleOutput").setCurrentGridRow(0);
    TypeIntoCell(main.grid("vleOutput"), 0, QStringLiteral("trip.mov"));
    main.grid("vleOutput").setCurrentGridRow(1);

    const TaskRecord stored = ReadTask(main, 1);
    EXPECT_EQ(stored.OutputName, "trip");
    EXPECT_EQ(stored.OutputExt, ".mov");
    EXPECT_EQ(stored.StartTime, "00:00:30");
    EXPECT_EQ(stored.EndTime, "00:01:10");
    EXPECT_EQ(stored.Duration, "00:00:40");
    // Until the task is shown again, the grid keeps the typed text, not the normalised stored
    // form.
    EXPECT_EQ(main.grid("vleOutput").valueOf(StartTime), QStringLiteral("0:0:30"));

    // Shown again, the task shows what was stored.
    ClickTaskRow(main, 0);
    ClickTaskRow(main, 1);
    EXPECT_EQ(main.grid("vleOutput").valueOf(StartTime), QStringLiteral("00:00:30"));
}

TEST(TaskOptions, ValuesGoToTheFirstSelectedTaskOnly)
{
    TestProgram program;
    MainWindowKit main = program.start();
    AddTestTasks(main, {"A", "B", "C"});
    // Rows are passed as 2 then 1, yet row 1 receives the values, so "first" means first in table
    // order, not in the order given.
    SelectRows(main, {2, 1});
    TypeOptions(main, QStringLiteral("new.mp4"), QStringLiteral("0:0:10"), QStringLiteral("0:0:20"));
    EXPECT_EQ(ReadTask(main, 0).OutputName, "A");
    EXPECT_EQ(ReadTask(main, 1).OutputName, "new");
    EXPECT_EQ(ReadTask(main, 1).Duration, "00:00:10");
    EXPECT_EQ(ReadTask(main, 2).OutputName, "C");
    // Task 2 keeps its 00:01:40 duration, showing it was not written at all.
    EXPECT_EQ(ReadTask(main, 2).Duration, "00:01:40");
}

TEST(TaskOptions, NothingIsStoredWithoutASelectedTask)
{
    TestProgram program;
    MainWindowKit main = program.start();
    // Adding tasks selects none, so there is no task for the typed values to go to.
    AddTestTasks(main, {"A"});
    const TaskRecord before = ReadTask(main, 0);
    TypeOptions(main, QStringLiteral("new.mp4"), QStringLiteral("0:0:10"), QStringLiteral("0:0:20"));
    const TaskRecord after = ReadTask(main, 0);
    for (int part = 0; part < SubItemCount; ++part)
        EXPECT_EQ(SubItemText(after, part), SubItemText(before, part)) << part;
}

TEST(TaskOptions, PressWithoutATaskShowsTheTipInsteadOfAnEditor)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    AddTestTasks(main, {"A"});

    PressOnCell(main.grid("vleOutput"), 1);
    // The test desktop records each tip it is asked to show; here exactly one, with no editor
    // opened.
    EXPECT_EQ(program.Desktop.BalloonTexts, QStringList({Tip}));
    EXPECT_EQ(main.grid("vleOutput").openEditor(), nullptr);

    // A shown task: no tip.
    ClickTaskRow(main, 0);
    PressOnCell(main.grid("vleOutput"), 1);
    // With a task shown, the press opens no further tip; the count stays at one.
    EXPECT_EQ(program.Desktop.BalloonTexts.size(), 1);

    // Emptying the name stores an empty name, and the tip is back.
    TypeOptions(main, QString(), QStringLiteral("00:00:00.0"), QStringLiteral("00:01:40"));
    EXPECT_EQ(ReadTask(main, 0).OutputName, "");
    PressOnCell(main.grid("vleOutput"), 2);
    EXPECT_EQ(program.Desktop.BalloonTexts, QStringList({Tip, Tip}));
    EXPECT_EQ(main.grid("vleOutput").openEditor(), nullptr);
}

// The desktop's own tip: pressing again reuses the one tip of the window.
TEST(TaskOptions, TheTipIsOneReusableWindow)
{
    QTemporaryDir folder;
    // The real desktop layer is used here, so an actual BalloonTip widget is created under the
    // main window.
    QtPlatform desktop;
    const AppWindows windows = CreateAppWindows(desktop, folder.path(), {});
    const MainWindowKit main(windows);
    main.widget().show();
    // Events are processed so the window is fully shown before the presses.
    QCoreApplication::processEvents();

    for (int press = 0; press < 3; ++press)
        PressOnCell(main.grid("vleOutput"), press);
    const QList<BalloonTip*> tips = main.widget().findChildren<BalloonTip*>();
    // Three presses on rows 0 to 2 still leave one tip widget, which is reused each time.
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips[0]->title(), QStringLiteral("Tip:"));
    // The "Tip:|..." string splits at the bar into the tip's title and its text.
    EXPECT_EQ(tips[0]->text(), QStringLiteral("Please select a file in Task List."));
}

TEST(TaskOptions, SetGridValueFindsTheKeyWithoutCaseOrAppendsIt)
{
    TestProgram program;
    MainWindowKit main = program.start();
    ValueListGrid* const grids[] = {&main.grid("vleOutput"), &main.grid("vleVideo"), &main.grid("vleAudio"),
                                    &main.grid("vleAdvanced")};
    for (int number = 0; number < 4; ++number) {
        ValueListGrid& grid = *grids[number];
        const int rows = grid.rowCount();
        const QString key = grid.key(0);
        // Upper-casing the first row's key still updates row 0 and adds no row, so keys match
        // without regard to case.
        grid.setValueOf(key.toUpper(), QStringLiteral("first"));
        EXPECT_EQ(grid.value(0), QStringLiteral("first")) << number;
        EXPECT_EQ(grid.rowCount(), rows) << number;

        // An unknown key is appended as a new last row, with the row count growing by one.
        grid.setValueOf(QStringLiteral("Extra Key"), QStringLiteral("added"));
        ASSERT_EQ(grid.rowCount(), rows + 1) << number;
        EXPECT_EQ(grid.key(rows), QStringLiteral("Extra Key"));
        EXPECT_EQ(grid.value(rows), QStringLiteral("added"));
    }
    // The first key of vleOutput is New Filename, so the upper-case write above landed there.
    EXPECT_EQ(main.grid("vleOutput").valueOf(NewFilename), QStringLiteral("first"));
    for (ValueListGrid* grid : grids)
        EXPECT_EQ(grid->findRow(QStringLiteral("Other Key")), -1);
}

}   // namespace
