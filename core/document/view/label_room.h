#pragma once
#include <cstdint>
#include <vector>

#include "core/document/view/point_marks_find.h"
#include "core/geometry/base/vec.h"

namespace kz {

struct SpatialIndex;

// Whether the points around a place leave room to read a point label there, measured on the
// point index before any label is placed: its cells gathered k x k into blocks about kBlockPx
// pixels wide (fixed in the drawing, so a pan measures what a frame drawn afresh measures), a
// label of size s can be read where its block holds fewer points than s x s pixels fit in it:
// there the points lie, on average, further apart than the label is high. Where they lie closer,
// every place a label could take covers the marks of several points (a view of a dense cloud has
// more points than pixels), so no label is placed there.
struct LabelRoom {
    static constexpr double kBlockPx = 32;

    // Counts the points the index lists under the view at this scale (pixels per drawing unit).
    // Without an index nothing is measured and every place has room.
    void measure(const SpatialIndex& grid, const Box& view, double scale);
    // The same on a point index's cells (the index itself, or a copy of it).
    void measure(const PointCells& grid, const Box& view, double scale);
    // Room for a label of size s (pixels) at the drawing point p.
    bool at(Vec2 p, double s) const;
    // Room for a label of size s somewhere in the view.
    bool anywhere(double s) const;

    bool measured = false;                                // false: nothing measured
    PointCells cells;                                     // measured on (its arrays read only then)
    int32_t k = 1;                                        // cells a block's side
    int32_t column0 = 0, row0 = 0, columns = 0, rows = 0; // blocks in view
    double pixels = 0;                                    // of a block
    std::vector<uint32_t> points;                         // per block in view, row by row
    uint32_t fewest = 0;
};

} // namespace kz
