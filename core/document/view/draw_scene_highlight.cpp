#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/view/pick_index.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"
#include "core/paint/stroke_figures.h"

namespace kz {

namespace {

enum Kind : int32_t { kEntity = 1, kPoint = 2, kSurface = 3, kAlignment = 4 };

struct Selected {
    int32_t id, kind;
    size_t index;
    bool operator<(const Selected& o) const { return id < o.id; }
};

// The selected objects of the wanted kinds with their places, in ascending id order, found in
// one pass per list rather than one search per id.
std::vector<Selected> selectedObjects(const Editor& ed, bool entities) {
    std::vector<Selected> out;
    if (ed.selection.empty()) return out;
    int32_t lo = *ed.selection.begin(), hi = *ed.selection.rbegin();
    auto wanted = [&](int32_t id) { return id >= lo && id <= hi && ed.selection.count(id) != 0; };
    const Document& doc = ed.doc;
    if (entities)
        for (size_t i = 0; i < doc.entities.size(); ++i)
            if (wanted(doc.entities[i].id)) out.push_back({doc.entities[i].id, kEntity, i});
    for (size_t i = 0; i < doc.points.size(); ++i)
        if (wanted(doc.points[i].id)) out.push_back({doc.points[i].id, kPoint, i});
    for (size_t i = 0; i < doc.surfaces.size(); ++i)
        if (wanted(doc.surfaces[i].id)) out.push_back({doc.surfaces[i].id, kSurface, i});
    for (size_t i = 0; i < doc.alignments.size(); ++i)
        if (wanted(doc.alignments[i].id)) out.push_back({doc.alignments[i].id, kAlignment, i});
    // An id held twice (damaged drawings) counts at its first place, as a search by id finds it.
    std::stable_sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](const Selected& a, const Selected& b) { return a.id == b.id; }),
              out.end());
    return out;
}

void highlightPoint(const Editor& ed, Painter& p, const CogoPoint& pt, uint32_t color) {
    Vec2 s = ed.worldToScreen({pt.easting, pt.northing});
    p.setPen(color, 2.5, false);
    p.polyline({{s.x - 7, s.y - 7}, {s.x + 7, s.y - 7}, {s.x + 7, s.y + 7}, {s.x - 7, s.y + 7}}, true);
}

void highlightAlignment(const Editor& ed, Painter& p, const Alignment& a, uint32_t color) {
    double L = a.elements.empty() ? 0 : a.elements.back().station + a.elements.back().length - a.startStation;
    double step = std::max(0.5, L / 400);
    std::vector<Vec2> pts;
    for (int64_t k = 0;; ++k) {
        double st = a.startStation + double(k) * step;
        if (!(st <= a.startStation + L + 1e-9) || k > 100000) break;
        Vec2 q;
        if (a.pointAtStation(st, 0, q)) pts.push_back(ed.worldToScreen(q));
    }
    if (pts.size() < 2) {
        pts.clear();
        for (Vec2 v : a.pis) pts.push_back(ed.worldToScreen(v));
    }
    p.setPen(color, 5.0, false);
    // A hairpin at a point without a curve would stick out of the wide pen's mitre.
    strokeInFigures(p, pts, false, kBreakSharp);
}

void highlightSurface(const Editor& ed, Painter& p, const Surface& s, uint32_t color) {
    p.setPen(color, 4.0, false);
    size_t n = s.vertices.size();
    for (const auto& e : s.borderEdges) {
        if (e.first < 0 || e.second < 0 || size_t(e.first) >= n || size_t(e.second) >= n) continue;
        ed.drawWorldLine(p, s.vertices[size_t(e.first)].xy(), s.vertices[size_t(e.second)].xy());
    }
}

void highlight(const Editor& ed, Painter& p, const Selected& o, uint32_t color) {
    if (o.kind == kPoint) highlightPoint(ed, p, ed.doc.points[o.index], color);
    else if (o.kind == kAlignment) highlightAlignment(ed, p, ed.doc.alignments[o.index], color);
    else if (o.kind == kSurface) highlightSurface(ed, p, ed.doc.surfaces[o.index], color);
}

} // namespace

void Editor::drawObjectHighlight(Painter& p, int32_t id, uint32_t color) {
    if (id == 0) return;
    // The few surfaces and alignments first: a surface under the cursor of a drawing of millions
    // of points is then found without going through the points on every frame.
    for (size_t i = 0; i < doc.surfaces.size(); ++i)
        if (doc.surfaces[i].id == id) return highlight(*this, p, {id, kSurface, i}, color);
    for (size_t i = 0; i < doc.alignments.size(); ++i)
        if (doc.alignments[i].id == id) return highlight(*this, p, {id, kAlignment, i}, color);
    // A point hovered stays hovered from frame to frame: where it was found last is looked at first,
    // then where it lies if the points are in the order of their ids (as an import numbers them),
    // each checked; only then every point (a drawing of millions of points).
    size_t& hint = pickIndex->highlightedPoint;
    const std::vector<CogoPoint>& points = doc.points;
    auto found = [&](size_t i) { return i < points.size() && points[i].id == id; };
    if (!found(hint)) {
        // A halving search, well defined whatever the order; its answer is checked.
        size_t lo = 0, hi = points.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (points[mid].id < id) lo = mid + 1;
            else hi = mid;
        }
        hint = lo;
        for (size_t i = 0; i < points.size() && !found(hint); ++i)
            if (points[i].id == id) hint = i;
    }
    if (found(hint)) highlight(*this, p, {id, kPoint, hint}, color);
}

void Editor::drawSelectedObjects(Painter& p) {
    for (const Selected& o : selectedObjects(*this, false)) highlight(*this, p, o, 0xAAFFA050u);
}

void Editor::drawTransformedSelection(Painter& p, const std::function<void(Entity&)>& transform) {
    size_t drawn = 0;
    for (const Selected& o : selectedObjects(*this, true)) {
        if (drawn > 3000) break;
        Entity proxy;
        if (o.kind == kEntity) {
            proxy = std::as_const(doc.entities)[o.index];
        } else if (o.kind == kPoint) {
            const CogoPoint& pt = doc.points[o.index];
            proxy.type = EntPoint;
            proxy.vertices.push_back({pt.easting, pt.northing, 0});
        } else if (o.kind == kAlignment) {
            proxy.type = EntPolyline;
            for (Vec2 v : doc.alignments[o.index].pis) proxy.vertices.push_back({v.x, v.y, 0});
        } else {
            Box b = pointsBounds(doc.surfaces[o.index]);
            if (!b.valid()) continue;
            proxy.type = EntPolyline;
            proxy.closed = true;
            proxy.vertices = {{b.xmin, b.ymin, 0}, {b.xmax, b.ymin, 0}, {b.xmax, b.ymax, 0}, {b.xmin, b.ymax, 0}};
        }
        if (transform) transform(proxy);
        drawEntity(*this, p, proxy, 0xFFFFC896u, 1.0);
        ++drawn;
    }
}

} // namespace kz
