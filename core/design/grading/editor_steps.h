#pragma once

// The two ways a grading action ends besides changing the drawing, as the undo rule asks: a
// snapshot taken before the first change is dropped again when nothing changed after all.
namespace kz {

class Editor;

// Removes the newest undo snapshot without restoring it (the drawing did not change since it
// was taken) and puts the modified flag back as it was before the snapshot.
void dropUndoStep(Editor& editor, bool wasModified);

// The drawing changed outside an undo step of its own: modified, and redrawn.
void markDrawingChanged(Editor& editor);

} // namespace kz
