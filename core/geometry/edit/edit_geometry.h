#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// One piece of an entity as trim, extend and intersection see it: a segment
// (segStart, segEnd) or an arc (centre, radius, counter-clockwise from startAngle to
// endAngle), a full circle having isCircle set.
struct EditCurve {
    bool isArc = false;
    Vec2 segStart;
    Vec2 segEnd;
    Vec2 centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool isCircle = false;

    // Whether the polar angle of p about the centre lies in the sweep (1e-9 slack); a
    // sweep below 1e-12 is the full circle.
    bool containsAngle(Vec2 p) const;
};

// Lines and polylines give one segment per outline segment, circles and arcs one arc,
// inserts the curves of their exploded content; other types give none.
std::vector<EditCurve> entityCurves(const Entity& e);

// Distance along the plan polyline of the point of the list nearest to p.
double polylinePositionOf(const std::vector<Vec3>& vertices, Vec2 p);

// The part of the list between the plan distances from and to along it, z interpolated;
// empty for fewer than two vertices.
std::vector<Vec3> polylineRange(const std::vector<Vec3>& vertices, double from, double to);

} // namespace kz
