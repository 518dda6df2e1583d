#pragma once
#include <cstdint>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/base/vec.h"

// What the platform commands draw under the cursor while they wait: the end that becomes station
// 0, the contour edge a click takes, the width of a one-sided platform and the direction of a
// fall. They only draw, on the screen painter in pixels, and cost the same for any line length.
namespace kz {

class Editor;
class Painter;

// PLATAFORMA and TALUDE at step (1: the centre line's station-0 end; 2 and 3: the contour's ends).
void previewPlatformEnds(Editor& editor, Painter& painter, Vec2 cursor, int32_t step);

// The edge line's alignment, kept by the running command while the drawing does not change.
struct EdgePreviewCache {
    int32_t lineId = 0;
    uint64_t stamp = 0;
    bool valid = false;
    Alignment edge;
};

// Builds the cache for the edge line now (when the line is chosen), so that no repaint pays for it;
// nothing when it is already up to date.
void prepareEdgePreview(const Editor& editor, int32_t lineId, EdgePreviewCache& cache);

// PLATAFORMALADO at step 1: the edge line lineId offset to the cursor, dashed, with the width.
void previewSideWidth(Editor& editor, Painter& painter, Vec2 cursor, int32_t step, int32_t lineId,
                      EdgePreviewCache& cache);

// CAIMENTOPLATAFORMA at step 1: an arrow from the high point to the cursor with the fall.
void previewFallDirection(Editor& editor, Painter& painter, Vec2 cursor, int32_t step, Vec2 highPoint);

} // namespace kz
