// A 2 km platform of 400 sections rebuilt in place with every drawing on (plan annotation,
// profiles of the axis and edges, 400 cross-section cells with bands, the three tables and the A1
// sheet: about 100,000 entities) against the same rebuild without drawings. The drawings should
// cost under 2 s more. And the DXF export of those drawings with and without their fills. The
// terrain is made once, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <sstream>
#include <vector>

#include "bench/grid_terrain.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/io/dxf/dxf_write.h"

using namespace kz;

namespace {

struct Scene {
    Editor editor;
    VolAxisParams params;
    explicit Scene(bool drawings, double length = 2000) {
        editor.doc.surfaces.push_back(bench::gridTerrain(441, 101, 5, 2, 900));
        editor.doc.assignIds();
        Entity centre = makeEntity(EntPolyline, "0");
        centre.vertices = {{0, 1000, 0}, {length / 2, 1010, 0}, {length, 1000, 0}};
        params.axis = editor.doc.addEntity(centre).id;
        params.z0 = 101;
        params.slope = 0.2;
        params.talude = true;
        params.cmp = false;
        params.step = 5;
        params.secInt = 5;
        params.stInt = 20;
        params.cross = 3;
        params.sheet = drawings;
        params.plan = drawings;
        params.profile = params.sections = drawings;
        params.tSum = params.tVol = params.tCot = drawings;
    }
    void build() {
        VolAxisParams p = params;
        p.idx = editor.doc.meta.count("VOLEIXO:1") ? 1 : 0;
        if (p.idx) p.sheetName = readVolAxisParams(editor.doc.meta["VOLEIXO:1"]).sheetName;
        setCurrentPlatform(editor, p);
        runVolAxis(editor, params.sheet, {0, 600});
        // Each round measures one build against the step before it, not a growing history.
        if (editor.undoStack.size() > 1) editor.undoStack.erase(editor.undoStack.begin());
    }
};

void BM_PlatformRebuildWithoutDrawings(benchmark::State& state) {
    static Scene s(false);
    for (auto _ : state) {
        s.build();
        state.counters["entities"] = double(s.editor.doc.entities.size());
    }
}
BENCHMARK(BM_PlatformRebuildWithoutDrawings)->Unit(benchmark::kMillisecond);

void BM_PlatformRebuildWithEveryDrawing(benchmark::State& state) {
    static Scene s(true);
    for (auto _ : state) {
        s.build();
        state.counters["entities"] = double(s.editor.doc.entities.size());
    }
}
BENCHMARK(BM_PlatformRebuildWithEveryDrawing)->Unit(benchmark::kMillisecond);

// The DXF export of the report drawings (about 2,700 small solid fills: section cells, arrowheads)
// against the export of the same drawing without its fills; the fills should cost under 3 times
// the rest. Args: the platform's length (m) and the version (0: R12, 1: R2000).
void BM_PlatformReportDxf(benchmark::State& state) {
    Scene s(true, double(state.range(0)));
    s.build();
    const Document& full = s.editor.doc;
    Document bare = full;
    std::vector<int32_t> fills;
    for (const Entity& e : bare.entities.items())
        if (e.type == EntHatch) fills.push_back(e.id);
    std::sort(fills.begin(), fills.end());
    bare.eraseObjects(fills);
    auto write = [&state](const Document& d) {
        std::ostringstream out;
        if (state.range(1) == 1) writeDXF2000Stream(d, out);
        else writeDXF12Stream(d, out);
        return out.str().size();
    };
    // The writer runs on this thread alone: its processor time, which other work on the machine
    // does not stretch.
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double withFills = 0, without = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double t0 = now();
        benchmark::DoNotOptimize(write(full));
        const double t1 = now();
        benchmark::DoNotOptimize(write(bare));
        withFills += t1 - t0;
        without += now() - t1;
        ++rounds;
    }
    withFills /= rounds;
    without /= rounds;
    state.counters["fills"] = double(fills.size());
    state.counters["ratio"] = withFills / without;
    std::printf("report of a %d m platform as %s DXF: %.1f ms with its %zu fills, %.1f ms without them (processor "
                "time): %.2f x (target: within 3 x)\n",
                int(state.range(0)), state.range(1) == 1 ? "R2000" : "R12", withFills, fills.size(), without,
                withFills / without);
}
BENCHMARK(BM_PlatformReportDxf)
    ->ArgsProduct({{200, 2000}, {0, 1}})
    ->ArgNames({"length", "r2000"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
