#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The marks of one view of a point cloud denser than the screen: per pixel of the window, the
// point marked there (-1 none), with what they were found for, and the image of their dots as
// the main view handed it over, when every mark was a dot and nothing else came among them, with
// the annotation factor and default label size then.
struct DensePointMarksView {
    std::vector<int32_t> owner; // key.width x key.height, row by row
    PointViewKey key;
    Vec2 origin;                // the world point at pixel (0, 0)
    std::vector<uint32_t> dots; // key.width x key.height, row by row, 0xAARRGGBB
    bool dotsValid = false;
    double dotsAnnotation = 0, dotsLabelSize = 0;
    size_t bytes() const { return owner.size() * sizeof(int32_t) + dots.size() * sizeof(uint32_t); }
};

// The marks as the main view last drew them. A pan of whole pixels (of a view not rotated) moves
// them and looks only at the cells under the strips it uncovered and the columns it moved across
// the view's sides; any other change of the view, of the drawing (its change stamp), of the groups
// shown or of the point index finds them all again. Either way each pixel holds what a search
// from nothing finds. A pan that moves the marks moves the image of their dots and paints again
// only what the marks' strips reach; anything that finds the marks again draws it all again.
// Either way each pixel is what a frame drawn afresh gives it.
struct DensePointMarks : DensePointMarksView {
    bool valid = false;
    // How the last frame found them: moved by a pan of whole pixels (by movedX, movedY), or all
    // found again.
    bool moved = false;
    int32_t movedX = 0, movedY = 0;
    std::vector<std::array<int32_t, 4>> refound; // pixels x0, y0, x1, y1 found again by that pan
    // How often the marks were found all again and moved by a pan, and their dots drawn all again
    // and moved; the tests read them.
    uint64_t builds = 0, shifts = 0, dotBuilds = 0, dotShifts = 0;

    // The marks (and their dots) of earlier views of this drawing and window, kept so that a view
    // the user comes back to is moved from the nearest of them (earlier_views.h), the oldest first.
    using Earlier = DensePointMarksView;
    std::vector<Earlier> earlier;
    uint64_t earlierTaken = 0; // shifts that moved an earlier view's marks; the tests read it
};

} // namespace kz
