// The 3D view's camera, extents, fit and presets.
#include "core/document/view/view3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_flat.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// The prefix must open the layer name, in capitals: "VOL-1" matches, "X-VOL-1" and "vol-1" do not.
// extents3d leaves entities on such layers out of the box it measures.
bool placedInPlan(const std::string& layer) {
    return layer.rfind("PRF-", 0) == 0 || layer.rfind("SEC-", 0) == 0 || layer.rfind("VOL-", 0) == 0;
}

// Widths of the window's margins around the drawing area, in screen units, which fit3dView takes
// off the window before it scales.
struct Insets {
    double left, right, top, bottom;
};

Insets insetsOf(const Editor& e) {
    Box a = e.drawingArea();
    return {a.xmin, e.windowWidth - a.xmax, a.ymin, e.windowHeight - a.ymax};
}

} // namespace

// Changes p in place and returns that same reference. Only a z within 1e-12 of zero counts as not
// given; any other z, NaN included, stays, as does p when the terrain index is out of range. Where
// the terrain gives no elevation at p, z becomes defaultZ.
Vec3& liftToTerrain(const std::vector<Surface>& surfaces, int32_t terrain, double defaultZ, Vec3& p) {
    if (!(std::fabs(p.z) < 1e-12) || terrain < 0 || terrain >= static_cast<int32_t>(surfaces.size())) return p;
    double z = 0;
    p.z = surfaces[static_cast<size_t>(terrain)].elevationAt(p.xy(), z) ? z : defaultZ;
    return p;
}

std::string orbitReadout(double yaw, double pitch, double exaggeration) {
    // fmod keeps the sign of the yaw, so a negative remainder is brought up a turn: -90 reads as
    // 270.
    double degrees = std::fmod(yaw * 180 / kPi, 360.0);
    if (degrees < 0) degrees += 360;
    char text[256];
    std::snprintf(
        text, sizeof text,
        "Vista 3D   giro %.0f   elevacao %.0f   exagero vertical %.1fx    |  arraste = orbitar, botao do meio "
        "= pan, roda = zoom",
        degrees, pitch * 180 / kPi, exaggeration);
    return withDecimalComma(text);
}

OrbitCamera Editor::camera3d() const {
    OrbitCamera k;
    k.yaw = cam3dYaw;
    k.pitch = cam3dPitch;
    k.exaggeration = cam3dExaggeration;
    k.scale = cam3dScale;
    k.target = cam3dTarget;
    // The same order of anchors as the plan view uses, so both views turn about the same screen
    // point.
    if (projAnchored) k.centre = projAnchor;
    else if (viewAnchored) k.centre = viewAnchor;
    else {
        Box a = drawingArea();
        k.centre = {(a.xmin + a.xmax) / 2, (a.ymin + a.ymax) / 2};
    }
    return k;
}

Vec2 Editor::project3d(Vec3 p, double* depth) const {
    ScreenDepth s = orbitProjectPoint(camera3d(), p);
    if (depth) *depth = s.depth;
    return s.at;
}

Box3 Editor::extents3d() const {
    Box3 b;
    for (const Surface& s : doc.surfaces)
        for (const Vec3& v : s.vertices) b.add(v);
    for (const CogoPoint& p : doc.points) b.add({p.easting, p.northing, p.elevation});
    // Read before the entities are added, so that it tells of surfaces and points alone and every
    // entity is judged alike.
    const bool found3d = !b.empty();
    for (const Entity& e : doc.entities) {
        if (!doc.isVisible(e) || placedInPlan(e.layer)) continue;
        if (found3d && !processState().show2dIn3d && isFlat(e)) continue;
        double lo = 1e300, hi = -1e300;
        for (Vec3 v : e.vertices) {
            // Flat vertices sit on the lowest ground, not at sea level.
            if (found3d && std::fabs(v.z) < 1e-12) v.z = b.lo.z;
            lo = std::min(lo, v.z);
            hi = std::max(hi, v.z);
        }
        // The plan box of what is drawn, not only the vertices: a circle's one vertex is its
        // centre, and a fit to it would cut the circle off.
        const Box plan = entityExtents(e);
        // An entity without vertices still has lo at 1e300 and hi at -1e300, and is left out here.
        if (!plan.valid() || lo > hi) continue;
        b.add({plan.xmin, plan.ymin, lo});
        b.add({plan.xmax, plan.ymax, hi});
    }
    if (b.empty()) b = {{0, 0, 0}, {100, 100, 0}};
    return b;
}

