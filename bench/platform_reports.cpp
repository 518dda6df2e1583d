// A 2 km platform of 400 sections rebuilt in place with every drawing on (plan annotation,
// profiles of the axis and edges, 400 cross-section cells with bands, the three tables and the A1
// sheet: about 100,000 entities) against the same rebuild without drawings. The drawings should
// cost under 2 s more. The terrain is made once, outside the timing.
#include <benchmark/benchmark.h>

#include "bench/grid_terrain.h"
#include "core/design/platform/platform_build.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"

using namespace kz;

namespace {

struct Scene {
    Editor editor;
    VolAxisParams params;
    explicit Scene(bool drawings) {
        editor.doc.surfaces.push_back(bench::gridTerrain(441, 101, 5, 2, 900));
        editor.doc.assignIds();
        Entity centre = makeEntity(EntPolyline, "0");
        centre.vertices = {{0, 1000, 0}, {1000, 1010, 0}, {2000, 1000, 0}};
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

} // namespace
