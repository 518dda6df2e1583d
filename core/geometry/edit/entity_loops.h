#pragma once
#include <vector>

#include "core/document/model/entity.h"

namespace kz {

// The closed loops an object encloses, in drawing coordinates (z dropped):
//   - a polyline of at least 3 vertices that is closed or whose ends lie within 1e-9: its
//     vertices, the last dropped when it repeats the first; nothing when fewer than 3 remain;
//   - a circle: 96 points counter-clockwise from the +x side at its radius;
//   - a hatch or multi-polygon: its loops;
//   - anything else: nothing.
std::vector<std::vector<Vec2>> entityLoops(const Entity& e);

} // namespace kz
