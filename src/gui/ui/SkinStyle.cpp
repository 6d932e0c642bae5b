/*
 * A proxy over Fusion that paints the skin's look for widgets using this style. Calls for a widget
 * whose style is another one (one carrying the sheet) go straight to Fusion. polish sets up hover,
 * palettes, an event filter, menu rules and tip labels for each widget. The drawing methods then
 * paint through DrawSkinBox and the parts in SkinPageParts and SkinBarParts, while subControlRect,
 * subElementRect, sizeFromContents and pixelMetric give the places and sizes those drawings
 * assume, so each pair has to change together. Scroll bars have no arrow buttons, and their handle
 * comes from ScrollHandleRect for both drawing and hit testing.
 */
#include "ui/SkinStyle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

#include "pictures/SkinPictures.h"
#include "ui/SkinBarParts.h"
#include "ui/SkinBox.h"
#include "ui/SkinColours.h"
#include "ui/SkinPageParts.h"

namespace {

using namespace SkinColour;

// The room between the tip's frame and its label's text, set as contents margins in polish.
const QMargins TipPadding(8, 6, 8, 6);

constexpr int ButtonRadius = 4;
// A push button's caption gets at least this width before the padding is added.
constexpr int PushButtonLeastWidth = 48;
// Across and down, inside the border.
constexpr QSize PushButtonPadding(10, 3);
constexpr int TextBoxRadius = 3;
// The drop-down box: 18 pixels and its line on the left.
constexpr int DropDownWidth = 19;
// The scroll bar's thickness, returned for PM_ScrollBarExtent.
constexpr int ScrollBarExtent = 12;
// The gap between the handle and the track on every side: the handle is drawn this far inside the
// rect ScrollHandleRect gives.
constexpr int ScrollHandleMargin = 2;
// The handle's least length, the margins around it included.
constexpr int ScrollHandleMinimum = 24 + 2 * ScrollHandleMargin;

// A widget that carries the skin's sheet is drawn by the sheet, which asks
// this style only for what its rules leave out: that is Fusion's, as before.
bool SheetDrawn(const QStyle* skin, const QWidget* widget)
{
    // A null widget counts as this style's own, so options painted without a widget get the skin.
    return widget && widget->style() != skin;
}

bool Enabled(const QStyleOption& option)
{
    return option.state & QStyle::State_Enabled;
}

// The grids' in-place editors sit flush in their cells: no border, no corners.
bool InGrid(const QWidget* widget)
{
    // Walks the whole parent chain, so an editor anywhere inside a ValueListGrid counts, as does
    // the grid itself.
    for (const QWidget* part = widget; part; part = part->parentWidget())
        if (part->inherits("ValueListGrid"))
            return true;
    return false;
}

bool InComboPopup(const QWidget* widget)
{
    // Only the widget's direct parent is checked.
    return widget && widget->parentWidget() && widget->parentWidget()->inherits("QComboBoxPrivateContainer");
}

// A main window or a dialog: its own background, which its children do not take up.
bool IsPlainWindow(const QWidget* widget)
{
    // Tool windows, popups and tips do not count, nor does a window with a sheet set on itself.
    return widget && widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog) &&
           widget->styleSheet().isEmpty();
}

// A spin box's text field: the spin box draws the box around it.
bool InSpinBox(const QWidget* widget)
{
    // Only the direct parent is checked: the spin box's own line edit, not an edit nested deeper.
    return widget && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget());
}

bool IsSectionButton(const QWidget* widget)
{
    // A tool button whose grandparent is a CollapsibleSection.
    const QWidget* panel = widget ? widget->parentWidget() : nullptr;
    return qobject_cast<const QToolButton*>(widget) && panel && panel->parentWidget() &&
           panel->parentWidget()->inherits("CollapsibleSection");
}

// A text box's look: white, framed, the frame blue with the keyboard in it.
SkinBox TextBox(const QStyleOption& option, const QWidget* widget)
{
    // In a grid the box has no border colour and radius 0: white, or the faded panel when
    // disabled.
    if (InGrid(widget))
        return {Enabled(option) ? QBrush(Qt::white) : QBrush(FadedPanel), QColor(), 0};
    if (!Enabled(option))
        return {FadedPanel, FadedFrame, TextBoxRadius};
    // An enabled box has a white background; its border takes Chosen while it has focus and Frame
    // otherwise.
    return {Qt::white, (option.state & QStyle::State_HasFocus) ? Chosen : Frame, TextBoxRadius};
}

