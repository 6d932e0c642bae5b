/*
 * Installs an event filter on the panel, owned by the panel, and calls follow() once at
 * construction and again on each show or hide of the panel itself.
 */
#include "ui/CoveringPanel.h"

#include <QEvent>
#include <QWidget>

CoveringPanel::CoveringPanel(QWidget* panel, const QList<QWidget*>& hidden, const QList<QWidget*>& skipped)
    : QObject(panel),
      panel_(panel),
      hidden_(hidden)
{
    for (QWidget* widget : skipped)
        skipped_.insert(widget, widget->focusPolicy());
    panel_->installEventFilter(this);
    follow();
}

bool CoveringPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Sent when the panel itself is shown or hidden, not when its window is.
    if (watched == panel_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        follow();
    return QObject::eventFilter(watched, event);
}

void CoveringPanel::follow()
{
    // isHidden() tests the panel's own flag, so a hidden window doesn't count as uncovering.
    const bool covering = !panel_->isHidden();
    for (QWidget* widget : hidden_)
        widget->setHidden(covering);
    for (auto skipped = skipped_.cbegin(); skipped != skipped_.cend(); ++skipped)
        skipped.key()->setFocusPolicy(covering ? Qt::NoFocus : skipped.value());
}
