#pragma once
// The program's icon, drawn from its SVG file (src/gui/ui/skin.qrc) by the
// build (the picture maker), so a start does not render the drawing for
// every size the window system is given.
#include <QPixmap>
#include <QSize>

// The skin's files in the resources; their registration must be pulled in
// by name from a static library.
void InitSkinResources();

// The sizes the program's icon is kept at: those the window system is given
// for a scalable icon, so each window sends it as before (a larger one would
// only make every window's icon property larger).
inline constexpr int ProgramIconSizes[] = {16, 32, 64, 128};
// The program's icon (data/lumora.svg) at `pixels` square.
QPixmap ProgramIconPicture(int pixels);

// The drop-down lists' arrow (the skin's arrow-down SVG files), as the skin's
// sheet shows it; greyed when the list is disabled.
inline constexpr QSize ComboArrowSize(10, 6);
QPixmap ComboArrowPicture(bool enabled);
