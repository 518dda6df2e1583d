#include "core/document/editor/run_checkpoint.h"

#include <iterator>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"

namespace kz {

RunCheckpoint::RunCheckpoint(Editor& editor) : editor_(editor), wasModified_(editor.modified) {
    redo_ = std::move(editor.redoStack);
    editor.redoStack.clear();
    editor.pushUndo(letGo_);
    serial_ = editor.undoStack.empty() ? 0 : editor.undoStack.back().serial;
}

void RunCheckpoint::keep() {
    redo_.clear();
    letGo_.clear();
}

void RunCheckpoint::restore() {
    std::vector<UndoSnapshot>& stack = editor_.undoStack;
    // Only the step this run took: one the memory budget already dropped cannot be put back.
    if (!stack.empty() && serial_ != 0 && stack.back().serial == serial_) {
        Document restored = restoreSnapshot(stack.back());
        restored.filePath = editor_.doc.filePath;
        restored.recoveryNumber = editor_.doc.recoveryNumber;
        editor_.doc = std::move(restored);
        stack.pop_back();
        stack.insert(stack.begin(), std::make_move_iterator(letGo_.begin()), std::make_move_iterator(letGo_.end()));
        editor_.documentReplaced = true;
    }
    letGo_.clear();
    editor_.redoStack = std::move(redo_);
    redo_.clear();
    editor_.modified = wasModified_;
    editor_.markChanged(Change::Shown);
    editorHooks().updateTitle(editor_);
}

} // namespace kz
