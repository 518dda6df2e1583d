#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// Start of the baseline of a justified text of the given width. Justification code
// = 10 x vertical + horizontal; horizontal 0 left, 1 centre, 2 right, 3 aligned,
// 4 middle, 5 fit (3 and 5 placed like left); vertical 0 baseline, 1 bottom,
// 2 middle, 3 top.
Vec2 textBaseline(const Entity& text, double width);

// One single-line text entity per line of a text holding "\n", spaced 1.5 x height
// and placed so that the block keeps its justification around the alignment point.
// Empty lines give no entity but keep their place.
std::vector<Entity> splitTextLines(const Entity& text);

// Extents of a text entity: for one line the rectangle of its drawn width (textWidth of
// document/text/text_metrics.h) and its height on the justified baseline; for several lines
// the union of the line boxes (the alignment point alone when that is empty).
Box textExtents(const Entity& text);

// The four corners of a one-line text's drawn rectangle (the width of textExtents), turned
// with the text: start of the baseline, its end, then the top of the end and of the start.
std::vector<Vec2> textOutline(const Entity& text);

} // namespace kz
