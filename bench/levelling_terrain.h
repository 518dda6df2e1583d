#pragma once
// The terrain the levelling benchmarks share: 1,000,000 jittered points over 2 km of gentle waves
// and a slight tilt, triangulated once per process, and an editor holding a fresh copy of it, made
// outside the timing.
#include <cmath>
#include <memory>

#include "bench/tin_bench_support.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace kz::bench {

inline constexpr size_t kLevellingPoints = 1000000;
inline constexpr double kLevellingSide = 2000;

inline double levellingTerrainZ(double x, double y) {
    return 500 + 12 * std::sin(x / 310.0) * std::cos(y / 270.0) + 0.01 * x;
}

inline const Surface& levellingTerrain() {
    static const Surface s = [] {
        Surface t;
        t.name = "TN";
        const double scale = kLevellingSide / std::ceil(std::sqrt(double(kLevellingPoints)));
        for (const Vec2& p : tinbench::jitteredLattice(kLevellingPoints, 83))
            t.vertices.push_back({p.x * scale, p.y * scale, levellingTerrainZ(p.x * scale, p.y * scale)});
        t.build({}, 0);
        return t;
    }();
    return s;
}

inline std::unique_ptr<Editor> levellingEditor() {
    auto e = std::make_unique<Editor>();
    e->doc.surfaces.push_back(levellingTerrain());
    e->doc.assignIds();
    return e;
}

} // namespace kz::bench
