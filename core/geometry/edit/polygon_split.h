#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

// Cutting polygons with straight lines: the half-plane clip the lot division and the strip
// division share, and strips of a polygon by width or by area.
namespace kz {

// The shoelace area, positive for a counter-clockwise ring.
double ringSignedArea(const std::vector<Vec2>& ring);
// The length of the closed ring, the closing side included; 0 for an empty ring.
double ringPerimeter(const std::vector<Vec2>& ring);

// A proper crossing with a tolerance, as outline checks want it: with e = 1e-9 max(|a|, 1)
// max(|b|, 1), each segment's ends lie beyond e on opposite sides of the other's line; touching,
// collinear and parallel segments never cross. (segmentsCross of the triangulation is the exact
// test without a tolerance.)
bool segmentsCrossProperly(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1);

// Where the lines of a0-a1 and b0-b1 meet; a0 when they are parallel within 1e-12.
Vec2 crossingPoint(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1);

// True when two edges of the closed ring that are not neighbours cross properly
// (segmentsCrossProperly): a bow-tie, an outline that is no polygon. at, when given, receives the
// crossing of the first such pair, edges taken in order. The lots, the plateau and the levelling
// refuse such outlines.
bool ringCrossesItself(const std::vector<Vec2>& ring, Vec2* at = nullptr);

// The part of the polygon where (p - point) . normal >= 0 (<= 0 with flip): one Sutherland-Hodgman
// pass; vertices closer than 1e-9 merged, a last vertex equal to the first dropped; fewer than 3
// vertices give an empty polygon.
std::vector<Vec2> splitPolygonByLine(const std::vector<Vec2>& polygon, Vec2 point, Vec2 normal, bool flip);

// Consecutive strips cut perpendicular to the direction from a to b, in order along it: of the
// given width (mode 1) or area (any other mode); a last remainder below mergeFraction of an
// average strip (by width) or of the size (by area) joins the strip before it. Empty for fewer
// than 3 vertices or a size of 0 or less; at most 10,000 strips.
std::vector<std::vector<Vec2>> splitPolygonStrips(const std::vector<Vec2>& polygon, Vec2 a, Vec2 b, int mode, double size,
                                                  double mergeFraction);

} // namespace kz
