#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
struct Sheet;

// The sheet shown, or null in model space and for an index left over after sheets were removed.
const Sheet* shownSheet(const Editor& editor);
Sheet* shownSheet(Editor& editor);

// The centre of the drawing area, about which the paper is zoomed and placed.
Vec2 paperAreaCentre(const Editor& editor);
// Paper mm (top-left origin, y down) to screen pixels: (paper - paperCenter) z + centre.
Vec2 paperToScreen(const Editor& editor, Vec2 paper);

// A paper displacement (mm, y down) inside view `view` of the shown sheet at 1:scale as a model
// displacement: the main plan (-1), an index outside the sheet's views or no sheet turn by 0.
Vec2 paperDeltaToModel(const Editor& editor, int32_t view, Vec2 paperDelta, double scale);

} // namespace kz
