#include "pictures/WindowPictures.h"

#include <QSize>

#include "pictures/Glyphs.h"
#include "pictures/Pictures.h"
#include "pictures/SkinPictures.h"

// The sizes are the places the main window and the About box give them; a
// picture asked for at another size is painted when asked for (the window
// tests count those).
void AskForWindowPictures()
{
    TaskSidePicture(QSize(552, 442));
    for (const QSize strip : {QSize(552, 62), QSize(637, 90), QSize(165, 90), QSize(250, 21)})
        DarkStripPicture(strip);
    SmallToolbarPicture(QSize(519, 35));
    PreviewPicture(QSize(260, 225));
    TimeDisplayPicture(QSize(76, 22));
    PlaceholderPicture(QSize(519, 357));
    AvatarPicture(QSize(445, 260));
    AboutPicture(QSize(476, 330));
    for (int state = 0; state < 3; ++state) {
        StartButtonPicture(state);
        StopButtonPicture(state);
    }
    // The flat buttons: on the dark strips, and on the light toolbar.
    for (const Glyph glyph : {Glyph::AddFile, Glyph::AddDir, Glyph::Settings})
        GlyphIcon(glyph, LookColours::onDark(), 24);
    for (const Glyph glyph : {Glyph::Play, Glyph::Pause, Glyph::Stop})
        GlyphIcon(glyph, LookColours::onDark(), 16);
    for (const Glyph glyph : {Glyph::Delete, Glyph::Clear, Glyph::MoveUp, Glyph::MoveDown, Glyph::About, Glyph::Help})
        GlyphIcon(glyph, LookColours::ink(), 12);
    // The drop-down lists' arrows.
    for (const bool enabled : {true, false})
        ComboArrowPicture(enabled);
    // Every window's icon.
    for (const int pixels : ProgramIconSizes)
        ProgramIconPicture(pixels);
}
