#pragma once
#include <functional>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/painter.h"
#include "core/paint/recording_diff.h"

namespace kz {

// The drawing calls a window's last frame left on its surface, so that its next frame draws
// again only where they differ.
struct PatchedFrameMemo {
    bool valid = false;
    double width = 0, height = 0;
    DrawnCalls calls;
};

// One frame of a window of width x height (interface pixels) whose whole content `draw` paints
// (its background first). The calls are recorded (text measured by target) and compared with the
// memo's: on a surface that kept the last frame (kept) and was of the same size, only the
// rectangles where calls were added or left out (or, past the edit search's limit, those of every
// call between the common head and tail) are drawn, each inside beginDamage/endDamage with
// the calls that reach it; else the whole window. The rectangles drawn go to `drawn` (none when
// nothing changed); the memo then describes this frame.
void drawPatchedFrame(Painter& target, double width, double height, bool kept, PatchedFrameMemo& memo,
                      const std::function<void(Painter&)>& draw, std::vector<Box>& drawn);

} // namespace kz
