// The dialog stack in floating tool windows: with "janelasfora" on and a host that can show
// them, forms go to one borderless window and the top popup to another. The records keep
// main-window coordinates; only the painter and the mouse events are shifted.
#include <cmath>
#include <utility>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/hit_region.h"
#include "core/host/host.h"
#include "core/paint/dark_painter.h"
#include "core/paint/offset_painter.h"
#include "core/paint/patched_frame.h"
#include "core/paint/rgba.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/popups/tool_windows_state.h"

namespace kz {

namespace {

bool differs(const Box& a, const Box& b) {
    return std::fabs(a.xmin - b.xmin) > 0.5 || std::fabs(a.ymin - b.ymin) > 0.5 ||
        std::fabs((a.xmax - a.xmin) - (b.xmax - b.xmin)) > 0.5 ||
        std::fabs((a.ymax - a.ymin) - (b.ymax - b.ymin)) > 0.5;
}

// A new rectangle makes the host move or resize the window on its next paint.
void storeWindowRect(Editor& ed, Box& stored, const Box& bounds) {
    if (!bounds.valid() || !differs(stored, bounds)) return;
    stored = bounds;
    if (ed.host) ed.host->repaint();
}

// Draws the stack into a tool window whose top-left corner lies at the rectangle's corner, with
// the window's own region list and hover only while the mouse is over it.
void drawInto(Editor& ed, Painter& target, const Box& rect, bool mouseIn, int32_t drawTarget, uint32_t fill,
              std::vector<HitRegion>& hits) {
    OffsetPainter shifted(target, -rect.xmin, -rect.ymin);
    DarkPainter p(shifted, uiPalette().blackChrome);
    const Vec2 mouse = ed.cursorScreen;
    if (!mouseIn) ed.cursorScreen = {-1e6, -1e6};
    std::vector<HitRegion> own = std::move(ed.hitRegions);
    ed.hitRegions.clear();
    ed.toolWindows->drawingInWindow = true;
    ed.toolWindows->drawTarget = drawTarget;
    // The window's whole area, given like everything else in main-window pixels: the offset
    // painter puts the rectangle's corner at the window's own origin.
    const double w = std::max(1.0, rect.xmax - rect.xmin), h = std::max(1.0, rect.ymax - rect.ymin);
    p.fillRect(rect.xmin, rect.ymin, w, h, fill);
    ed.drawDialogs(p);
    ed.toolWindows->drawingInWindow = false;
    ed.toolWindows->drawTarget = 0;
    hits = std::move(ed.hitRegions);
    ed.hitRegions = std::move(own);
    ed.cursorScreen = mouse;
}

void route(Editor& ed, int32_t source, std::vector<HitRegion>& hits, ToolWindowMouseEvent event, MouseButton button,
           double mx, double my, bool shift, double wheel) {
    std::swap(ed.hitRegions, hits);
    ed.mouseDrag.source = source;
    switch (event) {
    case ToolWindowMouseEvent::Move: ed.mouseMove(mx, my); break;
    case ToolWindowMouseEvent::Down: ed.mouseDown(button, mx, my, shift); break;
    case ToolWindowMouseEvent::Up: ed.mouseUp(button, mx, my); break;
    case ToolWindowMouseEvent::Wheel: ed.mouseWheel(wheel, mx, my); break;
    case ToolWindowMouseEvent::Leave: break;
    }
    std::swap(ed.hitRegions, hits);
    ed.mouseDrag.source = 0;
    ed.hoveredHit = -1;
}

} // namespace

bool Editor::dialogInWindow() const { return janelasfora && host && !dialogs.empty() && host->supportsToolWindows(); }

bool Editor::popupOpen() const { return !dialogs.empty() && isPopup(*dialogs.back()); }

bool Editor::popupInWindow() const { return dialogInWindow() && popupOpen(); }

bool Editor::formInWindow() const { return dialogInWindow() && dialogs.size() > (popupOpen() ? 1u : 0u); }

bool Editor::pointInDialog(Vec2 pt) const {
    for (const auto& d : dialogs)
        if (pt.x >= d->x && pt.x <= d->x + d->width && pt.y >= d->y && pt.y <= d->y + d->height) return true;
    return false;
}

void Editor::drawDialogWindow(Painter& painter) {
    if (dialogs.empty()) return;
    const UiPalette& pal = uiPalette();
    drawInto(*this, painter, toolWindows->dialogRect, toolWindows->mouseInDialog, 1,
             pal.framedStyle ? rgba(240, 240, 240) : rgba(36, 41, 49), toolWindows->dialogHits);
    // The frames reach 6 pixels right and 8 down of their rectangles with the shadow.
    const bool popupAbove = popupOpen() && dialogs.size() > 1;
    Box bounds;
    for (size_t i = 0; i < dialogs.size(); ++i) {
        if (popupAbove && i + 1 == dialogs.size()) break;
        const Dialog& d = *dialogs[i];
        bounds.add(Box{d.x, d.y, d.x + d.width + 6, d.y + d.height + 8});
    }
    storeWindowRect(*this, toolWindows->dialogRect, bounds);
}

void Editor::drawPopupWindow(Painter& painter) {
    if (!popupOpen()) return;
    const UiPalette& pal = uiPalette();
    drawInto(*this, painter, toolWindows->popupRect, toolWindows->mouseInPopup, 2,
             pal.framedStyle ? rgba(240, 240, 240) : rgba(44, 50, 60), toolWindows->popupHits);
    const Dialog& d = *dialogs.back();
    storeWindowRect(*this, toolWindows->popupRect, Box{d.x, d.y, d.x + d.width, d.y + d.height});
}

void Editor::paintToolWindowFrame(int32_t window, Painter& painter, double width, double height, bool kept,
                                  std::vector<Box>& drawn) {
    PatchedFrameMemo& memo = window == 2 ? toolWindows->popupFrame : toolWindows->dialogFrame;
    drawPatchedFrame(
        painter, width, height, kept, memo,
        [this, window](Painter& p) {
            if (window == 2) drawPopupWindow(p);
            else drawDialogWindow(p);
        },
        drawn);
}

void Editor::dialogWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                               double wheel) {
    markChanged(Change::Display);
    if (dialogs.empty()) {
        toolWindows->mouseInDialog = false;
        return;
    }
    toolWindows->mouseInDialog = event != ToolWindowMouseEvent::Leave;
    if (event == ToolWindowMouseEvent::Leave) return;
    // While a popup floats over the form, a click on the form only closes the popup; the wheel
    // scrolls the top dialog, the popup, wherever it turns.
    if (popupInWindow() && dialogs.size() > 1 && event == ToolWindowMouseEvent::Down) {
        closeDialog();
        return;
    }
    route(*this, 1, toolWindows->dialogHits, event, button, x + toolWindows->dialogRect.xmin,
          y + toolWindows->dialogRect.ymin, shift, wheel);
}

void Editor::popupWindowMouse(ToolWindowMouseEvent event, MouseButton button, double x, double y, bool shift,
                              double wheel) {
    markChanged(Change::Display);
    if (!popupOpen()) {
        toolWindows->mouseInPopup = false;
        return;
    }
    toolWindows->mouseInPopup = event != ToolWindowMouseEvent::Leave;
    if (event == ToolWindowMouseEvent::Leave) return;
    route(*this, 2, toolWindows->popupHits, event, button, x + toolWindows->popupRect.xmin,
          y + toolWindows->popupRect.ymin, shift, wheel);
}

} // namespace kz
