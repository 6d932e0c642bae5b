#pragma once
// The skin's boxes: a background and a border with round corners, drawn the
// way the skin's style sheet draws them, so that the controls the skin's
// style paints and those a sheet paints (the message boxes and file dialogs)
// are the same to the pixel.
#include <QBrush>
#include <QColor>
#include <QRect>

class QPainter;

struct SkinBox {
    QBrush Background = Qt::NoBrush;
    QColor Border;   // none when invalid
    int Radius = 0;
    // Which sides have the border (the drop-down box has only its left one).
    bool Top = true, Right = true, Bottom = true, Left = true;
    // What a page's tab has beyond that: a thicker top side in a colour of
    // its own (when valid), and square corners below; a list header's
    // section has its lower side in a colour of its own.
    int TopWidth = 1;
    QColor TopBorder = QColor();
    bool RoundBottom = true;
    QColor BottomBorder = QColor();
};

void DrawSkinBox(QPainter& painter, const QRect& rect, const SkinBox& box);

// A gradient from `top` to `bottom` over whatever it fills.
QBrush SkinGradient(const QColor& top, const QColor& bottom);
