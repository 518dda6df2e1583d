#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// The dashed window from the first corner (model units) to the cursor, while a sheet command
// waits for the second corner.
void drawPickWindow(const Editor& editor, Painter& painter, Vec2 first, Vec2 cursor, uint32_t colour);

} // namespace kz
