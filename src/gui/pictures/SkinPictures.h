#pragma once
// The skin's pictures drawn from its SVG files (src/gui/ui/skin.qrc): the
// program's icon and the drop-down arrow of the style sheet. The build draws
// them once (the picture maker), so a start loads no SVG reader.
#include <QPixmap>

// The skin's files in the resources; their registration must be pulled in
// by name from a static library.
void InitSkinResources();

// The sizes the program's icon is kept at: those the window system is given
// for a scalable icon, so each window sends it as before (a larger one would
// only make every window's icon property larger).
inline constexpr int ProgramIconSizes[] = {16, 32, 64, 128};
// The program's icon (data/lumora.svg) at `pixels` square.
QPixmap ProgramIconPicture(int pixels);

// The drop-down arrow, as the style sheet names it (":/skin/<name>"), drawn
// from its SVG at `scale` times its size; the picture maker writes them.
struct SkinArrow {
    const char* Svg;
    const char* Png;
};
inline constexpr SkinArrow SkinArrows[] = {{"arrow-down.svg", "arrow-down"},
                                           {"arrow-down-disabled.svg", "arrow-down-disabled"}};
QImage SkinArrowPicture(const SkinArrow& arrow, int scale);
