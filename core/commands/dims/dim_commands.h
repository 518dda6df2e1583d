#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/commands/api/command.h"
#include "core/document/model/entity.h"
#include "core/host/process_state.h"

// The dimension commands: COTA and the single dimensions, the chained ones and the quick ones.
// Each stores its dimension through Editor::addDimension (undo checkpoint, report line) and
// draws the would-be dimension in grey while it waits for the place.
namespace kz {

class Editor;

// The family's commands by canonical name, in the order COTA, COTALINEAR, COTARAPIDA,
// COTAALINHADA, COTAANGULAR, COTARAIO, COTADIAMETRO, COTAARCO, COTAORDENADA, COTACONTINUA,
// COTABASE; nothing for any other name.
std::unique_ptr<Command> makeDimTool(const std::string& name);

// The module's one record of run-wide values (ProcessState::dimensionCommand).
DimensionCommandValues& dimensionCommandValues();

// The id of the last dimension a dimension command stored, when it lies in the editor's current
// drawing (it may since have been erased or changed); 0 otherwise.
int32_t lastDimensionId(Editor& editor);
// Remembers the id as the last dimension, in the editor's current drawing.
void rememberDimension(Editor& editor, int32_t id);

// The template of every new dimension: type 6, the kind, the current dimension style's name,
// its colour, and its layer (the current layer when the style names none). The drawing is not
// touched: the style's layer, when missing, is made when the dimension is stored.
Entity newDimension(const Editor& editor, int32_t kind);

// The direction of a linear dimension line: 0 or pi/2 from where the cursor lies against the box
// of the two definition points (left or right of it: vertical; above or below: horizontal;
// elsewhere by the larger offset from the middle, horizontal on a tie). Bounds are inclusive.
double boxRuleRotation(Vec2 first, Vec2 second, Vec2 cursor);

// How a linear or aligned dimension command places its dimension line.
enum class DimOrientation : int32_t { Auto = -1, Horizontal = 0, Vertical = 1, Rotated = 2, Aligned = 3 };

// The state COTA, COTALINEAR and COTAALINHADA share: the two extension-line origins, the user
// text (empty: the measured value), the orientation and the angle of a rotated one (radians).
struct LinearDimState {
    Vec2 firstPoint, secondPoint;
    std::string textOverride;
    DimOrientation orientation = DimOrientation::Auto;
    double angle = 0;
};

// COTA's dimension for the cursor: aligned when asked for, or automatically when the segment
// lies more than one degree off both axes and the cursor's projection falls on it; otherwise
// linear, turned by the orientation (the box rule when automatic).
Entity cotaDimAt(const Editor& editor, const LinearDimState& state, Vec2 cursor);
// COTALINEAR's (kind 0) and COTAALINHADA's (kind 1) dimension for the cursor.
Entity linDimAt(const Editor& editor, const LinearDimState& state, int32_t kind, Vec2 cursor);

// The next dimension of a chain from the base dimension for the new extension-line origin p:
// continued ones start at the base's second origin on its dimension line, baseline ones at its
// first origin one baselineSpacing (of the current style) farther out; an aligned base gives
// linear ones along its direction. False, `out` untouched, when the id names no linear or aligned
// dimension of the current drawing.
bool chainedDimension(Editor& editor, int32_t baseId, bool baseline, Vec2 p, Entity& out);

} // namespace kz