// Later states win, as later rules of the sheet do.
SkinBox PushButtonBox(const QStyleOptionButton& option)
{
    // Each later state overrides what came before it. A pressed button under the mouse ends up
    // pressed; a default or focused button keeps its hover or pressed background but takes the
    // Chosen border; a disabled one loses everything else.
    SkinBox box{SkinGradient(Qt::white, QColor(0xe3, 0xea, 0xf3)), Frame, ButtonRadius};
    if (option.state & QStyle::State_MouseOver) {
        box.Background = SkinGradient(Qt::white, QColor(0xea, 0xf3, 0xfd));
        box.Border = Hovered;
    }
    if (option.state & QStyle::State_Sunken) {
        box.Background = SkinGradient(QColor(0xd6, 0xe3, 0xf1), QColor(0xe9, 0xef, 0xf6));
        box.Border = Chosen;
    }
    if ((option.features & QStyleOptionButton::DefaultButton) || (option.state & QStyle::State_HasFocus))
        box.Border = Chosen;
    if (!Enabled(option)) {
        box.Background = FadedPanel;
        box.Border = FadedFrame;
    }
    return box;
}

// Sets the ink for all three text roles, and the selection colours, in one colour group only.
void SetColours(QPalette& palette, QPalette::ColorGroup group, const QColor& ink, const QColor& base)
{
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(group, role, ink);
    palette.setColor(group, QPalette::Base, base);
    palette.setColor(group, QPalette::Highlight, Chosen);
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
}

// A caption in one colour, whatever the state of its control.
void PaintInk(QWidget* widget, const QColor& ink)
{
    // SetInk sets every colour group, so a disabled caption keeps the same ink.
    QPalette palette = widget->palette();
    SetInk(palette, ink);
    widget->setPalette(palette);
}

// The text colours of a text box, a drop-down list or the list it drops.
void PaintTextBoxColours(QWidget* widget)
{
    QPalette palette = widget->palette();
    // Active and inactive get the same colours, so a text box keeps its look when its window loses
    // focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        SetColours(palette, group, Ink, Qt::white);
    SetColours(palette, QPalette::Disabled, FadedInk, FadedPanel);
    // The dropped list's entries are drawn on the window colour.
    if (InComboPopup(widget))
        palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}

QRect ScrollGroove(const QStyleOptionSlider& bar)
{
    // The track's line on the side that meets the content.
    return bar.orientation == Qt::Vertical ? bar.rect.adjusted(1, 0, 0, 0) : bar.rect.adjusted(0, 1, 0, 0);
}

QRect ScrollHandleRect(const QStyleOptionSlider& bar)
{
    const QRect groove = ScrollGroove(bar);
    const bool vertical = bar.orientation == Qt::Vertical;
    const int length = vertical ? groove.height() : groove.width();
    const int range = bar.maximum - bar.minimum;
    // The handle's share of the groove is the page's share of the whole. A 200-pixel groove, range
    // 0..300 and page step 100 give 200*100/400 = 50 pixels; with no range the handle fills the
    // groove. qint64 keeps the product from overflowing int.
    int handle = range > 0 ? int(qint64(length) * bar.pageStep / (range + bar.pageStep)) : length;
    // Never below ScrollHandleMinimum unless the groove itself is shorter, and never longer than
    // the groove.
    handle = qBound(qMin(ScrollHandleMinimum, length), handle, length);
    // The start is spread over the free length (length - handle), so at the maximum the handle
    // meets the far end. In the example above that is 150 pixels.
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    return vertical ? QRect(groove.x(), groove.y() + start, groove.width(), handle)
                    : QRect(groove.x() + start, groove.y(), handle, groove.height());
}

}   // namespace

// Fusion does whatever this style passes on; menuRules_ is kept for polish to set on menus.
SkinStyle::SkinStyle(const QString& menuRules)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      menuRules_(menuRules)
{
    setObjectName(QStringLiteral("SkinStyle"));
}

