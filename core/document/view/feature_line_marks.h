#pragma once
#include <cstdint>

namespace kz {

struct Entity;

class Editor;
class Painter;

// Over a polyline already drawn whose style is 1 (a feature line): a small triangle at every
// vertex and, once the drawing's label height is large enough on screen, every vertex's
// elevation, every segment's grade (unsigned) and an arrow pointing downhill. The marks are
// screen pixels, not entities.
void drawFeatureLineMarks(const Editor& editor, Painter& painter, const Entity& polyline, uint32_t colour);

} // namespace kz
