#pragma once
#include <array>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// The four-corner pieces (ring order, the last two equal for a triangle) that fill a convex
// polygon, as the DXF writers write a dimension's arrowheads and dots: a fan of quadrilaterals
// from the first point. Nothing for fewer than three points.
std::vector<std::array<Vec2, 4>> convexFillPieces(const std::vector<Vec3>& ring);

} // namespace kz
