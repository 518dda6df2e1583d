#pragma once

// How a grading action ends when it changed nothing after all, as the undo rule asks: the
// snapshot taken before the first change is dropped again. A change is marked through
// Editor::markChanged.
namespace kz {

class Editor;

// Removes the newest undo snapshot without restoring it (the drawing did not change since it
// was taken) and puts the modified flag back as it was before the snapshot.
void dropUndoStep(Editor& editor, bool wasModified);

} // namespace kz
