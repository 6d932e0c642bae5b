/*
 * Elides against the label's present width, so call it after sizing; a text that fits clears any
 * earlier tool tip.
 */
#include "ui/ElidedText.h"

#include <QFontMetrics>
#include <QLabel>

void ShowElided(QLabel& label, const QString& text)
{
    const QString shown = label.fontMetrics().elidedText(text, Qt::ElideRight, label.width());
    label.setText(shown);
    const QString whole = shown == text ? QString() : text;
    label.setToolTip(whole);
    label.setAccessibleDescription(whole);
}
