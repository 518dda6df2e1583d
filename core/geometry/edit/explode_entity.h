#pragma once
#include <vector>

namespace kz {

struct Entity;

// Gives `to` the layer, colour, linetype (and its scale), lineweight and group of `from`: what
// a piece made out of another object keeps of it.
void keepLook(const Entity& from, Entity& to);

// A polyline as one new line per outline segment, keeping its look (keepLook) with every other
// field at its default; line i takes the z of vertices i and i + 1 (the last wraps to 0).
// Other types give nothing.
std::vector<Entity> explodeEntity(const Entity& e);

} // namespace kz