void SkinStyle::polish(QWidget* widget)
{
    // The base style polishes first; a widget on another style then gets nothing more.
    QProxyStyle::polish(widget);
    if (SheetDrawn(this, widget))
        return;
    // Hover is switched on so that painting gets State_MouseOver for these widgets.
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QScrollBar*>(widget) || qobject_cast<QSlider*>(widget) ||
        IsSectionButton(widget))
        widget->setAttribute(Qt::WA_Hover);
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || InComboPopup(widget))
        PaintTextBoxColours(widget);
    // In the skin's ink unless given their own (the run strip's box, on the dark strip).
    if ((qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) || qobject_cast<QGroupBox*>(widget)) &&
        !widget->testAttribute(Qt::WA_SetPalette))
        PaintInk(widget, Ink);

    // The list it drops is made when first asked for, and measured before it
    // is shown: it gets its frame as soon as a press may open it.
    if (qobject_cast<QComboBox*>(widget))
        widget->installEventFilter(this);
    // WA_StyledBackground makes the window ask for PE_Widget, which drawPrimitive fills with
    // WindowBackground.
    if (IsPlainWindow(widget))
        widget->setAttribute(Qt::WA_StyledBackground);
    // Menus are the sheet's (a text box's or a scroll bar's own menu too):
    // given its rules before the style would take them up.
    if (qobject_cast<QMenu*>(widget) && !menuRules_.isEmpty())
        widget->setStyleSheet(menuRules_);
    // The tip label is matched by class name. Its colours and margins are set here; its frame is
    // drawn as PE_PanelTipLabel.
    if (widget->inherits("QTipLabel")) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::ToolTipBase, TipBackground);
        palette.setColor(QPalette::ToolTipText, TipInk);
        widget->setPalette(palette);
        // The sheet's padding, around the label's own margin.
        widget->setContentsMargins(TipPadding);
    }
}

