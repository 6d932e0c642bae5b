// The General page's run settings: how many encoders at once, how long a
// silent encoder may run, and whether a batch ending behind other windows
// tells the desktop; kept in "Preferences.ini" and handed to the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

#include "session/Session.h"
#include "ui/SettingForm.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/ProfileTestKit.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"

namespace {

// The status text of a finished row.
const QString kComplete = QStringLiteral("Complete");

// Clamped to at least 1, so the jobs maximum is never below its minimum of 1.
int Cores()
{
    return std::max(1, QThread::idealThreadCount());
}

}   // namespace

TEST(RunSettings, ControlsNamedAndClearOfEachOther)
{
    TestProgram program;
    TSettingForm& s = *program.start().windows().SettingForm;
    EXPECT_EQ(Child<QSpinBox>(s, "speJobs")->objectName(), QStringLiteral("speJobs"));
    EXPECT_EQ(Child<QSpinBox>(s, "speStall")->objectName(), QStringLiteral("speStall"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkNotify")->objectName(), QStringLiteral("chkNotify"));
    EXPECT_EQ(Child<QSpinBox>(s, "speJobs")->accessibleName(), QStringLiteral("Simultaneous conversions"));
    EXPECT_EQ(Child<QSpinBox>(s, "speStall")->accessibleName(), QStringLiteral("Stall time"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkNotify")->text(), QStringLiteral("Desktop notifications"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkAllMedia")->objectName(), QStringLiteral("chkAllMedia"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkAllMedia")->text(), QStringLiteral("Accept every media file"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkAllMedia")->accessibleName(), QStringLiteral("Accept every media file"));
    EXPECT_EQ(Child<QSpinBox>(s, "speJobs")->minimum(), 1);
    // Jobs are capped at the number of cores.
    EXPECT_EQ(Child<QSpinBox>(s, "speJobs")->maximum(), Cores());
    EXPECT_EQ(Child<QSpinBox>(s, "speStall")->minimum(), 0);

    // Every General-page control keeps to the page, as big as it is shown, and to its own place.
    s.showGeneralPage();
    // Lets pending events run, so the page has its shown size before any geometry is read.
    QApplication::processEvents();
    QList<QWidget*> controls;
    // Only visible direct children of the page are checked.
    for (QWidget* child : Child<QWidget>(s, "tabGeneral")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            controls << child;
    for (QWidget* control : controls) {
        EXPECT_TRUE(Child<QWidget>(s, "tabGeneral")->rect().contains(control->geometry()))
            << control->objectName().toStdString();
        // Every pair is checked in both orders, so an overlap is reported once for each of the two
        // controls.
        for (QWidget* other : controls) {
            if (other != control) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->objectName().toStdString() << " overlaps " << other->objectName().toStdString();
            }
        }
    }
}

TEST(RunSettings, SavedWhenTheyDifferFromTheDefaultsAndReadBackAtStart)
{
    // At most 2, so on a single-core machine the value still fits the spin box.
    const int jobs = std::min(2, Cores());
    const struct {
        const char* name;
        QByteArray stored;   // "Preferences.ini" before start, without CR
        int jobs, stall;     // what the controls read at start
        bool notify;
        int setJobs, setStall;   // then set and saved with OK
        bool setNotify;
        QStringList lines;   // lines of the file after OK (besides the old keys)
        QStringList absentKeys;
    } cases[] = {
        {"defaults add no key",
         "",
         1,
         120,
         true,
         1,
         120,
         true,
         {},
         {QStringLiteral("Simultaneous Conversions"), QStringLiteral("Stall Seconds"),
          QStringLiteral("Desktop Notifications"), QStringLiteral("Accept Every Media File")}},
        {"changed values are written",
         "",
         1,
         120,
         true,
         jobs,
         0,
         false,
         {QStringLiteral("Simultaneous Conversions=%1").arg(jobs), QStringLiteral("Stall Seconds=0"),
          QStringLiteral("Desktop Notifications=0")},
         {}},
        {"stored keys are read and rewritten even at their defaults",
         "[Main]\nSimultaneous Conversions=1\nStall Seconds=30\nDesktop Notifications=0\n",
         1,
         30,
         false,
         1,
         120,
         true,
         {QStringLiteral("Simultaneous Conversions=1"), QStringLiteral("Stall Seconds=120"),
          QStringLiteral("Desktop Notifications=1")},
         {}},
        {"more jobs than cores are held at the cores",
         "[Main]\nSimultaneous Conversions=999\n",
         Cores(),
         120,
         true,
         Cores(),
         120,
         true,
         {QStringLiteral("Simultaneous Conversions=%1").arg(Cores())},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram program;
        // An empty stored value means the program starts without a preferences file. Stored text
        // is given CR line ends before it is written.
        if (!c.stored.isEmpty())
            program.writeFile(QStringLiteral("Preferences.ini"), Crlf(c.stored.constData()));
        TSettingForm& s = *program.start().windows().SettingForm;
        program.show();
        EXPECT_EQ(Child<QSpinBox>(s, "speJobs")->value(), c.jobs);
        EXPECT_EQ(Child<QSpinBox>(s, "speStall")->value(), c.stall);
        EXPECT_EQ(Child<QCheckBox>(s, "chkNotify")->isChecked(), c.notify);

        s.showGeneralPage();
        Child<QSpinBox>(s, "speJobs")->setValue(c.setJobs);
        Child<QSpinBox>(s, "speStall")->setValue(c.setStall);
        Child<QCheckBox>(s, "chkNotify")->setChecked(c.setNotify);
        // OK is what writes the preferences file.
        Child<QPushButton>(s, "btnOK")->click();
        const QStringList lines = FileLines(program.readFile(QStringLiteral("Preferences.ini")));
        for (const QString& line : c.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        for (const QString& key : c.absentKeys)
            EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(key)) << key.toStdString();
        program.close();

        // A new start shows what was saved.
        TestProgram again;
        again.writeFile(QStringLiteral("Preferences.ini"), program.readFile(QStringLiteral("Preferences.ini")));
        TSettingForm& restored = *again.start().windows().SettingForm;
        EXPECT_EQ(Child<QSpinBox>(restored, "speJobs")->value(), c.setJobs);
        EXPECT_EQ(Child<QSpinBox>(restored, "speStall")->value(), c.setStall);
        EXPECT_EQ(Child<QCheckBox>(restored, "chkNotify")->isChecked(), c.setNotify);
    }
}

TEST(RunSettings, TwoSimultaneousConversionsRunTwoTasksAtOnce)
{
    // With one core the jobs maximum is 1, so two tasks cannot run at once.
    if (Cores() < 2)
        GTEST_SKIP() << "one core: the setting allows one encoder only";
    TestProgram program;
    // A fake encoder that reports two progress lines, for three tasks.
    MainWindowKit main = StartWithFakeEncoder(
        program, ProgressScript({QStringLiteral("00:00:50.00"), QStringLiteral("00:01:40.00")}, 300), 3);
    Child<QSpinBox>(*main.windows().SettingForm, "speJobs")->setValue(2);
    int mostAtOnce = 0;
    main.clickStart();
    ASSERT_TRUE(RunEventsUntil([&] {
        const QStringList statuses = Statuses(main);
        // Counts the rows converting at this moment and keeps the highest count seen.
        mostAtOnce = std::max<int>(
            mostAtOnce, static_cast<int>(std::count_if(statuses.begin(), statuses.end(), [](const QString& s) {
                // A row at 100% only has its output checked.
                return s.startsWith(QStringLiteral("Converting")) && s != QStringLiteral("Converting 100%");
            })));
        // The wait ends when convertState() reads 0.
        return main.convertState() == 0;
    }));
    // Exactly two, never more, with three tasks queued.
    EXPECT_EQ(mostAtOnce, 2);
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete, kComplete}));
}

