#pragma once
// The drawing as the undo baseline holds it, for what is made off the interface thread from it:
// taken when the drawing was opened (Editor::takeUndoBaseline), its points in chunks and its
// surfaces' heavy data in blocks that no one changes, let go at the first undo step.
#include <memory>

namespace kz {

class Editor;
struct Surface;
struct SurfHeavy;

// True while the undo baseline holds the drawing as it is: nothing told a change of the drawing
// since it was taken (Editor::modified), and it holds as many points.
bool baselineHoldsTheDrawing(const Editor& ed);

// The baseline's block of the surface's heavy data, while it holds the drawing; null otherwise.
std::shared_ptr<const SurfHeavy> baselineSurface(const Editor& ed, const Surface& surface);

} // namespace kz
