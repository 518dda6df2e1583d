// Services from elsewhere in the program that the drawing code calls, in their least form:
// hatch patterns, the elevation raster and the 3D view's fit. Each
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

void Editor::drawSurfaceRaster(Painter& /*painter*/, const Surface& /*surface*/, int32_t /*mode*/) const {}

// Looks straight down on the middle of the drawing with the plan's fit.
void Editor::fit3dView() {
    Box b = drawingExtents(doc);
    if (!b.valid()) return;
    cam3dTarget = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, cam3dTarget.z};
    Box a = drawingArea();
    double w = std::max(1e-6, b.xmax - b.xmin), h = std::max(1e-6, b.ymax - b.ymin);
    cam3dScale = std::clamp(0.92 * std::min((a.xmax - a.xmin) / w, (a.ymax - a.ymin) / h), 1e-6, 1e7);
    ++documentStamp;
}

} // namespace kz
