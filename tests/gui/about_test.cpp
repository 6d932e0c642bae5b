// The About box: its texts, its links and how it holds the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "app/ProgramInfo.h"
#include "support/TestProgram.h"
#include "support/WindowControls.h"
#include "ui/AboutForm.h"

namespace {

// Press then release at the label's centre, sent straight to it without the event loop. The
// release carries no held buttons, as a real one would.
void ClickLabel(QLabel* label)
{
    const QPointF at(label->width() / 2.0, label->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(label, &release);
}

}   // namespace

TEST(AboutBox, TextsAreFixedAtCreation)
{
    TestProgram program;
    // The version on disk at start is 3.5; the INI uses CRLF line ends.
    program.writeFile(QStringLiteral("Preferences.ini"), "[Main]\r\nVersion=3.5\r\n");
    MainWindowKit main = program.start();
    TAboutForm& about = *main.windows().AboutForm;
    const ProgramIdentity& identity = Identity();
    // The box's contents are built on its first showing, from the values read at start.
    program.writeFile(QStringLiteral("Preferences.ini"), "[Main]\r\nVersion=9.9\r\n");
    main.trigger("tbtnAbout");

    EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
    // geometry().right() is the last pixel column, so adding 1 puts the program name's right edge
    // at x=460 in a 476-wide box.
    EXPECT_EQ(about.size(), QSize(476, 330));
    EXPECT_EQ(Child<QLabel>(about, "labProgramName")->text(), identity.ProgramName);
    EXPECT_EQ(Child<QLabel>(about, "labProgramName")->geometry().right() + 1, 460);
    EXPECT_TRUE(Child<QLabel>(about, "labProgramName")->font().bold());
    EXPECT_TRUE(Child<QLabel>(about, "labProgramName")->font().italic());
    EXPECT_EQ(Child<QLabel>(about, "labProgramName")->font().pixelSize(), 17);
    EXPECT_EQ(Child<QLabel>(about, "labVersion")->text(), QStringLiteral("Version 3.5"));
    EXPECT_EQ(Child<QLabel>(about, "labVisitWebsite")->text(), QStringLiteral("Visit our website"));
    EXPECT_EQ(Child<QLabel>(about, "labWebsite")->text(), identity.HomePage);
    EXPECT_TRUE(Child<QLabel>(about, "labWebsite")->font().underline());
    EXPECT_EQ(Child<QLabel>(about, "Label7")->text(), QStringLiteral("More video converting softwares"));
    EXPECT_EQ(Child<QLabel>(about, "labMore")->text(), QStringLiteral("(More)"));
    const QLabel* products[] = {Child<QLabel>(about, "Label8"), Child<QLabel>(about, "Label9"),
                                Child<QLabel>(about, "Label10")};
    // The three other products appear in order in Label8 to Label10.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(products[i]->text(), identity.OtherProducts[i].Name);
    EXPECT_EQ(Child<QPushButton>(about, "btnOK")->text(), QStringLiteral("&OK"));
    // No link runs into the text before it, whatever the font.
    EXPECT_LT(Child<QLabel>(about, "labVisitWebsite")->geometry().right(), Child<QLabel>(about, "labWebsite")->x());
    EXPECT_LT(Child<QLabel>(about, "Label7")->geometry().right(), Child<QLabel>(about, "labMore")->x());

    // A second showing must keep the texts built the first time.
    about.close();
    main.trigger("tbtnAbout");
    EXPECT_EQ(Child<QLabel>(about, "labVersion")->text(), QStringLiteral("Version 3.5"));
    about.close();
}

TEST(AboutBox, EachLinkOpensItsAddressWithTheAboutBoxAsOwner)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    TAboutForm& about = *main.windows().AboutForm;
    // SpeedButton1 opens the same box as tbtnAbout.
    main.control<QToolButton>("SpeedButton1").click();
    ASSERT_TRUE(about.isVisible());

