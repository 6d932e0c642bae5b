#include "ui/PictureCover.h"

#include <QPainter>

PictureCover::PictureCover(QImage picture, QWidget* parent)
    : QWidget(parent),
      picture_(std::move(picture))
{
    setObjectName(QStringLiteral("PictureCover"));
    // Every pixel is the picture's: nothing of the style or the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
}

void PictureCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
    if (painted_)
        return;
    painted_ = true;
    // Queued: the frame reaches the screen before whoever listens takes the loop.
    QMetaObject::invokeMethod(this, &PictureCover::firstPainted, Qt::QueuedConnection);
}
