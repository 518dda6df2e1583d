#pragma once

namespace kz {

class Editor;
class Painter;

// One 15-degree plan-rotation button of the view cube (a 230-degree arc with an arrowhead).
void drawRotateButton(Editor& editor, Painter& painter, double x, double y, double size, bool anticlockwise);

} // namespace kz
