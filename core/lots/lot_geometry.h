#pragma once
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

// The small measures every lot command and the GIS exports share. A ring is a closed outline
// whose first point is not repeated at its end; edge i runs from point i to point (i + 1) mod n.
// Its signed area (ringSignedArea, positive when it runs counter-clockwise) and its perimeter
// (ringPerimeter), the proper crossing of two edges (segmentsCrossProperly) and the ring's own
// crossing (ringCrossesItself) are those of core/geometry/edit/polygon_split.h; the even-odd test is
// pointInPolygon (core/geometry/tin/surface.h).
namespace kz {

struct Entity;

// The plan points of the vertices; a last point within 1e-9 of the first is dropped once.
std::vector<Vec2> polylineRing(const Entity& entity);

// The distance from p to the segment (to s0 when the segment is shorter than about 3e-5).
double pointSegmentDistance(Vec2 p, Vec2 s0, Vec2 s1);

// (to - from) made unit; (1, 0) when the points lie within 1e-9.
Vec2 unitDirection(Vec2 from, Vec2 to);

// The comparison tolerance of one run over these rings: 1e-7 of the width plus height of their
// box, at least one millimetre (also with no points).
double lotTolerance(const std::vector<std::vector<Vec2>>& rings);

// A point for a label or a marker: the area centroid when it lies inside, else the middle of the
// widest span that the centroid's horizontal line cuts out of the ring; (0, 0) for no ring.
Vec2 interiorPoint(const std::vector<Vec2>& ring);

} // namespace kz
