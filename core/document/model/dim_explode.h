#pragma once
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

struct DimStyle;

// A dimension as plain entities, in the order lines, arcs, closed polylines, texts, each on the
// dimension's layer with its colour and lineweight, id 0: every segment a line; every arc an arc
// (start and end angles in [0, 2 pi), equal for a full circle); every filled polygon (arrowheads,
// dots) its closed outline; every text a left-aligned text whose vertex is the lower-left corner
// of its box (kz::textWidth), coloured by its item unless that means the dimension's own colour.
// The callers pass Document::dimStyleOf with the stored sizes. Empty for a dimension that has no
// geometry.
std::vector<Entity> explodeDim(const Entity& dim, const DimStyle& style);

} // namespace kz
