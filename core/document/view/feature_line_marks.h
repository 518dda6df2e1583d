#pragma once
#include <cstdint>

namespace kz {

struct Entity;

class Editor;
class Painter;

// Over a polyline already drawn whose style is 1 (a feature line): small filled markers at
// its vertices and, on segments long enough on screen, the grade label in percent.
void drawFeatureLineMarks(const Editor& editor, Painter& painter, const Entity& polyline, uint32_t colour);

} // namespace kz
