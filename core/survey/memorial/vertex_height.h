#pragma once
#include <string>
#include <vector>

#include "core/document/text/line_kind.h"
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

// A point within kPointReach of a place, and how far.
struct PointNear {
    const CogoPoint* point = nullptr;
    double distance = 0;
};
// For each place, every COGO point within kPointReach, nearest first (equally near ones in
// drawing order): pointsAt takes the first of each.
std::vector<std::vector<PointNear>> pointsWithinReach(const Document& doc, const std::vector<Vec2>& places);

// What a document that takes heights and precisions from the points standing at its vertices
// says of them: that they were found by distance alone (nothing recorded ties a vertex to a
// point), each named with its number, origin and distance (by the vertex's name where names
// are given), and, apart, every vertex more than one point stands within reach of, with the
// others; empty where no point stands at any vertex. kind, when given, receives the line's kind:
// a warning where more than one point stands within reach of a vertex, else plain.
std::string pointsAtNote(const Document& doc, const std::vector<Vec2>& places, const std::vector<std::string>& names = {},
                         LineKind* kind = nullptr);

// The vertex's own height when it has one: the surveyed height of its COGO point (point, from
// pointsAt; a height of 0 is how the survey commands store one nobody measured, so it counts as
// none), else the polyline's own z when not 0, else the height of the drawing's first surface
// there; else NaN: the vertex has no height, and a document that writes it leaves its height
// out and says so (isVertexHeight), never 0 in its place.
double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point);


} // namespace kz
