#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// The pieces of e that remain when the part holding the pick point is cut away at the
// cutting edges. Each piece is a full copy of e with new geometry. changed is false when
// nothing could be trimmed: no cut, fewer than two cuts on a circle, or no cut away from
// the pick; the result is then one unchanged copy.
std::vector<Entity> trimEntity(const Entity& e, const std::vector<Entity>& edges, Vec2 pick, bool& changed);

// Prolongs the end of a line or open polyline nearer the pick point to the nearest boundary
// ahead of it; false, with e unchanged, when there is none.
bool extendEntity(Entity& e, const std::vector<Entity>& boundaries, Vec2 pick);

} // namespace kz
