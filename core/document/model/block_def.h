#pragma once
#include <string>
#include <vector>

#include "core/document/model/entity.h"
#include "core/geometry/base/vec.h"

namespace kz {

// A block definition; an insert (entity type 8) places it with its base point at
// the insertion point.
struct BlockDef {
    std::string name;             // compared exactly
    Vec2 base;                    // block coordinates
    std::vector<Entity> entities; // block coordinates, drawing order
};

} // namespace kz
