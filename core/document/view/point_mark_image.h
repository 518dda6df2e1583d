#pragma once
#include <cstdint>
#include <vector>

#include "core/document/view/point_view_key.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The image of one view's point markers (lines only: no labels, no dots, nothing else between
// them), or of their dots (dots only, of a cloud not denser than the screen), as the main view
// handed it to the painter, with what it was drawn for.
struct PointMarkView {
    std::vector<uint32_t> pixels; // key.width x key.height, row by row, 0xAARRGGBB
    PointViewKey key;
    double annotation = 0, labelSize = 0; // the annotation factor and default label size then
    Vec2 origin;                          // the world point at pixel (0, 0)
    Box view;                             // Editor::viewRect then
    size_t lines = 0;  // at least the lines (or dots) of the shown points in view: a pan may only bound them
    double reach = 0;  // how far from its point a marker's pixels can lie, in pixels
    bool dots = false; // an image of dots
    size_t bytes() const { return pixels.size() * sizeof(uint32_t); }
};

// The image as the main view last handed it over. A pan of whole pixels moves it and draws again
// only the strips it uncovered and the edges of the view, where points came in or went out; any
// other change of the view, of the drawing (its change stamp), of the groups shown or of the point
// index draws it all again. Either way each pixel is what a frame drawn afresh gives it.
struct PointMarkImage : PointMarkView {
    bool valid = false;
    // How often the image was drawn all again and moved by a pan; the tests read them.
    uint64_t builds = 0, shifts = 0;

    // The images of earlier views of this drawing and window, kept so that a view the user comes
    // back to is moved from the nearest of them (earlier_views.h), the oldest first.
    using Earlier = PointMarkView;
    std::vector<Earlier> earlier;
    uint64_t earlierTaken = 0; // shifts that moved an earlier view's image; the tests read it
};

} // namespace kz
