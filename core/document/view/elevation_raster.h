#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

// One elevation-map raster: vertex positions in raster pixels with their ramp parameters and
// shades, and the triangles to paint (three vertex indices each).
struct ElevationRaster {
    int32_t width = 0, height = 0;
    int32_t scheme = 0, bands = 0;
    uint32_t alpha = 255;
    const std::vector<Vec2>* positions = nullptr;
    const std::vector<float>* parameters = nullptr;
    const std::vector<float>* shades = nullptr;
    const std::vector<int32_t>* triangles = nullptr;
    // When given, only these triangles (ascending) are painted: the others meet no pixel of the
    // window. Their corners' positions must be set; the rest of positions may hold anything.
    const std::vector<int32_t>* only = nullptr;
    // When set (x0 <= x1), only the pixels of columns x0..x1 and rows y0..y1 are cleared and
    // painted, the rest of the pixels are kept (they must already be width x height).
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    // Whole numbers: pixel (col, row) has its centre at (col + offsetX + 0.5, row + offsetY + 0.5)
    // in the positions' coordinates. A pixel's colour is worked out from those coordinates alone,
    // so two rasters whose offsets differ by whole pixels, of the same positions, agree bit for
    // bit where they overlap (a kept image moved by a pan and its strips are a rebuild).
    double offsetX = 0, offsetY = 0;
    // When given and set (the frame it paints is no longer wanted), the call ends early, the
    // pixels left as they happen to be.
    const std::atomic<bool>* cancel = nullptr;
};

// A triangle that may paint a pixel, with the rows and columns it may touch.
struct TriangleRows {
    int32_t triangle = 0;
    int32_t first = 0, last = -1;
    int32_t firstColumn = 0, lastColumn = -1;
};

// Triangles taken per block when the candidates are sorted out side by side.
inline constexpr size_t kElevationBlockTriangles = 65536;

// Work space of rasterizeElevation, kept between calls so that a redraw reuses it: per block of
// triangles and per painting thread, in order, the triangles that may paint a pixel of that
// thread's tiles.
struct ElevationRasterWork {
    std::vector<std::vector<TriangleRows>> blocks;
    size_t heldBytes() const;
};

// Rows of one tile: the raster is painted in horizontal tiles of this height, dealt out to the
// work threads in turn; a window of fewer tiles than threads (a pan's strip along the rows) cuts
// them across into parts of columns as well.
inline constexpr int32_t kElevationTileRows = 32;

// Paints the triangles into pixels (0xAARRGGBB, width x height, cleared first). A pixel belongs
// to a triangle when its centre lies inside; a centre on an edge goes to the triangle for which
// that edge runs up the raster or along +x, so a shared edge is painted once. Later triangles
// overwrite earlier ones. A triangle whose box spans at most 5 pixels, or nearly uniform, takes
// one colour. Large rasters are painted in tiles on several threads (at most kz::workThreads());
// the pixels do not depend on how many.
void rasterizeElevation(const ElevationRaster& raster, std::vector<uint32_t>& pixels, ElevationRasterWork& work);
void rasterizeElevation(const ElevationRaster& raster, std::vector<uint32_t>& pixels);

// Sizes v to n elements; when it holds much more memory than n needs (a smaller view after a
// larger one) the memory is given back first. Elements kept keep their values.
template <class T> void sizeBuffer(std::vector<T>& v, size_t n) {
    constexpr size_t slack = 16384 / sizeof(T) + 1;
    if (v.capacity() > n + n / 4 + slack) std::vector<T>().swap(v);
    v.resize(n);
}

} // namespace kz
