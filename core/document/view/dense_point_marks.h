#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The marks of a point cloud denser than the screen as the main view last drew them: per pixel of
// the window, the point marked there (-1 none), with what they were found for. A pan of whole
// pixels (of a view not rotated) moves them and looks only at the cells under the strips it
// uncovered and the columns it moved across the view's sides; any other change
// of the view, of the drawing (its change stamp), of the groups shown or of the point index
// finds them all again. Either way each pixel holds what a search from nothing finds.
struct DensePointMarks {
    std::vector<int32_t> owner; // key.width x key.height, row by row
    PointViewKey key;
    Vec2 origin; // the world point at pixel (0, 0)
    bool valid = false;
    // How the last frame found them: moved by a pan of whole pixels (by movedX, movedY), or all
    // found again.
    bool moved = false;
    int32_t movedX = 0, movedY = 0;
    std::vector<std::array<int32_t, 4>> refound; // pixels x0, y0, x1, y1 found again by that pan
    // How often the marks were found all again and moved by a pan; the tests read them.
    uint64_t builds = 0, shifts = 0;

    // The image of their dots as the main view last handed it over, when every mark was a dot and
    // nothing else came among them, with the annotation factor and default label size then. A pan
    // that moves the marks moves it and paints again only what the marks' strips reach; anything
    // that finds the marks again draws it all again. Either way each pixel is what a frame drawn
    // afresh gives it.
    std::vector<uint32_t> dots; // key.width x key.height, row by row, 0xAARRGGBB
    bool dotsValid = false;
    double dotsAnnotation = 0, dotsLabelSize = 0;
    uint64_t dotBuilds = 0, dotShifts = 0; // the tests read them
};

} // namespace kz
