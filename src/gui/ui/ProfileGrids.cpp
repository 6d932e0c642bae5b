/*
 * Maps group numbers to the three grids and routes each grid's valueChanged to forward, which
 * emits edited with the row's name and value. showProfile clears and refills the grids, while
 * filling_ holds back forwarding. showValue writes a single value back into a grid.
 */
#include "ui/ProfileGrids.h"

#include <QScopedValueRollback>
#include <QStringList>

#include "profiles/EditedProfile.h"
#include "ui/ValueListGrid.h"

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList qtList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list << qt(text);
    return list;
}

}   // namespace

ValueListGrid* ParameterGrids::forGroup(int group) const
{
    switch (group) {
    case GroupVideo: return Video;
    case GroupAudio: return Audio;
    case GroupAdvanced: return Advanced;
    default: return nullptr;
    }
}

ParameterGridsView::ParameterGridsView(const ParameterGrids& grids, QObject* parent)
    : QObject(parent),
      grids_(grids)
{
    // Each lambda captures its own group, so one forward serves all three grids.
    for (int group : {GroupVideo, GroupAudio, GroupAdvanced}) {
        connect(grids_.forGroup(group), &ValueListGrid::valueChanged, this,
                [this, group](int row) { forward(group, row); });
    }
}

void ParameterGridsView::showProfile(const EditedProfile& profile)
{
    // The rows being built are the profile's own values, not edits; the
    // grids' other listeners still see every change.
    const QScopedValueRollback<bool> filling(filling_, true);
    ValueListGrid* const all[] = {grids_.Video, grids_.Audio, grids_.Advanced};
    for (ValueListGrid* grid : all)
        grid->clearRows();
    const std::vector<ProfileParameter>& parameters = profile.profile().Parameters;
    for (std::size_t n = 0; n < parameters.size(); ++n) {
        const ProfileParameter& parameter = parameters[n];
        // forGroup returns nullptr for a Sort outside 1 to 3, and the next line dereferences the
        // result, so every parameter's Sort must name a group.
        ValueListGrid* grid = grids_.forGroup(parameter.Sort);
        const int row = grid->appendRow(qt(parameter.Name));
        grid->setRowReadOnly(row, parameter.ReadOnly);
        if (parameter.List)
            grid->setPickList(row, qtList(parameter.Choices()));
        // valueAt(n) is indexed like Parameters, so value n belongs to parameter n.
        grid->setValue(row, qt(profile.valueAt(n)));
        // Typing is never allowed in a list; picking still is.
        if (parameter.List)
            grid->setRowReadOnly(row, true);
    }
    for (ValueListGrid* grid : all)
        grid->fitHeightToRows();
}

void ParameterGridsView::showValue(int group, const QString& name, const QString& value)
{
    ValueListGrid* grid = grids_.forGroup(group);
    // An unknown group or a name not shown gives row -1, and nothing changes; a value equal to the
    // shown text is left alone.
    const int row = grid ? grid->findRow(name) : -1;
    if (row >= 0 && grid->value(row) != value)
        grid->setValue(row, value);
}

void ParameterGridsView::forward(int group, int row)
{
    const ValueListGrid* grid = grids_.forGroup(group);
    const QString name = grid->key(row);
    // When rows 2 and 5 are both named x, findRow gives 2, so a change in row 5 is dropped.
    if (filling_ || grid->findRow(name) != row)
        return;
    emit edited(group, name, grid->value(row));
}
