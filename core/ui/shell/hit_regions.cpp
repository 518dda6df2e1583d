// The click that runs the action of the topmost region the panels registered, and the cursor the
// window shows.
#include "core/document/editor/inline_edit_state.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/panels/right/property_inline_edit.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/ui/palette/palette_state.h"

namespace kz {

bool Editor::uiClick(double x, double y) {
    const int32_t i = hitAt(x, y);
    // The action may repaint or replace the list; run it from a copy.
    const std::string action = i < 0 ? std::string() : hitRegions[size_t(i)].action;
    markChanged(Change::Display);
    // A click anywhere but on the row being edited ends that edit with what was typed.
    if (inlineEdit->mode == 2 && action.rfind("rp:prop:" + inlineEdit->field + "=", 0) != 0) commitPropertyEdit(*this);
    // So does a click anywhere but on the spreadsheet cell being edited.
    if (inlineEdit->mode == 5 && action != "dlg:tc:" + inlineEdit->field) commitInlineEdit();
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
    if (tableWindow->columnDrag >= 0) return CursorKind::ColumnEdge;
    if (hoveredHit >= 0 && size_t(hoveredHit) < hitRegions.size() &&
        hitRegions[size_t(hoveredHit)].action.rfind("dlg:tcolrs:", 0) == 0)
        return CursorKind::ColumnEdge;
    return inDrawingArea(m) ? CursorKind::Crosshair : CursorKind::Arrow;
}

} // namespace kz
