/*
 * Paints the stored image directly, unscaled when its size matches the widget and smoothly
 * stretched otherwise; with no image the label paints itself.
 */
#include "ui/StillPicture.h"

#include <QPainter>
#include <QPaintEvent>

StillPicture::StillPicture(QWidget* parent)
    : QLabel(parent)
{
}

void StillPicture::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void StillPicture::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The device-independent size divides by the pixel ratio, so a 200×100 image at ratio 2 fills
    // a 100×50 widget unscaled.
    if (picture_.deviceIndependentSize() == QSizeF(size())) {
        painter.drawImage(QPointF(0, 0), picture_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), picture_);
}
