#pragma once
#include "core/geometry/base/vec.h"

#include <array>
#include <vector>

namespace kz {

// One piece of a decomposed region: a trapezoid with two horizontal sides, corners in the order
// top-left, top-right, bottom-right, bottom-left (y down).
using RegionPiece = std::array<Vec2, 4>;

// Splits rings (an outer boundary and islands, or any overlapping rings) into trapezoids that
// together cover the region by the even-odd rule and do not overlap. Rings with fewer than three
// points and points that are not finite are ignored.
std::vector<RegionPiece> decomposeRegion(const std::vector<std::vector<Vec2>>& rings);

} // namespace kz
