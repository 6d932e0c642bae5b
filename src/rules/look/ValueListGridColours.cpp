/*
 * Maps a grid cell's facts to the paints for its background and its text. The key column is tested
 * first, so a key cell never shows the fixed-value silver.
 */
#include "look/ValueListGridColours.h"

CellColours CellColoursFor(const CellFacts& cell)
{
    if (cell.keyColumn) {
        if (!cell.currentRow)
            return {CellPaint::FixedCell, CellPaint::Font};
        if (cell.gridHasFocus)
            return {CellPaint::FocusBlue, CellPaint::Font};
        return {CellPaint::Window, CellPaint::Black};
    }
    if (cell.fixedValue)
        return {CellPaint::Window, CellPaint::Silver};
    return {CellPaint::Window, cell.currentRow ? CellPaint::Black : CellPaint::Font};
}
