/*
 * Paints a rectangle the way the skin's style-sheet boxes look: an optional background, and a
 * border with per-side widths and colours and round corners. DrawSkinBox first turns the SkinBox
 * into a Border with BorderOf. It fills the background plainly, or along Outline when any corner
 * is round. DrawBorder then paints each side's straight part with DrawSide and its corner arcs
 * with DrawCorners, in the order bottom, right, left, top, so later sides cover shared square
 * corners. All painting is antialiased and wrapped in save and restore, so the caller's painter
 * state comes back unchanged.
 */
#include "ui/SkinBox.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <iterator>

namespace {

enum Side { Top, Right, Bottom, Left };
enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// A box's border as the sheet keeps it: a thickness and a colour for each
// side (none: 0), a radius for each corner.
struct Border {
    int Width[4] = {};
    QColor Colour[4];
    qreal Radius[4] = {};
};

Border BorderOf(const QRect& rect, const SkinBox& box)
{
    Border border;
    const bool sides[4] = {box.Top, box.Right, box.Bottom, box.Left};
    for (int side = Top; side <= Left; ++side) {
        // Each enabled side is 1 pixel wide, and only when the box has a valid border colour. Only
        // the top can be thicker, through TopWidth, and only if it is drawn at all.
        border.Width[side] = box.Border.isValid() && sides[side] ? 1 : 0;
        border.Colour[side] = box.Border;
    }
    if (border.Width[Top])
        border.Width[Top] = box.TopWidth;
    // TopBorder and BottomBorder replace the shared colour for those two sides only.
    if (box.TopBorder.isValid())
        border.Colour[Top] = box.TopBorder;
    if (box.BottomBorder.isValid())
        border.Colour[Bottom] = box.BottomBorder;
    qreal* radius = border.Radius;
    radius[TopLeft] = radius[TopRight] = box.Radius;
    // The bottom corners are round only with RoundBottom.
    radius[BottomLeft] = radius[BottomRight] = box.RoundBottom ? box.Radius : 0;
    // Corners too large for the box are left square, two by two.
    if (radius[TopLeft] + radius[TopRight] > rect.width())
        radius[TopLeft] = radius[TopRight] = 0;
    if (radius[BottomLeft] + radius[BottomRight] > rect.width())
        radius[BottomLeft] = radius[BottomRight] = 0;
    // Example: radius 3 on a 20x5 box keeps the top and bottom pairs (6 is not more than 20), but
    // each left and right pair sums to 6, which is more than 5, so every corner ends square.
    if (radius[TopLeft] + radius[BottomLeft] > rect.height())
        radius[TopLeft] = radius[BottomLeft] = 0;
    if (radius[TopRight] + radius[BottomRight] > rect.height())
        radius[TopRight] = radius[BottomRight] = 0;
    return border;
}

// Where two sides meet, the later one covers the corner unless the earlier
// one has a colour of its own there.
bool Covers(const Border& border, Side side, Side other)
{
    // True means `side` needs no slant toward `other`: there is no neighbour border, or both share
    // a colour, so the corner looks the same whichever side covers it.
    return border.Width[other] == 0 || border.Colour[side] == border.Colour[other];
}

// One side's straight part; slanted at a square corner it shares with a side
// of another colour.
void DrawSide(QPainter& painter, const QRectF& part, qreal slantStart, qreal slantEnd, Side side, const QColor& colour)
{
    // The thickness is the part's size across the side. A 1-pixel side, or one with no slants, is
    // filled as a plain rectangle.
    const qreal width = (side == Top || side == Bottom) ? part.height() : part.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    if (width == 1 || (slantStart == 0 && slantEnd == 0)) {
        painter.drawRect(part);
        return;
    }
    const qreal x1 = part.left(), y1 = part.top(), x2 = part.right(), y2 = part.bottom();
    QPolygonF quad;
    switch (side) {
    case Top:
        // Example: with a 3-pixel top and a 2-pixel left of another colour, the top's inner edge
        // starts 2 pixels in. That leaves a diagonal seam with the left side, which was drawn
        // earlier.
        quad << QPointF(x1, y1) << QPointF(x1 + slantStart, y2) << QPointF(x2 - slantEnd, y2) << QPointF(x2, y1);
        break;
    case Bottom:
        quad << QPointF(x1 + slantStart, y1) << QPointF(x1, y2) << QPointF(x2, y2) << QPointF(x2 - slantEnd, y1);
        break;
    case Left:
        quad << QPointF(x1, y1) << QPointF(x1, y2) << QPointF(x2, y2 - slantEnd) << QPointF(x2, y1 + slantStart);
        break;
    case Right:
        quad << QPointF(x1, y1 + slantStart) << QPointF(x1, y2 - slantEnd) << QPointF(x2, y2) << QPointF(x2, y1);
        break;
    }
    painter.drawConvexPolygon(quad);
}

// The eighths of the round corners at both ends of a side, in its colour and
// thickness; each corner is two eighths, one by each side it joins.
void DrawCorners(QPainter& painter, const QRectF& part, qreal first, qreal second, Side side, const QColor& colour)
{
    // The pen is as thick as the side. Each arc's rectangle is shrunk by one pen width and moved
    // in by half of it, so the stroke's outer edge lies on the box's edge. Angles are degrees
    // times 16. The top-left corner is split at 135 degrees: the top side draws from 135 to 90,
    // and the left side from 135 to 180.
    const qreal pen = (side == Top || side == Bottom) ? part.height() : part.width();
    const qreal half = pen / 2;
    const qreal x1 = part.left(), y1 = part.top(), x2 = part.right(), y2 = part.bottom();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::SquareCap));
    const auto arc = [&painter, pen](qreal left, qreal top, qreal radius, int start, int span) {
        // A zero radius draws nothing, leaving that end square.
        if (radius > 0)
            painter.drawArc(QRectF(left, top, 2 * radius - pen, 2 * radius - pen), start * 16, span * 16);
    };
    switch (side) {
    case Top:
        arc(x1 - first + half, y1 + half, first, 135, -45);
        arc(x2 - second + half, y1 + half, second, 45, 45);
        break;
    case Bottom:
        arc(x1 - first + half, y2 - 2 * first + half, first, -90, -45);
        arc(x2 - second + half, y2 - 2 * second + half, second, -90, 45);
        break;
    case Left:
        arc(x1 + half, y1 - first + half, first, 135, 45);
        arc(x1 + half, y2 - second + half, second, 180, 45);
        break;
    case Right:
        arc(x2 - 2 * first + half, y1 - first + half, first, 45, -45);
        arc(x2 - 2 * second + half, y2 - second + half, second, 315, 45);
        break;
    }
    painter.restore();
}

