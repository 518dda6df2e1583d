#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;

// The length of one move of the terrain tracers: 0.3 of the surface's height-grid cell, at
// least a millimetre.
double hydrologyStep(const Surface& surface);

// Unit vector along v; (1, 0) for a vector too short to have a direction.
Vec2 unitOrEast(Vec2 v);

// The path a drop of water runs from start: down the plane of the triangle under it, a step at
// a time, refined toward the lowest of 24 directions when that is clearly lower, and through the
// lowest lower neighbour where the plane gives no way (a triangle's edge, flat ground); it stops
// where no point one step away is lower, or after maxSteps steps. The raw points are thinned:
// the first and last stay, and so does every point where the path turns or that lies more than
// 12 steps beyond the last one kept. Empty when start has no elevation on the surface.
std::vector<Vec3> traceWaterPath(const Surface& surface, Vec2 start, int32_t maxSteps);

} // namespace kz
