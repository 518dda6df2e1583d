#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;

// A point at z = 0 takes the terrain's height at (x, y), or the default where the terrain has
// none; other points, and all points when terrain < 0 or out of range, stay as they are.
Vec3& liftToTerrain(const std::vector<Surface>& surfaces, int32_t terrain, double defaultZ, Vec3& p);

// The status read-out of the 3D view: yaw within 0..360 degrees, pitch and exaggeration.
std::string orbitReadout(double yaw, double pitch, double exaggeration);

} // namespace kz