TEST(RunSettings, StallTimeEndsASilentEncoder)
{
    TestProgram program;
    // The fake encoder hangs on clip1 with no output and runs normally for the other task.
    MainWindowKit main = StartWithFakeEncoder(program,
                                              {QStringLiteral("end-probe"), QStringLiteral("when clip1 hang"),
                                               QStringLiteral("print frame=1 size=1kB time=00:01:40.00 bitrate=1\\r")},
                                              2);
    // After one second without progress, the hung encoder is ended.
    Child<QSpinBox>(*main.windows().SettingForm, "speStall")->setValue(1);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_EQ(Statuses(main), (QStringList{QStringLiteral("Failed"), kComplete}));
    // The failure reason gives the stall time in seconds.
    EXPECT_EQ(main.failureReason(0), QStringLiteral("no progress for 1 s"));
}

TEST(RunSettings, DesktopNotificationOnlyWhenTicked)
{
    // Runs the same batch once with the box ticked and once without.
    for (const bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        TestProgram program;
        MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:01:40.00")}), 1);
        Child<QCheckBox>(*main.windows().SettingForm, "chkNotify")->setChecked(ticked);
        // Another window in front: the batch ends behind it.
        QWidget other;
        // Makes another window active, so the batch ends behind it.
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_FALSE(main.widget().isActiveWindow());
        main.clickStart();
        ASSERT_TRUE(WaitForRunEnd(main));
        // One notification when ticked, none when not.
        EXPECT_EQ(program.Desktop.Notifications.size(), ticked ? 1 : 0);
    }
}

