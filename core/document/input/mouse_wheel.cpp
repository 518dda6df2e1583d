#include <algorithm>
#include <cmath>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/input/mouse.h"

namespace kz {

namespace {

// A zoom of the model view changes only where the drawing is seen from: the view's stamp
// (viewHash) tells the stored image, and the drawing keeps its stamps, so that what is kept of
// it (the elevation images, the point marks, the checks of its content) serves on. A sheet or
// the 3D view is drawn again whole.
void bothCounters(Editor& ed) {
    ed.markChanged(ed.paperSpace.currentSheet < 0 && !ed.view3dActive ? Change::Display : Change::Shown);
}

// While dialogs are open the wheel scrolls the top one by its kind's step per notch, never
// above its first row; each renderer keeps it above its end.
void scrollTopDialog(Dialog& d, double delta) {
    double step = 0;
    switch (d.kind) {
    case 0: step = 45; break; // a form
    case 1: step = 72; break; // the layer manager
    case 3: step = 52; break; // a list popup
    case 7: step = 72; break; // the spreadsheet window
    default: return;          // pickers and menus do not scroll
    }
    d.scroll = std::max(0.0, d.scroll - step * delta);
    // A form with a panel of its own scrolls within the lines the panel drew last.
    if (d.kind == 0 && d.panel && d.panelHeight > 0)
        d.scroll = std::min(d.scroll, std::max(0.0, 15.0 * d.number - 200));
}

void zoomPaper(Editor& ed, double f, Vec2 c) {
    Box rect;
    Vec2 centre;
    int32_t scale = 0;
    if (ed.paperSpace.activeView != -2 && ed.overCanvas(c) &&
        ed.sheetViewGeometry(ed.paperSpace.activeView, rect, centre, scale)) {
        Vec2 P = ed.screenToPaper(c);
        if (rect.contains(P)) {
            ed.wheelZoomActiveView(f, P);
            return;
        }
    }
    Box a = ed.drawingArea();
    Vec2 v{(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2};
    double z = std::max(ed.paperSpace.paperZoom, 1e-9);
    double z2 = std::clamp(z * f, 0.05, 200.0);
    ed.paperSpace.paperCenter += (c - v) / z - (c - v) / z2;
    ed.paperSpace.paperZoom = z2;
}

// The point under the cursor stays under it: the target moves along the screen axes.
void zoom3d(Editor& ed, double f, Vec2 cursor) {
    Box a = ed.drawingArea();
    Vec2 c = cursor - Vec2{(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2};
    double S = ed.cam3dScale, S2 = std::clamp(S * f, 1e-6, 1e7);
    double cy = std::cos(ed.cam3dYaw), sy = std::sin(ed.cam3dYaw), sp = std::sin(ed.cam3dPitch);
    Vec3 U{cy, -sy, 0};
    Vec3 V{-sy * sp, -cy * sp, -std::cos(ed.cam3dPitch) / std::max(ed.cam3dExaggeration, 1e-9)};
    ed.cam3dTarget = ed.cam3dTarget + (U * c.x + V * c.y) * (1 / S - 1 / S2);
    ed.cam3dScale = S2;
}

// A zoom of `notches` of factor `step` each about the cursor c: the point under it stays, and the
// scale counts from the view the first notch turned from (MouseDragState), which notches turned
// back come to again exactly.
void zoomModel(Editor& ed, double step, double notches, Vec2 c) {
    MouseDragState& m = ed.mouseDrag;
    const bool goesOn =
        m.wheelGave == ed.viewScale && m.wheelFactor == step && m.wheelCentreGave == ed.viewCenter && m.wheelAt == c;
    if (!goesOn) {
        m.wheelFrom = ed.viewScale;
        m.wheelCentre = ed.viewCenter;
        m.wheelAt = c;
        m.wheelFactor = step;
        m.wheelNotches = 0;
    }
    m.wheelNotches += notches;
    const double wanted = m.wheelNotches == 0 ? m.wheelFrom : m.wheelFrom * std::pow(step, m.wheelNotches);
    const Vec2 w0 = ed.screenToWorld(c);
    ed.viewScale = std::clamp(wanted, 1e-6, 1e7);
    if (m.wheelNotches == 0) {
        ed.viewCenter = m.wheelCentre;
    } else {
        const Vec2 w1 = ed.screenToWorld(c);
        ed.viewCenter += w0 - w1;
    }
    // At a limit the count starts again there: the first notch back leaves it.
    if (!(ed.viewScale == wanted)) {
        m.wheelFrom = ed.viewScale;
        m.wheelCentre = ed.viewCenter;
        m.wheelNotches = 0;
    }
    m.wheelGave = ed.viewScale;
    m.wheelCentreGave = ed.viewCenter;
    editorHooks().updateSnap(ed);
}

// The wheel over a dialog scrolls its record, over the ribbon, the command line's history or a
// side panel it scrolls them: none of it is drawn into the drawing's stored image, which is drawn
// again only when the wheel zooms the view (the viewer panel marks its own zoom).
void turnWheel(Editor& ed, double delta, Vec2 c) {
    if (!editorHooks().viewer3dInOwnWindow(ed) &&
        editorHooks().viewer3dMouse(ed, ViewerMouseEvent::Wheel, MouseButton::None, c.x, c.y, false, delta))
        return;
    if (!ed.dialogs.empty()) {
        if (auto follow = ed.dialogs.back()->onMouse; follow && follow(ed, *ed.dialogs.back(), 2, c, delta)) return;
        scrollTopDialog(*ed.dialogs.back(), delta);
        return;
    }
    if (ed.overCanvas(c) && ed.paperSpace.currentSheet < 0 && !ed.view3dActive) requestQuickImage(ed);

    Box area = ed.drawingArea();
    double ribbonTop = ed.layout.topBarHeight + ed.layout.ribbonTabsHeight;
    if (!ed.ribbonMin && c.y >= ribbonTop && c.y <= ribbonTop + ed.layout.ribbonHeight) {
        ed.layout.ribbonScroll = std::max(0.0, ed.layout.ribbonScroll - 80 * delta);
        return;
    }
    double bandTop = ed.windowHeight - ed.layout.bottomBandHeight,
           statusTop = ed.windowHeight - ed.layout.statusBarHeight;
    if (c.x >= area.xmin && c.x <= area.xmax && c.y >= bandTop && c.y <= statusTop) {
        int32_t limit = std::max<int32_t>(0, int32_t(ed.history.size()) - ed.cmdRows);
        ed.historyScroll = std::clamp(ed.historyScroll + (delta > 0 ? 2 : -2), 0, limit);
        return;
    }
    if (c.y > ed.layout.topBandHeight && c.y < statusTop) {
        if (c.x > area.xmax) {
            ed.layout.rightPanelScroll = std::clamp(ed.layout.rightPanelScroll - 48 * delta, 0.0,
                                                    std::max(ed.layout.rightPanelScrollLimit, 0.0));
            return;
        }
        if (c.x < area.xmin) {
            ed.layout.leftPanelScroll =
                std::clamp(ed.layout.leftPanelScroll - 48 * delta, 0.0, std::max(ed.layout.leftPanelScrollLimit, 0.0));
            return;
        }
    }

    const double step = 1 + ed.wheelStep / 100, notches = ed.wheelInvert ? -delta : delta;
    double f = std::pow(step, notches);
    if (!(f > 0) || !std::isfinite(f)) return;
    bothCounters(ed);
    if (ed.paperSpace.currentSheet >= 0) zoomPaper(ed, f, c);
    else if (ed.view3dActive) zoom3d(ed, f, c);
    else zoomModel(ed, step, notches, c);
}

} // namespace

void Editor::mouseWheel(double delta, double x, double y) {
    InputGuard guard(*this);
    turnWheel(*this, delta, {x, y});
}

} // namespace kz
