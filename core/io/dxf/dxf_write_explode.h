#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

// Most pattern segments one hatch is exploded into.
inline constexpr int64_t kMaxHatchSegments = 200000;

// A hatch filled solid: pattern "SOLID" (any case) or none.
bool isSolidHatch(const Entity& hatch);

// A hatch as plain entities on its layer with its colour and lineweight: first, when its boundary
// is drawn (style 1) or it is solid, one closed polyline per loop (z 0); then its pattern clipped
// to the loops by the even-odd rule (at most kMaxHatchSegments pieces), each dash a line, each dot
// or dash shorter than 1e-12 a point. Patterns the exporter knows: USER (spacing and crossing of
// the hatch), ANSI31 and ANSI37; any other gives its loops alone, so that the hatched area is
// still seen.
std::vector<Entity> explodeHatch(const Entity& hatch);

// What the DXF writers put in place of a hatch, handed over one by one (the entity passed is
// reused): the pattern pieces of explodeHatch, and the loops only when the boundary is drawn or
// the pattern is one the exporter does not know. Solid fills are written apart, as SOLIDs.
void forEachHatchExportPiece(const Entity& hatch, const std::function<void(const Entity&)>& sink);

// The four-corner pieces (ring order, the last two equal for a triangle) that fill a convex
// polygon, as the DXF writers write a dimension's arrowheads and dots: a fan of quadrilaterals
// from the first point. Nothing for fewer than three points.
std::vector<std::array<Vec2, 4>> convexFillPieces(const std::vector<Vec3>& ring);

} // namespace kz
