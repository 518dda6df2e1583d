// A compensated plateau (18 trial projections, each with its trial TIN and volume) with a
// 300-vertex outline, and one 10 ha area levelled at its compensated level with slopes, the
// modified terrain and sections, both on a terrain of 1,000,000 points. Each run works on a fresh
// copy of the drawing, made outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/levelling_terrain.h"
#include "core/design/grading/levelling/apply_level.h"
#include "core/design/grading/plateau/plateau.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

using namespace kz;

namespace {

void BM_CompensatedPlateau(benchmark::State& state) {
    std::vector<Vec2> outline;
    for (int i = 0; i < 300; ++i) {
        const double a = i * 2 * 3.141592653589793 / 300, r = 90 + 15 * std::sin(5 * a);
        outline.push_back({1000 + r * std::cos(a), 1000 + r * std::sin(a)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Editor> e = bench::levellingEditor();
        state.ResumeTiming();
        if (!designPlateau(*e, outline, "", 1.0, 1.5)) state.SkipWithError("plateau failed");
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.SetLabel("target < 3 s CPU");
}
// The CPU column counts every thread of the process: the modified terrain is triangulated on several.
BENCHMARK(BM_CompensatedPlateau)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

void BM_LevelTenHectares(benchmark::State& state) {
    grading::LevelSettings params;
    params.slopesToTerrain = true;
    params.modifiedTerrain = true;
    params.sectionGraphs = true;
    const double s = std::sqrt(100000.0);
    const std::vector<Vec3> outline{{800, 800, 0}, {800 + s, 800, 0}, {800 + s, 800 + s, 0}, {800, 800 + s, 0}};
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Editor> e = bench::levellingEditor();
        state.ResumeTiming();
        if (!grading::applyLevel(*e, params, outline, 1, false).ok) state.SkipWithError("levelling failed");
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelTenHectares)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
