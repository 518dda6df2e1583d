/*
 * Passes drawing calls on to the inner painter with their geometry scaled. Positions go through
 * map, while widths, heights and text sizes are only multiplied by s_. With scale 2 about (8, 8),
 * a rectangle at (6, 6) of size 4 lands at (4, 4) with size 8.
 */
#include "core/ui/icons/scaled_painter.h"

namespace kz {

std::vector<Vec2> ScaledPainter::mapped(const std::vector<Vec2>& points) const {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points) out.push_back(map(p));
    return out;
}

void ScaledPainter::line(double x1, double y1, double x2, double y2) {
    const Vec2 a = map({x1, y1}), b = map({x2, y2});
    inner_.line(a.x, a.y, b.x, b.y);
}

void ScaledPainter::polyline(const std::vector<Vec2>& points, bool closed) { inner_.polyline(mapped(points), closed); }

void ScaledPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    const Vec2 a = map({x, y});
    inner_.fillRect(a.x, a.y, w * s_, h * s_, color);
}

void ScaledPainter::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    inner_.fillPolygon(mapped(points), color);
}

void ScaledPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    const Vec2 a = map({x, y});
    // The angle passes unchanged, since equal scaling on both axes keeps directions.
    inner_.text(a.x, a.y, text, size * s_, angle, color);
}

} // namespace kz
