#pragma once
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

// Small geometry rules the platform commands, the build and the styles share.
namespace kz {

struct Entity;

// The nearest edge of an outline (the closing edge always included) to p: its two ends in outline
// order and its midpoint; edges shorter than 1e-9 are skipped, the earlier of equal ones wins.
// Without a usable edge all three are p.
struct OutlineEdge {
    Vec2 a, b, mid;
};
OutlineEdge nearestOutlineEdge(const Entity& polyline, Vec2 p);

// True when name ends with suffix and is longer than it (byte comparison).
bool hasLayerSuffix(const std::string& name, const std::string& suffix);

// The first or the last vertex of the polyline, whichever is nearer p (the first on a tie).
Vec2 nearestPolylineEnd(Vec2 p, const std::vector<Vec2>& polyline);

// Index of the ring edge (i to i + 1 mod n) nearest p, the lowest on a tie; an edge shorter than
// sqrt(1e-9) counts as its first vertex; -1 for an empty ring.
int nearestRingEdge(const std::vector<Vec2>& ring, Vec2 p);

// The crossing of the lines a-b and c-d with its parameters t along a->b and u along c->d; false
// when they are parallel (|det| < 1e-12).
bool lineSegIntersect(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Vec2& point, double& t, double& u);

// The ring of a closed polyline: plan vertices, each within 1e-9 of the one before dropped, and
// the last when it repeats the first.
std::vector<Vec2> outlineRing(const Entity& polyline);

} // namespace kz
