// The spreadsheet window over a large drawing: 100,000 COGO points in 50 groups, 1,000,000
// entities on 25 layers and a 100,000-point surface. A frame of the points, groups, surfaces and
// layers tabs, once its rows and counts are known (target under 10 ms) and after every change
// of the document (under 150 ms); fitting a column to 5,000 rows (under 20 ms); and an
// "Aresta max." write on a 1,000,000-point surface against the plain build of that surface.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/document/text/number_text.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/grid_tab.h"

namespace {

kz::Surface cloud(int32_t n) {
    kz::Surface s;
    s.name = "TN";
    const int32_t side = int32_t(std::sqrt(double(n)));
    for (int32_t i = 0; i < n; ++i) {
        const double x = (i % side) * 2.0 + 0.37 * std::sin(i * 1.7), y = (i / side) * 2.0 + 0.41 * std::cos(i * 2.3);
        s.vertices.push_back({x, y, 50 + 10 * std::sin(x / 90) * std::cos(y / 70)});
    }
    return s;
}

std::unique_ptr<kz::Editor> largeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1400;
    ed->windowHeight = 900;
    kz::Document& d = ed->doc;
    for (int32_t i = 0; i < 100000; ++i) {
        kz::CogoPoint p;
        p.number = i + 1;
        p.easting = 1000 + (i % 400) * 5.0;
        p.northing = 2000 + (i / 400) * 5.0;
        p.description = i % 3 ? "PV" : "MARCO";
        d.points.push_back(p);
    }
    for (int32_t g = 0; g < 50; ++g) {
        kz::PointGroup group;
        group.name = "G" + std::to_string(g);
        group.numberRanges = std::to_string(g * 2000 + 1) + "-" + std::to_string(g * 2000 + 2000);
        d.pointGroups.push_back(group);
    }
    for (int32_t l = 0; l < 25; ++l) d.ensureLayer("CAMADA-" + std::to_string(l), 7);
    d.entities.reserve(1000000);
    for (int32_t i = 0; i < 1000000; ++i) {
        kz::Entity e;
        e.id = 200000 + i;
        e.layer = "CAMADA-" + std::to_string(i % 25);
        e.vertices = {{double(i % 1000), double(i / 1000), 0}, {double(i % 1000) + 1, double(i / 1000), 0}};
        d.entities.push_back(std::move(e));
    }
    d.nextId = 1300000;
    d.surfaces.push_back(cloud(100000));
    d.surfaces.back().build({}, 0);
    d.assignIds();
    ed->openTableWindow(0);
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = largeDrawing();
    return *ed;
}

void paintTab(kz::Editor& ed, int32_t tab, bool changed, benchmark::State& state) {
    ed.dialogs.back()->currentTab = tab;
    kz::NullPainter painter;
    ed.paintTableWindow(painter, *ed.dialogs.back(), true); // rows and counts found
    for (auto _ : state) {
        if (changed) ed.markChanged(); // every part is found again
        ed.hitRegions.clear();
        ed.paintTableWindow(painter, *ed.dialogs.back(), true);
    }
}

void BM_TableFrameBuilt(benchmark::State& state) { paintTab(drawing(), int32_t(state.range(0)), false, state); }
void BM_TableFrameAfterAChange(benchmark::State& state) { paintTab(drawing(), int32_t(state.range(0)), true, state); }

void BM_TableColumnFit(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.dialogs.back()->currentTab = 0;
    kz::NullPainter painter;
    for (auto _ : state) {
        ed.tableWindow->autoFitCol = 4;
        ed.hitRegions.clear();
        ed.paintTableWindow(painter, *ed.dialogs.back(), true);
    }
}

void BM_SurfaceEdgeWrite(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    const kz::Surface source = cloud(int32_t(state.range(0)));
    double plain = 1e300, written = 1e300;
    for (auto _ : state) {
        state.PauseTiming();
        kz::Surface s = source;
        auto t0 = std::chrono::steady_clock::now();
        s.build({}, 0);
        plain = std::min(plain, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ed.doc.surfaces = {source};
        ed.undoStack.clear();
        const kz::GridTab grid = kz::specOf(ed, 3, "");
        state.ResumeTiming();
        t0 = std::chrono::steady_clock::now();
        kz::writeGridCell(ed, grid, 0, 6, "25");
        written = std::min(written, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["build_s"] = plain;
    state.counters["write_s"] = written;
}

// Tab 10 over a drawn table of 2,000 rows: the stored text is read once per paint (under 10 ms).
void BM_DrawnTableFrame(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    ed.windowWidth = 1400;
    ed.windowHeight = 900;
    std::vector<std::vector<std::string>> rows;
    for (int32_t i = 0; i < 2000; ++i) rows.push_back({std::to_string(i), "PV " + std::to_string(i), "123.456"});
    ed.tableWindow->chosenTableId =
        kz::insertTable(ed, {0, 0}, "Pontos", {"N", "Descricao", "Cota"}, rows, {6, 12, 8}, 1, "");
    ed.openTableWindow(10);
    kz::NullPainter painter;
    for (auto _ : state) {
        ed.markChanged(); // as after an edit: the table is read again
        ed.hitRegions.clear();
        ed.paintTableWindow(painter, *ed.dialogs.back(), true);
    }
}

// A write to tab 6 on a row of range(0) hectares with a grid of range(1) centimetres: the row is
// computed again (under 1 s for 10 ha at 2 cm, under 200 ms for 1 ha at 10 cm).
void BM_VolumeRowWrite(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    const double side = std::sqrt(double(state.range(0)) * 10000);
    kz::Surface tn;
    tn.name = "TN";
    const int32_t n = 200;
    for (int32_t i = 0; i <= n; ++i)
        for (int32_t j = 0; j <= n; ++j) {
            const double x = side * i / n, y = side * j / n;
            tn.vertices.push_back({x, y, 100 + 3 * std::sin(x / 17) * std::cos(y / 23)});
        }
    tn.build({}, 0);
    ed.doc.surfaces.push_back(tn);
    kz::VolumeRow row;
    row.base = "TN";
    row.level = 100;
    row.gridSpacing = double(state.range(1)) / 100;
    ed.doc.volumeRows.push_back(row);
    double level = 100;
    for (auto _ : state) {
        level += 0.001;
        const kz::GridTab grid = kz::specOf(ed, 6, "");
        kz::writeGridCell(ed, grid, 0, 3, kz::formatFixed(level, 3));
        ed.undoStack.clear();
    }
}

BENCHMARK(BM_DrawnTableFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumeRowWrite)->Args({1, 10})->Args({10, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFrameBuilt)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFrameAfterAChange)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableColumnFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceEdgeWrite)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
