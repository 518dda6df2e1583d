#pragma once
#include <cstdint>
#include <vector>

#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The marks of a point cloud denser than the screen as the main view last drew them: per pixel of
// the window, the point marked there (-1 none), with what they were found for. A pan of whole
// pixels moves them and looks only at the cells under the strips it uncovered; any other change
// of the view, of the drawing (its change stamp), of the groups shown or of the point index
// finds them all again. Either way each pixel holds what a search from nothing finds.
struct DensePointMarks {
    std::vector<int32_t> owner; // key.width x key.height, row by row
    PointViewKey key;
    Vec2 origin; // the world point at pixel (0, 0)
    bool valid = false;
    // How often the marks were found all again and moved by a pan; the tests read them.
    uint64_t builds = 0, shifts = 0;
};

} // namespace kz
