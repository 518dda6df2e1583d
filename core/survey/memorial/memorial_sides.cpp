#include "core/survey/memorial/memorial_sides.h"

#include <cmath>
#include <numbers>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/painter.h"
#include "core/survey/memorial/memorial_numbers.h"
#include "core/survey/memorial/memorial_vertices.h"

namespace kz {

std::vector<MemorialVertexLabel> memorialVertexLabels(const Editor& editor, int32_t polygonId) {
    std::vector<MemorialVertexLabel> out;
    for (const MemorialVertex& v : memorialVertices(editor.doc, polygonId)) out.push_back({v.name, {v.e, v.n}});
    return out;
}

// Each side's azimuth and distance inside the parcel and its neighbour outside, along the side,
// never upside down, shrunk to the side's length as this painter measures the texts; sides
// shorter than 18 paper millimetres (u painter units each) get none.
void Editor::drawMemorialSides(Painter& painter, int32_t polygonId, double k) {
    const double u = k;
    const std::vector<MemorialVertex> vertices = memorialVertices(doc, polygonId);
    const size_t n = vertices.size();
    if (n < 3 || !(u > 0)) return;
    std::vector<Vec2> screen(n);
    for (size_t i = 0; i < n; ++i) screen[i] = worldToScreen({vertices[i].e, vertices[i].n});
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = screen[i], b = screen[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length >= 18 * u)) continue;
        const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Vec2 d{(b.x - a.x) / length, (b.y - a.y) / length};
        double w = std::atan2(-d.y, d.x);
        if (w > std::numbers::pi / 2) w -= std::numbers::pi;
        if (w < -std::numbers::pi / 2) w += std::numbers::pi;
        const Vec2 base{std::cos(w), -std::sin(w)}, up{-std::sin(w), -std::cos(w)};
        Vec2 m{d.y, -d.x};
        if (pointInPolygon(screen, {mid.x + 0.5 * u * m.x, mid.y + 0.5 * u * m.y})) m = {-m.x, -m.y};
        const double upDotOut = up.x * m.x + up.y * m.y;

        const std::string side = memorialAzimuthText(vertices[i].azimuth) + "  " +
            memorialNumberText(vertices[i].distance, 2) + " m";
        double s = 2.5 * u;
        double width = painter.textWidth(side, s);
        if (width > 0.95 * length) {
            s *= 0.95 * length / width;
            width = painter.textWidth(side, s);
        }
        double o = 0.9 * u + (upDotOut >= 0 ? 0.75 * s : 0);
        painter.text(mid.x - width / 2 * base.x - o * m.x, mid.y - width / 2 * base.y - o * m.y, side, s, w,
                     0xFF1E1E1Eu);

        const std::string& neighbour = vertices[i].neighbour;
        if (neighbour.empty()) continue;
        s = 2.4 * u;
        width = painter.textWidth(neighbour, s);
        if (width > 1.2 * length) {
            s *= 1.2 * length / width;
            width = painter.textWidth(neighbour, s);
        }
        o = 1.4 * u + (upDotOut <= 0 ? 0.75 * s : 0);
        painter.text(mid.x - width / 2 * base.x + o * m.x, mid.y - width / 2 * base.y + o * m.y, neighbour, s, w,
                     0xFF964614u);
    }
}

} // namespace kz
