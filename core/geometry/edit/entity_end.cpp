/*
 * Finds the end of an open object closest to a point, together with the outward direction there,
 * by comparing squared distances to both ends.
 */
#include "core/geometry/edit/entity_end.h"

#include <cmath>

namespace kz {

namespace {

// A vector shorter than 1e-9 has no usable direction, so the fallback replaces it and the division
// is avoided.
Vec2 unitOr(Vec2 d, Vec2 fallback) {
    const double len = std::hypot(d.x, d.y);
    return len < 1e-9 ? fallback : Vec2{d.x / len, d.y / len};
}

double dist2(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

} // namespace

// At equal distances the start wins, because the comparison is strict. When false is returned, end
// and direction are left unchanged.
bool entityEndNear(const Entity& e, Vec2 p, Vec3& end, Vec2& direction) {
    if ((e.type == EntLine || (e.type == EntPolyline && !e.closed)) && e.vertices.size() >= 2) {
        const size_t n = e.vertices.size();
        const Vec3& first = e.vertices[0];
        const Vec3& last = e.vertices[n - 1];
        if (dist2(last.xy(), p) < dist2(first.xy(), p)) {
            end = last;
            // Runs from the neighbouring vertex to the end, hence outward; if those two coincide,
            // +x is used.
            direction = unitOr(last.xy() - e.vertices[n - 2].xy(), {1, 0});
        } else {
            end = first;
            direction = unitOr(first.xy() - e.vertices[1].xy(), {1, 0});
        }
        return true;
    }
    if (e.type == EntArc && !e.vertices.empty()) {
        const Vec3& c = e.vertices[0];
        const Vec2 atEnd{c.x + e.radius * std::cos(e.angle2), c.y + e.radius * std::sin(e.angle2)};
        const Vec2 atStart{c.x + e.radius * std::cos(e.angle1), c.y + e.radius * std::sin(e.angle1)};
        if (dist2(atEnd, p) < dist2(atStart, p)) {
            end = {atEnd.x, atEnd.y, c.z};
            // With angle2 = 90° this gives (-1, 0).
            direction = {-std::sin(e.angle2), std::cos(e.angle2)}; // on counter-clockwise
        } else {
            end = {atStart.x, atStart.y, c.z};
            direction = {std::sin(e.angle1), -std::cos(e.angle1)}; // back clockwise, away from the arc
        }
        return true;
    }
    return false;
}

} // namespace kz