void DrawBorder(QPainter& painter, const QRectF& r, const Border& border)
{
    const int* width = border.Width;
    const qreal* radius = border.Radius;
    // The side's own part of the box, its round corners at its ends, and how
    // far each end is slanted.
    struct Part {
        Side Which;
        QRectF Place;
        qreal FirstCorner, SecondCorner;
        qreal SlantStart, SlantEnd;
    };
    // A round corner never slants. A square one slants by the neighbour's width unless Covers says
    // no seam is needed.
    const auto slant = [&border](qreal corner, Side side, Side other) -> qreal {
        return corner > 0 || Covers(border, side, other) ? 0 : border.Width[other];
    };
    // In the sheet's order: the later sides are drawn over the earlier.
    const Part parts[] = {
        {Bottom,
         QRectF(QPointF(r.x() + radius[BottomLeft], r.bottom() - width[Bottom]),
                QPointF(r.right() - radius[BottomRight], r.bottom())),
         radius[BottomLeft], radius[BottomRight], slant(radius[BottomLeft], Bottom, Left),
         slant(radius[BottomRight], Bottom, Right)},
        {Right,
         QRectF(QPointF(r.right() - width[Right], r.y() + radius[TopRight]),
                QPointF(r.right(), r.bottom() - radius[BottomRight])),
         radius[TopRight], radius[BottomRight], slant(radius[TopRight], Right, Top),
         slant(radius[BottomRight], Right, Bottom)},
        {Left,
         QRectF(QPointF(r.x(), r.y() + radius[TopLeft]), QPointF(r.x() + width[Left], r.bottom() - radius[BottomLeft])),
         radius[TopLeft], radius[BottomLeft], slant(radius[TopLeft], Left, Top),
         slant(radius[BottomLeft], Left, Bottom)},
        {Top,
         QRectF(QPointF(r.x() + radius[TopLeft], r.y()), QPointF(r.right() - radius[TopRight], r.y() + width[Top])),
         radius[TopLeft], radius[TopRight], slant(radius[TopLeft], Top, Left), slant(radius[TopRight], Top, Right)},
    };
    // Each part runs between its corner radii, so the arcs fill the rounded ends. Zero-width sides
    // are skipped, and Covers gives their neighbours no slant toward them.
    for (const Part& part : parts) {
        if (width[part.Which] == 0)
            continue;
        DrawSide(painter, part.Place, part.SlantStart, part.SlantEnd, part.Which, border.Colour[part.Which]);
        // Arcs are drawn only for round ends. Square ends are filled by the side rectangles or
        // their slants.
        if (part.FirstCorner > 0 || part.SecondCorner > 0)
            DrawCorners(painter, part.Place, part.FirstCorner, part.SecondCorner, part.Which,
                        border.Colour[part.Which]);
    }
}

