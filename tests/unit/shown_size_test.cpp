#include <gtest/gtest.h>

#include "media/ShownSize.h"
#include "tasks/TaskRecord.h"

TEST(ShownPictureSize, RotationAndPixelShapeAsAPlayerShowsThem)
{
    const struct {
        int width, height, sarNum, sarDen, rotation;
        const char* shown;
    } cases[] = {
        {1920, 1080, 1, 1, 0, "1920x1080"},
        {1920, 1080, 1, 1, 90, "1080x1920"},   // an upright phone clip
        {1920, 1080, 1, 1, 270, "1080x1920"},
        {1920, 1080, 1, 1, 180, "1920x1080"},
        {720, 576, 16, 15, 0, "768x576"},   // a DVD's wide pixels
        {720, 480, 8, 9, 90, "480x640"},
        {720, 576, 0, 1, 0, "720x576"},   // an unknown shape counts as square
        {0, 0, 1, 1, 0, ""},
    };
    for (const auto& c : cases) {
        MediaFacts facts;
        facts.Width = c.width;
        facts.Height = c.height;
        facts.SarNum = c.sarNum;
        facts.SarDen = c.sarDen;
        facts.Rotation = c.rotation;
        EXPECT_EQ(ShownPictureSize(facts), c.shown) << c.width << "x" << c.height << " " << c.rotation;
    }
    // A new task's Size column: the shown size, or the probe's text when there are no facts.
    MediaFacts upright;
    upright.Width = 1920;
    upright.Height = 1080;
    upright.Rotation = 90;
    EXPECT_EQ(NewTaskRecord("/in/a.mp4", "00:00:01.00", " 1920x1080 [SAR 1:1 DAR 16:9]", ".mp4", upright).Size,
              "1080x1920");
    EXPECT_EQ(NewTaskRecord("/in/a.mp4", "00:00:01.00", " 320x240", ".mp4").Size, " 320x240");
}
