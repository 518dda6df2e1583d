/*
 * Follows the pointer: a move first goes to the 3D viewer panel, then to whichever drag
 * ed.mouseDrag says is under way, and in the end refreshes the snap. Drags of the command rows, of
 * a sheet's view or of the plan rotation return early, so they skip the panning, dialog and snap
 * work. Model and paper pans work from the step since the last cursor position, while the rose
 * adds up its own angle.
 */
#include <algorithm>
#include <cmath>

#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/document.h"
#include "core/document/input/mouse.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/number_text.h"
#include "core/commands/api/dialog.h"

namespace kz {

namespace {

constexpr double kRoseSnap = 0.04363323129985824; // 2.5 degrees

void roseDrag(Editor& ed, Vec2 s) {
    Box area = ed.drawingArea();
    Vec2 c{area.xmax - 84, ed.layout.topBandHeight + 88};
    double a = std::atan2(-(s.y - c.y), s.x - c.x);
    ed.mouseDrag.roseTotal += signedAngle(a - ed.mouseDrag.roseAngle);
    ed.mouseDrag.roseAngle = a;
    // The total stays unsnapped, so the pull to a quarter turn never eats movement. A total of
    // 88.2 degrees is 1.8 from 90 and gives 90; 87 is 3 away and stays 87.
    double quarter = std::round(ed.mouseDrag.roseTotal / (kPi / 2)) * (kPi / 2);
    double r = std::fabs(ed.mouseDrag.roseTotal - quarter) <= kRoseSnap ? quarter : ed.mouseDrag.roseTotal;
    ed.setPlanRotation(r, false);
    ed.print("Giro da planta: " + formatComma(ed.planRotation * 180 / kPi, 1) +
             " graus  (solte para fixar; N na rosa = norte para cima)");
}

// Screen axes of the 3D camera in the drawing's space.
void cameraAxes(const Editor& ed, Vec3& U, Vec3& V) {
    double cy = std::cos(ed.cam3dYaw), sy = std::sin(ed.cam3dYaw), sp = std::sin(ed.cam3dPitch);
    U = {cy, -sy, 0};
    // V is the way one pixel down the screen runs; the floor on the exaggeration avoids a division
    // by zero.
    V = {-sy * sp, -cy * sp, -std::cos(ed.cam3dPitch) / std::max(ed.cam3dExaggeration, 1e-9)};
}

} // namespace

void requestQuickImage(Editor& ed) {
    const FrameState& f = ed.frameState;
    // Mode 1 always asks for the quick image, mode 0 only after a frame slower than heavyMs, and
    // other values never do.
    if (ed.heavyMode == 1 || (ed.heavyMode == 0 && (f.lastMs > ed.heavyMs || f.lastMadeMs > ed.heavyMs))) {
        ed.frameState.fastDraw = true;
        ed.frameState.fastDrawMs = steadyMs();
    }
}

namespace {

void moveCursor(Editor& ed, double x, double y) {
    Vec2 s{x, y};
    if (!editorHooks().viewer3dInOwnWindow(ed) &&
        editorHooks().viewer3dMouse(ed, ViewerMouseEvent::Move, MouseButton::None, x, y, false, 0)) {
        ed.cursorScreen = s;
        return;
    }
    // A pan of the model view changes only where the drawing is seen from (as a zoom of the
    // wheel, mouse_wheel.cpp): the drawing keeps its stamps.
    if (ed.mouseDrag.panning) {
        const bool model = ed.paperSpace.currentSheet < 0 && !ed.view3dActive;
        ed.markChanged(model ? Change::Display : Change::Shown);
        if (model) requestQuickImage(ed);
    }
    if (ed.mouseDrag.orbit) ed.markChanged(Change::Shown);
    // The step has to be taken before cursorScreen is overwritten, or it would be zero.
    Vec2 d = s - ed.cursorScreen;
    ed.cursorScreen = s;

    if (ed.mouseDrag.commandRows) {
        // With cmdFont 13.5 a row takes 18 pixels: 150 pixels above the status bar give (150 - 39)
        // / 18 = 6.17, so 6 rows.
        editorHooks().setCommandRows(
            ed, int32_t(std::round((ed.windowHeight - y - ed.layout.statusBarHeight - 39) / (ed.cmdFont + 4.5))),
            false);
        return;
    }
    if (ed.mouseDrag.viewModel && ed.paperSpace.currentSheet >= 0) {
        sheetModelDrag(ed, s);
        return;
    }
    if (ed.mouseDrag.viewFrame != 0 && ed.paperSpace.currentSheet >= 0 &&
        size_t(ed.paperSpace.currentSheet) < ed.doc.sheets.size() && ed.paperSpace.selectedView >= 0 &&
        size_t(ed.paperSpace.selectedView) < ed.doc.sheets[size_t(ed.paperSpace.currentSheet)].views.size()) {
        sheetFrameDrag(ed, s);
        return;
    }
    if (ed.mouseDrag.planRotate) {
        roseDrag(ed, s);
        return;
    }

    if (ed.view3dActive) {
        if (ed.mouseDrag.orbit) {
            ed.cam3dYaw -= 0.008 * d.x;
            // The pitch is held between a level view and one straight down; 100 pixels turn it by
            // 0.8 radians.
            ed.cam3dPitch = std::clamp(ed.cam3dPitch + 0.008 * d.y, 0.0, kPi / 2);
        }
        if (ed.mouseDrag.panning) {
            Vec3 U, V;
            cameraAxes(ed, U, V);
            double k = 1 / ed.cam3dScale;
            ed.cam3dTarget = ed.cam3dTarget - (U * d.x + V * d.y) * k;
        }
    } else if (ed.mouseDrag.panning && ed.paperSpace.currentSheet < 0) {
        double F = ed.planRotation;
        Vec2 w{d.x, -d.y};
        // Screen y grows downwards, hence the sign change, and the step is turned back by the plan
        // rotation. At 90 degrees and scale 2, a drag of 10 pixels right gives w = (0, -10) and
        // moves the centre by (0, 5).
        if (F != 0) w = {d.x * std::cos(F) - d.y * std::sin(F), -d.x * std::sin(F) - d.y * std::cos(F)};
        ed.viewCenter -= w / ed.viewScale;
    } else if (ed.mouseDrag.panning) {
        ed.paperSpace.paperCenter -= d / ed.paperSpace.paperZoom;
    }
    if (ed.mouseDrag.dialog && !ed.dialogs.empty()) {
        ed.dialogs.back()->dragX += d.x;
        ed.dialogs.back()->dragY += d.y;
    }
    if (!ed.dialogs.empty() && ed.dialogs.back()->onMouse) {
        auto follow = ed.dialogs.back()->onMouse; // the call may close the dialog
        follow(ed, *ed.dialogs.back(), 0, s, 0);
    }
    editorHooks().updateSnap(ed);
}

} // namespace

void Editor::mouseMove(double x, double y) {
    InputGuard guard(*this);
    moveCursor(*this, x, y);
    // Looked up after the move has been handled, so that it sees the state the drag left behind.
    hoveredHit = hitAt(x, y);
}

} // namespace kz
