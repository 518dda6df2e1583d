#include "core/document/editor/run_checkpoint.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

RunCheckpoint::RunCheckpoint(Editor& editor, InnerSteps inner)
    : editor_(editor), wasModified_(editor.modified), gather_(inner == InnerSteps::Gather),
      pinnedWas_(editor.undoPinned) {
    redo_ = std::move(editor.redoStack);
    editor.redoStack.clear();
    // The limits let go the oldest steps above the pinned ones (Editor::pushUndo).
    letGoAt_ = std::min(editor.undoPinned, editor.undoStack.size());
    editor.pushUndo(letGo_);
    serial_ = editor.undoStack.empty() ? 0 : editor.undoStack.back().serial;
    if (gather_) {
        editor.undoPinned = editor.undoStack.size();
        pinned_ = true;
    }
}

RunCheckpoint::~RunCheckpoint() { unpin(); }

void RunCheckpoint::unpin() {
    if (!pinned_) return;
    editor_.undoPinned = pinnedWas_;
    pinned_ = false;
}

std::ptrdiff_t RunCheckpoint::ownStepOnTop() {
    std::vector<UndoSnapshot>& stack = editor_.undoStack;
    if (serial_ == 0) return -1;
    for (size_t i = stack.size(); i-- > 0;) {
        if (stack[i].serial != serial_) continue;
        if (gather_) stack.erase(stack.begin() + std::ptrdiff_t(i + 1), stack.end());
        return i + 1 == stack.size() ? std::ptrdiff_t(i) : -1;
    }
    return -1;
}

void RunCheckpoint::giveBackHistory() {
    std::vector<UndoSnapshot>& stack = editor_.undoStack;
    stack.pop_back();
    const auto at = stack.begin() + std::ptrdiff_t(std::min(letGoAt_, stack.size()));
    stack.insert(at, std::make_move_iterator(letGo_.begin()), std::make_move_iterator(letGo_.end()));
}

void RunCheckpoint::giveBackTheRest() {
    letGo_.clear();
    editor_.redoStack = std::move(redo_);
    redo_.clear();
    editor_.modified = wasModified_;
    unpin();
}

void RunCheckpoint::keep() {
    ownStepOnTop(); // the gathered steps go: the run's own takes the whole run back
    unpin();
    // What the run undid inside itself is no state to redo to once its own step stands.
    editor_.redoStack.clear();
    redo_.clear();
    letGo_.clear();
}

void RunCheckpoint::restore() {
    // Only the step this run took: one the memory budget already dropped cannot be put back.
    if (ownStepOnTop() >= 0) {
        // What the run left as it found shares the step's blocks and stays in place.
        const UndoSnapshot current = makeUndoSnapshot(editor_, editor_.undoStack, editor_.redoStack);
        restoreSnapshotOver(editor_.doc, current, editor_.undoStack.back());
        giveBackHistory();
        editor_.documentReplaced = true;
    }
    giveBackTheRest();
    editor_.markChanged(Change::Shown);
    editorHooks().updateTitle(editor_);
}

void RunCheckpoint::drop() {
    if (ownStepOnTop() >= 0) giveBackHistory();
    giveBackTheRest();
    editorHooks().updateTitle(editor_);
}

} // namespace kz
