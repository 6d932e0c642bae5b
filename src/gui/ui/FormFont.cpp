/*
 * Sets the dialogs' font to 11 pixels and, where a caption still needs more room, widens a button
 * or narrows a box, each within fixed limits.
 */
#include "ui/FormFont.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

constexpr int LabelGap = 4;

}   // namespace

void UseFormFont(QWidget* form)
{
    QFont font = form->font();
    font.setPixelSize(11);
    form->setFont(font);
}

void GrowToCaption(QAbstractButton* button, int rightEdge)
{
    // The width is capped at rightEdge and never below the current width: a hint of 120 with
    // rightEdge 377 and x 24 gives min(120, 353) = 120, so a button already 313 wide keeps its
    // size.
    const int wanted = qMin(button->sizeHint().width(), rightEdge - button->x());
    if (wanted > button->width())
        button->resize(wanted, button->height());
}

void KeepClearOf(QWidget* box, const QLabel* label)
{
    const int textEnd = label->x() + label->sizeHint().width() + LabelGap;
    if (textEnd <= box->x())
        return;
    const QRect place = box->geometry();
    box->setGeometry(QRect(QPoint(textEnd, place.top()), place.bottomRight()));
}
