/*
 * Paints one of three pictures chosen by tag_, and moves tag_ through the mouse events: a move
 * while normal shows hover, a press shows pressed, and a release while pressed shows hover again.
 * showState is the one place where tag_ and the redraw counter change, and each change asks for a
 * repaint.
 */
#include "ui/ImageButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <utility>

ImageButton::ImageButton(std::function<QPixmap(int state)> drawPicture, QWidget* parent)
    : QAbstractButton(parent),
      drawPicture_(std::move(drawPicture))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);   // keyboard users reach Start and Stop too
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ImageButton::showState(int state)
{
    tag_ = state;
    ++pictureChanges_;
    update();
}

void ImageButton::restoreNormal()
{
    if (isVisible() && tag_ != 0)
        showState(0);
}

const QPixmap& ImageButton::picture(int state) const
{
    // The state indexes a three-slot array, so it must be 0, 1 or 2. The cache is mutable so that
    // const readers can fill it on first use.
    std::optional<QPixmap>& drawn = pictures_[static_cast<std::size_t>(state)];
    if (!drawn)
        drawn = drawPicture_(state);
    return *drawn;
}

const QPixmap& ImageButton::shownPicture() const
{
    return picture(tag_);
}

QSize ImageButton::sizeHint() const
{
    const QPixmap& normal = picture(0);
    // The size is divided by the device pixel ratio: a 96x48 picture at ratio 2 asks for 48x24
    // logical pixels.
    return normal.size() / normal.devicePixelRatio();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, shownPicture());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Inset 3 pixels on each side, so the focus frame is drawn inside the picture.
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    if (tag_ == 0)
        showState(1);
    QAbstractButton::mouseMoveEvent(event);
    // Taken here: the panel behind would otherwise see the move and put the
    // normal picture back at once.
    event->accept();
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (tag_ != 2)
        showState(2);
    QAbstractButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (tag_ == 2)
        showState(1);
    QAbstractButton::mouseReleaseEvent(event);   // clicks when released on the button
}

void ImageButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);   // Space presses and clicks on release
}
