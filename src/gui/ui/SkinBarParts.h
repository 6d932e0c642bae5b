#pragma once
// The main window's bars as the skin's sheet draws them: the preview's
// position bar, the run's progress bars and the sections of list headers.
// SkinStyle asks here for their places and their drawing.
#include <QRect>
#include <QSize>

class QBrush;
class QPainter;
class QStyleOptionHeader;
class QStyleOptionProgressBar;
class QStyleOptionSlider;

namespace SkinBarParts {

// A horizontal position bar: its groove and its handle; drawn whole.
QRect PositionGroove(const QStyleOptionSlider& bar);
QRect PositionHandle(const QStyleOptionSlider& bar);
void DrawPositionBar(QPainter& painter, const QStyleOptionSlider& bar);

void DrawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar);

// A header section: its box on `background`, where its caption goes, and its
// size around what the base style measures.
void DrawHeaderSection(QPainter& painter, const QRect& section, const QBrush& background);
QRect HeaderCaptionRect(const QRect& section);
QSize HeaderSectionSize(const QSize& measured);

}   // namespace SkinBarParts
