#pragma once
#include <vector>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/base/vec.h"

namespace kz {

// One point of a longitudinal terrain profile; elevation is meaningful only when found
// (the station lies on the alignment and the surface has an elevation there).
struct ProfileSample {
    double station = 0;
    double elevation = 0;
    bool found = false;
};

// Terrain along the alignment's axis, in increasing station order: every step from the
// start station, every element start and the end station, stations closer than 1e-6 merged.
// A step of 0 or less means 1 m; a step finer than a millionth of the length is raised to it.
std::vector<ProfileSample> terrainProfile(const Surface& surface, const Alignment& alignment, double step);

// y of the polyline of (x, y) points ordered by x at x, by linear interpolation; false for an
// empty polyline or x more than 1e-9 outside its ends.
bool polylineYAt(const std::vector<Vec2>& polyline, double x, double& y);

} // namespace kz
