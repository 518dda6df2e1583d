#pragma once
#include <cstdint>
#include <vector>

#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The image of the point markers (lines only: no labels, no dots, nothing else between them) as
// the main view last handed it to the painter, with what it was drawn for. A pan of whole pixels
// moves it and draws again only the strips it uncovered and the edges of the view, where points
// came in or went out; any other change of the view, of the drawing (its change stamp), of the
// groups shown or of the point index draws it all again. Either way each pixel is what a frame
// drawn afresh gives it.
struct PointMarkImage {
    std::vector<uint32_t> pixels; // key.width x key.height, row by row, 0xAARRGGBB
    PointViewKey key;
    double annotation = 0, labelSize = 0; // the annotation factor and default label size then
    Vec2 origin;                          // the world point at pixel (0, 0)
    Box view;                             // Editor::viewRect then
    size_t lines = 0; // at least the marker lines of the shown points in view (a pan may only bound them)
    double reach = 0; // how far from its point a marker's pixels can lie, in pixels
    bool valid = false;
    // How often the image was drawn all again and moved by a pan; the tests read them.
    uint64_t builds = 0, shifts = 0;
};

} // namespace kz
