#include "core/document/model/entity.h"

#include "core/document/model/entity_segments.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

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
    case EntArc: return radius * arcSweep(*this);
    default: break;
    }
    double sum = 0;
    for (const Segment& s : entitySegments(*this)) sum += distance(s.a, s.b);
    return sum;
}

} // namespace kz
