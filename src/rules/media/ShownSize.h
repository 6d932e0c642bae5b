#pragma once
// The picture size as a player shows it, from the probe's facts.
#include <string>

#include "media/MediaFacts.h"

// "WxH" of the picture as shown: the stored width stretched by the pixel
// shape, the sides swapped for a display rotation of 90 or 270 degrees
// ("1080x1920" for an upright phone clip stored as 1920x1080). Empty when
// the probe found no picture size.
std::string ShownPictureSize(const MediaFacts& facts);
