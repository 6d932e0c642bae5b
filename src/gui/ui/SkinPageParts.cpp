/*
 * Works out the places of the settings dialog's tabs, tab pane, group box and spin boxes, and
 * draws them in the skin's look for SkinStyle to call. Every tab place comes from TabBox and
 * TabInside, so TabSize, TabCaptionRect and DrawTab all use the same margins. The group box's
 * parts come from GroupBoxPart, which serves both the style's subControlRect and DrawGroupBox.
 * Each box is painted by DrawSkinBox from a SkinBox built here; the spin box's step buttons are
 * drawn with qDrawWinButton and the style's own arrows.
 */
#include "ui/SkinPageParts.h"

#include <QAbstractSpinBox>
#include <QPainter>
#include <QStyleOption>
#include <QTabBar>
#include <qdrawutil.h>

#include "ui/SkinBox.h"
#include "ui/SkinColours.h"

namespace SkinPageParts {

namespace {

using namespace SkinColour;

constexpr int TabRadius = 4;
constexpr int PaneRadius = 3;
constexpr int GroupRadius = 4;
// A group's frame starts below the top of its title's line.
constexpr int GroupFrameTop = 8;
// The page inside a group starts below the frame's top, its one-pixel line and four pixels more: 8
// + 1 + 4 = 13 pixels down, and one pixel in on the other sides.
constexpr QMargins GroupPage(1, GroupFrameTop + 1 + 4, 1, 1);
// Its title: from the left, and the gap in the frame on either side of it.
constexpr int GroupTitleLeft = 8;
// Used twice. The title starts this far past GroupTitleLeft, and DrawGroupBox widens the title's
// clipped hole by it on each side. The frame's line therefore ends exactly at GroupTitleLeft (8 +
// 3 - 3).
constexpr int GroupTitleGap = 3;
// A spin box's text inside its border and padding; the step buttons' width.
constexpr QMargins SpinBoxPadding(5, 2, 5, 2);
// Taken off the field's right, so the text never runs under the step buttons.
constexpr int SpinButtonsWidth = 14;

bool Selected(const QStyleOptionTab& tab)
{
    return tab.state & QStyle::State_Selected;
}

// The tab without its margins: a tab not chosen stands two pixels lower;
// each keeps two pixels from the next.
QRect TabBox(const QStyleOptionTab& tab, const QRect& rect)
{
    // For a chosen tab in (0,0,100,30) the box is (0,0,98,30); for any other tab it is
    // (0,2,98,28).
    return rect.adjusted(0, Selected(tab) ? 0 : 2, -2, 0);
}

// Inside the box: the border (the chosen tab's top is two pixels) and 4 x 14 pixels of padding.
QRect TabInside(const QStyleOptionTab& tab, const QRect& rect)
{
    // A chosen tab's caption starts 6 pixels below its box's top (2 of border, 4 of padding) and
    // another tab's 5 (1 + 4). Across, 15 is 1 of border and 14 of padding.
    return TabBox(tab, rect).adjusted(15, Selected(tab) ? 6 : 5, -15, -4);
}

// Mnemonics are always parsed, so an & never shows as text; they are hidden when the style says
// shortcuts are not underlined.
int CaptionFlags(const QStyle& style, const QStyleOption& option, const QWidget* widget)
{
    int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (!style.styleHint(QStyle::SH_UnderlineShortcut, &option, widget))
        flags |= Qt::TextHideMnemonic;
    return flags;
}

}   // namespace

QSize TabSize(const QStyleOptionTab& tab, const QSize& caption)
{
    // Any rectangle serves: the margins TabInside takes off do not depend on its size, so the two
    // sizes differ by just those margins. For a tab that is not chosen they are 32 by 11, so a
    // 60x16 caption gives 92x27; a chosen tab's are 32 by 10.
    const QRect any(0, 0, 100, 100);
    // Twelve pixels more across when the tab has an icon.
    const int icon = tab.icon.isNull() ? 0 : 12;
    return caption + any.size() - TabInside(tab, any).size() + QSize(icon, 0);
}

QRect TabCaptionRect(const QStyleOptionTab& tab, const QWidget* widget)
{
    // The tab's own place, not the caption's it may have been given.
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    // When the widget is a tab bar and the option names a tab, the place comes from the bar.
    // Otherwise the option's own rect is used.
    return TabInside(tab, bar && tab.tabIndex != -1 ? bar->tabRect(tab.tabIndex) : tab.rect);
}

void DrawTab(QPainter& painter, const QStyleOptionTab& tab)
{
    // No bottom side and square lower corners: the pane's top line, which reaches one pixel up
    // under the tabs, closes them.
    SkinBox box{SkinGradient(TabTop, TabBottom), ViewFrame, TabRadius};
    box.Bottom = false;
    box.RoundBottom = false;
    // The chosen tab takes the page's colour and a 2-pixel top in the hover colour. TabInside's
    // extra pixel at the top matches this thicker side.
    if (Selected(tab)) {
        box.Background = Page;
        box.TopWidth = 2;
        box.TopBorder = Hovered;
    }
    DrawSkinBox(painter, TabBox(tab, tab.rect), box);
}

QStyleOptionTab TabCaption(const QStyleOptionTab& tab, const QWidget* widget)
{
    // A copy, so the caller's option keeps its own rect and palette.
    QStyleOptionTab caption(tab);
    caption.rect = TabCaptionRect(tab, widget);
    SetInk(caption.palette, Selected(tab) ? Ink : TabInk);
    return caption;
}

QRect PaneRect(const QStyleOptionTabWidgetFrame& frame)
{
    // The pane starts one pixel above the bar's bottom, so its top line lies under the tabs. A
    // 30-pixel bar in a 200-pixel frame gives y 29 and height 171.
    const int tabs = frame.tabBarSize.height();
    return QRect(0, tabs - 1, frame.rect.width(), frame.rect.height() - tabs + 1);
}

QRect PageRect(const QStyleOptionTabWidgetFrame& frame)
{
    // The page lies inside the pane's one-pixel border.
    return PaneRect(frame).adjusted(1, 1, -1, -1);
}

void DrawPane(QPainter& painter, const QRect& pane)
{
    DrawSkinBox(painter, pane, {Page, ViewFrame, PaneRadius});
}

QRect GroupBoxPart(const QStyleOptionGroupBox& group, QStyle::SubControl part)
{
    switch (part) {
    case QStyle::SC_GroupBoxFrame: return group.rect.adjusted(0, GroupFrameTop, 0, 0);
    case QStyle::SC_GroupBoxContents: return group.rect.marginsRemoved(GroupPage);
    // Only the text's advance wide; DrawGroupBox widens it to room for one more space.
    case QStyle::SC_GroupBoxLabel:
        return QRect(group.rect.x() + GroupTitleLeft + GroupTitleGap, group.rect.y(),
                     group.fontMetrics.horizontalAdvance(group.text), group.fontMetrics.height());
    // Any other part, the check box included, gets an empty rect.
    default: return {};
    }
}

void DrawGroupBox(const QStyle& style, QPainter& painter, const QStyleOptionGroupBox& group, const QWidget* widget)
{
    // The title is centred in room for one space more than its text.
    QRect title = GroupBoxPart(group, QStyle::SC_GroupBoxLabel);
    // Measured with the mnemonic flag, so a shortcut's & takes no width, as when it is drawn.
    const int withSpace = group.fontMetrics.size(Qt::TextShowMnemonic, group.text + QLatin1Char(' ')).width();
    title.setWidth(qMax(title.width(), withSpace));
    // The frame's line stops short of the title.
    painter.save();
    // The clip is the group's rect less the title widened by the gap on each side. Save and
    // restore keep this clip off the title's text drawn after.
    painter.setClipRegion(QRegion(group.rect) - title.adjusted(-GroupTitleGap, 0, GroupTitleGap, 0));
    DrawSkinBox(painter, GroupBoxPart(group, QStyle::SC_GroupBoxFrame), {Qt::NoBrush, GroupFrame, GroupRadius});
    painter.restore();
    const int flags = CaptionFlags(style, group, widget);
    QPalette palette = group.palette;
    SetInk(palette, Ink);
    // The enabled flag lets drawItemText use the disabled look for a disabled group.
    style.drawItemText(&painter, title, flags, palette, group.state & QStyle::State_Enabled, group.text,
                       QPalette::WindowText);
}

QRect SpinBoxField(const QStyleOptionSpinBox& spin)
{
    // Inside the padding and short of the buttons: a 100x24 box gives x 5, y 2, 76x20.
    return spin.rect.marginsRemoved(SpinBoxPadding).adjusted(0, 0, -SpinButtonsWidth, 0);
}

void DrawSpinBox(const QStyle& style, QPainter& painter, const QStyleOptionSpinBox& spin, const SkinBox& box,
                 const QWidget* widget)
{
    DrawSkinBox(painter, spin.rect, box);
    // The step buttons: raised panels in the box's colour, with the shades
    // the sheet derives from it.
    const QColor panel = box.Background.color();
    QPalette colours = spin.palette;
    colours.setColor(QPalette::Button, panel);
    colours.setColor(QPalette::Light, panel.lighter(115));
    colours.setColor(QPalette::Dark, panel.darker(150));
    colours.setColor(QPalette::Shadow, panel.darker(300));
    // A second palette with Button and Light swapped goes to qDrawWinButton for the edges. The
    // face is still filled with the button palette's own Button brush.
    QPalette shades = colours;
    shades.setColor(QPalette::Button, colours.light().color());
    shades.setColor(QPalette::Light, colours.button().color());
    struct Step {
        QStyle::SubControl Part;
        QAbstractSpinBox::StepEnabledFlag Enabled;
        QStyle::PrimitiveElement Arrow;
        // The up arrow's place starts one pixel lower than the down arrow's.
        int ArrowTop;
    };
    for (const Step& step :
         {Step{QStyle::SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, QStyle::PE_IndicatorSpinUp, 1},
          Step{QStyle::SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, QStyle::PE_IndicatorSpinDown, 0}}) {
        QStyleOptionSpinBox button(spin);
        button.subControls = step.Part;
        button.palette = colours;
        // stepEnabled says which way the value can still move; a button that cannot step is drawn
        // disabled.
        const bool canStep = spin.stepEnabled & step.Enabled;
        if (!canStep) {
            // The disabled colour group makes the arrow and the face take the disabled colours.
            button.palette.setCurrentColorGroup(QPalette::Disabled);
            button.state &= ~QStyle::State_Enabled;
        }
        // Only the part the press is on shows sunken.
        const bool down = spin.activeSubControls == step.Part && (spin.state & QStyle::State_Sunken);
        button.state = down ? (button.state | QStyle::State_On | QStyle::State_Sunken)
                            : ((button.state | QStyle::State_Raised) & ~QStyle::State_Sunken);
        // The base style places the buttons: SkinStyle's subControlRect changes only the edit
        // field and the frame.
        button.rect = style.subControlRect(QStyle::CC_SpinBox, &spin, step.Part, widget);
        qDrawWinButton(&painter, button.rect, shades, down, &button.palette.brush(QPalette::Button));
        // The arrow sits inside the bevel: 4 in from the left, 5 from the right, 1 from the bottom
        // and ArrowTop from the top.
        button.rect.adjust(4, step.ArrowTop, -5, -1);
        // The etched copy, one pixel down and right in the light colour, is drawn first, so the
        // arrow itself lies over it.
        if ((!(spin.state & QStyle::State_Enabled) || !canStep) &&
            style.styleHint(QStyle::SH_EtchDisabledText, &spin, widget)) {
            QStyleOptionSpinBox etched(button);
            etched.rect.adjust(1, 1, 1, 1);
            etched.palette.setBrush(QPalette::ButtonText, button.palette.light());
            style.drawPrimitive(step.Arrow, &etched, &painter, widget);
        }
        style.drawPrimitive(step.Arrow, &button, &painter, widget);
    }
}

}   // namespace SkinPageParts
