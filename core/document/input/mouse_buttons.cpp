#include <cmath>
#include <string>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/input/mouse.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

// Whether a press can change what the drawing shows, so that its stored image is drawn again.
// With a dialog open only a region whose action runs code beyond the dialog's own record can
// (dialogActionReachesDrawing): the dialog is drawn over the image or in its own window, and a
// press on its body, a field, a row or its footer would draw a large drawing again whole. A
// press in the main window that only closes the floating popup changes nothing of it either.
// Without a dialog, off the drawing area, the action of a panel, the ribbon or the status bar
// may; a press on none of them reaches nothing. Over the drawing area the command or the
// selection it reaches marks what it changes.
bool pressReachesDrawing(const Editor& ed, Vec2 s) {
    if (!ed.dialogs.empty() && ed.mouseDrag.source == 0 && editorHooks().popupInWindow(ed)) return false;
    if (ed.dialogs.empty() && ed.overCanvas(s)) return false;
    const int32_t hit = ed.hitAt(s.x, s.y);
    if (hit < 0) return false;
    const std::string& action = ed.hitRegions[size_t(hit)].action;
    return ed.dialogs.empty() || dialogActionReachesDrawing(*ed.dialogs.back(), action);
}

// The quick image ends with the pan: a frame that showed one is drawn again (the view's stamp
// moves, as when the view rests, Editor::tick).
void endQuickImage(Editor& ed) {
    if (!ed.mouseDrag.panning) return;
    ed.frameState.fastDraw = false;
    if (ed.frameState.quickShown) ++ed.frameState.quickEnded;
}

void stopPan(Editor& ed) {
    endQuickImage(ed);
    ed.mouseDrag.panning = false;
}

void pressDown(Editor& ed, MouseButton button, Vec2 s, bool shift) {
    ed.cursorScreen = s;
    editorHooks().updateSnap(ed);

    if (ed.mouseDrag.source == 0 && editorHooks().popupInWindow(ed)) {
        editorHooks().closeDialog(ed);
        return;
    }
    // The viewer panel takes its clicks wherever it is drawn over the main window, over the 3D
    // main view too.
    if (!editorHooks().viewer3dInOwnWindow(ed) &&
        editorHooks().viewer3dMouse(ed, ViewerMouseEvent::Down, button, s.x, s.y, shift, 0))
        return;

    if (button == MouseButton::Middle) {
        Box rect;
        Vec2 centre;
        int32_t scale = 0;
        if (ed.paperSpace.currentSheet >= 0 && ed.paperSpace.activeView != -2 &&
            ed.sheetViewGeometry(ed.paperSpace.activeView, rect, centre, scale) && rect.contains(ed.screenToPaper(s))) {
            // The undo step waits for the first move that really shifts the model.
            ed.mouseDrag.viewModel = true;
            ed.mouseDrag.undoPending = true;
            ed.mouseDrag.viewModelLast = ed.screenToPaper(s);
        } else {
            ed.mouseDrag.panning = true;
        }
        return;
    }
    if (button == MouseButton::Right) {
        if (ed.mouseDrag.panMode) {
            ed.mouseDrag.panMode = false;
            ed.mouseDrag.panning = false;
            ed.print("PAN encerrado.");
        } else if (ed.dialogs.empty() && ed.overCanvas(s)) {
            if (shift) editorHooks().openOsnapMenu(ed, s.x, s.y + 470);
            else editorHooks().openContextMenu(ed, s.x, s.y);
        } else if (!ed.dialogs.empty() && isPopup(*ed.dialogs.back())) {
            editorHooks().closeDialog(ed);
        }
        return;
    }
    if (button != MouseButton::Left) return;

    Box area = ed.drawingArea();
    if (!ed.dialogs.empty()) {
        const Dialog& d = *ed.dialogs.back();
        if (!editorHooks().dialogInWindow(ed) && !isPopup(d) && s.x >= d.x && s.x <= d.x + d.width - 40 && s.y >= d.y &&
            s.y <= d.y + 44) {
            ed.mouseDrag.dialog = true;
            return;
        }
    } else {
        double band = ed.windowHeight - ed.layout.bottomBandHeight;
        if (s.x >= area.xmin && s.x <= area.xmax - 40 && s.y >= band && s.y <= band + 6) {
            ed.mouseDrag.commandRows = true;
            return;
        }
        if (ed.mouseDrag.panMode && ed.overCanvas(s)) {
            ed.mouseDrag.panning = true;
            return;
        }
    }

    if (editorHooks().uiClick(ed, s.x, s.y) || !ed.overCanvas(s)) return;
    if (ed.paperSpace.currentSheet < 0) modelSpaceClick(ed, s, shift);
    else if (!ed.activeCommand) sheetClick(ed, s);
}

void release(Editor& ed, MouseButton button, Vec2 s) {
    if (button == MouseButton::Left && !ed.dialogs.empty() && ed.dialogs.back()->onMouse) {
        auto follow = ed.dialogs.back()->onMouse; // the call may close the dialog
        follow(ed, *ed.dialogs.back(), 1, s, 0);
    }
    if (editorHooks().viewer3dMouse(ed, ViewerMouseEvent::Up, button, s.x, s.y, false, 0)) return;
    if (ed.mouseDrag.viewModel) {
        ed.mouseDrag.viewModel = false;
        ed.mouseDrag.undoPending = false;
        return;
    }
    if (ed.mouseDrag.viewFrame != 0 || ed.mouseDrag.commandRows) {
        if (button == MouseButton::Left) {
            if (ed.mouseDrag.viewFrame != 0) {
                ed.mouseDrag.viewFrame = 0;
                ed.mouseDrag.undoPending = false;
            } else {
                ed.mouseDrag.commandRows = false;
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
    endQuickImage(ed);
    if (button != MouseButton::Left) return;
    if (ed.mouseDrag.planRotate) {
        ed.mouseDrag.planRotate = false;
        ed.setPlanRotation(ed.planRotation, true);
    }
    ed.mouseDrag.orbit = false;
    ed.mouseDrag.dialog = false;
    if (ed.mouseDrag.panMode) ed.mouseDrag.panning = false;
    if (ed.mouseDrag.windowPending && ed.mouseDrag.windowByDrag && distance(s, ed.mouseDrag.windowCornerScreen) > 6 &&
        ed.overCanvas(s)) {
        ed.cursorScreen = s;
        ed.selectWindow(ed.screenToWorld(s));
    }
    ed.mouseDrag.windowByDrag = false;
}

} // namespace

uint64_t Editor::mouseDown(MouseButton button, double x, double y, bool shift) {
    {
        InputGuard guard(*this);
        if (pressReachesDrawing(*this, {x, y})) markChanged(Change::Shown);
        pressDown(*this, button, {x, y}, shift);
    }
    return docFingerprint();
}

// A release runs no region's action: what it ends (a drag, a window selection, a viewer's orbit)
// marks what it changed.
uint64_t Editor::mouseUp(MouseButton button, double x, double y) {
    {
        InputGuard guard(*this);
        release(*this, button, {x, y});
    }
    return docFingerprint();
}

} // namespace kz
