/*
 * Turns the action text of a clicked region into a change of view. viewCubeAction works on the
 * main view, tries exact names before prefixes and returns false for text it does not handle.
 * viewer3dAction works on the floating viewer's own state instead, and ends with a display mark
 * and true whatever the text was.
 */
#include "core/ui/view3d/view_actions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/view/viewer3d_state.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/base/orbit_projection.h"
#include "core/ui/widgets/action_text.h"

namespace kz {

namespace {

// Plan rotation in whole steps of 15 degrees.
double roundedRotation(double radians) {
    const double step = kPi / 12;
    return std::round(radians / step) * step;
}

} // namespace

bool viewCubeAction(Editor& ed, std::string_view a) {
    if (a == "vc:HOME") {
        // Read before setView, which may change the flag: the fit runs only if 3D was already
        // showing at the click.
        const bool was3d = ed.view3dActive;
        ed.setView("SO");
        if (was3d) ed.fit3dView();
        return true;
    }
    // Has to stand before the general "vc:" case, which would pass "TOPO" on to setView instead of
    // "PLANTA".
    if (a == "vc:TOPO") {
        ed.setView("PLANTA");
        return true;
    }
    if (actionStartsWith(a, "vc:")) {
        ed.setView(std::string(a.substr(3)));
        return true;
    }
    if (a == "vcrot:drag") {
        if (ed.view3dActive || ed.paperSpace.currentSheet >= 0) return true;
        // The same 84 and 88 offsets as cubeCentre in view_cube.cpp; the angle below is right only
        // while both give one centre.
        const Vec2 c{ed.drawingArea().xmax - 84, ed.layout.topBandHeight + 88};
        ed.mouseDrag.planRotate = true;
        // Screen y grows downwards, so it is subtracted the other way round to make anticlockwise
        // angles positive.
        ed.mouseDrag.roseAngle = std::atan2(c.y - ed.cursorScreen.y, ed.cursorScreen.x - c.x);
        ed.mouseDrag.roseTotal = ed.planRotation;
        return true;
    }
    if (a == "view:PLANTA" || a == "view:SO3") {
        ed.setView(a == "view:PLANTA" ? "PLANTA" : "SO");
        return true;
    }
    if (actionStartsWith(a, "ring:")) {
        const std::string_view l = a.substr(5);
        // Only the four compass letters turn the view; anything else is ignored.
        if (l != "N" && l != "S" && l != "L" && l != "O") return true;
        const double angle = l == "N" ? 0 : l == "S" ? kPi : l == "L" ? kPi / 2 : -kPi / 2;
        if (ed.view3dActive) ed.cam3dYaw = angle;
        else ed.setPlanRotation(angle, true);
        return true;
    }
    if (a == "vcrot:+" || a == "vcrot:-" || a == "vcrot:0") {
        const double step = kPi / 12;
        // Steps first and rounds after, so an odd angle lands on the grid: from 50 degrees, plus
        // gives 65 and then 60, minus gives 35 and then 30.
        ed.setPlanRotation(a == "vcrot:0" ? 0 : roundedRotation(ed.planRotation + (a == "vcrot:+" ? step : -step)),
                           true);
        return true;
    }
    return false;
}

bool viewer3dAction(Editor& ed, std::string_view a) {
    if (a == "v3:close") {
        ed.viewer3d->open = false;
        ed.viewer3d->dragMode = 0;
    } else if (a == "v3:ext") {
        ed.fitViewer3d();
    } else if (a == "v3:zplus") {
        ed.viewer3d->exaggeration = std::min(1.5 * ed.viewer3d->exaggeration, 50.0);
    } else if (a == "v3:zminus") {
        ed.viewer3d->exaggeration = std::max(ed.viewer3d->exaggeration / 1.5, 0.2);
    } else if (a == "v3:sel") {
        if (ed.selection.empty()) ed.print("Selecione objetos na planta e clique em Selecao.");
        else ed.openViewer3d(ed.selection, false);
    } else if (a == "v3:all") {
        ed.openViewer3d({}, true);
    } else if (actionStartsWith(a, "v3:view:")) {
        const std::string name(a.substr(8));
        double yaw = 0, pitch = 0;
        // Only these five names may change the angles; for another name yaw and pitch stay as they
        // were.
        if ((name == "TOPO" || name == "SO" || name == "SE" || name == "NE" || name == "NO") &&
            viewPreset(name.c_str(), yaw, pitch)) {
            ed.viewer3d->yaw = yaw;
            ed.viewer3d->pitch = pitch;
        }
    }
    ed.markChanged(Change::Display);
    return true;
}

} // namespace kz
