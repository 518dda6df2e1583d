#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/view/spatial_index_check.h"
#include "core/document/view/pick_index.h"

namespace kz {

namespace {

Vec2 centreOf(const Box& b) { return {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2}; }

bool within(const Box& inner, const Box& outer) {
    return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax;
}

// The boxes of an insert's entities, or null for another entity or an insert without any:
// an insert is placed by where its pieces lie, not by its whole box.
const std::vector<Box>* pieceBoxes(const Entity& e) {
    if (e.type != EntInsert) return nullptr;
    const std::vector<Box>* boxes = nullptr;
    insertEntitiesCached(e, &boxes);
    return boxes && !boxes->empty() ? boxes : nullptr;
}

// After a fit of the box, the drawing kept off what floats over the view's corner (the view
// cube, given by the layer that draws it): when the fitted box would pass under it, the fit is
// made again, smaller, into the larger of the two parts of the area beside or below it.
void keepOffFloating(Editor& ed, const Box& world, const Box& floating) {
    const Box area = ed.drawingArea();
    if (!floating.valid() || !floating.intersects(area)) return;
    Box shown;
    for (Vec2 k : {Vec2{world.xmin, world.ymin}, Vec2{world.xmax, world.ymin}, Vec2{world.xmax, world.ymax},
                   Vec2{world.xmin, world.ymax}})
        shown.add(ed.worldToScreen(k));
    if (!shown.intersects(floating)) return;
    const double w = std::max(shown.xmax - shown.xmin, 1e-9), h = std::max(shown.ymax - shown.ymin, 1e-9);
    const Box beside{area.xmin, area.ymin, std::max(area.xmin, floating.xmin), area.ymax};
    const Box below{area.xmin, std::min(area.ymax, floating.ymax), area.xmax, area.ymax};
    auto factor = [w, h](const Box& room) {
        return 0.96 * std::min((room.xmax - room.xmin) / w, (room.ymax - room.ymin) / h);
    };
    const bool besideWins = factor(beside) >= factor(below);
    const Box& room = besideWins ? beside : below;
    const double f = std::min(1.0, factor(room));
    if (!(f > 0)) return;
    // The box's centre goes to the room's centre at the new scale.
    const Vec2 from = centreOf(shown), to = centreOf(room);
    const Vec2 worldCentre = ed.screenToWorld(from);
    ed.viewScale = std::max(ed.viewScale * f, 1e-6);
    ed.viewCenter = worldCentre;
    const Vec2 a = ed.worldToScreen(worldCentre);
    ed.viewCenter = ed.screenToWorld({a.x - (to.x - a.x), a.y - (to.y - a.y)});
}

bool finitePoint(const CogoPoint& p) { return std::fabs(p.easting) <= 1e300 && std::fabs(p.northing) <= 1e300; }

} // namespace

void Editor::zoomWindow(Vec2 a, Vec2 b) {
    Box box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    Vec2 centre = centreOf(box);
    double r = planRotation;
    if (r != 0) {
        double c = std::cos(r), s = std::sin(r);
        Box turned;
        for (Vec2 k :
             {Vec2{box.xmin, box.ymin}, Vec2{box.xmax, box.ymin}, Vec2{box.xmax, box.ymax}, Vec2{box.xmin, box.ymax}})
            turned.add(Vec2{k.x * c - k.y * s, k.x * s + k.y * c});
        w = turned.xmax - turned.xmin;
        h = turned.ymax - turned.ymin;
        Vec2 m = centreOf(turned);
        centre = {m.x * c + m.y * s, -m.x * s + m.y * c};
    }
    Box area = drawingArea();
    double scale =
        0.92 * std::min((area.ymax - area.ymin) / std::max(1e-6, h), (area.xmax - area.xmin) / std::max(1e-6, w));
    // A NaN scale (a window with NaN corners) falls to the smallest.
    viewScale = !(scale >= 1e-6) ? 1e-6 : std::min(scale, 1e7);
    viewCenter = centre;
    // Every fit of a box into the view (zoom extents, a window, the zooms to an object of the
    // Toolspace, the tables and the dialogs) keeps it off the view cube while the cube is shown.
    keepOffFloating(*this, box, editorHooks().viewCubeBox(*this));
}

void Editor::zoomExtents() {
    if (view3dActive) {
        fit3dView();
        return;
    }
    Box b = drawingExtents(doc);
    if (!b.valid()) {
        viewCenter = {0, 0};
        viewScale = 5;
        return;
    }
    if (b.xmax - b.xmin < 1e-9 && b.ymax - b.ymin < 1e-9) {
        viewCenter = centreOf(b);
        return;
    }
    zoomWindow({b.xmin, b.ymin}, {b.xmax, b.ymax});
}

void Editor::zoomMainRegion(bool quiet) {
    ensureSpatialIndex(*this);
    std::vector<double> xs, ys;
    auto sample = [&](Vec2 p) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    };
    for (const Entity& e : std::as_const(doc.entities)) {
        if (!doc.isVisible(e)) continue;
        if (const std::vector<Box>* boxes = pieceBoxes(e)) {
            for (const Box& b : *boxes)
                if (b.valid()) sample(centreOf(b));
            continue;
        }
        Box b = entityExtents(e);
        if (b.valid()) sample(centreOf(b));
    }
    for (const CogoPoint& p : doc.points)
        if (finitePoint(p)) sample({p.easting, p.northing});
    size_t n = xs.size();
    if (n < 20) return;

    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    size_t k = n / 100;
    Box core{xs[k], ys[k], xs[n - 1 - k], ys[n - 1 - k]};
    Box ext = drawingExtents(doc);
    if (!core.valid() || !ext.valid()) return;
    double S = std::max({1.0, core.xmax - core.xmin, core.ymax - core.ymin});
    if (std::max(ext.xmax - ext.xmin, ext.ymax - ext.ymin) < 20 * S) return;

    Box window{core.xmin - 2 * S, core.ymin - 2 * S, core.xmax + 2 * S, core.ymax + 2 * S};
    Box refined;
    std::vector<int32_t> found;
    queryRect(window, found);
    for (int32_t i : found) {
        const Entity& e = std::as_const(doc.entities)[size_t(i)];
        if (!doc.isVisible(e)) continue;
        if (const std::vector<Box>* boxes = pieceBoxes(e)) {
            for (const Box& b : *boxes)
                if (b.valid() && within(b, window)) refined.add(b);
            continue;
        }
        const Box& b = pickIndex->entityGrid.boxes[size_t(i)];
        if (b.valid() && within(b, window)) refined.add(b);
    }
    queryPointRect(window, found);
    for (int32_t i : found) {
        const CogoPoint& p = doc.points[size_t(i)];
        if (window.contains({p.easting, p.northing})) refined.add(Vec2{p.easting, p.northing});
    }
    if (refined.valid()) core = refined;

    double m = 0.03 * std::max({1.0, core.xmax - core.xmin, core.ymax - core.ymin});
    zoomWindow({core.xmin - m, core.ymin - m}, {core.xmax + m, core.ymax + m});
    if (!quiet)
        print("Alguns objetos estao muito longe do resto do desenho; a vista mostra a regiao principal (ZOOM E mostra "
              "tudo).");
}

} // namespace kz
