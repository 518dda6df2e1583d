#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/geometry/base/vec.h"

namespace kz {

// One open drawing with its editing state. The active drawing lives in the editor itself;
// its record holds the rest only while another tab is shown.
struct DocTab {
    std::string name;
    Document document;
    std::vector<UndoSnapshot> undoStack, redoStack;
    std::set<int32_t> selection;
    Vec2 viewCenter;
    double viewScale = 5;
    double planRotation = 0;
    int32_t activeSheet = -1;
    bool view3dActive = false;
    bool modified = false;
    std::string blockName; // the block this tab edits; empty for a drawing
    int32_t number = 0;    // 0 until first asked for (blockTabNumber), then never reused
    // The block-edit state beside blockName (see Editor::blockEditParent and the fields after it).
    int32_t blockParent = 0;
    Vec2 blockBase;
    int32_t blockMode = 0;
    double blockAngle = 0;
    Vec2 blockPivot;
    std::vector<int32_t> blockIds;
};

} // namespace kz
