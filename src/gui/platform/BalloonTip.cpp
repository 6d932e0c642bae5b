/*
 * Builds a frameless tool-tip frame as a direct child of the target's window and finds it again by
 * object name, so each window reuses one tip. showFor chooses an anchor and popUp sizes, places
 * and shows the tip. showEvent installs an application-wide event filter that hides the tip on a
 * mouse press, and hideEvent removes it. A single-shot timer ends the tip after ShowMilliseconds.
 */
#include "platform/BalloonTip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {

constexpr char TipName[] = "balloonTip";
constexpr int IconSize = 16;
// The tip's corner sits this far below and right of the point it explains.
constexpr int AnchorOffset = 12;

}   // namespace

BalloonTip::BalloonTip(QWidget* window)
    : QFrame(window, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // existingFor finds the tip by this name, so renaming it would make every call create a new
    // tip.
    setObjectName(TipName);
    // Showing the tip must not take the focus away from the widget it explains.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(IconSize, IconSize));
    title_ = new QLabel(this);
    title_->setTextFormat(Qt::PlainText);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setHorizontalSpacing(6);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(title_, 0, 1);
    layout->addWidget(text_, 1, 1);

    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(ShowMilliseconds);
    // Hiding goes through hideEvent, so the timeout also removes the event filter.
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
}

BalloonTip* BalloonTip::existingFor(const QWidget* target)
{
    if (!target)
        return nullptr;
    // Only the window's own direct child counts, so a tip owned by a nested widget is never reused
    // here.
    return target->window()->findChild<BalloonTip*>(TipName, Qt::FindDirectChildrenOnly);
}

BalloonTip* BalloonTip::showFor(QWidget* target, const QString& title, const QString& text)
{
    if (!target)
        return nullptr;
    BalloonTip* tip = existingFor(target);
    if (!tip)
        tip = new BalloonTip(target->window());

    QPoint anchor = QCursor::pos();
    // With the pointer outside target, the anchor is the middle of its bottom edge; a 100x30
    // widget gives its local point (50, 30).
    if (!target->rect().contains(target->mapFromGlobal(anchor)))
        anchor = target->mapToGlobal(QPoint(target->width() / 2, target->height()));
    tip->popUp(anchor, title, text);
    return tip;
}

QString BalloonTip::title() const
{
    return title_->text();
}

QString BalloonTip::text() const
{
    return text_->text();
}

void BalloonTip::popUp(const QPoint& anchor, const QString& title, const QString& text)
{
    title_->setText(title);
    text_->setText(text);
    // The size must fit the new text before placement, because the clamping below uses width() and
    // height().
    adjustSize();

    // An anchor at (500, 300) puts the corner at (488, 312); with a tip 60 high and a screen
    // bottom of 340, 372 overflows, so y becomes max(top, 228).
    QPoint corner = anchor + QPoint(-AnchorOffset, AnchorOffset);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect room = screen->availableGeometry();
        // qMax keeps the upper bound no smaller than the left edge, so qBound stays valid when the
        // tip is wider than the screen.
        corner.setX(qBound(room.left(), corner.x(), qMax(room.left(), room.right() - width())));
        // No room below: above the point instead.
        if (corner.y() + height() > room.bottom())
            corner.setY(qMax(room.top(), anchor.y() - AnchorOffset - height()));
    }
    move(corner);
    show();
    raise();
    // A reused tip restarts its full five seconds.
    hideTimer_.start();
}

void BalloonTip::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    armed_ = false;
    qApp->installEventFilter(this);
    // armed_ turns true only on the next pass of the event loop, so the press still being
    // delivered when the tip appears is ignored.
    QTimer::singleShot(0, this, [this] { armed_ = true; });
}

void BalloonTip::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    hideTimer_.stop();
    QFrame::hideEvent(event);
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event)
{
    // Every press anywhere in the application hides an armed tip; the press itself is still passed
    // on.
    if (armed_ && event->type() == QEvent::MouseButtonPress)
        hide();
    return QFrame::eventFilter(watched, event);
}
