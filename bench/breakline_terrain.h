#pragma once
// The terrain of the surface benchmarks: uniform points over 1 km^2 on rolling relief, an outer
// boundary and a hole, maximum edge 30 m, and wavy breaklines of 200 edges on the same relief.
#include <cmath>
#include <vector>

#include "bench/tin_bench_support.h"
#include "core/geometry/tin/surface.h"

namespace kz::tinbench {

inline double relief(double x, double y) { return 50 + 45 * std::sin(x / 157.0) * std::cos(y / 131.0) + 0.004 * x; }

inline Surface terrain(size_t n) {
    Surface s;
    for (const Vec2& p : uniformPoints(n, 1000, 45)) s.vertices.push_back({p.x, p.y, relief(p.x, p.y)});
    s.maxEdge = 30;
    // An outer boundary of 240 vertices and a hole of 60.
    std::vector<Vec2> outer, hole;
    for (int i = 0; i < 240; ++i) {
        const double a = i * 6.283185307179586 / 240, r = 470 + 25 * std::sin(7 * a);
        outer.push_back({500 + r * std::cos(a), 500 + r * std::sin(a)});
    }
    for (int i = 0; i < 60; ++i) {
        const double a = i * 6.283185307179586 / 60;
        hole.push_back({620 + 60 * std::cos(a), 380 + 40 * std::sin(a)});
    }
    s.boundaries = {outer, hole};
    s.boundaryKinds = {0, 1};
    return s;
}

inline std::vector<std::vector<Vec3>> breaklines(int lines) {
    auto out = wavyBreaklines(lines, 200, 1000);
    for (auto& line : out)
        for (Vec3& v : line) v.z = relief(v.x, v.y);
    return out;
}

} // namespace kz::tinbench
