#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/geometry/base/split_ranges.h"
#include "core/geometry/base/vec.h"

namespace kz {

// The move d of a view in raster pixels as whole pixels; false when it is not whole (within
// 1e-6 of a pixel).
inline bool wholePixels(Vec2 d, int32_t& dx, int32_t& dy) {
    const double rx = std::round(d.x), ry = std::round(d.y);
    if (!(std::fabs(d.x - rx) < 1e-6 && std::fabs(d.y - ry) < 1e-6) || !(std::fabs(rx) < 1e9 && std::fabs(ry) < 1e9))
        return false;
    dx = static_cast<int32_t>(rx);
    dy = static_cast<int32_t>(ry);
    return true;
}

// Moves a w x h raster (row by row) by whole pixels, new(x, y) = old(x - dx, y - dy) with
// |dx| < w and |dy| < h, and hands each strip it uncovered to strip(x0, y0, x1, y1) (pixels
// x0..x1, y0..y1, as the move left them), which must fill it.
template <class T, class Strip> void shiftRaster(T* px, int32_t w, int32_t h, int32_t dx, int32_t dy, const Strip& strip) {
    const size_t width = size_t(w), keep = size_t(w - std::abs(dx));
    // Rows are taken in the order that reads each before it is overwritten.
    auto moveRow = [&](int32_t y) {
        T* to = px + size_t(y) * width;
        const T* from = px + size_t(y - dy) * width;
        if (dx >= 0) std::memmove(to + dx, from, keep * sizeof(T));
        else std::memmove(to, from - dx, keep * sizeof(T));
    };
    if (dy > 0)
        for (int32_t y = h - 1; y >= dy; --y) moveRow(y);
    else
        for (int32_t y = 0; y < h + dy; ++y) moveRow(y);
    const int32_t keptTop = dy > 0 ? dy : 0, keptBottom = (dy < 0 ? h + dy : h) - 1;
    if (dy > 0) strip(0, 0, w - 1, dy - 1);
    if (dy < 0) strip(0, h + dy, w - 1, h - 1);
    if (dx > 0 && keptTop <= keptBottom) strip(0, keptTop, dx - 1, keptBottom);
    if (dx < 0 && keptTop <= keptBottom) strip(w + dx, keptTop, w - 1, keptBottom);
}

// Fills the w x h raster `to` (row by row) from the sw x sh raster `from`: each pixel takes the
// pixel of `from` under its centre, the centre of pixel (x, y) lying at o + x ax + y ay in from's
// pixels, or `none` off it; rows side by side. The quick image of a scale a view keeps nothing of.
template <class T> void takeNearestPixels(const T* from, int32_t sw, int32_t sh, T* to, int32_t w, int32_t h, Vec2 o,
                                          Vec2 ax, Vec2 ay, T none) {
    // An unturned view: each column takes the same column of `from` in every row, found once
    // (by the same steps along the row as below, so the same pixels).
    if (ax.y == 0 && ay.x == 0 && w > 0) {
        std::vector<int32_t> column(static_cast<size_t>(w));
        double qx = o.x;
        for (int32_t x = 0; x < w; ++x, qx += ax.x) {
            const double fx = std::floor(qx);
            column[size_t(x)] = fx >= 0 && fx < sw ? int32_t(fx) : -1;
        }
        splitRanges(size_t(std::max(h, 0)), 64, [&](size_t row0, size_t row1) {
            for (size_t y = row0; y < row1; ++y) {
                const double fy = std::floor(o.y + ay.y * double(y));
                T* line = to + y * size_t(w);
                if (!(fy >= 0 && fy < sh)) {
                    std::fill(line, line + w, none);
                    continue;
                }
                const T* source = from + size_t(fy) * size_t(sw);
                for (int32_t x = 0; x < w; ++x) line[x] = column[size_t(x)] >= 0 ? source[column[size_t(x)]] : none;
            }
        });
        return;
    }
    splitRanges(size_t(std::max(h, 0)), 64, [&](size_t row0, size_t row1) {
        for (size_t y = row0; y < row1; ++y) {
            Vec2 q = o + ay * double(y);
            T* line = to + y * size_t(w);
            for (int32_t x = 0; x < w; ++x, q += ax) {
                const double fx = std::floor(q.x), fy = std::floor(q.y);
                line[x] = fx >= 0 && fy >= 0 && fx < sw && fy < sh ? from[size_t(fx) + size_t(fy) * size_t(sw)] : none;
            }
        }
    });
}

} // namespace kz
