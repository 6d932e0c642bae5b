#pragma once
// The skin's colours (skin/lumora.qss names the same ones).
#include <QColor>
#include <QPalette>

namespace SkinColour {

inline const QColor Ink(0x20, 0x2c, 0x3a);
inline const QColor FadedInk(0x9a, 0xa7, 0xb5);
inline const QColor Frame(0x9f, 0xb2, 0xc7);
inline const QColor FadedFrame(0xc7, 0xd1, 0xdc);
inline const QColor FadedPanel(0xee, 0xf1, 0xf5);
inline const QColor Hovered(0x5b, 0xac, 0xf2);
inline const QColor Chosen(0x21, 0x71, 0xc4);
inline const QColor ViewFrame(0xb4, 0xc4, 0xd6);
inline const QColor DropDownLine(0xd3, 0xdd, 0xe8);
inline const QColor WindowBackground(0xf1, 0xf5, 0xfa);
inline const QColor SectionFrame(0x2f, 0x6f, 0xb0);
inline const QColor SectionInk(0x12, 0x32, 0x4f);
inline const QColor SectionHovered(0xe6, 0xf2, 0xfd);
inline const QColor SectionFocus(0x0b, 0x3d, 0x73);
inline const QColor ScrollTrack(0xee, 0xf2, 0xf7);
inline const QColor ScrollTrackLine(0xdd, 0xe5, 0xee);
inline const QColor ScrollHandle(0xb6, 0xc6, 0xd8);
inline const QColor ScrollHandleHovered(0x8e, 0xa8, 0xc3);
inline const QColor TipInk(0xeb, 0xeb, 0xeb);
inline const QColor TipBackground(0x2f, 0x42, 0x57);
inline const QColor TipFrame(0x1e, 0x2b, 0x3a);
// The settings dialog's pages and groups.
inline const QColor Page(0xfb, 0xfc, 0xfe);
inline const QColor TabInk(0x40, 0x52, 0x6a);
inline const QColor TabTop(0xf6, 0xf9, 0xfc);
inline const QColor TabBottom(0xe1, 0xe9, 0xf2);
inline const QColor GroupFrame(0xc4, 0xd2, 0xe1);

// The main window's bars: the preview's position bar, the run's progress
// bars, the list headers.
inline const QColor PositionTrack(0x0f, 0x18, 0x22);
inline const QColor PositionTrackFrame(0x0b, 0x11, 0x18);
inline const QColor HandleFrame(0x1b, 0x28, 0x36);
inline const QColor HandleBottom(0xc9, 0xd6, 0xe4);
inline const QColor HandleHoveredBottom(0xa9, 0xd2, 0xf7);
inline const QColor ProgressGroove(0x17, 0x22, 0x2e);
inline const QColor ProgressFrame(0x0d, 0x15, 0x1d);
inline const QColor ProgressTop(0x8f, 0xca, 0xf8);
inline const QColor ProgressBottom(0x2f, 0x86, 0xd8);
inline const QColor HeaderTop(0xfb, 0xfd, 0xff);
inline const QColor HeaderBottom(0xe2, 0xea, 0xf3);

// A caption's colour in every state of its control, as the sheet's `color` gives it.
inline void SetInk(QPalette& palette, const QColor& ink)
{
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, ink);
}

}   // namespace SkinColour
