#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry/base/free_place.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;
class Painter;

// A memorial vertex as the sheet views mark it: its name and its model position.
struct MemorialVertexLabel {
    std::string name;
    Vec2 position;
};

// One label per memorial vertex of the polygon, in memorial order; empty when it has none.
std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& editor, int32_t polygonId);

// The name of every memorial vertex of the polygon in the sheet view being drawn (k painter units
// per paper mm), 2.4 mm high in `ink`: at 1.6 mm right of and 1.4 mm above its vertex, else at
// the first of the other corners, above, below and beside it, then twice as far, whose text keeps
// 0.25 mm off `keepOff` (painter units: what the sheet has drawn there) and the names before it;
// else at the one covering least, noted in `over` (painter units) when given.
void drawMemorialVertexNames(Editor& editor, Painter& painter, int32_t polygonId, double k, uint32_t ink,
                             const std::vector<Box>& keepOff, std::vector<PlacedOver>* over = nullptr);

} // namespace kz
