// The clickable regions the panels register while they paint, the click that finds the topmost
// one, and the cursor the window shows.
#include <algorithm>

#include "core/ui/widgets/inline_edit_state.h"
#include "core/ui/panels/right/property_inline_edit.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/ui/palette/palette_state.h"

namespace kz {

void Editor::addHit(double x, double y, double w, double h, const std::string& action, const std::string& tooltip) {
    if (hitClip.valid()) {
        const double x0 = std::max(hitClip.xmin, x), x1 = std::min(hitClip.xmax, x + w);
        if (x0 >= x1) return;
        const double y0 = std::max(hitClip.ymin, y), y1 = std::min(hitClip.ymax, y + h);
        if (y0 >= y1) return;
        x = x0;
        y = y0;
        w = x1 - x0;
        h = y1 - y0;
    }
    hitRegions.push_back({x, y, w, h, action, tooltip});
}

// Regions registered later lie on top.
int32_t Editor::hitAt(double x, double y) const {
    for (size_t i = hitRegions.size(); i-- > 0;)
        if (hitRegions[i].contains(x, y)) return int32_t(i);
    return -1;
}

bool Editor::uiClick(double x, double y) {
    const int32_t i = hitAt(x, y);
    // The action may repaint or replace the list; run it from a copy.
    const std::string action = i < 0 ? std::string() : hitRegions[size_t(i)].action;
    markChanged(Change::Display);
    // A click anywhere but on the row being edited ends that edit with what was typed.
    if (inlineEdit->mode == 2 && action.rfind("rp:prop:" + inlineEdit->field + "=", 0) != 0) commitPropertyEdit(*this);
    if (commandPalette->open && action.rfind("pal:", 0) != 0) {
        closeCommandPalette();
        if (action.empty() || action.rfind("rp:", 0) != 0) return true;
    }
    if (!dialogs.empty()) {
        if (!action.empty()) {
            uiAction(action);
            return true;
        }
        const Dialog& top = *dialogs.back();
        const bool outside = x < top.x || x > top.x + top.width || y < top.y || y > top.y + top.height;
        if (outside && isPopup(top)) closeDialog();
        return true; // while a dialog is open the drawing gets no click
    }
    if (!action.empty()) {
        uiAction(action);
        return true;
    }
    const double left = panel ? panelW : 30.0, right = rightPanel ? layout.rightPanelWidth : 30.0;
    return (x > windowWidth - right && y > layout.topBandHeight) || (x < left && y > layout.topBandHeight) ||
        y < layout.topBandHeight || y > windowHeight - layout.bottomBandHeight;
}

CursorKind Editor::cursorKind() const {
    const double left = panel ? panelW : 30.0, right = rightPanel ? layout.rightPanelWidth : 30.0;
    const Vec2 m = cursorScreen;
    const bool inArea = m.x > left && m.x < windowWidth - right && m.y > layout.topBandHeight &&
        m.y < windowHeight - layout.bottomBandHeight;
    if ((mouseDrag.panMode || mouseDrag.panning) && inArea && dialogs.empty())
        return mouseDrag.panning ? CursorKind::Panning : CursorKind::PanReady;
    if (columnDrag >= 0) return CursorKind::ColumnEdge;
    if (hoveredHit >= 0 && size_t(hoveredHit) < hitRegions.size() &&
        hitRegions[size_t(hoveredHit)].action.rfind("dlg:tcolrs:", 0) == 0)
        return CursorKind::ColumnEdge;
    return inDrawingArea(m) ? CursorKind::Crosshair : CursorKind::Arrow;
}

} // namespace kz
