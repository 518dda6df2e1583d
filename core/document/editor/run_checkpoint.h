#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/editor/undo_snapshot.h"

namespace kz {

class Editor;

// One undo step over a run that may end with nothing done (a levelling that levelled no area, a
// platform build that failed half way, a vertex that cannot go). Taking it sets the redo list
// aside; keep() lets the step stand (the redo list is gone, as after any change); restore() puts
// the drawing back as the step recorded it and drops the step; drop(), for a run that changed
// nothing after all, drops the step and leaves the drawing alone. Both give back the redo list
// and the modified flag, leaving the selection and the command line alone (unlike Editor::undo,
// which would leave a redo step and clear the selection). The steps the undo limits let go to
// make room for the run's own are kept aside until then and go back where they were, so that a
// run that ends with no step leaves the undo history exactly as it found it, also when it was
// full. The run's own step is found by its serial; a step that steps pushed during the run
// already pushed off the stack cannot be put back. Left with no call, the step stands as after
// keep().
//
// A run that runs other commands or builds which take steps of their own (a script's replay, a
// move that rebuilds what it moved) gathers them: with InnerSteps::Gather the history up to the
// run's own step is pinned while the checkpoint lives, so that the limits trim only the inner
// steps, and keep(), restore() and drop() take the inner steps away, so that the run's own step
// alone takes the whole run back.
class RunCheckpoint {
public:
    enum class InnerSteps { Stand, Gather };
    explicit RunCheckpoint(Editor& editor, InnerSteps inner = InnerSteps::Stand);
    ~RunCheckpoint();
    RunCheckpoint(const RunCheckpoint&) = delete;
    RunCheckpoint& operator=(const RunCheckpoint&) = delete;

    void keep();
    void restore();
    void drop();

private:
    // The index of the run's own step on the undo stack once any gathered steps above it are
    // gone, or -1 when the step is not the newest (or no longer there).
    std::ptrdiff_t ownStepOnTop();
    // Drops the run's own step, which is the newest, and puts back what the limits let go for it.
    void giveBackHistory();
    // The redo list, the modified flag and the pin as the run found them.
    void giveBackTheRest();
    void unpin();

    Editor& editor_;
    bool wasModified_;
    bool gather_;
    bool pinned_ = false;
    size_t pinnedWas_;
    uint64_t serial_ = 0;
    std::vector<UndoSnapshot> redo_;
    std::vector<UndoSnapshot> letGo_; // what the limits let go for the run's own step, oldest first
    size_t letGoAt_ = 0;              // where on the undo stack they stood
};

} // namespace kz
