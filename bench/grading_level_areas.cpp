// NIVELAR on 20 areas of one hectare each over a terrain of 1,000,000 points, compensated, with
// grid labels, the modified terrain, sections and the summary table, each area's line printed as
// it is done; and NIVELAMENTO's grid of 100,000 nodes with its labels and table. Each run works on
// a fresh copy of the drawing, made outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/levelling_terrain.h"
#include "core/commands/api/dialog.h"
#include "core/design/grading/levelling/level_grid.h"
#include "core/design/grading/levelling/level_center.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

// Twenty 100 m squares, four rows of five, 300 m apart.
std::vector<int32_t> addAreas(Editor& ed) {
    std::vector<int32_t> ids;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const double x = 200 + 300 * col, y = 300 + 400 * row;
            Entity e = makeEntity(EntPolyline, "0");
            e.vertices = {{x, y, 0}, {x + 100, y, 0}, {x + 100, y + 100, 0}, {x, y + 100, 0}};
            e.closed = true;
            ids.push_back(ed.doc.addEntity(std::move(e)).id);
        }
    return ids;
}

void BM_LevelTwentyAreas(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        resetProcessState();
        std::unique_ptr<Editor> e = bench::levellingEditor();
        const std::vector<int32_t> ids = addAreas(*e);
        openAreaLevelForm(*e, ids);
        std::unique_ptr<Dialog> form = std::move(e->dialogs.back());
        e->dialogs.pop_back();
        // Ticked one character at a time: GCC 12 misreads a short literal's copy at -O3 (-Wrestrict).
        form->fields[grading::kFormModifiedTerrain].value.assign(1, '1');
        form->fields[grading::kFormSectionGraphs].value.assign(1, '1');
        const size_t before = e->history.size();
        state.ResumeTiming();
        form->onOk(*e, *form);
        state.PauseTiming();
        // One line per area, the section count and the closing line.
        if (e->history.size() < before + 22) state.SkipWithError("not every area was levelled");
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelTwentyAreas)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LevelGridHundredThousandNodes(benchmark::State& state) {
    // 316 x 316 m at 1 m: 317 x 317 = 100,489 nodes.
    const std::vector<Vec2> outline{{500, 500}, {816, 500}, {816, 816}, {500, 816}};
    for (auto _ : state) {
        state.PauseTiming();
        resetProcessState();
        processState().levelGrid.spacing = 1;
        std::unique_ptr<Editor> e = bench::levellingEditor();
        state.ResumeTiming();
        buildLevelGrid(*e, outline, "");
        state.PauseTiming();
        if (e->doc.entities.size() < 400000) state.SkipWithError("the grid was not laid");
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelGridHundredThousandNodes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
