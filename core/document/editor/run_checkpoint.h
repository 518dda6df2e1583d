#pragma once
#include <cstdint>
#include <vector>

#include "core/document/editor/undo_snapshot.h"

namespace kz {

class Editor;

// One undo step over a run that may end with nothing done (a levelling that levelled no area, a
// platform build that failed half way). Taking it sets the redo list aside; keep() lets the step
// stand (the redo list is gone, as after any change); restore() puts the drawing back as the step
// recorded it and drops the step, and gives back the redo list and the modified flag, leaving the
// selection and the command line alone (unlike Editor::undo, which would leave a redo step and
// clear the selection). The run's own step is found by its serial, as the stack's size stays the
// same once it is full; a step the memory budget already dropped cannot be put back. Left with
// neither call, the step stands as after keep().
class RunCheckpoint {
public:
    explicit RunCheckpoint(Editor& editor);
    void keep();
    void restore();

private:
    Editor& editor_;
    bool wasModified_;
    uint64_t serial_ = 0;
    std::vector<UndoSnapshot> redo_;
};

} // namespace kz
