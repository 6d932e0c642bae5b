// The windows' pictures come off the shelf the build painted: the shelf holds
// what the drawing code paints today, and the windows ask for nothing it lacks
// (a picture it lacks is painted at every start, the cost the shelf removes).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResource>

#include "pictures/PictureShelf.h"
#include "pictures/Pictures.h"
#include "pictures/WindowPictures.h"
#include "support/TestProgram.h"
#include "ui/AboutForm.h"
#include "ui/ImageButton.h"
#include "window/MainForm.h"

TEST(PictureShelf, HoldsWhatTheDrawingCodePaintsNow)
{
    QByteArray painted;
    {
        const ShelfRecording recording;
        AskForWindowPictures();
        painted = recording.shelf();
    }
    const QByteArray built = BuiltShelf();
    ASSERT_FALSE(built.isEmpty()) << "the program has no picture shelf";
    EXPECT_EQ(built.size(), painted.size());
    EXPECT_TRUE(built == painted) << "the shelf differs from what the drawing code paints now";
}

TEST(PictureShelf, TheWindowsFindEveryPictureOnIt)
{
    TestProgram program;
    MainWindowKit main = program.start();
    program.show();
    main.windows().MainForm->grab();
    // The Start and Stop buttons in each of their states, and the About box.
    for (const char* name : {"imgStart", "imgStop"}) {
        auto& button = main.control<ImageButton>(name);
        for (int state = 0; state < 3; ++state) {
            button.showState(state);
            button.grab();
        }
    }
    main.windows().AboutForm->prepare();
    QCoreApplication::processEvents();
    EXPECT_EQ(UnshelvedPictureKeys(), QStringList());
}

// A background is shown from the shelf's own bytes: neither building the
// window nor painting it copies the picture.
TEST(PictureShelf, BackgroundsAreShownWhereTheyLie)
{
    const QResource shelf(QStringLiteral(":/pictures/shelf"));
    ASSERT_TRUE(shelf.isValid());
    ASSERT_EQ(shelf.compressionAlgorithm(), QResource::NoCompression);
    const uchar* begin = shelf.data();
    const uchar* end = begin + shelf.size();
    for (const QImage& picture : {TaskSidePicture(QSize(552, 442)), DarkStripPicture(QSize(637, 90))}) {
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.constBits() >= begin && picture.constBits() < end);
    }
}
