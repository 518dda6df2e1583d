#pragma once
// Terrains of the hydrology tests: regular grids triangulated directly (two triangles per cell,
// in row order, so that triangle and vertex numbers are known), and the three analytic terrains
// of the peer check (tests/data/hydrology/hydrology_terrains.py writes the same formulas).
#include <cmath>
#include <functional>
#include <string>

#include "core/geometry/tin/surface.h"

namespace hydrotest {

// z = f(x, y) on (n + 1) x (n + 1) points step apart from (x0, y0); cell (c, r) holds triangles
// 2 (r n + c) (lower right) and 2 (r n + c) + 1 (upper left).
inline kz::Surface gridSurface(int n, double step, const std::function<double(double, double)>& f, double x0 = 0,
                               double y0 = 0, const std::string& name = "TN") {
    kz::Surface s;
    s.name = name;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const double x = x0 + c * step, y = y0 + r * step;
            s.vertices.push_back({x, y, f(x, y)});
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int32_t a = r * (n + 1) + c, b = a + 1, up = a + n + 1, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    s.buildBorder();
    return s;
}

// The peer terrains, by the names the peer table uses.
inline double peerTerrain(const std::string& name, double x, double y) {
    if (name == "plane") return 100 + 0.05 * x;
    if (name == "cone") return 100 + 0.1 * std::hypot(x - 100, y);
    return 100 + 0.1 * std::fabs(x - 100) + 0.005 * y -
        4 * std::exp(-((x - 100) * (x - 100) + (y - 60) * (y - 60)) / 128);
}

// A peer terrain as the program makes a surface of points: the 1 m grid of points over
// [0, 200]^2, triangulated by the surface build.
inline kz::Surface peerSurface(const std::string& name) {
    kz::Surface s;
    s.name = "TN";
    for (int r = 0; r <= 200; ++r)
        for (int c = 0; c <= 200; ++c) s.vertices.push_back({double(c), double(r), peerTerrain(name, c, r)});
    s.build({}, 0);
    return s;
}

} // namespace hydrotest
