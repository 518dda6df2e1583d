/*
 * Gives access to the snap state, which is the editor's snap engine itself, and changes its
 * one-shot mode and hover data.
 */
#include "core/commands/snap/snap.h"

#include "core/document/editor/editor.h"

namespace kz {

SnapState& snapState(Editor& editor) { return editor.snapEngine; }

const SnapState& snapState(const Editor& editor) { return editor.snapEngine; }

void setOneShotSnap(Editor& editor, uint32_t mode) {
    // Bits outside kSnapAllModes are dropped before the update runs.
    snapState(editor).oneShotMode = mode & kSnapAllModes;
    editor.updateSnap();
}

void clearSnapHover(Editor& editor) {
    editor.snapEngine.hoverPointCode = 0;
    editor.snapEngine.candidatePending = false;
    snapState(editor).hoverSnapPoint = {1e300, 1e300};
}

} // namespace kz
