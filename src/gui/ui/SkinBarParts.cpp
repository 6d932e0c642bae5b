/*
 * Places and paints the skinned position bar, progress bar and list-header sections as SkinBox
 * shapes. The handle is placed from the groove, and the played fill is drawn from the handle, so
 * painting and hit areas come from the same two functions. Header size and caption place share one
 * inset, so growing a measured size and then taking the caption rect gives that size back.
 */
#include "ui/SkinBarParts.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "ui/SkinBox.h"
#include "ui/SkinColours.h"

namespace SkinBarParts {

namespace {

using namespace SkinColour;

// The bar keeps a one-pixel frame, shown while it has the keyboard.
constexpr int PositionFrameRadius = 3;
constexpr int GrooveHeight = 6;   // 4 pixels inside its border
constexpr int GrooveRadius = 2;
// The handle: 10 pixels inside its border, reaching 6 pixels above and below the groove's inside.
constexpr int HandleWidth = 12;
constexpr int HandleReach = 6;
constexpr int HandleRadius = 3;
constexpr int ProgressRadius = 3;
constexpr int ChunkRadius = 2;
// A section's caption inside its padding (2 x 5 pixels) and its right and lower border.
constexpr QMargins HeaderInset(5, 2, 6, 3);

}   // namespace

QRect PositionGroove(const QStyleOptionSlider& bar)
{
    // Keeps one pixel all round for the focus frame. The groove spans the full width of what is
    // left, centred vertically at 6 pixels high.
    const QRect inside = bar.rect.adjusted(1, 1, -1, -1);
    return QStyle::alignedRect(bar.direction, Qt::AlignCenter, QSize(inside.width(), GrooveHeight), inside);
}

QRect PositionHandle(const QStyleOptionSlider& bar)
{
    // The handle travels over the track's width minus its own width, so at the maximum its right
    // edge meets the track's right edge. Example: a 200-pixel bar gives a 196-pixel track and 184
    // pixels of travel, and the handle is 16 pixels high.
    const QRect track = PositionGroove(bar).adjusted(1, 1, -1, -1);
    const int position = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                         track.width() - HandleWidth, bar.upsideDown);
    return QRect(track.x() + position, track.y() - HandleReach, HandleWidth, track.height() + 2 * HandleReach);
}

void DrawPositionBar(QPainter& painter, const QStyleOptionSlider& bar)
{
    if (bar.state & QStyle::State_HasFocus)
        DrawSkinBox(painter, bar.rect, {Qt::NoBrush, Hovered, PositionFrameRadius});
    const QRect groove = PositionGroove(bar);
    const QRect handle = PositionHandle(bar);
    if (bar.subControls & QStyle::SC_SliderGroove)
        DrawSkinBox(painter, groove, {PositionTrack, PositionTrackFrame, GrooveRadius});
    if (!(bar.subControls & QStyle::SC_SliderHandle))
        return;
    // The part played, up to the handle's middle.
    const QRect played(groove.topLeft(), QPoint(handle.x() + handle.width() / 2, groove.bottom()));
    // An invalid border colour means only the fill is drawn. It goes over the groove and under the
    // handle.
    DrawSkinBox(painter, played, {Hovered, QColor(), GrooveRadius});
    // The hover colour needs the mouse over the bar and the handle to be the active sub-control.
    const bool hovered = (bar.state & QStyle::State_MouseOver) && (bar.activeSubControls & QStyle::SC_SliderHandle);
    DrawSkinBox(painter, handle,
                {SkinGradient(Qt::white, hovered ? HandleHoveredBottom : HandleBottom), HandleFrame, HandleRadius});
}

void DrawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar)
{
    DrawSkinBox(painter, bar.rect, {ProgressGroove, ProgressFrame, ProgressRadius});
    const QRect inside = bar.rect.adjusted(1, 1, -1, -1);
    // The range is taken in 64 bits, so maximum minus minimum can't overflow. An empty or reversed
    // range draws half full. Example: with range 0 to 200 and progress 50, a 100-pixel inside
    // fills 25 pixels.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    const double done = range > 0 ? double(qint64(bar.progress) - bar.minimum) / double(range) : 0.5;
    const int filled = static_cast<int>(inside.width() * done);
    if (filled > 0) {
        painter.save();
        // The clip keeps a fill past the maximum inside the frame.
        painter.setClipRect(inside);
        DrawSkinBox(painter, QRect(inside.x(), inside.y(), filled, inside.height()),
                    {SkinGradient(ProgressTop, ProgressBottom), QColor(), ChunkRadius});
        painter.restore();
    }
    if (bar.textVisible) {
        // The text is centred on the whole bar, measured with the option's font, and is not tied
        // to the filled part.
        const QRect place =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, bar.fontMetrics.size(0, bar.text), bar.rect);
        painter.save();
        painter.setPen(TipInk);
        painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, bar.text);
        painter.restore();
    }
}

void DrawHeaderSection(QPainter& painter, const QRect& section, const QBrush& background)
{
    SkinBox box{background, GroupFrame, 0, false, true, true, false};
    // Only the lower border swaps the group frame colour for the view's.
    box.BottomBorder = ViewFrame;
    DrawSkinBox(painter, section, box);
}

QRect HeaderCaptionRect(const QRect& section)
{
    // Example: a 100x20 section leaves an 89x15 caption place, 5 pixels in from the left and 2
    // down.
    return section.marginsRemoved(HeaderInset);
}

QSize HeaderSectionSize(const QSize& measured)
{
    return measured.grownBy(HeaderInset);
}

}   // namespace SkinBarParts
