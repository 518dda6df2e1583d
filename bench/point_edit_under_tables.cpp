// One MOVER of a single COGO point under ten live point tables of N points each (N = 10,000 and
// 100,000, the argument: with 100,000 the drawing holds about six million entities), run through
// the Editor as the window runs it: the point selected, MOVER, base point 0,0 and the second
// point @0.25,0. Only the last answer, which moves the point, pushes the undo step and lets the
// tables follow, is timed; the second benchmark adds the frame it causes (grid, scene, the
// entities of the visible rectangle through the spatial index, the selection) into a painter
// that draws nothing. Target: under 100 ms of processor time per edit, frame included.
#include <benchmark/benchmark.h>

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

constexpr int kTables = 10;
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
    kz::Document& doc = ed.doc;
    doc.points.reserve(size_t(kTables) * size_t(perTable));
    for (int i = 1; i <= kTables * perTable; ++i) {
        kz::CogoPoint p;
        p.number = i;
        p.easting = 300000 + i * 0.37;
        p.northing = 7400000 + (i % 977) * 1.3;
        p.elevation = 700 + (i % 113) * 0.1;
        p.description = i % 3 ? "TN" : "MURO";
        doc.points.push_back(p);
    }
    doc.entities.reserve(size_t(kTables) * size_t(perTable) * 6 + 1000);
    for (int t = 0; t < kTables; ++t) {
        kz::PointGroup g;
        g.name = "G" + std::to_string(t);
        g.numberRanges = std::to_string(t * perTable + 1) + "-" + std::to_string(t * perTable + perTable);
        doc.pointGroups.push_back(g);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = kz::pointTableRows(ed, g.name, 3, rows);
        const int32_t id = kz::insertTable(ed, {kTableStep * t, 0.0}, "TABELA DE PONTOS - " + g.name,
                                           {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows,
                                           {7, 13, 14, 10, 18}, 1.5, "TABELAS");
        doc.meta["PTAB:" + std::to_string(id)] = g.name + "|3|" + hash;
    }
    doc.assignIds();
    kz::installPointTableRefresh();
    kz::refreshLivePointTables(ed);
    kz::ensureSpatialIndex(ed);
    // The top of the first two tables, about forty rows, the edited point's row among them.
    ed.zoomWindow({-10, -140}, {2 * kTableStep, 5});
    ed.pushUndo();
    ed.pushUndo();
    return *scenes.emplace(perTable, std::move(made)).first->second->ed;
}

kz::Input point(kz::Vec2 p) { return kz::Input{kz::kInputPoint, p, {}, 0, false}; }

// The frame as the main paint composes it, into a painter that records nothing.
void frame(kz::Editor& ed, kz::Painter& p) {
    ++ed.frameState.counter;
    ed.drawGrid(p);
    ed.drawScene(p);
    std::vector<int32_t> visible;
    ed.queryRect(ed.viewRect(), visible);
    for (int32_t i : visible) {
        const kz::Entity& e = static_cast<const kz::Document&>(ed.doc).entities[size_t(i)];
        if (!ed.doc.isVisible(e)) continue;
        kz::drawEntity(ed, p, e, kz::aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e));
    }
    ed.drawSelectedObjects(p);
}

void pointEdit(benchmark::State& state, bool withFrame) {
    kz::Editor& ed = scene(int(state.range(0)));
    const int32_t pointId = ed.doc.points[4].id;
    kz::NullPainter painter;
    frame(ed, painter);
    for (auto _ : state) {
        state.PauseTiming();
        ed.selection = {pointId};
        ed.runCommand("MOVER");
        ed.deliverInput(point({0, 0}));
        state.ResumeTiming();
        ed.deliverInput(point({0.25, 0}));
        if (withFrame) frame(ed, painter);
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
