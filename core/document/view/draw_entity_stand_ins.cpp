// Services from elsewhere in the program that the drawing code calls, in their least form:
// hatch patterns. Each
// stand-in goes when the real one is written.
#include <algorithm>
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/extents.h"
#include "core/paint/painter.h"
#include "core/document/model/entity.h"

namespace kz {

// A solid hatch fills its loops; a patterned one shows its loops until the patterns come.
void Editor::drawHatch(Painter& painter, const Entity& hatch, uint32_t color, double width) const {
    std::vector<std::vector<Vec2>> rings;
    for (const std::vector<Vec2>& loop : hatch.loops) {
        if (loop.size() < 2) continue;
        rings.emplace_back();
        for (Vec2 q : loop) rings.back().push_back(worldToScreen(q));
    }
    if (rings.empty()) return;
    bool solid = hatch.text == "SOLID" || hatch.text == "solid" || hatch.text == "Solid";
    if (solid && width < 3.0) {
        painter.fillPolygonWithHoles(rings, color);
        return;
    }
    painter.setPen(color, width, false);
    for (const std::vector<Vec2>& r : rings) painter.polyline(r, true);
}

} // namespace kz
