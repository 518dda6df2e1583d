#include <cmath>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/input/mouse.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

// Presses with a dialog open or off the drawing area invalidate the stored image: the
// interface they reach may redraw parts of it.
void countOffCanvas(Editor& ed, Vec2 s) {
    if (!ed.dialogs.empty() || !ed.overCanvas(s)) {
        ++ed.documentStamp;
        ++ed.displayStamp;
    }
}

void stopPan(Editor& ed) {
    if (ed.panning) ed.fastDraw = false;
    ed.panning = false;
}

void pressDown(Editor& ed, MouseButton button, Vec2 s, bool shift) {
    ed.cursorScreen = s;
    ed.updateSnap();

    if (ed.mouseSource == 0 && ed.popupInWindow()) {
        ed.closeDialog();
        ++ed.documentStamp;
        ++ed.displayStamp;
        return;
    }
    // The viewer panel takes its clicks wherever it is drawn over the main window, over the 3D
    // main view too.
    if (!ed.viewer3dInOwnWindow() && ed.viewer3dMouse(ViewerMouseEvent::Down, button, s.x, s.y, shift, 0)) return;

    if (button == MouseButton::Middle) {
        Box rect;
        Vec2 centre;
        int32_t scale = 0;
        if (ed.activeSheet >= 0 && ed.activeView != -2 && ed.sheetViewGeometry(ed.activeView, rect, centre, scale) &&
            rect.contains(ed.screenToPaper(s))) {
            // The undo step waits for the first move that really shifts the model.
            ed.viewModelDrag = true;
            ed.dragUndoPending = true;
            ed.viewModelLast = ed.screenToPaper(s);
        } else {
            ed.panning = true;
        }
        return;
    }
    if (button == MouseButton::Right) {
        if (ed.panMode) {
            ed.panMode = false;
            ed.panning = false;
            ed.print("PAN encerrado.");
        } else if (ed.dialogs.empty() && ed.overCanvas(s)) {
            if (shift) ed.openOsnapMenu(s.x, s.y + 470);
            else ed.openContextMenu(s.x, s.y);
        } else if (!ed.dialogs.empty() && isPopup(*ed.dialogs.back())) {
            ed.closeDialog();
        }
        return;
    }
    if (button != MouseButton::Left) return;

    Box area = ed.drawingArea();
    if (!ed.dialogs.empty()) {
        const Dialog& d = *ed.dialogs.back();
        if (!ed.dialogInWindow() && !isPopup(d) && s.x >= d.x && s.x <= d.x + d.width - 40 && s.y >= d.y &&
            s.y <= d.y + 44) {
            ed.dialogDrag = true;
            return;
        }
    } else {
        double band = ed.windowHeight - ed.bottomBandHeight;
        if (s.x >= area.xmin && s.x <= area.xmax - 40 && s.y >= band && s.y <= band + 6) {
            ed.cmdResizeDrag = true;
            return;
        }
        if (ed.panMode && ed.overCanvas(s)) {
            ed.panning = true;
            return;
        }
    }

    if (ed.uiClick(s.x, s.y) || !ed.overCanvas(s)) return;
    if (ed.activeSheet < 0) modelSpaceClick(ed, s, shift);
    else if (!ed.activeCommand) sheetClick(ed, s);
}

void release(Editor& ed, MouseButton button, Vec2 s) {
    if (ed.viewer3dMouse(ViewerMouseEvent::Up, button, s.x, s.y, false, 0)) return;
    if (ed.viewModelDrag) {
        ed.viewModelDrag = false;
        ed.dragUndoPending = false;
        return;
    }
    if (ed.viewFrameDrag != 0 || ed.cmdResizeDrag) {
        if (button == MouseButton::Left) {
            if (ed.viewFrameDrag != 0) {
                ed.viewFrameDrag = 0;
                ed.dragUndoPending = false;
            } else {
                ed.cmdResizeDrag = false;
                ed.saveSettings();
            }
        } else if (button == MouseButton::Middle) {
            stopPan(ed);
        }
        return;
    }
    if (button == MouseButton::Middle) {
        stopPan(ed);
        return;
    }
    if (ed.panning) ed.fastDraw = false;
    if (button != MouseButton::Left) return;
    if (ed.planRotateDrag) {
        ed.planRotateDrag = false;
        ed.setPlanRotation(ed.planRotation, true);
    }
    ed.orbitDrag = false;
    ed.dialogDrag = false;
    if (ed.panMode) ed.panning = false;
    if (ed.windowPending && ed.windowByDrag && distance(s, ed.windowCornerScreen) > 6 && ed.overCanvas(s)) {
        ed.cursorScreen = s;
        ed.selectWindow(ed.screenToWorld(s));
    }
    ed.windowByDrag = false;
}

} // namespace

uint64_t Editor::mouseDown(MouseButton button, double x, double y, bool shift) {
    {
        InputGuard guard(*this);
        countOffCanvas(*this, {x, y});
        pressDown(*this, button, {x, y}, shift);
    }
    return docFingerprint();
}

uint64_t Editor::mouseUp(MouseButton button, double x, double y) {
    {
        InputGuard guard(*this);
        countOffCanvas(*this, {x, y});
        release(*this, button, {x, y});
    }
    return docFingerprint();
}

} // namespace kz
