#include "ui/SkinBox.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

// A corner too large for the box is left square, as the sheet does.
int FittingRadius(const QRect& rect, int radius)
{
    return 2 * radius > rect.width() || 2 * radius > rect.height() ? 0 : radius;
}

// A quarter of a round corner is drawn as two eighths, each by the side it
// joins; where they meet their ends overlap, as in the sheet's drawing.
void DrawCornerEighth(QPainter& painter, qreal left, qreal top, int radius, int startDegrees, int spanDegrees)
{
    painter.drawArc(QRectF(left + 0.5, top + 0.5, 2 * radius - 1, 2 * radius - 1), startDegrees * 16, spanDegrees * 16);
}

void DrawBorder(QPainter& painter, const QRectF& r, const SkinBox& box, int radius)
{
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const qreal farX = x + w - 2 * radius, farY = y + h - 2 * radius;
    painter.setBrush(box.Border);
    painter.setPen(Qt::NoPen);
    QPen arc(box.Border, 1, Qt::SolidLine, Qt::SquareCap);
    const auto corners = [&](auto drawCorners) {
        if (radius == 0)
            return;
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(arc);
        drawCorners();
        painter.restore();
    };
    // The sides in the sheet's order: the later ones are drawn over the earlier.
    if (box.Bottom) {
        painter.drawRect(QRectF(x + radius, y + h - 1, w - 2 * radius, 1));
        corners([&] {
            DrawCornerEighth(painter, x, farY, radius, -90, -45);
            DrawCornerEighth(painter, farX, farY, radius, -90, 45);
        });
    }
    if (box.Right) {
        painter.drawRect(QRectF(x + w - 1, y + radius, 1, h - 2 * radius));
        corners([&] {
            DrawCornerEighth(painter, farX, y, radius, 45, -45);
            DrawCornerEighth(painter, farX, farY, radius, 315, 45);
        });
    }
    if (box.Left) {
        painter.drawRect(QRectF(x, y + radius, 1, h - 2 * radius));
        corners([&] {
            DrawCornerEighth(painter, x, y, radius, 135, 45);
            DrawCornerEighth(painter, x, farY, radius, 180, 45);
        });
    }
    if (box.Top) {
        painter.drawRect(QRectF(x + radius, y, w - 2 * radius, 1));
        corners([&] {
            DrawCornerEighth(painter, x, y, radius, 135, -45);
            DrawCornerEighth(painter, farX, y, radius, 45, 45);
        });
    }
}

}   // namespace

void DrawSkinBox(QPainter& painter, const QRect& rect, const SkinBox& box)
{
    const bool bordered = box.Border.isValid();
    const int radius = FittingRadius(rect, box.Radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (box.Background.style() != Qt::NoBrush) {
        if (radius > 0) {
            // Through the middle of the border, so its inner half covers the edge.
            const qreal half = bordered ? 0.5 : 0;
            QPainterPath outline;
            outline.addRoundedRect(QRectF(rect).adjusted(half, half, -half, -half), radius - half, radius - half);
            painter.fillPath(outline, box.Background);
        } else {
            painter.fillRect(rect, box.Background);
        }
    }
    if (bordered)
        DrawBorder(painter, QRectF(rect), box, radius);
    painter.restore();
}

QBrush SkinGradient(const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}
