#pragma once
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/survey/sigef/sigef_records.h"

namespace kz {
struct CogoPoint;
struct Document;
} // namespace kz

// The COGO points standing at places of the plan, and the height a boundary vertex carries into
// the documents a surveyor signs (the memorial's altitudes, the SIGEF rows): one rule for all.
namespace kz {

// A COGO point this near a place (5 mm) stands there.
constexpr double kPointReach = 0.005;

// For each place, the COGO point standing there: the nearest within kPointReach (the first in
// the drawing of equally near ones), or null. One pass over the drawing's points, the places
// found through a grid of kPointReach cells.
std::vector<const CogoPoint*> pointsAt(const Document& doc, const std::vector<Vec2>& places);

// The vertex's own height when it has one: the surveyed height of its COGO point (point, from
// pointsAt; a height of 0 is how the survey commands store one nobody measured, so it counts as
// none), else the polyline's own z when not 0, else the height of the drawing's first surface
// there; else NaN: the vertex has no height, and a document that writes it leaves its height
// out and says so (isVertexHeight), never 0 in its place.
double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point);


} // namespace kz
