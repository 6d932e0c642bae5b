/*
 * Splits a width change among the task columns by fixed shares.
 */
#include "tasks/ColumnShares.h"

#include "base/Rounding.h"

namespace {

// Each share is rounded on its own, so widths can move by less than delta in total: delta 2 adds
// 1, 0, 0, 0.
constexpr std::array<double, TaskColumnCount> Shares = {0.49, 0.17, 0.15, 0.19};

}   // namespace

ColumnWidths WidenColumns(const ColumnWidths& widths, int delta)
{
    ColumnWidths result = widths;
    for (int column = 0; column < TaskColumnCount; ++column)
        result[column] += static_cast<int>(RoundHalfEven(delta * Shares[column]));
    return result;
}
