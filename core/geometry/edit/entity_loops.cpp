/*
 * Turns closed outlines into plain point lists that do not repeat their first point at the end,
 * sampling circles and copying hatch loops as they are.
 */
#include "core/geometry/edit/entity_loops.h"

#include <cmath>

#include "core/geometry/base/geom2d.h"

namespace kz {

std::vector<std::vector<Vec2>> entityLoops(const Entity& e) {
    std::vector<std::vector<Vec2>> out;
    if (e.type == EntPolyline && e.vertices.size() >= 3) {
        const Vec2 first = e.vertices.front().xy(), last = e.vertices.back().xy();
        if (!e.closed && distance(first, last) >= 1e-9) return out;
        std::vector<Vec2> loop;
        for (const Vec3& v : e.vertices) loop.push_back(v.xy());
        if (distance(loop.back(), loop.front()) < 1e-9) loop.pop_back();
        // Counted after the repeat is dropped: three vertices with the last on the first leave two
        // points and give no loop.
        if (loop.size() > 2) out.push_back(std::move(loop));
    } else if (e.type == EntCircle && !e.vertices.empty()) {
        const Vec2 c = e.vertices[0].xy();
        std::vector<Vec2> loop;
        // Steps of 3.75°; k stops at 95 because 96 would repeat the first point.
        for (int k = 0; k < 96; ++k) {
            const double a = kTwoPi * k / 96;
            loop.push_back({c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a)});
        }
        out.push_back(std::move(loop));
    } else if (e.type == EntHatch) {
        out = e.loops;
    }
    return out;
}

} // namespace kz
