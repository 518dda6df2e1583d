#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

struct DimStyle;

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

// A dimension as plain entities on its layer: lines, arcs, closed polylines (filled arrowheads
// and ticks; three vertices for a filled arrow) and texts centred on their place. Lines, arcs and
// arrowheads take the style's colour, or the dimension's when that is by layer; texts the style's
// text colour, or the same.
std::vector<Entity> explodeDim(const Entity& dim, const DimStyle& style);

} // namespace kz
