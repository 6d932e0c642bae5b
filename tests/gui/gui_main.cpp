// Runs the window and process tests inside one QApplication, offscreen by default.
#include <QApplication>
#include <gtest/gtest.h>

#include "preview/MediaBackend.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview plays on the backend the program itself picks.
    PreferFfmpegMediaBackend();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
