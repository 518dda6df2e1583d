#include "core/document/view/view.h"

#include <cmath>
#include <cstring>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/geometry/base/geom2d.h"
#include "core/imagery/base_map_engine.h"
#include "core/document/text/number_text.h"
#include "core/document/editor/doc_tab.h"
#include "core/document/view/point_marks_find.h"

namespace kz {

namespace {

// A NaN rotation counts as a rotation, so that it shows rather than hides.
bool rotated(double r) { return !(r == 0); }

Vec2 anchorOf(const Editor& e) {
    if (e.projAnchored) return e.projAnchor;
    if (e.viewAnchored) return e.viewAnchor;
    Box a = e.drawingArea();
    return {(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2};
}

uint64_t bitsOf(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

void mixBool(Fnv64& h, bool v) { h.u64(v ? 1 : 0); }
void mixInt(Fnv64& h, int64_t v) { h.i64(v); }
void mixDouble(Fnv64& h, double v) { h.u64(bitsOf(v)); }

} // namespace

Vec2 rotateIfPlan(const Editor& editor, Vec2 p) {
    double r = editor.planRotation;
    if (!rotated(r)) return p;
    double c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void fnvMix(uint64_t& hash, double v) {
    Fnv64 h{hash};
    h.u64(bitsOf(v));
    hash = h.value;
}

Box Editor::drawingArea() const {
    Box a;
    a.xmin = panel ? panelW : 30.0;
    a.xmax = windowWidth - (rightPanel ? layout.rightPanelWidth : 30.0);
    a.ymin = layout.topBandHeight;
    a.ymax = windowHeight - layout.bottomBandHeight;
    return a;
}

Vec2 Editor::worldToScreen(Vec2 p) const {
    double dx = (p.x - viewCenter.x) * viewScale, dy = (p.y - viewCenter.y) * viewScale;
    if (rotated(planRotation)) {
        double c = std::cos(planRotation), s = std::sin(planRotation);
        double rx = dx * c - dy * s, ry = dx * s + dy * c;
        dx = rx;
        dy = ry;
    }
    Vec2 a = anchorOf(*this);
    return {a.x + dx, a.y - dy};
}

ScreenPlacement screenPlacement(const Editor& ed) {
    ScreenPlacement p;
    p.centre = ed.viewCenter;
    p.scale = ed.viewScale;
    p.rotation = ed.planRotation;
    p.anchor = anchorOf(ed);
    return p;
}

Vec2 Editor::screenToWorld(Vec2 s) const {
    Vec2 a = anchorOf(*this);
    double dx = (s.x - a.x) / viewScale, dy = (a.y - s.y) / viewScale;
    if (rotated(planRotation)) {
        double c = std::cos(planRotation), sn = std::sin(planRotation);
        double rx = dx * c + dy * sn, ry = -dx * sn + dy * c;
        dx = rx;
        dy = ry;
    }
    return {viewCenter.x + dx, viewCenter.y + dy};
}

bool Editor::overCanvas(Vec2 s) const {
    Box a = drawingArea();
    return a.xmin < s.x && s.x < a.xmax && a.ymin < s.y && s.y < a.ymax;
}

bool Editor::inDrawingArea(Vec2 s) const {
    if (!overCanvas(s)) return false;
    if (!dialogs.empty() || mouseDrag.dialog) return false;
    if (paperSpace.currentSheet >= 0) return false;
    if (mouseDrag.panMode || mouseDrag.panning) return false;
    for (const Box& r : dialogRects)
        if (r.contains(s)) return false;
    return true;
}

Box Editor::viewRect() const {
    if (viewAnchored) return anchoredViewBox;
    Box a = drawingArea();
    Box v;
    v.add(screenToWorld({a.xmin, windowHeight}));
    v.add(screenToWorld({a.xmax, 0}));
    if (rotated(planRotation)) {
        v.add(screenToWorld({a.xmin, 0}));
        v.add(screenToWorld({a.xmax, windowHeight}));
    }
    return v;
}

void Editor::setPlanRotation(double r, bool announce) {
    // An angle that is not finite would never come into range; it leaves the rotation alone.
    if (!std::isfinite(r)) return;
    r = signedAngle(r);
    if (std::fabs(r) < 1e-9) r = 0;
    if (paperSpace.currentSheet >= 0) {
        paperSpace.savedPlanRotation = r;
        return;
    }
    markChanged(Change::Shown);
    planRotation = r;
    editorHooks().updateSnap(*this);
    if (!announce) return;
    if (r != 0)
        print("Planta girada " + formatComma(r * 180 / kPi, 2) +
              " graus (anti-horario). Clique no N da rosa dos ventos ou GIRARPLANTA N para voltar o norte para cima.");
    else print("Planta com o norte para cima.");
}

uint64_t Editor::viewHash() const {
    Fnv64 h;
    // The view and a sheet are drawn afresh only for what they show: a printed line (every
    // command typed prints one) leaves them as they are.
    h.u64(documentStamp - printStamp);
    h.u64(frameState.quickEnded);
    mixBool(h, declutter);
    mixDouble(h, windowWidth);
    mixDouble(h, windowHeight);
    mixDouble(h, viewCenter.x);
    mixDouble(h, viewCenter.y);
    mixDouble(h, viewScale);
    mixBool(h, view3dActive);
    mixDouble(h, planRotation);
    mixBool(h, panel);
    mixBool(h, rightPanel);
    mixDouble(h, panelW);
    mixDouble(h, layout.rightPanelWidth);
    if (view3dActive) {
        mixDouble(h, cam3dYaw);
        mixDouble(h, cam3dPitch);
        mixDouble(h, cam3dTarget.x);
        mixDouble(h, cam3dTarget.y);
        mixDouble(h, cam3dTarget.z);
        mixDouble(h, cam3dExaggeration);
        mixDouble(h, cam3dScale);
    }
    h.u64(doc.entities.size());
    h.u64(doc.points.size());
    h.u64(doc.surfaces.size());
    h.u64(doc.alignments.size());
    mixInt(h, doc.nextId);
    h.u64(undoStack.size());
    h.u64(redoStack.size());
    h.u64(selection.size());
    for (int32_t id : selection) mixInt(h, id);
    mixBool(h, grid);
    mixDouble(h, gridUnit);
    mixInt(h, gridStyle);
    mixBool(h, lwDisplay);
    mixDouble(h, lwScale);
    mixInt(h, bg);
    mixInt(h, paperSpace.currentSheet);
    mixInt(h, tabStrip.current);
    // Tiles and orthophotos that arrived change the picture under the drawing.
    if (baseMaps.engine) h.u64(baseMaps.engine->changeCount());
    if (paperSpace.currentSheet >= 0) {
        mixDouble(h, paperSpace.paperCenter.x);
        mixDouble(h, paperSpace.paperCenter.y);
        mixDouble(h, paperSpace.paperZoom);
        mixInt(h, doc.sheets.size());
        // The paper sits at the middle of the drawing area, which the panels and the command
        // line size; the plan elevation colours of a sheet's views shade with the exaggeration.
        // The marks of the active and selected views are drawn over the image, not into it.
        const Box a = drawingArea();
        for (double v : {a.xmin, a.ymin, a.xmax, a.ymax, cam3dExaggeration}) mixDouble(h, v);
    }
    return h.value;
}

} // namespace kz
