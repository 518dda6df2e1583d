#pragma once
#include <cstddef>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;

// What drains to an outlet over a triangulated surface.
struct CatchmentResult {
    std::vector<std::vector<Vec2>> rings; // closed boundary rings, the first vertex not repeated
    double area = 0;                      // plan area of the draining triangles, m2
    double zMax = -1e300;                 // highest vertex of the draining triangles
    double zMin = 1e300;                  // lowest vertex of the draining triangles
    double longestFlow = 0;               // longest flow length from a draining triangle to the outlet, m
};

// Triangles a catchment is traced on at most. The trace costs about one short walk per triangle
// (run side by side): some 0.3 s for 600,000 triangles and about a second for this many.
inline constexpr size_t kMaxCatchmentTriangles = 2000000;

// The part of the surface whose runoff reaches the circle of the capture radius around the
// outlet: the triangles whose centroid lies in the circle, the one under the outlet, and every
// triangle whose flow (down the planes, from its centroid, to the first triangle with a lower
// centroid) leads to one of those. Its boundary comes as rings (islands that do not drain give
// inner rings). Empty for a surface without triangles or with more than kMaxCatchmentTriangles.
CatchmentResult traceCatchment(const Surface& surface, Vec2 outlet, double captureRadius);

} // namespace kz
