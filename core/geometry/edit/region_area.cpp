/*
 * Measures regions made of several closed loops and tests points against them. The region's area
 * comes from the band pieces of decomposeRegion, while the other two functions walk the loop edges
 * directly.
 */
#include "core/geometry/edit/region_area.h"

#include <cmath>
#include <cstddef>

#include "core/paint/decompose_region.h"

namespace kz {

double regionArea(const std::vector<std::vector<Vec2>>& loops) {
    double sum = 0;
    // Corners run along one band edge, then back along the other (y down or up alike).
    for (const RegionPiece& k : decomposeRegion(loops))
        sum += ((k[1].x - k[0].x) + (k[2].x - k[3].x)) / 2 * (k[2].y - k[1].y);
    return std::fabs(sum);
}

bool pointInLoops(const std::vector<std::vector<Vec2>>& loops, Vec2 p) {
    bool inside = false;
    for (const std::vector<Vec2>& loop : loops) {
        const size_t n = loop.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2 a = loop[j], b = loop[i];
            // An edge takes in its lower end but not its upper one, so an outline passing up
            // through a corner is crossed once. Level edges are skipped, which keeps the division
            // below from being by 0.
            if ((p.y < a.y) == (p.y < b.y)) continue;
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

double loopSignedArea(const std::vector<Vec2>& loop) {
    double s = 0;
    for (size_t i = 0, n = loop.size(); i < n; ++i) {
        const Vec2 a = loop[i], b = loop[(i + 1) % n];
        s += a.x * b.y - a.y * b.x;
    }
    return s / 2;
}

} // namespace kz
