#pragma once
#include <cstdint>
#include <vector>

#include "core/document/editor/hit_region.h"
#include "core/geometry/base/vec.h"
#include "core/paint/patched_frame.h"

namespace kz {

// The tool windows the floating form dialogs and the open popup are shown in. Rectangles are in
// interface pixels of the main window. Held by the Editor as `toolWindows`.
struct ToolWindowsState {
    Box dialogRect{0, 0, 0, 0}, popupRect{0, 0, 0, 0};
    int32_t popupSerial = 0;                      // changes whenever a different popup opens
    bool drawingInWindow = false;                 // drawing into a tool window: no dimming behind the stack
    std::vector<HitRegion> dialogHits, popupHits; // regions of each tool window's last drawing
    bool mouseInDialog = false, mouseInPopup = false;
    int32_t drawTarget = 0; // while drawing: 0 main window, 1 dialog window, 2 popup window
    bool measuring = false; // the frame only finds the window's size: nothing of it is shown
    PatchedFrameMemo dialogFrame, popupFrame; // what each window's last frame drew
};

} // namespace kz
