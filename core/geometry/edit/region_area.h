#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// Plan area of the even-odd union of closed loops that do not cross one another: a loop inside
// an odd number of others is a hole and subtracts its area. Loops of fewer than three points
// count for nothing.
double regionArea(const std::vector<std::vector<Vec2>>& loops);

} // namespace kz
