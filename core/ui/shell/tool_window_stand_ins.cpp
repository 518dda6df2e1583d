// The floating tool windows' side of the dialogs, the popup list and the 3D viewer, in their least
// form until the dialog framework and the 3D viewer are built: the windows' rectangles follow the
// dialog stack and their mouse input is routed to the normal mouse handling; there is nothing of
// a dialog to draw yet.
#include <cmath>

#include "core/document/editor/editor.h"
#include "core/host/host.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

Box boundsOf(const Dialog& d) { return {d.x, d.y, d.x + d.width, d.y + d.height}; }

bool differs(const Box& a, const Box& b) {
    return std::fabs(a.xmin - b.xmin) > 0.5 || std::fabs(a.ymin - b.ymin) > 0.5 || std::fabs(a.xmax - b.xmax) > 0.5 ||
        std::fabs(a.ymax - b.ymax) > 0.5;
}

// A new window rectangle makes the tool window move or resize, which the next paint does.
void storeWindowRect(Editor& ed, Box& stored, const Box& bounds) {
    if (!bounds.valid() || !differs(stored, bounds)) return;
    stored = bounds;
    if (ed.host) ed.host->repaint();
}

void route(Editor& ed, int32_t source, const Box& window, ToolWindowMouseEvent event, MouseButton button, double x,
           double y, bool shift, double wheel) {
    const double mx = x + window.xmin, my = y + window.ymin;
    ed.mouseSource = source;
    switch (event) {
    case ToolWindowMouseEvent::Move: ed.mouseMove(mx, my); break;
    case ToolWindowMouseEvent::Down: ed.mouseDown(button, mx, my, shift); break;
    case ToolWindowMouseEvent::Up: ed.mouseUp(button, mx, my); break;
    case ToolWindowMouseEvent::Wheel: ed.mouseWheel(wheel, mx, my); break;
    case ToolWindowMouseEvent::Leave: break;
    }
    ed.mouseSource = 0;
}

} // namespace

bool Editor::formInWindow() const {
    if (!dialogInWindow()) return false;
    for (const auto& d : dialogs)
        if (!isPopup(*d)) return true;
    return false;
}

void Editor::drawDialogWindow(Painter& /*painter*/) {
    // The forms' frames reach 6 pixels right and 8 down of their rectangles with the shadow.
    Box bounds;
    for (const auto& d : dialogs)
        if (!isPopup(*d)) bounds.add(boundsOf(*d));
    if (bounds.valid()) {
        bounds.xmax += 6;
        bounds.ymax += 8;
    }
    storeWindowRect(*this, dialogWindowRect, bounds);
}

void Editor::drawPopupWindow(Painter& /*painter*/) {
    if (dialogs.empty() || !isPopup(*dialogs.back())) return;
    Box bounds = boundsOf(*dialogs.back());
    bounds.xmax += 6;
    bounds.ymax += 8;
    storeWindowRect(*this, popupWindowRect, bounds);
}

void Editor::dialogWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                               double wheel) {
    route(*this, 1, dialogWindowRect, event, button, x, y, shift, wheel);
}

void Editor::popupWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                              double wheel) {
    route(*this, 2, popupWindowRect, event, button, x, y, shift, wheel);
}

void Editor::paintViewer3dWindow(Painter& /*painter*/, int32_t /*mode*/) {}

void Editor::viewer3dWindowMouse(ViewerMouseEvent /*event*/, MouseButton /*button*/, double /*x*/, double /*y*/,
                                 bool /*shift*/, double /*wheel*/) {}

} // namespace kz
