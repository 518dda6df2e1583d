#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/geometry/base/vec.h"

// QUADRO DE LOTES: one row per lot (block, lot, area, perimeter, frontage, depth, status against
// the minimums) and a totals row, drawn through the table service.
namespace kz {

class Editor;

struct LotRow {
    std::string quadra;
    std::string lote; // "#" + the id when the lot has no name
    double area = 0, perimeter = 0;
    double frontage = -1, depth = -1; // not on record at 0 or below
    bool below = false;
};

// Block by block (natural order, rows without a block first), within a block by lot name; names
// natural order cannot tell apart go by their bytes, so that the order is total.
bool lotRowLess(const LotRow& a, const LotRow& b);

// The rows of the closed polylines among the ids, in the order of lotRowLess.
std::vector<LotRow> lotRows(const Editor& editor, const std::vector<int32_t>& ids);

// Draws the table of the lots with its upper-left corner at the point on "LEV-TABELAS"; the
// number of lot rows. No undo step of its own.
int32_t insertLotTable(Editor& editor, const std::vector<int32_t>& ids, Vec2 corner);

// TABELALOTES: one point step, the corner.
std::unique_ptr<Command> cTabelaLotes();

} // namespace kz
