#pragma once

namespace kz {

struct Entity;

// A 2D-only drawing: texts, dimensions and hatches always; an insert placed at z = 0; any other
// entity whose vertices all lie at z = 0 (also one without vertices).
bool isFlat(const Entity& e);

} // namespace kz
