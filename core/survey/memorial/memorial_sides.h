#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// A memorial vertex as the sheet views mark it: its name and its model position.
struct MemorialVertexLabel {
    std::string name;
    Vec2 position;
};

// One label per memorial vertex of the polygon, in memorial order; empty when it has none.
std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& editor, int32_t polygonId);

} // namespace kz
