#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// The screen box the view cube takes in the drawing's top-right corner, its home button and its
// plan-rotation buttons included: what floats over the drawing keeps out of it.
Box viewCubeBox(const Editor& editor);

// One 15-degree plan-rotation button of the view cube (a 230-degree arc with an arrowhead).
void drawRotateButton(Editor& editor, Painter& painter, double x, double y, double size, bool anticlockwise);

} // namespace kz
