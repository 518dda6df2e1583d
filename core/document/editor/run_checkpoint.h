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
// clear the selection). The steps the undo limits let go to make room for the run's own are kept
// aside until then, so that a restore leaves the undo history exactly as the run found it, also
// when it was full. The run's own step is found by its serial; a step that steps pushed during
// the run already pushed off the stack cannot be put back. Left with neither call, the step stands
// as after keep().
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
    std::vector<UndoSnapshot> letGo_; // what the limits let go for the run's own step, oldest first
};

} // namespace kz
