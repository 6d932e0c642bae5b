/*
 * Turns the stored picture size, pixel aspect and rotation into the size a player shows. A 720x576
 * picture with SAR 16:15 gives 720*16/15 = 768, so "768x576".
 */
#include "media/ShownSize.h"

#include <cmath>
#include <utility>

std::string ShownPictureSize(const MediaFacts& facts)
{
    if (facts.Width <= 0 || facts.Height <= 0)
        return {};
    long long width = facts.Width;
    long long height = facts.Height;
    // Only the width is stretched; a square or unset pixel shape leaves it as stored.
    if (facts.SarNum > 0 && facts.SarDen > 0 && facts.SarNum != facts.SarDen)
        width = std::llround(static_cast<double>(width) * facts.SarNum / facts.SarDen);
    // Sides are swapped after stretching, since the stored width is what the pixel shape
    // stretches.
    if (facts.Rotation == 90 || facts.Rotation == 270)
        std::swap(width, height);
    return std::to_string(width) + "x" + std::to_string(height);
}
