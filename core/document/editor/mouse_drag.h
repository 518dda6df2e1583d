#pragma once
#include <cstdint>

#include "core/geometry/base/vec.h"

namespace kz {

// What the mouse is doing between its press and its release: pans, orbits, the window
// selection, dragged dialogs, command-line rows, the plan-rotation ring and sheet views, and the
// last click (for double clicks). Held by the Editor as `mouseDrag`; the mouse handlers are in
// core/document/input, and the keys, the view and the panels end or read a drag.
struct MouseDragState {
    int32_t source = 0; // 0 main window, 1 floating dialog, 2 floating popup
    bool panning = false;
    bool panMode = false;
    bool orbit = false;
    bool dialog = false;
    bool commandRows = false;
    bool planRotate = false;
    double roseAngle = 0, roseTotal = 0;
    bool windowPending = false;
    bool windowByDrag = false;
    Vec2 windowCorner; // drawing units
    Vec2 windowCornerScreen;
    bool viewModel = false;
    Vec2 viewModelLast;    // paper mm
    int32_t viewFrame = 0; // 0 none, 1 move, 2..5 resize by corner 0..3
    Vec2 viewFrameStart;
    bool undoPending = false; // a sheet-view drag records its undo step at its first real move
    double lastClickMs = 0;
    Vec2 lastClickPos;
    // The wheel's notches since the view they turned from (its scale and centre, the cursor then):
    // while the view stays as the last notch left it and the cursor where it was, the next notch
    // takes its scale from there, and turning back comes to the same view to the bit (so that the
    // images kept of it serve again).
    double wheelFrom = 0, wheelGave = 0, wheelFactor = 0, wheelNotches = 0;
    Vec2 wheelCentre, wheelCentreGave, wheelAt;
};

} // namespace kz
