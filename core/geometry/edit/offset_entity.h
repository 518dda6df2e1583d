#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// A copy of e (id 0) moved sideways by distance towards the side of sidePoint: circles and
// arcs change radius; lines and polylines move every segment along its normal and meet
// the moved segments at mitred corners. False for other types, for a radius that would
// reach 1e-9 or less and for fewer than two vertices.
bool offsetEntity(const Entity& e, double distance, Vec2 sidePoint, Entity& out);

} // namespace kz
