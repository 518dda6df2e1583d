// The boundary search behind a click inside an area. Target: 400,000 contour segments in view
// answered in under 1 s (bench/boundary_search_shapely.py times shapely's polygonize of the same
// segments for comparison).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/commands/hatch/hatch_commands.h"
#include "core/document/view/spatial_index_check.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// 100 wavy closed contours of 4,000 vertices each around the origin, 10 units apart.
std::unique_ptr<kz::Editor> contours() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    for (int ring = 1; ring <= 100; ++ring) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "CURVAS");
        e.closed = true;
        for (int k = 0; k < 4000; ++k) {
            const double a = kTwoPi * k / 4000, r = ring * 10.0 + 2 * std::sin(7 * a + ring);
            e.vertices.push_back({r * std::cos(a), r * std::sin(a), double(ring)});
        }
        ed->doc.addEntity(e);
    }
    ed->zoomExtents();
    kz::ensureSpatialIndex(*ed);
    return ed;
}

void BM_BoundaryAmongContours(benchmark::State& state) {
    static std::unique_ptr<kz::Editor> ed = contours();
    std::vector<std::vector<kz::Vec2>> loops;
    std::string error;
    bool ok = false;
    for (auto _ : state) {
        ok = kz::findHatchBoundary(*ed, {505, 0}, loops, error, true);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["found"] = ok ? 1 : 0;
    state.counters["loops"] = double(loops.size());
}

} // namespace

BENCHMARK(BM_BoundaryAmongContours)->Unit(benchmark::kMillisecond);
