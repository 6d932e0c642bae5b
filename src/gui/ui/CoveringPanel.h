#pragma once
// Keeps the controls a panel covers out of reach while the panel is up, so the
// Tab key and screen readers can't reach, or press, what the user can't see.
// Hidden controls are hidden until the panel goes; skipped controls stay shown
// (their layout and the focus the program gives them keep working) but are
// left out of the Tab order. Both come back when the panel is hidden, and go
// again if it is shown.
#include <QHash>
#include <QList>
#include <QObject>

class QWidget;

class CoveringPanel : public QObject {
public:
    // Lives as long as `panel`.
    CoveringPanel(QWidget* panel, const QList<QWidget*>& hidden, const QList<QWidget*>& skipped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* panel_;
    QList<QWidget*> hidden_;
    QHash<QWidget*, Qt::FocusPolicy> skipped_;   // with their own focus policies
};
