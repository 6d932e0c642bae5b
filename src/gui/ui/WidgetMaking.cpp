/*
 * Makers for the program's fixed-place controls: each creates its widget as a child of the given
 * parent, which then owns it, and gives it an objectName it can be looked up by. LinkLabel turns a
 * plain-text label into a link that runs a stored callback on a left click or on Space, Return or
 * Enter, and makeLinkLabel adds its colour, underline and accessible name. Text colours go into
 * the widget's palette, and accessibleCaption strips the '&' marker from the accessible names of
 * buttons.
 */
#include "ui/WidgetMaking.h"
#include "ui/StillPicture.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

LinkLabel::LinkLabel(const QString& text, std::function<void()> activate, QWidget* parent)
    : QLabel(text, parent),
      activate_(std::move(activate))
{
    // Plain text, so a caption holding '<' or '&' is shown as written and never taken as rich
    // text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only: the keyboard can reach the link, but a click does not take focus from
    // another control.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Fires only when the left button is released still inside the label, so a press dragged off
    // the link does nothing; QLabel gets the event either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && activate_)
        activate_();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Activating keys are consumed and never reach QLabel; with no callback every key goes to the
    // base class.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && activate_) {
        activate_();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    // The label fits its text, so a style's thin focus rectangle would sit on
    // the letters and vanish: the focused link gets a tinted box of its own.
    if (hasFocus()) {
        QPainter painter(this);
        QColor tint = palette().color(QPalette::Highlight);
        // A translucent fill keeps the letters readable, because QLabel paints them afterwards,
        // over the tint.
        tint.setAlpha(48);
        painter.fillRect(rect(), tint);
        painter.setPen(palette().color(QPalette::Highlight));
        // Shrunk by one pixel at the right and bottom, so the one-pixel outline falls inside the
        // widget and not just past its edge.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QLabel::paintEvent(event);
}

QFrame* makePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    return panel;
}

QFrame* makeStrip(QWidget* parent, const char* name, const QRect& geometry)
{
    QFrame* strip = makePanel(parent, name, geometry);
    // The property marks the strip for the skin to leave alone. Without autoFillBackground the
    // palette's white Window colour would not be painted at all.
    strip->setProperty("unskinned", true);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, Qt::white);
    strip->setPalette(palette);
    return strip;
}

StillPicture* makePicture(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* picture = new StillPicture(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(geometry);
    return picture;
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* text, const QPoint& position)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->move(position);
    label->adjustSize();
    return label;
}

QLabel* makeLinkLabel(QWidget* parent, const char* name, const QString& text, const QColor& colour, bool underlined,
                      std::function<void()> activate)
{
    auto* link = new LinkLabel(text, std::move(activate), parent);
    link->setObjectName(QLatin1String(name));
    setTextColour(link, colour);
    if (underlined) {
        QFont underlinedFont = link->font();
        underlinedFont.setUnderline(true);
        link->setFont(underlinedFont);
    }
    link->setAccessibleName(text);
    // Sized after the colour and the underlined font are set, so the size fits the font the link
    // is drawn in.
    link->adjustSize();
    return link;
}

void setCheckBoxInk(QCheckBox* box, const QColor& colour)
{
    QPalette colours = box->palette();
    colours.setColor(QPalette::WindowText, colour);
    // Both roles take the colour, so the caption and the tick match whichever role the style draws
    // each with.
    colours.setColor(QPalette::Text, colour);
    box->setPalette(colours);
}

void setTextColour(QWidget* label, const QColor& colour)
{
    // The palette, not a style sheet: a label with its own style sheet takes
    // its parent's font again whenever the skin polishes it.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

QString accessibleCaption(const QString& caption)
{
    QString plain = caption;
    // Every '&' is removed, doubled ones too: "&Start" becomes "Start".
    plain.remove(QLatin1Char('&'));
    return plain;
}

QToolButton* makeFlatButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry,
                            const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(QString::fromUtf8(caption));
    button->setAutoRaise(true);
    button->setProperty("unskinned", true);
    button->setFocusPolicy(Qt::TabFocus);
    // With no hint, the caption serves as both tool tip and accessible name; only the accessible
    // name loses its '&'.
    const QString hintText = QString::fromUtf8(hint ? hint : caption);
    button->setToolTip(hintText);
    button->setAccessibleName(accessibleCaption(hintText));
    return button;
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setAccessibleName(accessibleCaption(button->text()));
    return button;
}

QProgressBar* makeProgressBar(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(geometry);
    // The bar starts empty on a 0 to 100 scale, so whole percents can be set directly, and it
    // draws no text of its own.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}