void SkinStyle::unpolish(QWidget* widget)
{
    // Removes the filter that polish installs on combo boxes.
    if (qobject_cast<QComboBox*>(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool SkinStyle::eventFilter(QObject* watched, QEvent* event)
{
    // A press or a key may open the list, so either one sets the frame before the popup shows. A
    // combo box now on another style is left alone.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
        // The dropped list has a frame of its own inside the popup's.
        if (auto* list = qobject_cast<QComboBox*>(watched); list && list->style() == this)
            list->view()->setFrameShape(QFrame::StyledPanel);
    }
    // The event is never swallowed here: the base filter decides.
    return QProxyStyle::eventFilter(watched, event);
}

void SkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    // Every entry point starts this way: a widget with a style of its own gets Fusion's answer
    // unchanged.
    if (SheetDrawn(this, widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_PanelLineEdit:
        // Inside a spin box the line edit draws nothing, since DrawSpinBox has already drawn the
        // box.
        if (!InSpinBox(widget))
            DrawSkinBox(*painter, option->rect, TextBox(*option, widget));
        return;
    case PE_FrameTabWidget: SkinPageParts::DrawPane(*painter, option->rect); return;
    // The frame is part of the box PE_PanelLineEdit draws, so nothing more is drawn.
    case PE_FrameLineEdit: return;
    case PE_Widget:
        // Only plain windows get the flat window colour; other widgets' backgrounds go to the
        // base.
        if (IsPlainWindow(widget)) {
            painter->fillRect(option->rect, WindowBackground);
            return;
        }
        break;
    // A square box in the tip's own colours.
    case PE_PanelTipLabel: DrawSkinBox(*painter, option->rect, {TipBackground, TipFrame, 0}); return;
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    if (SheetDrawn(this, widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_PushButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            DrawSkinBox(*painter, button->rect, PushButtonBox(*button));
            // Inside the border and the padding.
            const int across = PushButtonPadding.width() + 1;
            // 10 + 1 across and 3 + 1 down: the same sums sizeFromContents adds on each side, so
            // the caption sits in the room the size left for it.
            const int down = PushButtonPadding.height() + 1;
            QStyleOptionButton label(*button);
            drawLabelInside(CE_PushButtonLabel, label, QMargins(across, down, across, down),
                            Enabled(*button) ? Ink : FadedInk, painter, widget);
            return;
        }
        break;
    case CE_CheckBox:
        if (const auto* box = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // As the base style draws it, with the caption where this style places it.
            QStyleOptionButton part(*box);
            // The indicator's place comes from the base; the caption's comes from this style's
            // SE_CheckBoxContents, after the indicator and the spacing.
            part.rect = QProxyStyle::subElementRect(SE_CheckBoxIndicator, box, widget);
            drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
            part.rect = subElementRect(SE_CheckBoxContents, box, widget);
            drawControl(CE_CheckBoxLabel, &part, painter, widget);
            if (box->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                // Copies only the common option fields into the focus option.
                focus.QStyleOption::operator=(*box);
                focus.rect = subElementRect(SE_CheckBoxFocusRect, box, widget);
                drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_ProgressBar:
        // Only horizontal bars; vertical ones go to Fusion.
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            bar && (bar->state & State_Horizontal)) {
            SkinBarParts::DrawProgressBar(*painter, *bar);
            return;
        }
        break;
    case CE_Header:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            // The section first, then the label over it in the rect SkinBarParts gives, with Ink
            // as its ButtonText.
            drawControl(CE_HeaderSection, header, painter, widget);
            QStyleOptionHeader caption(*header);
            caption.rect = SkinBarParts::HeaderCaptionRect(header->rect);
            caption.palette.setColor(QPalette::ButtonText, Ink);
            // The label goes straight to the base, so this CE_Header case is not entered again.
            QProxyStyle::drawControl(CE_HeaderLabel, &caption, painter, widget);
            return;
        }
        break;
    case CE_HeaderSection:
        // A list may give its header a colour of its own (the task list does).
        SkinBarParts::DrawHeaderSection(*painter, option->rect,
                                        widget && widget->testAttribute(Qt::WA_SetPalette)
                                            ? option->palette.button()
                                            : SkinGradient(HeaderTop, HeaderBottom));
        return;
    case CE_TabBarTabShape:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            SkinPageParts::DrawTab(*painter, *tab);
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const QStyleOptionTab caption = SkinPageParts::TabCaption(*tab, widget);
            // The base draws the caption from the copy, which holds the tab's place and ink.
            QProxyStyle::drawControl(element, &caption, painter, widget);
            return;
        }
        break;
    case CE_ShapedFrame:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            frame && qobject_cast<const QAbstractScrollArea*>(widget) && frame->frameShape == QFrame::StyledPanel) {
            // Only scroll areas with a styled panel frame get this: a square one-pixel frame,
            // Frame inside a combo box's popup, and Chosen around a focused QScrollArea.
            QColor colour = InComboPopup(widget) ? Frame : ViewFrame;
            if (qobject_cast<const QScrollArea*>(widget) && (frame->state & State_HasFocus))
                colour = Chosen;
            DrawSkinBox(*painter, frame->rect, {Qt::NoBrush, colour, 0});
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SkinStyle::drawLabelInside(ControlElement element, QStyleOption& label, const QMargins& inset, const QColor& ink,
                                QPainter* painter, const QWidget* widget) const
{
    // The box shows the press: the caption does not move.
    label.rect = label.rect.marginsRemoved(inset);
    label.state &= ~(State_Sunken | State_On);
    label.palette.setColor(QPalette::ButtonText, ink);
    QProxyStyle::drawControl(element, &label, painter, widget);
}

void SkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (SheetDrawn(this, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    switch (control) {
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // The whole combo box takes the text box's look. The drop-down box gets a line on its
            // left side only, with top, right and bottom switched off.
            DrawSkinBox(*painter, combo->rect, TextBox(*combo, widget));
            const QRect dropDown = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            DrawSkinBox(*painter, dropDown, {Qt::NoBrush, DropDownLine, 0, false, false, false, true});
            const QPixmap arrow = ComboArrowPicture(Enabled(*combo));
            // Centred in the drop-down box minus its one-pixel line.
            const QRect arrowPlace = alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                 arrow.deviceIndependentSize().toSize(), dropDown.adjusted(1, 0, 0, 0));
            painter->drawPixmap(arrowPlace.topLeft(), arrow);
            return;
        }
        break;
    case CC_Slider:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
            bar && bar->orientation == Qt::Horizontal) {
            // Only horizontal sliders are drawn by SkinBarParts; vertical ones go to the base.
            SkinBarParts::DrawPositionBar(*painter, *bar);
            return;
        }
        break;
    case CC_GroupBox:
        if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            SkinPageParts::DrawGroupBox(*this, *painter, *group, widget);
            return;
        }
        break;
    case CC_SpinBox:
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            // The spin box's box is a text box's, so a spin box and a line edit look alike.
            SkinPageParts::DrawSpinBox(*this, *painter, *spin, TextBox(*spin, widget), widget);
            return;
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const bool vertical = bar->orientation == Qt::Vertical;
            // The track fill, then a one-pixel line on the content side: the pixel ScrollGroove
            // leaves out.
            painter->fillRect(bar->rect, ScrollTrack);
            painter->fillRect(vertical ? QRect(bar->rect.x(), bar->rect.y(), 1, bar->rect.height())
                                       : QRect(bar->rect.x(), bar->rect.y(), bar->rect.width(), 1),
                              ScrollTrackLine);
            // With nothing to scroll no handle is drawn, though subControlRect still gives one
            // that fills the groove.
            if (bar->maximum > bar->minimum) {
                const bool hovered = (bar->state & State_MouseOver) && (bar->activeSubControls & SC_ScrollBarSlider);
                // The handle is drawn ScrollHandleMargin in on each side, with no border and a
                // radius of 3.
                const QRect handle = ScrollHandleRect(*bar).adjusted(ScrollHandleMargin, ScrollHandleMargin,
                                                                     -ScrollHandleMargin, -ScrollHandleMargin);
                DrawSkinBox(*painter, handle, {hovered ? ScrollHandleHovered : ScrollHandle, QColor(), 3});
            }
            return;
        }
        break;
    case CC_ToolButton:
        // Only a CollapsibleSection's tool button gets this look; other tool buttons go to the
        // base.
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option); IsSectionButton(widget)) {
            SkinBox box{Qt::white, SectionFrame, 2};
            if (button->state & State_MouseOver)
                box.Background = SectionHovered;
            if (button->state & State_HasFocus)
                box.Border = SectionFocus;
            DrawSkinBox(*painter, button->rect, box);
            QStyleOptionToolButton label(*button);
            // One pixel in on each side, inside the border.
            drawLabelInside(CE_ToolButtonLabel, label, QMargins(1, 1, 1, 1), SectionInk, painter, widget);
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect SkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                const QWidget* widget) const
{
    if (SheetDrawn(this, widget))
        return QProxyStyle::subControlRect(control, option, part, widget);
    // A horizontal slider's groove and handle come from SkinBarParts; its other parts fall through
    // to the base.
    if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        bar && control == CC_Slider && bar->orientation == Qt::Horizontal) {
        if (part == SC_SliderGroove)
            return SkinBarParts::PositionGroove(*bar);
        if (part == SC_SliderHandle)
            return SkinBarParts::PositionHandle(*bar);
    }
    // Every group box part comes from GroupBoxPart.
    if (const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option); group && control == CC_GroupBox)
        return SkinPageParts::GroupBoxPart(*group, part);
    if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option); spin && control == CC_SpinBox) {
        if (part == SC_SpinBoxEditField)
            return SkinPageParts::SpinBoxField(*spin);
        // The frame is the whole box; the step buttons keep the base's places.
        if (part == SC_SpinBoxFrame)
            return spin->rect;
    }
    if (control == CC_ComboBox) {
        // In a grid there is no border to keep clear of.
        const int border = InGrid(widget) ? 0 : 1;
        const QRect padded = option->rect.adjusted(border, border, -border, -border);
        // With (0,0,120,24) outside a grid: padded is (1,1,118,22), and the drop-down box starts
        // at x 100 and is 19 wide, so it ends at padded's right, 118.
        const QRect dropDown(padded.right() - DropDownWidth + 1, padded.top(), DropDownWidth, padded.height());
        switch (part) {
        case SC_ComboBoxArrow: return dropDown;
        // Outside a grid the field is 3 in from the left, 3 short of the drop-down box and 1 off
        // the top and bottom. In a grid it reaches the drop-down box.
        case SC_ComboBoxEditField:
            // The text goes one pixel in from the field's edge: the field
            // starts a pixel before the sheet's padding ends.
            return InGrid(widget) ? padded.adjusted(0, 0, -DropDownWidth, 0)
                                  : padded.adjusted(3, 1, -3 - DropDownWidth, -1);
        // The frame and the popup are both placed against the whole box.
        case SC_ComboBoxFrame: return option->rect;
        case SC_ComboBoxListBoxPopup: return option->rect;
        default: break;
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QRect handle = ScrollHandleRect(*bar);
            const QRect groove = ScrollGroove(*bar);
            const bool vertical = bar->orientation == Qt::Vertical;
            switch (part) {
            case SC_ScrollBarGroove: return groove;
            case SC_ScrollBarSlider: return handle;
            // The page areas are the groove on either side of the handle: with the handle at the
            // top, the sub page has no height.
            case SC_ScrollBarSubPage:
                return vertical ? QRect(groove.left(), groove.top(), groove.width(), handle.top() - groove.top())
                                : QRect(groove.left(), groove.top(), handle.left() - groove.left(), groove.height());
            case SC_ScrollBarAddPage:
                return vertical
                           ? QRect(groove.left(), handle.bottom() + 1, groove.width(),
                                   groove.bottom() - handle.bottom())
                           : QRect(handle.right() + 1, groove.top(), groove.right() - handle.right(), groove.height());
            // There are no arrow buttons: these parts are empty, so nothing can hit them.
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine:
            case SC_ScrollBarFirst:
            case SC_ScrollBarLast: return {};
            default: break;
            }
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QRect SkinStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (SheetDrawn(this, widget))
        return QProxyStyle::subElementRect(element, option, widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    switch (element) {
    case SE_LineEditContents:
        // The spin box's text field takes its whole rect, since SpinBoxField already leaves out
        // the padding.
        if (InSpinBox(widget))
            return option->rect;
        // Outside grids the padding is 5 by 2, the same as the spin box's.
        return InGrid(widget) ? option->rect.adjusted(1, 0, -1, 0) : option->rect.adjusted(5, 2, -5, -2);
    case SE_TabWidgetTabPane:
        if (frame)
            return SkinPageParts::PaneRect(*frame);
        break;
    case SE_TabWidgetTabContents:
        if (frame)
            return SkinPageParts::PageRect(*frame);
        break;
    case SE_TabBarTabText:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
            return SkinPageParts::TabCaptionRect(*tab, widget);
        break;
    case SE_CheckBoxContents: {
        // The caption after the box and the spacing, as the sheet places it.
        const int box =
            pixelMetric(PM_IndicatorWidth, option, widget) + pixelMetric(PM_CheckBoxLabelSpacing, option, widget);
        return option->rect.adjusted(box, 0, 0, 0);
    }
    case SE_CheckBoxFocusRect: {
        // Around the caption, which lies one pixel further in than the base style has it.
        const int further = subElementRect(SE_CheckBoxContents, option, widget).x() -
                            QProxyStyle::subElementRect(SE_CheckBoxContents, option, widget).x();
        // The shift is this style's caption x less the base's, so the focus rect follows the
        // caption; the intersection keeps it inside the button.
        return QProxyStyle::subElementRect(element, option, widget).translated(further, 0).intersected(option->rect);
    }
    // A radio button's focus rect is the whole button.
    case SE_RadioButtonFocusRect: return option->rect;
    default: break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QStyle::SubControl SkinStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                    const QPoint& point, const QWidget* widget) const
{
    // Only the handle and the two page areas can be hit, the handle checked first; any other point
    // gives SC_None.
    if (control == CC_ScrollBar && !SheetDrawn(this, widget)) {
        for (const SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (subControlRect(control, option, part, widget).contains(point))
                return part;
        // SC_None: the bar has no arrow parts to hit.
        return SC_None;
    }
    return QProxyStyle::hitTestComplexControl(control, option, point, widget);
}

QSize SkinStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                  const QWidget* widget) const
{
    if (SheetDrawn(this, widget))
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    switch (type) {
    case CT_TabBarTab:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option))
            return SkinPageParts::TabSize(*tab, contents);
        break;
    case CT_HeaderSection:
        // The base's size, adjusted by SkinBarParts for the skin's section.
        return SkinBarParts::HeaderSectionSize(QProxyStyle::sizeFromContents(type, option, contents, widget));
    // A 30x16 caption gives 48 + 22 = 70 across and 16 + 8 = 24 down.
    case CT_PushButton:
        // The caption, at least 48 pixels wide, in the padding and the border.
        return QSize(qMax(contents.width(), PushButtonLeastWidth), contents.height()) +
               QSize(2 * (PushButtonPadding.width() + 1), 2 * (PushButtonPadding.height() + 1));
    default: break;
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

int SkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (SheetDrawn(this, widget))
        return QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_ScrollBarExtent: return ScrollBarExtent;
    // A tab's room is all in its size; the tabs lie on the pane's edge.
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarBaseOverlap: return 0;
    // The same minimum that ScrollHandleRect keeps.
    case PM_ScrollBarSliderMin: return ScrollHandleMinimum;
    case PM_DefaultFrameWidth:
        // Scroll areas keep a one-pixel frame, the width CE_ShapedFrame draws.
        if (qobject_cast<const QAbstractScrollArea*>(widget))
            return 1;
        break;
    // The tip label's frame is 2 pixels wide.
    case PM_ToolTipLabelFrameWidth: return 2;
    case PM_MenuVMargin:
        // A dropped list keeps the box's padding above and below it.
        if (qobject_cast<const QComboBox*>(widget))
            return InGrid(widget) ? 0 : 1;
        break;
    default: break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int SkinStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    // The dropped list's own frame is the popup's side: the popup draws none.
    if (hint == SH_ComboBox_PopupFrameStyle && !SheetDrawn(this, widget))
        return QFrame::NoFrame;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
