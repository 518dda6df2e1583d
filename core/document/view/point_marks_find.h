#pragma once
// How the marks of a point cloud denser than the screen are found (one point a pixel, the first
// the index's cells give), on the point index the interface keeps and on the copy of it a frame
// made off the interface thread reads: one search for both, so that either finds the same marks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/geometry/base/spatial_index.h"
#include "core/geometry/base/vec.h"

namespace kz {

class Editor;

// Where the main view puts the drawing on the window: the same arithmetic as
// Editor::worldToScreen and Editor::screenToWorld, held apart from the Editor.
struct ScreenPlacement {
    Vec2 centre;
    double scale = 1, rotation = 0;
    Vec2 anchor;

    Vec2 toScreen(Vec2 p) const {
        double dx = (p.x - centre.x) * scale, dy = (p.y - centre.y) * scale;
        if (!(rotation == 0)) {
            const double c = std::cos(rotation), s = std::sin(rotation);
            const double rx = dx * c - dy * s, ry = dx * s + dy * c;
            dx = rx;
            dy = ry;
        }
        return {anchor.x + dx, anchor.y - dy};
    }
    Vec2 toWorld(Vec2 s) const {
        double dx = (s.x - anchor.x) / scale, dy = (anchor.y - s.y) / scale;
        if (!(rotation == 0)) {
            const double c = std::cos(rotation), sn = std::sin(rotation);
            const double rx = dx * c + dy * sn, ry = -dx * sn + dy * c;
            dx = rx;
            dy = ry;
        }
        return {centre.x + dx, centre.y + dy};
    }
};

// The placement of the editor's view (its centre, scale, turn and anchor).
ScreenPlacement screenPlacement(const Editor& ed);

// A point index's cells as the marks read them: the SpatialIndex's own arrays, or a copy of them.
struct PointCells {
    double originX = 0, originY = 0, cell = 1;
    int32_t columns = 0, rows = 0;
    const int32_t* cellStart = nullptr;
    const int32_t* cellItems = nullptr;
    std::span<const int32_t> oversize, moved;

    static int32_t clampCell(double v, int32_t count) {
        if (!(v >= 0)) return 0;
        if (v >= double(count - 1)) return count - 1;
        return int32_t(v);
    }
    int32_t cellX(double x) const { return clampCell(std::floor((x - originX) / cell), columns); }
    int32_t cellY(double y) const { return clampCell(std::floor((y - originY) / cell), rows); }
};
PointCells cellsOf(const SpatialIndex& grid);

// True when the points in view are denser than the screen for the point index: its cells no
// larger than a pixel, or no larger than two and holding more points under the view than it has
// pixels (a cell then falls on at most 3 x 3 pixels, which its first points fill).
bool denserThanTheScreen(const PointCells& grid, const Box& view, double scale);

// Finds the marks of the pixels x0..x1, y0..y1 of `owner` (width pixels a row; their owners -1):
// of the points in view that are shown (shown(i)), the first found on each pixel, the index's
// cells in order, then the oversize and moved items; at(i) is item i's place. The pixels outside
// the window part count as taken.
template <class At, class Shown> void findDenseMarks(const PointCells& grid, const At& at, const Shown& shown,
                                                     const ScreenPlacement& place, const Box& view, int32_t* owner,
                                                     size_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // True when the point took its pixel.
    auto consider = [&](int32_t i) {
        const Vec2 p = at(i);
        if (!view.contains(p)) return false;
        const Vec2 q = place.toScreen(p);
        if (!(q.x >= x0 && q.y >= y0 && q.x < x1 + 1.0 && q.y < y1 + 1.0)) return false;
        int32_t& o = owner[size_t(q.x) + size_t(q.y) * width];
        if (o >= 0) return false;
        if (!shown(i)) return false;
        o = i;
        return true;
    };
    // Without a rotation a cell's square falls on a known block of at most 2 x 2 pixels: once
    // those of the part are all taken no further point of the cell can take one, so its points
    // are not read.
    const bool square = place.rotation == 0;
    auto full = [&](int32_t col, int32_t row) {
        const Vec2 a = place.toScreen({grid.originX + col * grid.cell, grid.originY + row * grid.cell});
        const Vec2 b = place.toScreen({grid.originX + (col + 1) * grid.cell, grid.originY + (row + 1) * grid.cell});
        const double bx0 = std::max(std::floor(std::min(a.x, b.x) - 1e-6), double(x0));
        const double bx1 = std::min(std::floor(std::max(a.x, b.x) + 1e-6), double(x1));
        const double by0 = std::max(std::floor(std::min(a.y, b.y) - 1e-6), double(y0));
        const double by1 = std::min(std::floor(std::max(a.y, b.y) + 1e-6), double(y1));
        for (double y = by0; y <= by1; ++y)
            for (double x = bx0; x <= bx1; ++x)
                if (owner[size_t(x) + size_t(y) * width] < 0) return false;
        return true;
    };
    // The cells under the part, a pixel wider on every side, within the view.
    Box part;
    for (double x : {x0 - 1.0, x1 + 2.0})
        for (double y : {y0 - 1.0, y1 + 2.0}) part.add(place.toWorld({x, y}));
    part = {std::max(part.xmin, view.xmin), std::max(part.ymin, view.ymin), std::min(part.xmax, view.xmax),
            std::min(part.ymax, view.ymax)};
    if (part.valid() && grid.columns > 0) {
        const int32_t c0 = grid.cellX(part.xmin), c1 = grid.cellX(part.xmax);
        const int32_t r0 = grid.cellY(part.ymin), r1 = grid.cellY(part.ymax);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t col = c0; col <= c1; ++col) {
                const size_t c = size_t(col) + size_t(r) * size_t(grid.columns);
                // The places lie in point order, the cells list them scattered: ask for those a
                // few cells ahead while this one is looked at.
                if (col + 8 <= c1)
                    for (int32_t k = grid.cellStart[c + 8]; k < grid.cellStart[c + 9]; ++k)
                        at.prefetch(grid.cellItems[size_t(k)]);
                const int32_t from = grid.cellStart[c], to = grid.cellStart[c + 1];
                if (from == to || (square && full(col, r))) continue;
                for (int32_t k = from; k < to; ++k) {
                    const int32_t i = grid.cellItems[size_t(k)];
                    if (consider(i) && square && k + 1 < to && full(col, r)) break;
                }
            }
    }
    for (int32_t i : grid.oversize) consider(i);
    for (int32_t i : grid.moved) consider(i);
}

} // namespace kz
