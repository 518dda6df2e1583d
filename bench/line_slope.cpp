// TALUDELR's worker on a 2 km line (about 400 samples) over a terrain of 5,000,000 points: the
// daylight search, the group, the "TALUDE-" surface and its volume row against the terrain (the
// target is under half a second). And LRSUP on a line of 10,000 vertices with vertices inserted
// every metre from a terrain of 1,000,000 points (the same target). Each run starts from the same
// drawing: the change is undone outside the timing.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "bench/grid_terrain.h"
#include "core/design/featurelines/line_slope.h"
#include "core/design/featurelines/surface_elevations.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"

namespace {

void BM_LineSlope2kmOn5MPoints(benchmark::State& state) {
    kz::Editor ed;
    ed.doc.surfaces.push_back(kz::bench::gridTerrain(2500, 2000, 1, 1, 0)); // 5,000,000 points, 1 m apart
    kz::Entity line = kz::makeEntity(kz::EntPolyline, "0");
    for (int i = 0; i <= 20; ++i) line.vertices.push_back({100.0 + 100 * i, 1000.0 + (i % 2) * 40, 0});
    const int32_t id = ed.doc.addEntity(line).id;
    ed.doc.assignIds();
    kz::LineSlopeParams& p = kz::lineSlopeParams();
    p.topMode = 1;
    p.topElevation = 120; // the terrain waves 5 m about 120 here: cut and fill
    p.platformWidth = 10;
    size_t sections = 0;
    for (auto _ : state) {
        std::string message;
        const int32_t daylight = kz::buildLineSlope(ed, id, {1000, 900}, message);
        if (daylight == 0) {
            state.SkipWithError(message.c_str());
            break;
        }
        state.PauseTiming();
        sections = ed.doc.findEntity(daylight)->vertices.size();
        ed.undo();
        state.ResumeTiming();
    }
    state.counters["sections"] = double(sections);
}

void BM_SurfaceElevations10kVertices(benchmark::State& state) {
    kz::Editor ed;
    ed.doc.surfaces.push_back(kz::bench::gridTerrain(1000, 1000, 2, 2, 0)); // 1,000,000 points, 2 m apart
    // A serpentine of 10,000 vertices 5 m apart: 50 km, about 40,000 vertices inserted.
    kz::Entity line = kz::makeEntity(kz::EntPolyline, "0");
    for (int i = 0; i < 10000; ++i) {
        const int row = i / 200, k = i % 200;
        line.vertices.push_back({50.0 + 5 * (row % 2 == 0 ? k : 199 - k), 20.0 + 38 * row, 0});
    }
    const int32_t id = ed.doc.addEntity(line).id;
    ed.doc.assignIds();
    const std::set<int32_t> ids{id};
    for (auto _ : state) {
        if (kz::featureLinesFromSurface(ed, ids, 1) != 1) {
            state.SkipWithError("LRSUP changed no line");
            break;
        }
        state.PauseTiming();
        ed.undo();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LineSlope2kmOn5MPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceElevations10kVertices)->Unit(benchmark::kMillisecond);
