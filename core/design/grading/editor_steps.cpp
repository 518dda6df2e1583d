/*
 * Pops the newest undo snapshot and refreshes the title once the flag is reset; with an empty
 * stack even the flag stays as it is.
 */
#include "core/design/grading/editor_steps.h"

#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/editor/undo_snapshot.h"

namespace kz {

void dropUndoStep(Editor& editor, bool wasModified) {
    if (editor.undoStack.empty()) return;
    editor.undoStack.pop_back();
    editor.modified = wasModified;
    editorHooks().updateTitle(editor);
}

} // namespace kz
