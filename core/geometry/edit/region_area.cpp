#include "core/geometry/edit/region_area.h"

#include <cmath>
#include <cstddef>

#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

// Shoelace sum over the loop, the last point joined to the first.
double loopArea(const std::vector<Vec2>& loop) {
    double s = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vec2& a = loop[i];
        const Vec2& b = loop[(i + 1) % loop.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return std::fabs(s) / 2;
}

} // namespace

double regionArea(const std::vector<std::vector<Vec2>>& loops) {
    double area = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (loops[i].size() < 3) continue;
        int depth = 0;
        for (size_t j = 0; j < loops.size(); ++j)
            if (j != i && loops[j].size() >= 3 && pointInPolygon(loops[j], loops[i].front())) ++depth;
        area += depth % 2 == 0 ? loopArea(loops[i]) : -loopArea(loops[i]);
    }
    return std::fabs(area);
}

} // namespace kz
