#pragma once
// The terrain and design pair of the volume benchmarks: about 1,000,000 triangles each over the
// same 3 km square, triangulated differently (a jittered lattice and uniform random points), the
// design crossing the terrain so that most cells hold cut and fill.
#include <cmath>

#include "bench/tin_bench_support.h"
#include "core/geometry/tin/surface.h"

namespace kz::volbench {

inline constexpr size_t kPoints = 501000; // about 1,000,000 triangles
inline constexpr double kSide = 3000;

inline double terrainZ(double x, double y) { return 800 + 25 * std::sin(x / 410.0) * std::cos(y / 370.0) + 0.004 * x; }
inline double designZ(double x, double y) { return 806 + 0.002 * y + 4 * std::sin((x + y) / 95.0); }

inline Surface terrain() {
    Surface s;
    s.name = "TN";
    const double scale = kSide / std::ceil(std::sqrt(double(kPoints)));
    for (const Vec2& p : tinbench::jitteredLattice(kPoints, 71))
        s.vertices.push_back({p.x * scale, p.y * scale, terrainZ(p.x * scale, p.y * scale)});
    s.build({}, 0);
    return s;
}

inline Surface design() {
    Surface s;
    s.name = "PROJETO";
    for (const Vec2& p : tinbench::uniformPoints(kPoints, kSide, 72))
        s.vertices.push_back({p.x, p.y, designZ(p.x, p.y)});
    s.build({}, 0);
    return s;
}

} // namespace kz::volbench
