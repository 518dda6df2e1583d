#pragma once
// The terrain the alignment, profile and corridor benchmarks share: a regular grid of gentle
// waves triangulated directly (two triangles a cell), so that building it stays outside the timing.
#include <cmath>
#include <cstdint>

#include "core/geometry/tin/surface.h"

namespace kz::bench {

inline Surface gridTerrain(int columns, int rows, double dx, double dy, double y0) {
    Surface s;
    s.name = "TN";
    s.vertices.reserve(size_t(columns) * size_t(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double x = -100 + c * dx, y = y0 + r * dy;
            s.vertices.push_back({x, y, 100 + 5 * std::sin(x / 300) + 0.02 * y});
        }
    s.triangles.reserve(size_t(columns - 1) * size_t(rows - 1) * 6);
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            const int32_t a = r * columns + c, b = a + 1, up = a + columns, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    s.buildBorder();
    return s;
}

} // namespace kz::bench
