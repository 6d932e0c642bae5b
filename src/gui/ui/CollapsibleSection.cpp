/*
 * Builds a section as a vertical layout with no margins: a fixed-height title label on top and a
 * grid below it. The toggle button is a child of that label. The section's state is kept only in
 * the button's caption: isExpanded() reads it and toggle() rewrites it together with the grid's
 * height. Both the button and the optional double-click filter only emit toggleRequested, so the
 * height changes only when toggle() is called.
 */
#include "ui/CollapsibleSection.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ValueListGrid.h"

namespace {

const QString CollapseCaption = QStringLiteral("-");
const QString ExpandCaption = QStringLiteral("+");
constexpr int ButtonLeft = 5;
constexpr int ButtonTop = 3;

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

}   // namespace

CollapsibleSection::CollapsibleSection(const QString& title, const QString& panelName, const QString& buttonName,
                                       ValueListGrid* grid, bool toggleOnDoubleClick, QWidget* parent)
    : QWidget(parent),
      grid_(grid)
{
    // The leading spaces leave room for the button, which is drawn over the left end of the label
    // at x 5 and is 12 pixels wide.
    panel_ = new QLabel(QStringLiteral("      ") + title, this);
    panel_->setObjectName(panelName);
    // Plain text, so a title that looks like markup is shown as written.
    panel_->setTextFormat(Qt::PlainText);
    panel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // 18 pixels leaves the 12-pixel button, placed at y 3, a 3-pixel margin below.
    panel_->setFixedHeight(PanelHeight);
    panel_->setFont(boldFont(panel_->font()));
    // Its own role: a window-coloured scroll box around it must not show through.
    panel_->setBackgroundRole(QPalette::Window);
    panel_->setAutoFillBackground(true);
    // The first colour is read from the label's own palette before any caller sets one.
    setTitleColor(panel_->palette().color(QPalette::Dark));
    // The filter is installed only when double clicks should toggle; without it eventFilter never
    // sees the panel.
    if (toggleOnDoubleClick)
        panel_->installEventFilter(this);

    // As the label's child the button uses the label's coordinates and sits on top of it.
    button_ = new QToolButton(panel_);
    button_->setObjectName(buttonName);
    button_->setText(CollapseCaption);
    button_->setFont(boldFont(button_->font()));
    button_->setGeometry(ButtonLeft, ButtonTop, ButtonSize, ButtonSize);
    // Reached by Tab but not focused by a mouse click.
    button_->setFocusPolicy(Qt::TabFocus);
    button_->setAccessibleName(title);
    button_->setAccessibleDescription(tr("Collapse"));
    // A click only asks; the section does not change until toggle() is called.
    connect(button_, &QToolButton::clicked, this, &CollapsibleSection::toggleRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    // A null grid comes from the delegating constructor, which adds its own grid afterwards.
    if (grid_)
        layout->addWidget(grid_);
}

CollapsibleSection::CollapsibleSection(const QString& title, const QString& panelName, const QString& buttonName,
                                       int keyColumnWidth, bool toggleOnDoubleClick, QWidget* parent)
    : CollapsibleSection(title, panelName, buttonName, nullptr, toggleOnDoubleClick, parent)
{
    // The grid is made with this section as its parent and added below the panel.
    grid_ = new ValueListGrid(keyColumnWidth, this);
    layout()->addWidget(grid_);
}

void CollapsibleSection::setTitleColor(const QColor& colour)
{
    QPalette colours = panel_->palette();
    colours.setColor(QPalette::Window, colour);
    // The text stays black whatever background colour is set.
    colours.setColor(QPalette::WindowText, Qt::black);
    panel_->setPalette(colours);
}

bool CollapsibleSection::isExpanded() const
{
    // Any caption but "+" counts as open, so a new section, which shows "-", starts expanded.
    return button_->text() != ExpandCaption;
}

void CollapsibleSection::toggle()
{
    const bool expand = !isExpanded();
    // Collapsing uses 1 pixel, not 0, so a thin line stays under the title.
    grid_->setFixedHeight(expand ? grid_->expandedHeight() : 1);
    button_->setText(expand ? CollapseCaption : ExpandCaption);
    // The description names what the next press will do.
    button_->setAccessibleDescription(expand ? tr("Collapse") : tr("Expand"));
}

bool CollapsibleSection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_ && event->type() == QEvent::MouseButtonDblClick) {
        emit toggleRequested();
        // Returning true consumes the double click, so the label never handles it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void StackSections(QScrollArea* area, const QList<CollapsibleSection*>& sections)
{
    // The content widget is parented when setWidget() hands it to the area.
    auto* content = new QWidget;
    content->setBackgroundRole(QPalette::Base);
    content->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (CollapsibleSection* section : sections)
        layout->addWidget(section);
    // The trailing stretch takes all spare height, so the sections stay packed at the top, and a
    // section that collapses pulls the ones below it up.
    layout->addStretch(1);
    // With the horizontal bar off and the widget resizable, the content always takes the
    // viewport's width.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(content);
}
