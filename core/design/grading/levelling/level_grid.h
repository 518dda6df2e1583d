#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Most nodes one levelling grid lays; a finer spacing is refused with the one that would fit.
inline constexpr size_t kMaxLevelGridNodes = 200000;

// NIVELAMENTO's grid over the outline (treated as closed) at processState().levelGrid's spacing
// (at least 0.5 m) and slopes, the design level at the outline's box centre typed in levelText
// or, when that is no number, compensated so that cut equals fill; one undo step. Returns the
// step machine's finish code.
int32_t buildLevelGrid(Editor& editor, const std::vector<Vec2>& outline, const std::string& levelText);
// The same over the polyline of that id, read as one of the grid's sources.
int32_t buildLevelGrid(Editor& editor, int32_t outlineId, const std::string& levelText);

// The grading module's commands by canonical name (NIVELAMENTO, NIVELAR, PLATOSIMPLES, MAPACORTE,
// TABVOLUME, VOLUMES); nothing for any other name.
std::unique_ptr<Command> makeGradingTool(const std::string& name);

} // namespace kz
