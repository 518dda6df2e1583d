#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// The marks of a point cloud denser than the screen as the main view last drew them: per pixel of
// the window, the point marked there (-1 none), with what they were found for. A pan of whole
// pixels moves them and looks only at the cells under the strips it uncovered; any other change
// of the view, of the drawing (its change stamp), of the groups shown or of the point index
// finds them all again. Either way each pixel holds what a search from nothing finds.
struct DensePointMarks {
    std::vector<int32_t> owner; // width x height, row by row
    int32_t width = 0, height = 0;
    double scale = 0, rotation = 0;
    double areaLeft = 0, areaRight = 0; // the drawing area's columns: the view's
    Vec2 origin;                        // the world point at pixel (0, 0)
    uint64_t change = 0;                // Document::changeStamp then
    uint64_t shown = 0;                 // which groups were hidden
    size_t points = 0, moved = 0, oversize = 0;
    const void* boxes = nullptr;
    const void* items = nullptr;
    bool valid = false;
    // How often the marks were found all again and moved by a pan; the tests read them.
    uint64_t builds = 0, shifts = 0;
};

} // namespace kz
