#pragma once
#include <cstdint>
#include <string>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// One axis of the tripod: a line 36 x direction long from the origin, an arrowhead and the label
// beyond it. A shorter direction draws a shorter (foreshortened) axis.
void drawAxisArrow(Vec2 origin, Painter& painter, Vec2 direction, uint32_t colour, const std::string& label);

// The X/Y/Z tripod in the lower-left corner of the drawing area: the three axes as the 3D view
// projects them (an axis pointing at the viewer is left out), or X and Y turned with the plan
// and a centre disc in the plan view.
void drawAxisTripod(const Editor& editor, Painter& painter);

} // namespace kz
