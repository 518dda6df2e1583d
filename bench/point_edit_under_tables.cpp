// One MOVER of a single COGO point under ten live point tables of N points each (N = 10,000 and
// 100,000, the argument: with 100,000 the drawing holds about six million entities), run through
// the Editor as the window runs it: the point selected, MOVER, base point 0,0 and the second
// point @0.25,0. Only the last answer, which moves the point, pushes the undo step and lets the
// tables follow, is timed; the second benchmark adds the frame it causes (grid, scene, the
// entities of the visible rectangle through the spatial index, the selection) into a painter
// that draws nothing. Target: under 100 ms of processor time per edit, frame included.
#include <benchmark/benchmark.h>

#include "bench/model_frame.h"
#include "bench/point_tables_scene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/spatial_index_check.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"

namespace {

constexpr double kTableStep = 120; // metres between the tables' left edges

struct Scene {
    std::unique_ptr<kz::Editor> ed = std::make_unique<kz::Editor>();
};

// One scene alive at a time: the larger holds six million entities.
kz::Editor& scene(int perTable) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto found = scenes.find(perTable);
    if (found != scenes.end()) return *found->second->ed;
    scenes.clear();
    kz::resetProcessState();
    auto made = std::make_unique<Scene>();
    kz::Editor& ed = *made->ed;
    ed.windowWidth = 1400;
    ed.windowHeight = 800;
    kzbench::fillPointTables(ed, perTable, [](int t) { return kz::Vec2{kTableStep * t, 0.0}; });
    kz::installPointTableRefresh();
    kz::ensureSpatialIndex(ed);
    // The top of the first two tables, about forty rows, the edited point's row among them.
    ed.zoomWindow({-10, -140}, {2 * kTableStep, 5});
    ed.pushUndo();
    ed.pushUndo();
    return *scenes.emplace(perTable, std::move(made)).first->second->ed;
}

kz::Input point(kz::Vec2 p) { return kz::Input{kz::kInputPoint, p, {}, 0, false}; }

void pointEdit(benchmark::State& state, bool withFrame) {
    kz::Editor& ed = scene(int(state.range(0)));
    const int32_t pointId = ed.doc.points[4].id;
    kz::NullPainter painter;
    kzbench::drawModelFrame(ed, painter);
    for (auto _ : state) {
        state.PauseTiming();
        ed.selection = {pointId};
        ed.runCommand("MOVER");
        ed.deliverInput(point({0, 0}));
        state.ResumeTiming();
        ed.deliverInput(point({0.25, 0}));
        if (withFrame) kzbench::drawModelFrame(ed, painter);
    }
    state.counters["entities"] = double(ed.doc.entities.size());
    state.SetLabel("target < 100 ms");
}

void BM_MoverOnePointUnderTables(benchmark::State& state) { pointEdit(state, false); }
void BM_MoverOnePointUnderTablesWithFrame(benchmark::State& state) { pointEdit(state, true); }

BENCHMARK(BM_MoverOnePointUnderTables)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_MoverOnePointUnderTablesWithFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
