#include "core/paint/painter.h"

#include "core/paint/decompose_region.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kz {

void Painter::segments(const std::vector<Vec2>& ends) {
    for (size_t i = 1; i < ends.size(); i += 2) line(ends[i - 1].x, ends[i - 1].y, ends[i].x, ends[i].y);
}

void placedText(Painter& p, double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    p.setPlacedTexts(true);
    p.text(x, y, text, size, angle, color);
    p.setPlacedTexts(false);
}

void Painter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    if (rings.size() == 1) {
        fillPolygon(rings[0], color);
        return;
    }
    // Without smoothing the pieces meet without visible seams.
    setAntialias(false);
    std::vector<Vec2> quad(4);
    for (const RegionPiece& piece : decomposeRegion(rings)) {
        std::copy(piece.begin(), piece.end(), quad.begin());
        fillPolygon(quad, color);
    }
    setAntialias(true);
}

namespace {

// The 20 points of a rounded rectangle: four quarter arcs in steps of pi/8 about centres one
// radius inside each corner, starting at the bottom-right corner.
std::vector<Vec2> roundRectPoints(double x, double y, double w, double h, double radius) {
    const double r = std::min(radius, std::min(w, h) / 2);
    // Corner centres in the order bottom-right, bottom-left, top-left, top-right (y down, so
    // angle 0..pi/2 sweeps the bottom-right quarter).
    const Vec2 centres[4] = {{x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}, {x + w - r, y + r}};
    std::vector<Vec2> pts;
    pts.reserve(20);
    for (int corner = 0; corner < 4; ++corner)
        for (int k = 0; k < 5; ++k) {
            const double a = (corner * 4 + k) * std::numbers::pi / 8;
            pts.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
        }
    return pts;
}

} // namespace

void strokeRoundRect(Painter& p, double x, double y, double w, double h, double radius, uint32_t color,
                     double lineWidth) {
    p.setPen(color, lineWidth, false);
    p.polyline(roundRectPoints(x, y, w, h, radius), true);
}

void fillRoundRect(Painter& p, double x, double y, double w, double h, double radius, uint32_t color) {
    p.fillPolygon(roundRectPoints(x, y, w, h, radius), color);
}

} // namespace kz
