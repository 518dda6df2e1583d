#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/editor/block_edit_state.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/geometry/base/vec.h"

namespace kz {

// One open drawing with its editing state. The active drawing lives in the editor itself;
// while its tab is shown the record holds placeholders only (an empty document, empty stacks),
// so each drawing exists once in memory. The defaults are those of a new tab.
struct DocTab {
    std::string name;
    Document document;
    std::vector<UndoSnapshot> undoStack, redoStack;
    std::set<int32_t> selection;
    Vec2 viewCenter;
    double viewScale = 5;
    bool view3dActive = false;
    double yaw = 0;
    double pitch = 1.5707963267948966;
    double exaggeration = 1;
    double scale3d = 5;
    Vec3 target;
    bool modified = false;
    double planRotation = 0;
    double savedPlanRotation = 0; // model space's rotation while a sheet is shown
    int32_t activeSheet = -1;
    Vec2 sheetViewCenter;
    double sheetViewScale = 1;
    BlockEditState blockEdit; // stored and restored unchanged
    int32_t number = 0;       // shown in the caption of an untitled drawing; from the tab strip's counter, never reused
};

} // namespace kz
