#include "core/survey/memorial/vertex_height.h"

#include <cmath>

#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

constexpr double kPointReach = 0.005; // a COGO point this near a vertex is the vertex's point
constexpr double kNoHeight = 1e-9;    // a height this near 0 is none

} // namespace

const CogoPoint* pointAtVertex(const Document& doc, Vec2 at) {
    const CogoPoint* best = nullptr;
    double bestDistance = kPointReach;
    for (const CogoPoint& c : doc.points) {
        const double d = std::hypot(c.easting - at.x, c.northing - at.y);
        if (d <= kPointReach && (!best || d < bestDistance)) {
            best = &c;
            bestDistance = d;
        }
    }
    return best;
}

double vertexHeight(const Document& doc, Vec2 at, double z, const CogoPoint* point) {
    if (point && std::fabs(point->elevation) >= kNoHeight) return point->elevation;
    if (std::fabs(z) >= kNoHeight || doc.surfaces.empty()) return z;
    double surface = 0;
    return doc.surfaces.front().elevationAt(at, surface) ? surface : z;
}

} // namespace kz
