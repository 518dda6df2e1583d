#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Entity;

// The pieces of e that remain when the part holding the pick point is cut away at the
// cutting edges. Each piece is a full copy of e with new geometry. changed is false when
// nothing could be trimmed: no cut, fewer than two cuts on a circle, or no cut away from
// the pick; the result is then one unchanged copy.
std::vector<Entity> trimEntity(const Entity& e, const std::vector<const Entity*>& edges, Vec2 pick, bool& changed);
std::vector<Entity> trimEntity(const Entity& e, const std::vector<Entity>& edges, Vec2 pick, bool& changed);

// Prolongs the end of a line or open polyline nearer the pick point to the nearest boundary
// ahead of it; false, with e unchanged, when there is none.
bool extendEntity(Entity& e, const std::vector<const Entity*>& boundaries, Vec2 pick);
bool extendEntity(Entity& e, const std::vector<Entity>& boundaries, Vec2 pick);

// The ray that extendEntity prolongs: from the vertex before the end nearer the pick (the
// first end on a tie) through that end. False for other types or a zero-length end segment.
bool extensionRay(const Entity& e, Vec2 pick, Vec2& inner, Vec2& end);

} // namespace kz
