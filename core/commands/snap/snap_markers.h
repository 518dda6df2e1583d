#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// The marker of one snap mode centred on a screen point, pen width 2; a value that is not a
// single mode bit draws nothing (only the pen is set).
void drawSnapMarker(Painter& painter, int mode, Vec2 at, double halfSize, uint32_t color);

// The snap result at the cursor: the guide of an extension or parallel snap, the mode's marker
// and the tip naming it. Nothing while no snap mode is set.
void drawSnapFeedback(const Editor& editor, Painter& painter);

} // namespace kz
