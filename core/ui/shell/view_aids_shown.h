#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Whether the frame draws the view aids (the axis tripod and the view cube) over the model view
// of this drawing area: in model space, the area not empty, once the start screen is gone (it
// covers the empty drawing, and the cube would peek out beside it).
bool viewAidsShown(const Editor& editor, const Box& area);

} // namespace kz
