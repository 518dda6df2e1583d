#pragma once
#include <cmath>

#include "core/geometry/base/vec.h"

namespace kz {

// The largest coordinate, radius, height or size the program takes, typed or read from a file.
// Surveyed coordinates stay far below it (UTM northings below 1e7); a value beyond it comes from
// a slip or from damage, and the sums and products that extents, lengths and areas make of it
// would overflow.
inline constexpr double kCoordinateLimit = 1e10;

// Finite and of magnitude below kCoordinateLimit.
inline bool inCoordinateRange(double v) { return std::isfinite(v) && std::fabs(v) < kCoordinateLimit; }
inline bool inCoordinateRange(Vec2 p) { return inCoordinateRange(p.x) && inCoordinateRange(p.y); }
inline bool inCoordinateRange(const Vec3& p) {
    return inCoordinateRange(p.x) && inCoordinateRange(p.y) && inCoordinateRange(p.z);
}

} // namespace kz