// The corners are projected at scale 1, so usable pixels over their range is the scale itself: 940
// across for a range of 470 gives 2, and 0.82 of it, 1.64, leaves a margin.
void Editor::fit3dView() {
    const Box3 b = extents3d();
    cam3dTarget = (b.lo + b.hi) * 0.5;
    const double oldScale = cam3dScale;
    OrbitCamera k = camera3d();
    k.scale = 1;
    k.target = cam3dTarget;
    Box range;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks low or high on one axis: i = 5 is high x, low y, high z.
        Vec3 c{(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z};
        range.add(orbitProjectPoint(k, c).at);
    }
    const Insets in = insetsOf(*this);
    const double wr = (windowWidth - in.right - in.left) / std::max(range.xmax - range.xmin, 1e-9);
    const double hr = (windowHeight - in.top - in.bottom) / std::max(range.ymax - range.ymin, 1e-9);
    double s = 0.82 * std::min(wr, hr);
    // Written negated so that NaN fails too. A box that projects to a point divides by 1e-9,
    // passes 1e7 and keeps the old scale.
    if (!(s > 0 && s <= 1e7)) s = oldScale > 0 ? oldScale : 1;
    cam3dScale = s;
    markChanged(Change::Shown);
}

void Editor::setView(const std::string& name) {
    std::string up = name;
    for (char& ch : up)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (up == "PLANTA" || up == "P" || up == "2D") {
        if (view3dActive) {
            // The plan opens on the place and at the scale the 3D camera had.
            viewCenter = cam3dTarget.xy();
            viewScale = std::clamp(cam3dScale, 1e-6, 1e7);
            view3dActive = false;
        }
        // While a sheet is open the model's rotation is the saved one, as in setPlanRotation.
        if (paperSpace.currentSheet >= 0) paperSpace.savedPlanRotation = 0;
        else planRotation = 0;
        markChanged(Change::Shown);
        print("Vista: planta (Norte para cima).");
        editorHooks().updateSnap(*this);
        return;
    }
    double yaw = 0, pitch = 0;
    // An unknown name returns before any view state is touched.
    if (!viewPreset(up.c_str(), yaw, pitch)) {
        warn("Vista desconhecida. Use PLANTA, SO, SE, NE, NO, N, S, L, O ou TOPO.");
        return;
    }
    const bool wasOn = view3dActive;
    view3dActive = true;
    mouseDrag.windowPending = false;
    mouseDrag.windowByDrag = false;
    cam3dYaw = yaw;
    cam3dPitch = pitch;
    // Fits only on entering 3D, after yaw and pitch are set because the fit projects with them;
    // going from one preset to another keeps target and scale.
    if (!wasOn) fit3dView();
    markChanged(Change::Shown);
    print("Vista 3D " + up + ".");
}

void Editor::zoomToBox(double xmin, double ymin, double xmax, double ymax) {
    // Refuses NaN and reversed limits; a single point passes.
    if (!(xmax >= xmin && ymax >= ymin)) return;
    if (view3dActive) setView("PLANTA");
    // A 100 by 50 box gets 9 units on each side; the added 1 gives a single point a window 2 units
    // wide.
    const double m = 1 + 0.08 * std::max(xmax - xmin, ymax - ymin);
    zoomWindow({xmin - m, ymin - m}, {xmax + m, ymax + m});
}

} // namespace kz
