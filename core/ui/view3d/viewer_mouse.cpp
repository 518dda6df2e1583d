// The 3D viewer's mouse: the title bar moves the panel, the grip resizes it, a drag on the scene
// orbits (with Shift or the middle button it pans), the wheel zooms the viewer only.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/view/viewer3d_state.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

constexpr double kHalfPi = kPi / 2;

void bothCounters(Editor& ed) { ed.markChanged(Change::Shown); }

// Tests in the same coordinates as the panel's stored position, edges included.
bool overPanel(const Editor& ed, double x, double y) {
    return x >= ed.viewer3d->pos.x && x <= ed.viewer3d->pos.x + ed.viewer3d->width && y >= ed.viewer3d->pos.y &&
        y <= ed.viewer3d->pos.y + ed.viewer3d->height;
}

// Applies the movement since the last event and then remembers the new point, so steps add up
// without a stored start. False when no drag is running leaves the move to the caller.
bool drag(Editor& ed, double x, double y) {
    if (ed.viewer3d->dragMode == 0) return false;
    const double dx = x - ed.viewer3d->lastMouse.x, dy = y - ed.viewer3d->lastMouse.y;
    ed.viewer3d->lastMouse = {x, y};
    // Mode 1 moves the panel, 2 resizes it, 3 orbits and 4 pans; 0 means no drag.
    switch (ed.viewer3d->dragMode) {
    case 1:
        ed.viewer3d->pos.x += dx;
        ed.viewer3d->pos.y += dy;
        break;
    case 2:
        // Only the lower limits are kept here; placePanel applies the upper ones at the next
        // drawing.
        ed.viewer3d->width = std::max(ed.viewer3d->width + dx, 300.0);
        ed.viewer3d->height = std::max(ed.viewer3d->height + dy, 220.0);
        break;
    case 3:
        ed.viewer3d->yaw -= 0.01 * dx;
        // A hundred pixels turn the view by one radian. Pitch stays between level and straight
        // down.
        ed.viewer3d->pitch = std::clamp(ed.viewer3d->pitch + 0.01 * dy, 0.0, kHalfPi);
        break;
    case 4: {
        // The screen's right and up directions in the drawing, per pixel.
        const double k = ed.viewer3d->scale > 1e-9 ? 1 / ed.viewer3d->scale : 999999999.9999999;
        const double c = std::cos(ed.viewer3d->yaw), s = std::sin(ed.viewer3d->yaw);
        const double sp = std::sin(ed.viewer3d->pitch), cp = std::cos(ed.viewer3d->pitch);
        // The target moves against the pointer, so the scene follows it. Seen from above at yaw 0
        // and scale 2, a drag of 10 to the right lowers target.x by 5.
        ed.viewer3d->target.x += (-c * dx + sp * s * dy) * k;
        ed.viewer3d->target.y += (s * dx + sp * c * dy) * k;
        // Undoes the vertical exaggeration: at pitch 0, scale 1 and exaggeration 2, a drag of 10
        // down raises the target by 5.
        ed.viewer3d->target.z += cp * dy * k / std::max(ed.viewer3d->exaggeration, 1e-9);
        break;
    }
    default: break;
    }
    bothCounters(ed);
    return true;
}

} // namespace

bool Editor::viewer3dMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift, double delta) {
    if (!viewer3d->open || paperSpace.currentSheet >= 0 || !dialogs.empty()) {
        // A release must still end the drag here, or it would resume once the viewer can take the
        // mouse again.
        if (event == ViewerMouseEvent::Up) viewer3d->dragMode = 0;
        return false;
    }
    if (event == ViewerMouseEvent::Up) {
        const bool was = viewer3d->dragMode != 0;
        viewer3d->dragMode = 0;
        // A drag's end shows the scene again with everything the drag left out.
        if (was) bothCounters(*this);
        return was;
    }
    // Comes before the panel test, so a drag goes on when the pointer leaves the panel.
    if (event == ViewerMouseEvent::Move) return drag(*this, x, y);
    if (!overPanel(*this, x, y)) return false;
    if (event == ViewerMouseEvent::Wheel) {
        const double steps = wheelInvert ? -delta : delta;
        // Each step multiplies the scale: with wheelStep 10, two steps give 1.1 squared, or 1.21.
        // The limits keep it positive.
        viewer3d->scale = std::clamp(viewer3d->scale * std::pow(1 + wheelStep / 100, steps), 1e-6, 1e8);
        bothCounters(*this);
        return true;
    }
    if (event != ViewerMouseEvent::Down) return false;
    const int32_t hit = hitAt(x, y);
    // A copy, so the text stays valid even if the action it triggers alters the hit list.
    const std::string action = hit >= 0 ? hitRegions[size_t(hit)].action : std::string();
    viewer3d->lastMouse = {x, y};
    if (button == MouseButton::Middle) viewer3d->dragMode = 4;
    else if (button == MouseButton::Left) {
        if (action == "v3:title") viewer3d->dragMode = 1;
        else if (action == "v3:resize") viewer3d->dragMode = 2;
        else if (action.empty() || action == "v3:body") viewer3d->dragMode = shift ? 4 : 3;
        else editorHooks().uiAction(*this, action);
    }
    bothCounters(*this);
    return true;
}

void Editor::viewer3dWindowMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift,
                                 double wheel) {
    if (event == ViewerMouseEvent::Leave) {
        viewer3d->mouseInWindow = false;
        bothCounters(*this);
        return;
    }
    viewer3d->mouseInWindow = true;
    // Works on a copy of the viewer's regions, so windowHits survives. During the call hitRegions
    // holds the viewer's list and mainHits the main window's; the swap after it puts the main list
    // back.
    std::vector<HitRegion> mainHits = viewer3d->windowHits;
    mainHits.swap(hitRegions);
    // Rounds the position as draw3dViewer does: with the panel at 100.4, window x 20 becomes 120,
    // matching the stored regions.
    const Vec2 at{x + std::round(viewer3d->pos.x), y + std::round(viewer3d->pos.y)};
    cursorScreen = at;
    viewer3dMouse(event, button, at.x, at.y, shift, wheel);
    hitRegions.swap(mainHits);
    bothCounters(*this);
}

} // namespace kz
