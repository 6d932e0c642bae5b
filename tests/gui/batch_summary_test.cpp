// The summary shown when a batch ran to its end with failed tasks: the
// counts, each failure with its reason and output, and Retry, which converts
// the failed tasks only.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "convert/BatchEngine.h"
#include "ui/BatchSummaryForm.h"
#include "ui/SettingForm.h"
#include "support/ConversionTestKit.h"
#include "support/EventWait.h"
#include "support/TaskRowsForTests.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"

namespace {

const QString kComplete = QStringLiteral("Complete");
const QString kFailed = QStringLiteral("Failed");

// Every conversion leaves a mark "<input name>.ran", so a test sees which
// inputs ran; with clip2Fails the encoder fails for clip2.
void WriteScript(const TestProgram& program, bool clip2Fails)
{
    QStringList script{QStringLiteral("end-probe")};
    for (const char* name : {"clip1", "clip2", "clip3"})
        script << QStringLiteral("when %1 touch %2%1.ran").arg(QLatin1String(name), program.folder());
    if (clip2Fails)
        script << QStringLiteral("when clip2 print clip2.avi: Invalid data found when processing input\\n")
               << QStringLiteral("when clip2 exit 1");
    script << ProgressScript({QStringLiteral("00:01:40.00")});
    WriteEncoderScript(program, script);
}

// Three tasks; the encoder fails for clip2 only.
MainWindowKit StartWithOneFailing(TestProgram& program)
{
    program.installEncoder(Encoder::Fake);
    WriteScript(program, true);
    MainWindowKit main = program.start();
    program.show();
    main.outputFolder().setText(program.folder());
    AddTestTasks(main, {QStringLiteral("clip1"), QStringLiteral("clip2"), QStringLiteral("clip3")});
    return main;
}

TBatchSummaryForm* ShownSummary(const MainWindowKit& main)
{
    TBatchSummaryForm* summary = main.summaryForm();
    return summary && summary->isVisible() ? summary : nullptr;
}

QStringList Ran(const TestProgram& program)
{
    QStringList ran;
    for (const char* name : {"clip1", "clip2", "clip3"})
        if (QFile::exists(program.path(QStringLiteral("%1.ran").arg(QLatin1String(name)))))
            ran << QLatin1String(name);
    return ran;
}

void ForgetRuns(const TestProgram& program)
{
    for (const char* name : {"clip1", "clip2", "clip3"})
        QFile::remove(program.path(QStringLiteral("%1.ran").arg(QLatin1String(name))));
}

}   // namespace

TEST(BatchSummary, FailuresAreSummedUpInsteadOfTheCompleteMessage)
{
    TestProgram program;
    MainWindowKit main = StartWithOneFailing(program);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));

    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kFailed, kComplete}));
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    TBatchSummaryForm* summary = ShownSummary(main);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->objectName(), QStringLiteral("TBatchSummaryForm"));
    EXPECT_FALSE(main.widget().isEnabled()) << "the summary acts modally";
    EXPECT_EQ(Child<QLabel>(*summary, "labCounts")->text(),
              QStringLiteral("2 completed, 1 failed, 0 stopped. The outputs are in ") + main.outputFolder().text());
    ASSERT_EQ(Child<QTreeWidget>(*summary, "ltvFailed")->topLevelItemCount(), 1);
    const QTreeWidgetItem* failed = Child<QTreeWidget>(*summary, "ltvFailed")->topLevelItem(0);
    EXPECT_EQ(failed->text(0), QStringLiteral("/videos/clip2.avi"));
    EXPECT_EQ(failed->toolTip(1), main.failureReason(1));
    EXPECT_TRUE(failed->text(1).contains(QStringLiteral("Invalid data found"))) << failed->text(1).toStdString();
    EXPECT_EQ(failed->text(2), main.outputPath(1));
    EXPECT_TRUE(failed->text(2).startsWith(program.path(QStringLiteral("clip2"))));
    for (QPushButton* button : {Child<QPushButton>(*summary, "btnRetry"), Child<QPushButton>(*summary, "btnOpenFolder"),
                                Child<QPushButton>(*summary, "btnClose")})
        EXPECT_FALSE(button->accessibleName().isEmpty());
    EXPECT_EQ(Child<QPushButton>(*summary, "btnRetry")->text(), QStringLiteral("&Retry Failed"));

    // Open Output Folder leaves the summary open; Close then follows the
    // user's choice to see the folder, as the message did.
    Child<QPushButton>(*summary, "btnOpenFolder")->click();
    EXPECT_EQ(program.Desktop.Opened, QStringList{program.folder()});
    EXPECT_TRUE(summary->isVisible());
    Child<QPushButton>(*summary, "btnClose")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return program.Desktop.Opened.size() == 2; }));
    EXPECT_TRUE(main.widget().isEnabled());
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kFailed, kComplete}));
}

TEST(BatchSummary, RetryConvertsTheFailedTasksOnly)
{
    TestProgram program;
    MainWindowKit main = StartWithOneFailing(program);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_EQ(Ran(program), (QStringList{QStringLiteral("clip1"), QStringLiteral("clip2"), QStringLiteral("clip3")}));
    ASSERT_NE(ShownSummary(main), nullptr);

    // The input is fixed; Retry runs clip2 alone, the others keep "Complete".
    ForgetRuns(program);
    WriteScript(program, false);
    int ends = 0;
    const QObject counting;   // the window outlives this count
    QObject::connect(&main.session(), &Session::runEnded, &counting, [&ends] { ++ends; });
    Child<QPushButton>(*ShownSummary(main), "btnRetry")->click();
    // A run of one short task may begin and end between two looks at the
    // window: its end is what can't be missed.
    ASSERT_TRUE(RunEventsUntil([&] { return ends == 1; }));

    EXPECT_EQ(Ran(program), QStringList{QStringLiteral("clip2")});
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kComplete, kComplete}));
    // All went well now: the usual message, and no summary.
    ASSERT_EQ(program.Desktop.Messages.size(), 1);
    EXPECT_EQ(program.Desktop.Messages[0].Text, QStringLiteral("The coversion is completed successfully."));
    EXPECT_EQ(ShownSummary(main), nullptr);

    // A plain Start after a retry converts every task again.
    ForgetRuns(program);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_EQ(Ran(program), (QStringList{QStringLiteral("clip1"), QStringLiteral("clip2"), QStringLiteral("clip3")}));
}

TEST(BatchSummary, ARetryThatCannotStartKeepsTheFailures)
{
    TestProgram program;
    MainWindowKit main = StartWithOneFailing(program);
    const QString output = program.path(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(output));
    main.outputFolder().setText(output);
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    const QString reason = main.failureReason(1);
    ASSERT_FALSE(reason.isEmpty());

    // The output folder went away meanwhile: Retry says so and starts nothing.
    ASSERT_TRUE(QDir(output).removeRecursively());
    Child<QPushButton>(*ShownSummary(main), "btnRetry")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !program.Desktop.Messages.isEmpty(); }));
    EXPECT_EQ(program.Desktop.Messages[0].Caption, QStringLiteral("Output path does not exist"));
    EXPECT_EQ(main.convertState(), 0);
    EXPECT_EQ(Statuses(main), (QStringList{kComplete, kFailed, kComplete}));
    EXPECT_EQ(main.failureReason(1), reason);
}