// Burning picture subtitles: off at first, a live choice of the session that
// the tasks are fitted with, written once it differs from the default and
// read at the next start.
TEST(RunSettings, BurningPictureSubtitlesIsKeptInThePreferences)
{
    TestProgram program;
    program.copyShippedProfiles();
    TSettingForm& s = *program.start().windows().SettingForm;
    program.show();
    EXPECT_EQ(Child<QCheckBox>(s, "chkBurnSubtitles")->text(), QStringLiteral("Burn picture subtitles into the video"));
    EXPECT_EQ(Child<QCheckBox>(s, "chkBurnSubtitles")->accessibleName(),
              QStringLiteral("Burn picture subtitles into the video"));
    // Off at first. Pressing OK with it still off writes no key.
    EXPECT_FALSE(Child<QCheckBox>(s, "chkBurnSubtitles")->isChecked());
    s.showGeneralPage();
    Child<QPushButton>(s, "btnOK")->click();
    EXPECT_FALSE(program.readFile(QStringLiteral("Preferences.ini")).contains("Burn Picture Subtitles"));

    s.showGeneralPage();
    Child<QCheckBox>(s, "chkBurnSubtitles")->setChecked(true);
    // Ticking the box changes the session's profile arguments at once, before OK is pressed.
    EXPECT_TRUE(program.session().profileArguments().BurnSubtitles) << "what every task is fitted with";
    Child<QPushButton>(s, "btnOK")->click();
    // Differs from the default, so OK writes the key with value 1.
    EXPECT_TRUE(FileLines(program.readFile(QStringLiteral("Preferences.ini")))
                    .contains(QStringLiteral("Burn Picture Subtitles=1")));
    program.close();

    TestProgram again;
    again.writeFile(QStringLiteral("Preferences.ini"), program.readFile(QStringLiteral("Preferences.ini")));
    TSettingForm& restored = *again.start().windows().SettingForm;
    EXPECT_TRUE(Child<QCheckBox>(restored, "chkBurnSubtitles")->isChecked());
    // After the next start, both the box and the session's settings read it as on.
    EXPECT_TRUE(again.session().settings().BurnSubtitles);
}