// The background's outline: through the middle of the border, so the
// border's inner half covers its edge.
QPainterPath Outline(const QRectF& r, const Border& border)
{
    // Example: a 20x10 box at 0,0 with 1-pixel borders and radius 3 has its top edge at y 0.5 from
    // x 3 to 17. The first arc, in a 5x5 square, turns down to x 19.5 at y 3.
    const int* w = border.Width;
    const qreal* radius = border.Radius;
    QPainterPath path;
    qreal y = r.y() + w[Top] / 2.0;
    path.moveTo(r.x() + radius[TopLeft], y);
    path.lineTo(r.right() - radius[TopRight], y);
    qreal x = r.right() - w[Right] / 2.0;
    path.arcTo(x - 2 * radius[TopRight] + w[Right], y, 2 * radius[TopRight] - w[Right], 2 * radius[TopRight] - w[Top],
               90, -90);
    path.lineTo(x, r.bottom() - radius[BottomRight]);
    y = r.bottom() - w[Bottom] / 2.0;
    path.arcTo(x - 2 * radius[BottomRight] + w[Right], y - 2 * radius[BottomRight] + w[Bottom],
               2 * radius[BottomRight] - w[Right], 2 * radius[BottomRight] - w[Bottom], 0, -90);
    path.lineTo(r.x() + radius[BottomLeft], y);
    x = r.x() + w[Left] / 2.0;
    path.arcTo(x, r.bottom() - 2 * radius[BottomLeft] + w[Bottom] / 2.0, 2 * radius[BottomLeft] - w[Left],
               2 * radius[BottomLeft] - w[Bottom], 270, -90);
    path.lineTo(x, r.y() + radius[TopLeft]);
    path.arcTo(x, r.y() + w[Top] / 2.0, 2 * radius[TopLeft] - w[Left], 2 * radius[TopLeft] - w[Top], 180, -90);
    path.closeSubpath();
    return path;
}

}   // namespace

void DrawSkinBox(QPainter& painter, const QRect& rect, const SkinBox& box)
{
    const Border border = BorderOf(rect, box);
    // Any round corner fills along the outline, so the background does not show past the arcs.
    // All-square boxes use a plain fillRect.
    const bool round = std::any_of(std::begin(border.Radius), std::end(border.Radius), [](qreal r) { return r > 0; });
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A NoBrush background draws only the border, as the position bar's focus frame does.
    if (box.Background.style() != Qt::NoBrush) {
        if (round)
            painter.fillPath(Outline(QRectF(rect), border), box.Background);
        else
            painter.fillRect(rect, box.Background);
    }
    DrawBorder(painter, QRectF(rect), border);
    painter.restore();
}

QBrush SkinGradient(const QColor& top, const QColor& bottom)
{
    // ObjectBoundingMode makes 0 to 1 span the filled shape's own height, so one brush runs top to
    // bottom on a box of any size.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}
