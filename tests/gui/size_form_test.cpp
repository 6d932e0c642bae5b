// The custom video size dialog opened from the main window's Video grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/SizeForm.h"
#include "support/ProfileTestKit.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "ui/ValueListGrid.h"

namespace {

// The row label shared by every lookup and value read in these tests.
const QString VideoSize = QStringLiteral("Video Size");

// A program showing SmallProfile, whose "Video Size" offers "Custom Size".
struct SizeProgram {
    TestProgram program;
    MainWindowKit main = program.main();
    // Null until the constructor takes the dialog from the started main window.
    TSizeForm* size = nullptr;

    SizeProgram()
    {
        // The profile is written before the program starts and shows; only then is the dialog
        // pointer taken from the main window.
        WriteProfile(program, QStringLiteral("Small.apf"), SmallProfile);
        program.start();
        program.show();
        size = main.windows().SizeForm;
    }

    // Picks "Custom Size" from the drop-down list of the "Video Size" row, as a user does.
    void pickCustomSize()
    {
        // The row is made current first: the dialog opens only while "Video Size" is the current
        // row, as the first test checks.
        ValueListGrid* grid = &main.grid("vleVideo");
        const int row = grid->findRow(VideoSize);
        grid->setCurrentGridRow(row);
        grid->edit(grid->model()->index(row, 1));
        // A failed ASSERT here only returns from this helper, so callers go on; the later
        // visibility checks then fail instead.
        auto* list = qobject_cast<QComboBox*>(grid->openEditor());
        ASSERT_NE(list, nullptr);
        const int choice = list->findText(QStringLiteral("Custom Size"));
        ASSERT_GE(choice, 0);
        // setCurrentIndex alone does not emit activated, which Qt sends only on a user's pick, so
        // the signal is emitted by hand to act as one.
        list->setCurrentIndex(choice);
        emit list->activated(choice);
        // Lets the dialog open before the caller looks at it.
        QCoreApplication::processEvents();
    }

    // Fills both boxes and presses OK, then lets the dialog close or its message appear before the
    // caller checks.
    void answer(const QString& width, const QString& height)
    {
        Child<QLineEdit>(*size, "edtWidth")->setText(width);
        Child<QLineEdit>(*size, "edtHeight")->setText(height);
        Child<QPushButton>(*size, "btnOK")->click();
        QCoreApplication::processEvents();
    }

    QString videoSize() const { return main.grid("vleVideo").valueOf(VideoSize); }
};

}   // namespace

TEST(SizeForm, OpensOnlyWhileTheVideoSizeRowIsCurrent)
{
    SizeProgram p;
    EXPECT_EQ(p.size->windowTitle(), QStringLiteral("Video Size of output files"));
    ASSERT_FALSE(p.size->isVisible());

    // Another row current: "Custom Size" set by the program opens nothing.
    p.main.grid("vleVideo").setCurrentGridRow(p.main.grid("vleVideo").findRow(QStringLiteral("Bit Rate")));
    p.main.grid("vleVideo").setValueOf(VideoSize, QStringLiteral("Custom Size"));
    EXPECT_FALSE(p.size->isVisible());
    // Put back so that the pick below is a change from "Original Size".
    p.main.grid("vleVideo").setValueOf(VideoSize, QStringLiteral("Original Size"));

    p.pickCustomSize();
    EXPECT_TRUE(p.size->isVisible());
    // The main window stays disabled for as long as the dialog is open.
    EXPECT_FALSE(p.main.widget().isEnabled());
}

TEST(SizeForm, CancelAndCloseLeaveOriginalSize)
{
    SizeProgram p;
    p.pickCustomSize();
    Child<QPushButton>(*p.size, "btnCancel")->click();
    EXPECT_FALSE(p.size->isVisible());
    EXPECT_EQ(p.videoSize(), QStringLiteral("Original Size"));
    EXPECT_TRUE(p.main.widget().isEnabled());

    p.pickCustomSize();
    // Closing the window acts as Cancel: the row goes back and the main window is enabled again.
    p.size->close();
    EXPECT_EQ(p.videoSize(), QStringLiteral("Original Size"));
    EXPECT_TRUE(p.main.widget().isEnabled());
}

