#pragma once
// The skin's boxes: a background and a one-pixel border with round corners,
// drawn the way the skin's style sheet draws them, so that the controls the
// skin's style paints (the main window's) and those the sheet paints (the
// dialogs') are the same to the pixel.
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
};

void DrawSkinBox(QPainter& painter, const QRect& rect, const SkinBox& box);

// A gradient from `top` to `bottom` over whatever it fills.
QBrush SkinGradient(const QColor& top, const QColor& bottom);
