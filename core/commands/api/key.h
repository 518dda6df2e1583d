#pragma once
#include <cstdint>

namespace kz {

// One key for Editor::keyDown. The window procedure produces these codes; charTyped produces
// Space for a typed blank; clicks may send Enter and Esc. Other keys stay with the window.
enum class Key : int32_t {
    Enter = 1,
    Esc = 2,
    Backspace = 3,
    Delete = 4,
    Space = 5,
    Tab = 6, // without Ctrl
    Up = 7,
    Down = 8,
    F1 = 9,
    F2 = 10,
    F3 = 11,
    F7 = 12,
    F8 = 13,
    F9 = 14,
    F10 = 15,
    F11 = 16,
    F12 = 17,
    CtrlZ = 18,
    CtrlY = 19,
    CtrlS = 20,
    CtrlO = 21,
    CtrlN = 22,
    CtrlA = 23,
    CtrlC = 24,
    CtrlShiftC = 25,
    CtrlX = 26,
    CtrlV = 27,
    CtrlShiftV = 28,
    CtrlTab = 29,
    CtrlP = 30,
    CtrlEnter = 31, // Enter with Ctrl or Shift held
    CtrlK = 32,
    Ctrl0 = 33, // main row or numeric keypad
};

} // namespace kz
