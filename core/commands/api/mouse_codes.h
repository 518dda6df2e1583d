#pragma once
#include <cstdint>

namespace kz {

// A mouse button as the window procedure reports it to the Editor.
enum class MouseButton : int32_t { None = -1, Left = 0, Middle = 1, Right = 2 };

// What happened to the mouse over the 3D viewer panel or its own window.
enum class ViewerMouseEvent : int32_t { Down = 0, Move = 1, Up = 2, Wheel = 3, Leave = 4 };

// What happened to the mouse over a floating dialog or popup window.
enum class ToolWindowMouseEvent : int32_t { Move = 0, Down = 1, Up = 2, Wheel = 3, Leave = 4 };

// The cursor the window shows over the main window.
enum class CursorKind : int32_t {
    Crosshair = 0, // none: the drawing area shows its own crosshair
    Arrow = 1,
    PanReady = 2,   // a pan is possible (open hand)
    Panning = 3,    // closed hand
    ColumnEdge = 4, // over a table column edge
};

} // namespace kz
