// What a batch tells the desktop: its progress for docks and task bars, and
// one notification at its end when the window is not in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "support/ConversionTestKit.h"
#include "support/TestProgram.h"

TEST(DesktopFeedback, ProgressIsPublishedAndOneNotificationTellsTheEnd)
{
    TestProgram program;
    MainWindowKit main = StartWithFakeEncoder(
        program, ProgressScript({QStringLiteral("00:00:50.00"), QStringLiteral("00:01:40.00")}, 50), 2);
    // The user is in another program's window.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_FALSE(main.widget().isActiveWindow());
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));

    // Whole percents of the batch as they grow: the first task's halves, then the second's.
    ASSERT_GE(program.Desktop.PublishedProgress.size(), 3);
    EXPECT_TRUE(program.Desktop.PublishedProgress.contains(0.5));
    EXPECT_TRUE(program.Desktop.PublishedProgress.contains(1.0));
    EXPECT_EQ(program.Desktop.PublishedProgress.last(), -1.0) << "taken away at the end";
    ASSERT_EQ(program.Desktop.Notifications, QStringList{QStringLiteral("Conversion finished: 2 completed, 0 failed")});
    ASSERT_TRUE(program.Desktop.ClickLastNotification);
    main.widget().hide();
    program.Desktop.ClickLastNotification();   // brings the window back
    EXPECT_TRUE(main.widget().isVisible());
}

TEST(DesktopFeedback, NoNotificationWhileTheWindowIsInFront)
{
    TestProgram program;
    MainWindowKit main = StartWithFakeEncoder(program, ProgressScript({QStringLiteral("00:01:40.00")}), 1);
    main.widget().activateWindow();
    QApplication::setActiveWindow(&main.widget());
    if (!main.widget().isActiveWindow())
        GTEST_SKIP() << "this platform can't put a window in front";
    main.clickStart();
    ASSERT_TRUE(WaitForRunEnd(main));
    EXPECT_TRUE(program.Desktop.Notifications.isEmpty());
}
