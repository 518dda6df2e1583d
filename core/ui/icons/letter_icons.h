#pragma once
#include <cstdint>

namespace kz {

class Painter;

// The action glyph of a style row's button in its 16 x 16 box at (x, y): "A" a check mark (make
// active), "E" a pencil (edit), "D" two sheets (duplicate), "X" a waste bin (delete). Any other
// code draws nothing; the pen is set in every case.
void drawLetterIcon(Painter& painter, char code, double x, double y, uint32_t colour);

} // namespace kz
