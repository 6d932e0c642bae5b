#pragma once
// The program's own pictures, drawn in code so they need no files: the
// backgrounds of the main window's regions, the About box picture, the
// placeholder illustration and the Start/Stop button images. One colour
// scheme runs through all of them (see LookColours).
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>

// The colours the pictures and the skin share.
struct LookColours {
    static QColor darkTop() { return {47, 66, 87}; }        // dark strips, upper edge
    static QColor darkBottom() { return {30, 43, 58}; }     // dark strips, lower edge
    static QColor darkLine() { return {70, 95, 122}; }      // separators on dark strips
    static QColor light() { return {241, 245, 250}; }       // light backgrounds
    static QColor lightLine() { return {205, 216, 229}; }   // frames on light backgrounds
    static QColor accent() { return {91, 172, 242}; }       // section titles, highlights
    static QColor accentDeep() { return {33, 113, 196}; }   // accent for text and marks
    static QColor onDark() { return {235, 235, 235}; }      // text on the dark strips
    static QColor ink() { return {32, 44, 58}; }            // text on light backgrounds
};

// The backgrounds are images: they are shown where they lie on the shelf.

// Task side (Image1): a light panel with a soft frame around the list.
QImage TaskSidePicture(QSize size);
// The dark strips: the bottom toolbar (Image7), the settings and progress
// strips (Image4, Image8), the panel behind Start/Stop (Image3) and the
// "Profile" title strip (Image6).
QImage DarkStripPicture(QSize size);
// The small toolbar under the list (imgSmalltoolBar).
QImage SmallToolbarPicture(QSize size);
// The preview pane (Image5): a dark player frame around the video area.
QImage PreviewPicture(QSize size);
// The small display behind the preview time (Image2).
QImage TimeDisplayPicture(QSize size);
// The placeholder over the empty list (imgBkg) and its illustration (imgAvatar).
QImage PlaceholderPicture(QSize size);
QImage AvatarPicture(QSize size);
// The About box background.
QImage AboutPicture(QSize size);

// State 0 normal, 1 hover, 2 pressed; 133 x 65 each.
QPixmap StartButtonPicture(int state);
QPixmap StopButtonPicture(int state);
