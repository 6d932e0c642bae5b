#pragma once
// The settings dialog's own controls as the skin's sheet draws them: the
// pages' tabs and the pane under them, the group box and the spin boxes.
// SkinStyle asks here for their places and their drawing.
#include <QRect>
#include <QSize>
#include <QStyle>

class QPainter;
class QStyleOptionGroupBox;
class QStyleOptionSpinBox;
class QStyleOptionTab;
class QStyleOptionTabWidgetFrame;
class QWidget;
struct SkinBox;

namespace SkinPageParts {

// A tab: its size around its caption, where the caption goes, its shape.
QSize TabSize(const QStyleOptionTab& tab, const QSize& caption);
QRect TabCaptionRect(const QStyleOptionTab& tab, const QWidget* widget);
void DrawTab(QPainter& painter, const QStyleOptionTab& tab);
// The tab's caption as the style is to draw it: in its place and its ink.
QStyleOptionTab TabCaption(const QStyleOptionTab& tab, const QWidget* widget);

// The pane under the tabs (it reaches one pixel up under them) and the page in it.
QRect PaneRect(const QStyleOptionTabWidgetFrame& frame);
QRect PageRect(const QStyleOptionTabWidgetFrame& frame);
void DrawPane(QPainter& painter, const QRect& pane);

QRect GroupBoxPart(const QStyleOptionGroupBox& group, QStyle::SubControl part);
void DrawGroupBox(const QStyle& style, QPainter& painter, const QStyleOptionGroupBox& group, const QWidget* widget);

// The spin box: its text field, and its box (`box`, a text box's) with the
// step buttons in it.
QRect SpinBoxField(const QStyleOptionSpinBox& spin);
void DrawSpinBox(const QStyle& style, QPainter& painter, const QStyleOptionSpinBox& spin, const SkinBox& box,
                 const QWidget* widget);

}   // namespace SkinPageParts