TEST(SizeForm, AcceptsWholeNumbersExactlyAsTyped)
{
    // The shown value joins the two texts with "x", unchanged: "+320" and "0240" give "+320x0240",
    // and the sign is kept.
    const struct {
        const char* width;
        const char* height;
        const char* shown;
    } cases[] = {
        {"640", "480", "640x480"},
        {"-16", "0", "-16x0"},
        {"+320", "0240", "+320x0240"},
    };
    // One program for all cases; each pass opens the dialog again.
    SizeProgram p;
    for (const auto& c : cases) {
        p.pickCustomSize();
        p.answer(QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        EXPECT_FALSE(p.size->isVisible()) << c.shown;
        EXPECT_EQ(p.videoSize(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(p.main.widget().isEnabled());
    }
    // No case brought up a message.
    EXPECT_TRUE(p.program.Desktop.Messages.isEmpty());
}

TEST(SizeForm, RefusesTextThatIsNoWholeNumberAndStaysOpen)
{
    // Each case names the box whose text is refused and which box gets the keyboard; the
    // eleven-digit width is refused like the others.
    const struct {
        const char* width;
        const char* height;
        const char* caption;
        const char* text;
        bool widthFocused;
    } cases[] = {
        {"abc", "480", "Incorrect Width", "Please specify a proper width for output videos.", true},
        {"640", "", "Incorrect Height", "Please specify a proper height for output videos.", false},
        {"6.5", "480", "Incorrect Width", "Please specify a proper width for output videos.", true},
        {"640", "48 0", "Incorrect Height", "Please specify a proper height for output videos.", false},
        {"99999999999", "1", "Incorrect Width", "Please specify a proper width for output videos.", true},
    };
    SizeProgram p;
    p.pickCustomSize();
    // The dialog is made the active window so that focusWidget reports the box inside it.
    QApplication::setActiveWindow(p.size);
    for (const auto& c : cases) {
        // Cleared each pass, so the count covers this answer only.
        p.program.Desktop.Messages.clear();
        p.answer(QString::fromUtf8(c.width), QString::fromUtf8(c.height));
        ASSERT_EQ(p.program.Desktop.Messages.size(), 1) << c.width << "x" << c.height;
        EXPECT_EQ(p.program.Desktop.Messages[0].Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(p.program.Desktop.Messages[0].Text, QString::fromUtf8(c.text));
        EXPECT_EQ(p.program.Desktop.Messages[0].Icon, MessageIcon::Information);
        EXPECT_TRUE(p.size->isVisible());
        EXPECT_EQ(QApplication::focusWidget(),
                  c.widthFocused ? Child<QLineEdit>(*p.size, "edtWidth") : Child<QLineEdit>(*p.size, "edtHeight"));
        // While the dialog stays open the row keeps "Custom Size"; only Cancel below puts
        // "Original Size" back.
        EXPECT_EQ(p.videoSize(), QStringLiteral("Custom Size"));
    }
    Child<QPushButton>(*p.size, "btnCancel")->click();
    EXPECT_EQ(p.videoSize(), QStringLiteral("Original Size"));
}

TEST(SizeForm, KeepsTheTypedTextsForTheNextOpening)
{
    SizeProgram p;
    p.pickCustomSize();
    // An accepted answer; the reopened dialog still shows these texts.
    p.answer(QStringLiteral("720"), QStringLiteral("576"));
    p.pickCustomSize();
    ASSERT_TRUE(p.size->isVisible());
    EXPECT_EQ(Child<QLineEdit>(*p.size, "edtWidth")->text(), QStringLiteral("720"));
    EXPECT_EQ(Child<QLineEdit>(*p.size, "edtHeight")->text(), QStringLiteral("576"));
}
