#pragma once
#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The end of an open object nearest to p and the unit direction in which a line leaving it there
// continues the object: lines and open polylines of two or more vertices along their end segment,
// arcs along their tangent. False for any other object (closed polylines, circles, texts...).
bool entityEndNear(const Entity& e, Vec2 p, Vec3& end, Vec2& direction);

} // namespace kz
