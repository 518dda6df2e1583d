#pragma once
#include <vector>

namespace kz {

struct Entity;

// A polyline as one new line per outline segment, on its layer and colour with every other
// field at its default; line i takes the z of vertices i and i + 1 (the last wraps to 0).
// Other types give nothing.
std::vector<Entity> explodeEntity(const Entity& e);

} // namespace kz
