/*
 * Computes one step up or down for the selected rows as a new order and selection, without
 * touching the list; each call starts from the unchanged order and applies its swaps.
 */
#include "tasks/BlockMoves.h"

#include <numeric>
#include <utility>

namespace {

BlockMove Unmoved(const std::vector<bool>& selected)
{
    BlockMove move;
    move.Order.resize(selected.size());
    std::iota(move.Order.begin(), move.Order.end(), 0);
    move.Selected = selected;
    return move;
}

// One exchange of row `from` with row `to`; the selection goes to `to`.
void Exchange(BlockMove& move, std::size_t from, std::size_t to)
{
    std::swap(move.Order[from], move.Order[to]);
    move.Selected[to] = true;
    move.Selected[from] = false;
    move.Moved = true;
}

}   // namespace

BlockMove MoveSelectedUp(const std::vector<bool>& selected)
{
    BlockMove move = Unmoved(selected);
    // Row 0 is never moved itself, so a selected first row stays put; {T,T,F} gives Order {1,0,2}
    // and Selected {T,F,F}.
    for (std::size_t row = 1; row < selected.size(); ++row)
        if (move.Selected[row])
            Exchange(move, row, row - 1);
    return move;
}

BlockMove MoveSelectedDown(const std::vector<bool>& selected)
{
    BlockMove move = Unmoved(selected);
    // row-- > 1 visits row from size-1 down to 1, moving row-1; empty or one-row lists leave Moved
    // false.
    for (std::size_t row = selected.size(); row-- > 1;)
        if (move.Selected[row - 1])
            Exchange(move, row - 1, row);
    return move;
}
