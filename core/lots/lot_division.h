#pragma once
#include <cstdint>
#include <string>

#include "core/geometry/base/vec.h"
#include "core/lots/lot_plan.h"

namespace kz {

class Editor;

// The message of a block or lot name that would break the lot record.
inline constexpr const char* kNoSemicolon = "Quadra e prefixo nao podem conter ';'.";

// True when the text may stand in a lot record (it holds no ";").
bool lotNameFits(const std::string& text);

// Divides the block polyline into lots (see planLots): one closed polyline per lot on "LOTES"
// (red when below the drawing's minimums), its name and area on "LOTES-TEXTO", its record, all
// in one new group "Lotes " + quadra (or prefix); then the side lengths (COTARLOTES D) and the
// lot table when asked, and the summary. Lots are named prefix + the number with at least two
// digits. One undo step, taken just before the first change unless the caller took it
// (takeUndo false); a refused plan changes nothing. A quadra or prefix holding ";" is refused.
void divideBlock(Editor& editor, int32_t blockId, Vec2 first, Vec2 second, const LotParams& params,
                 const std::string& quadra, const std::string& prefix, int32_t firstNumber, bool dimensions,
                 bool table, bool takeUndo = true);

} // namespace kz