    const ProgramIdentity& identity = Identity();
    // Pairs each link with the single address the desktop must be asked to open.
    const struct {
        QLabel* label;
        QString address;
    } links[] = {
        {Child<QLabel>(about, "labWebsite"), Child<QLabel>(about, "labWebsite")->text()},   // exactly the text it shows
        {Child<QLabel>(about, "labMore"), identity.MoreSoftwareLink},
        {Child<QLabel>(about, "Label8"), identity.OtherProducts[0].Address},
        {Child<QLabel>(about, "Label9"), identity.OtherProducts[1].Address},
        {Child<QLabel>(about, "Label10"), identity.OtherProducts[2].Address},
    };
    for (const auto& link : links) {
        // Cleared before each click, so every link is seen to open exactly its own address and
        // nothing else.
        program.Desktop.Opened.clear();
        ClickLabel(link.label);
        EXPECT_EQ(program.Desktop.Opened, QStringList{link.address}) << link.label->objectName().toStdString();
        EXPECT_EQ(link.label->cursor().shape(), Qt::PointingHandCursor);
    }
    // Clicking the plain texts opens nothing.
    program.Desktop.Opened.clear();
    for (QLabel* plain : {Child<QLabel>(about, "labVisitWebsite"), Child<QLabel>(about, "Label7"),
                          Child<QLabel>(about, "labVersion"), Child<QLabel>(about, "labProgramName")})
        ClickLabel(plain);
    EXPECT_TRUE(program.Desktop.Opened.isEmpty());
    // No message was shown to the user either.
    EXPECT_TRUE(program.Desktop.Messages.isEmpty());
    about.close();
}

TEST(AboutBox, DisablesTheMainWindowUntilClosedEitherWay)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    TAboutForm& about = *main.windows().AboutForm;

    // Each closing is tried on a fresh showing; the main window must be disabled while the box is
    // up and enabled again afterwards.
    const struct {
        const char* how;
        std::function<void()> close;
    } closings[] = {
        {"OK", [&] { Child<QPushButton>(about, "btnOK")->click(); }},
        {"the window's close button", [&] { about.windowHandle()->close(); }},
        {"Escape",
         [&] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&about, &escape);
         }},
    };
    for (const auto& closing : closings) {
        main.trigger("tbtnAbout");
        // Lets the showing and enabling take effect before they are checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(about.isVisible()) << closing.how;
        EXPECT_FALSE(main.widget().isEnabled()) << closing.how;
        EXPECT_TRUE(about.isEnabled()) << closing.how;
        closing.close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(about.isVisible()) << closing.how;
        EXPECT_TRUE(main.widget().isEnabled()) << closing.how;
    }
    // Hidden, not destroyed: the same box comes back.
    main.trigger("tbtnAbout");
    // The window list still points at the same object after three closings.
    EXPECT_EQ(main.windows().AboutForm, &about);
    about.close();
}

TEST(AboutBox, OkIsTheDefaultAndHasTheFirstFocusSoEnterClosesTheBox)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    TAboutForm& about = *main.windows().AboutForm;
    // The second showing follows a link given the focus at the end of the first, so it checks that
    // OK takes the focus back.
    for (int showing = 0; showing < 2; ++showing) {
        main.trigger("tbtnAbout");
        QCoreApplication::processEvents();
        EXPECT_TRUE(Child<QPushButton>(about, "btnOK")->isDefault());
        ASSERT_EQ(about.focusWidget(), Child<QPushButton>(about, "btnOK")) << showing;
        // Enter where the focus is: the box closes and no address opens.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Enter goes to whatever has the focus; only OK holding it makes this close the box
        // without opening a link.
        QApplication::sendEvent(about.focusWidget(), &enter);
        QCoreApplication::processEvents();
        EXPECT_FALSE(about.isVisible()) << showing;
        EXPECT_TRUE(program.Desktop.Opened.isEmpty()) << program.Desktop.Opened.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(main.widget().isEnabled());
        // A link that took the focus last time does not keep it for the next showing.
        Child<QLabel>(about, "labWebsite")->setFocus();
    }
}
