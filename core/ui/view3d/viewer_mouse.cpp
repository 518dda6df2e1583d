// The 3D viewer's mouse: the title bar moves the panel, the grip resizes it, a drag on the scene
// orbits (with Shift or the middle button it pans), the wheel zooms the viewer only.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"

namespace kz {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

void bothCounters(Editor& ed) {
    ++ed.documentStamp;
    ++ed.displayStamp;
}

bool overPanel(const Editor& ed, double x, double y) {
    return x >= ed.viewer3dPos.x && x <= ed.viewer3dPos.x + ed.viewer3dWidth && y >= ed.viewer3dPos.y &&
        y <= ed.viewer3dPos.y + ed.viewer3dHeight;
}

bool drag(Editor& ed, double x, double y) {
    if (ed.viewer3dDragMode == 0) return false;
    const double dx = x - ed.viewer3dLastMouse.x, dy = y - ed.viewer3dLastMouse.y;
    ed.viewer3dLastMouse = {x, y};
    switch (ed.viewer3dDragMode) {
    case 1:
        ed.viewer3dPos.x += dx;
        ed.viewer3dPos.y += dy;
        break;
    case 2:
        ed.viewer3dWidth = std::max(ed.viewer3dWidth + dx, 300.0);
        ed.viewer3dHeight = std::max(ed.viewer3dHeight + dy, 220.0);
        break;
    case 3:
        ed.viewer3dYaw -= 0.01 * dx;
        ed.viewer3dPitch = std::clamp(ed.viewer3dPitch + 0.01 * dy, 0.0, kHalfPi);
        break;
    case 4: {
        // The screen's right and up directions in the drawing, per pixel.
        const double k = ed.viewer3dScale > 1e-9 ? 1 / ed.viewer3dScale : 999999999.9999999;
        const double c = std::cos(ed.viewer3dYaw), s = std::sin(ed.viewer3dYaw);
        const double sp = std::sin(ed.viewer3dPitch), cp = std::cos(ed.viewer3dPitch);
        ed.viewer3dTarget.x += (-c * dx + sp * s * dy) * k;
        ed.viewer3dTarget.y += (s * dx + sp * c * dy) * k;
        ed.viewer3dTarget.z += cp * dy * k / std::max(ed.viewer3dExaggeration, 1e-9);
        break;
    }
    default: break;
    }
    bothCounters(ed);
    return true;
}

} // namespace

bool Editor::viewer3dMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift, double delta) {
    if (!viewer3dOpen || activeSheet >= 0 || !dialogs.empty()) {
        if (event == ViewerMouseEvent::Up) viewer3dDragMode = 0;
        return false;
    }
    if (event == ViewerMouseEvent::Up) {
        const bool was = viewer3dDragMode != 0;
        viewer3dDragMode = 0;
        // A drag's end shows the scene again with everything the drag left out.
        if (was) bothCounters(*this);
        return was;
    }
    if (event == ViewerMouseEvent::Move) return drag(*this, x, y);
    if (!overPanel(*this, x, y)) return false;
    if (event == ViewerMouseEvent::Wheel) {
        const double steps = wheelInvert ? -delta : delta;
        viewer3dScale = std::clamp(viewer3dScale * std::pow(1 + wheelStep / 100, steps), 1e-6, 1e8);
        bothCounters(*this);
        return true;
    }
    if (event != ViewerMouseEvent::Down) return false;
    const int32_t hit = hitAt(x, y);
    const std::string action = hit >= 0 ? hitRegions[size_t(hit)].action : std::string();
    viewer3dLastMouse = {x, y};
    if (button == MouseButton::Middle) viewer3dDragMode = 4;
    else if (button == MouseButton::Left) {
        if (action == "v3:title") viewer3dDragMode = 1;
        else if (action == "v3:resize") viewer3dDragMode = 2;
        else if (action.empty() || action == "v3:body") viewer3dDragMode = shift ? 4 : 3;
        else uiAction(action);
    }
    bothCounters(*this);
    return true;
}

void Editor::viewer3dWindowMouse(ViewerMouseEvent event, MouseButton button, double x, double y, bool shift,
                                 double wheel) {
    if (event == ViewerMouseEvent::Leave) {
        viewer3dMouseInWindow = false;
        bothCounters(*this);
        return;
    }
    viewer3dMouseInWindow = true;
    std::vector<HitRegion> mainHits = viewer3dWindowHits;
    mainHits.swap(hitRegions);
    const Vec2 at{x + std::round(viewer3dPos.x), y + std::round(viewer3dPos.y)};
    cursorScreen = at;
    viewer3dMouse(event, button, at.x, at.y, shift, wheel);
    hitRegions.swap(mainHits);
    bothCounters(*this);
}

} // namespace kz
