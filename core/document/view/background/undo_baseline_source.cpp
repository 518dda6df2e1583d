/*
 * Compares the latest undo baseline with the live document by its modified flag, point count and
 * surface count, and hands out a surface's shared heavy block when all of them agree.
 */
#include "core/document/view/background/undo_baseline_source.h"

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"

namespace kz {

bool baselineHoldsTheDrawing(const Editor& ed) {
    if (ed.undoBaseline.empty() || ed.modified) return false;
    const UndoSnapshot& base = ed.undoBaseline.back();
    size_t points = 0;
    for (const auto& chunk : base.pointChunks) points += chunk ? chunk->size() : 0;
    return points == ed.doc.points.size() && base.surfaceHeavy.size() == ed.doc.surfaces.size();
}

std::shared_ptr<const SurfHeavy> baselineSurface(const Editor& ed, const Surface& surface) {
    if (!baselineHoldsTheDrawing(ed)) return nullptr;
    const UndoSnapshot& base = ed.undoBaseline.back();
    // The surface is found by its address, so a copy of it gives null; the id at the same index
    // must match too.
    for (size_t j = 0; j < ed.doc.surfaces.size(); ++j)
        if (&ed.doc.surfaces[j] == &surface && j < base.document.surfaces.size() &&
            base.document.surfaces[j].id == surface.id)
            return base.surfaceHeavy[j];
    return nullptr;
}

} // namespace kz
