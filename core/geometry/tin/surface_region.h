#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry/base/vec.h"

// The part of a surface a drawing read (part_reads.h): the triangles that answered its queries,
// each kept by a point inside it, and, as square cells of the plane, the places where none
// answered and the boxes it walked by place. Its stamp is made from the triangles that hold those
// points now and those that meet the cells now, each by its three corners, so that an edit of the
// surface away from what was read leaves it as it was, and one of a triangle read, or a triangle
// that comes to cover a place that had none, changes it. The side of the cells is half the
// surface's grid index cell; a region of more triangles than a record keeps one by one keeps them
// in its cells too (and then an edit of a neighbour of theirs changes it), and one of more runs of
// cells than it keeps is kept in cells twice as large, then four times, until it fits.
namespace kz {

struct Surface;

struct SurfaceRegion {
    double cell = 0;
    bool indexCell = false;   // the side of the surface's grid index was read too: it is stamped
    bool heightRange = false; // and its least and greatest heights
    // Per row of cells (y / cell, floored), the runs of columns [from, to], rows ascending and the
    // runs of a row ascending and apart.
    struct Run {
        int64_t row = 0, from = 0, to = 0;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    // A point for each triangle read, where what it read of it stands: inside it (on a micrometre
    // grid) where all three corners weighed, the midpoint of the edge where two did (a query on
    // the edge), the corner where one did; each ascending.
    std::vector<Vec2> inside, onEdges, atCorners;
    bool operator==(const SurfaceRegion&) const = default;
};

// Runs of cells and triangles one by one a region keeps at most.
inline constexpr size_t kMaxRegionRuns = 4096;
inline constexpr size_t kMaxRegionTriangles = 8192;

// The side of the cells of a region read from s as it is now: half its grid index cell (0 for a
// surface without one, whose reads are then kept whole).
double regionCellOf(const Surface& s);
// The region of the triangles of s (indices into its triangles, with the corners of each that
// weighed: bits 0, 1, 2 in its list's order), of the places where none answered and of the boxes
// read, in cells of side `cell`, made coarser as the record needs. False when there is no finite
// cell to keep it in.
bool regionOf(const Surface& s, const std::vector<int32_t>& triangles, const std::vector<uint8_t>& corners,
              const std::vector<Vec2>& misses, const std::vector<Box>& boxes, double cell, SurfaceRegion& out);
// The stamp of what s holds in the region now: at each of its points the corners whose heights
// weigh there (a height there is theirs alone), and the triangles meeting its cells, each by its
// corners, in no order of the lists; the grid index's side and the least and greatest heights
// when the region read them.
uint64_t regionStamp(const Surface& s, const SurfaceRegion& region);
// The stamp of the whole mesh: every vertex and triangle as the lists hold them.
uint64_t wholeSurfaceStamp(const Surface& s);

// "cell flags|x,y dx,dy ...|x,y x,y|x,y x,y|row:from-to,from-to;row:..." with the cell written
// exactly, the flags 1 for the grid index's side and 2 for the heights' range, the points inside
// in micrometres, each after the first from the one before, and those on edges and at corners
// written exactly; false for a text that
// does not read as a region.
std::string regionText(const SurfaceRegion& region);
bool readRegionText(std::string_view text, SurfaceRegion& region);

} // namespace kz
