/*
 * Creates entities, checks that their numbers lie within the coordinate range, recognises
 * polylines that form rings and computes lengths.
 */
#include "core/document/model/entity.h"

#include <cmath>

#include "core/document/model/entity_segments.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

bool isClosedPolyline(const Entity* entity) {
    if (!entity || entity->type != EntPolyline || entity->vertices.size() < 3) return false;
    if (entity->closed) return true;
    // Only x and y are compared, so ends that meet in plan count as closed even at different
    // elevations.
    const Vec3& a = entity->vertices.front();
    const Vec3& b = entity->vertices.back();
    return std::hypot(a.x - b.x, a.y - b.y) < 1e-6;
}

Entity makeEntity(int32_t type, const std::string& layer) {
    Entity e;
    e.type = type;
    e.layer = layer;
    return e;
}

bool entityInRange(const Entity& e) {
    for (const Vec3& v : e.vertices)
        if (!inCoordinateRange(v)) return false;
    for (const auto& loop : e.loops)
        for (const Vec2& p : loop)
            if (!inCoordinateRange(p)) return false;
    return inCoordinateRange(e.radius) && inCoordinateRange(e.height) && inCoordinateRange(e.rotation) &&
        inCoordinateRange(e.angle1) && inCoordinateRange(e.angle2);
}

double Entity::length() const {
    switch (type) {
    case EntDimension:
    case EntInsert: return 0;
    case EntCircle: return kTwoPi * radius;
    // Radius times sweep in radians: radius 2 over a quarter turn gives about 3.14.
    case EntArc: return radius * arcSweep(*this);
    default: break;
    }
    double sum = 0;
    // A type without segments sums to 0.
    for (const Segment& s : entitySegments(*this)) sum += distance(s.a, s.b);
    return sum;
}

} // namespace kz
