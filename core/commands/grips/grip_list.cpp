/*
 * Builds the grips of the selected objects and uses that one list both to find the grip under the
 * cursor and to draw the marks. Nothing is cached: each call rebuilds the list from the selection
 * and editPoints, so the grips follow edits by themselves. Positions are kept in drawing
 * coordinates and turned into screen coordinates only for testing and drawing.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"

namespace kz {

namespace {

// Bounds the list rebuilt at every paint and press.
constexpr size_t kMaxVertexGrips = 2000;

} // namespace

std::vector<Grip> Editor::gripList() const {
    std::vector<Grip> out;
    if (!grips) return out;
    for (int32_t id : selection) {
        // Surfaces and members of a group get no grips.
        if (doc.findSurface(id)) continue;
        const Entity* e = doc.findEntity(id);
        if (e && e->group != 0) continue;
        const std::vector<Vec2> p = editPoints(id);
        const size_t n = p.size();
        for (size_t i = 0; i < std::min(n, kMaxVertexGrips); ++i) out.push_back({id, int32_t(i), false, p[i]});
        const bool segments = e ? (e->type == EntLine || e->type == EntPolyline) : doc.findAlignment(id) != nullptr;
        // From 2000 vertices on, an object gets no midpoint grips, only its first 2000 vertex
        // grips.
        if (!segments || n > kMaxVertexGrips - 1 || n == 0) continue;
        // A closed polyline has one more segment, back to the start. With 3 vertices, m is 4 and k
        // takes 0, 1 and 2, the last joining p[2] to p[0] through the modulo; open, k stops at 1.
        const size_t m = (e && e->closed) ? n + 1 : n;
        for (size_t k = 0; k + 2 <= m; ++k) out.push_back({id, int32_t(k), true, (p[k] + p[(k + 1) % n]) / 2});
    }
    return out;
}

// Takes the first hit in list order, so a vertex grip wins over a midpoint grip of the same object
// where they overlap. The test is a square around the grip, not a circle.
bool Editor::gripAt(Vec2 screen, Grip& out) const {
    // A gripSize of 10 reaches 8 to each side; below about 6.9 the floor of 5.5 applies, so small
    // grips remain easy to hit.
    const double reach = std::max(0.8 * gripSize, 5.5);
    for (const Grip& g : gripList()) {
        const Vec2 s = worldToScreen(g.point);
        if (std::fabs(s.x - screen.x) <= reach && std::fabs(s.y - screen.y) <= reach) {
            out = g;
            return true;
        }
    }
    return false;
}

void Editor::drawGrips(Painter& painter) const {
    const double h = gripSize / 2;
    const uint32_t fill = visual == 1 ? 0xFFFFA050u : 0xFFDC7828u; // RGB (80,160,255) dark, (40,120,220) light
    for (const Grip& g : gripList()) {
        const Vec2 s = worldToScreen(g.point);
        if (g.midpoint) {
            // Diamonds reach 1.3 times as far as the squares' half side: 6.5 against 5 for a
            // gripSize of 10.
            const double d = 1.3 * h;
            painter.fillPolygon({{s.x, s.y - d}, {s.x + d, s.y}, {s.x, s.y + d}, {s.x - d, s.y}}, 0xC8FFA050u);
            continue;
        }
        painter.fillRect(s.x - h, s.y - h, 2 * h, 2 * h, fill);
        painter.setPen(0xFF502814u, 1, false);
        painter.polyline({{s.x - h, s.y - h}, {s.x + h, s.y - h}, {s.x + h, s.y + h}, {s.x - h, s.y + h}}, true);
    }
}

} // namespace kz
