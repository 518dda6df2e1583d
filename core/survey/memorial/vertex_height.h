#pragma once
#include "core/geometry/base/vec.h"

namespace kz {
struct CogoPoint;
struct Document;
} // namespace kz

// The height a boundary vertex carries into the documents a surveyor signs (the memorial's
// altitudes, the SIGEF rows), one rule for all of them.
namespace kz {

// The COGO point of a vertex: the nearest within 5 mm (the first of equally near ones), or null.
const CogoPoint* pointAtVertex(const Document& doc, Vec2 at);

// The vertex's own height when it has one: the surveyed height of its COGO point (point, from
// pointAtVertex; a height of 0 is how the survey commands store one nobody measured, so it
// counts as none), else the polyline's own z when not 0, else the height of the drawing's first
// surface there, else z as it is.
double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point);

} // namespace kz
