/*
 * Shifts point lists into new vectors before handing them to the target, so the caller's points
 * stay as they were.
 */
#include "core/paint/offset_painter.h"

namespace kz {

std::vector<Vec2> OffsetPainter::moved(const std::vector<Vec2>& points) const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back({p.x + dx_, p.y + dy_});
    return out;
}

void OffsetPainter::polyline(const std::vector<Vec2>& points, bool closed) { target_.polyline(moved(points), closed); }

void OffsetPainter::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    target_.fillPolygon(moved(points), color);
}

// Each ring is moved on its own and keeps its place in the list, so outlines and holes stay
// separate and aligned.
void OffsetPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    std::vector<std::vector<Vec2>> out;
    out.reserve(rings.size());
    for (const std::vector<Vec2>& ring : rings) out.push_back(moved(ring));
    target_.fillPolygonWithHoles(out, color);
}

} // namespace kz
