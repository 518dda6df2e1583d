// The natural-terrain checks of verifyProject on a terrain of 10,000,000 triangles (one zone
// pass per slope band; target under 4 s), and slopeZones alone on 2,000,000 triangles, to set
// beside scipy.sparse.csgraph.connected_components on the triangle-vertex graph of the same mesh.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/document/model/document.h"
#include "core/norms/project_checks.h"
#include "core/norms/slope_zones.h"

using namespace kz;

namespace {

// A hilly grid of n x n cells of 1 m: ridges steep enough to fall in every band.
Surface hills(int n) {
    Surface s;
    s.name = "TN";
    s.vertices.reserve(size_t(n + 1) * size_t(n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            s.vertices.push_back({double(i), double(j), 40 * std::sin(i / 37.0) * std::cos(j / 53.0)});
    s.triangles.reserve(size_t(n) * size_t(n) * 6);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            for (int32_t k : {a, b, c, a, c, d}) s.triangles.push_back(k);
        }
    s.buildBorder();
    return s;
}

void VerifyProjectTerrain10M(benchmark::State& state) {
    static Document doc = [] {
        Document d;
        d.surfaces.push_back(hills(2237)); // 10,008,338 triangles
        return d;
    }();
    NormProfile p;
    p.rodovia = false;
    p.taludes = false;
    p.terrenoNatural = true;
    for (auto _ : state) benchmark::DoNotOptimize(verifyProject(doc, p));
}
BENCHMARK(VerifyProjectTerrain10M)->Unit(benchmark::kMillisecond)->Iterations(3);

void SlopeZones2M(benchmark::State& state) {
    static const Surface s = hills(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(slopeZones(s, [](uint64_t, double g, Vec2) { return g >= 0.25; }));
}
BENCHMARK(SlopeZones2M)->Unit(benchmark::kMillisecond);

} // namespace
