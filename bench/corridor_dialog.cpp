// The corridor dialog's OK on the 30 km corridor of bench/corridor_rebuild.cpp (sections every
// 10 m on a 5,000,000-point terrain, with a pavement): reading the fields, the report and the
// store stay within 0.2 s of the rebuild itself. The terrain is a regular grid triangulated
// directly, outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/grid_terrain.h"
#include "core/commands/api/dialog.h"
#include "core/design/corridor/corridor_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

using namespace kz;
using kz::bench::gridTerrain;

namespace {

void BM_CorridorDialogOk(benchmark::State& state) {
    Editor ed;
    ed.doc.surfaces.push_back(gridTerrain(25000, 200, 30300.0 / 24999, 2, -200));
    Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 0}, {10000, 40}, {20000, -40}, {30000, 0}};
    a.radii = {0, 3000, 3000, 0};
    a.rebuildElements();
    for (double s = 0; s <= a.endStation() + 1e-9; s += 500) a.pvis.push_back({s, 100 + 3 * std::sin(s / 1000), 0});
    a.pvis.back().station = a.endStation();
    ed.doc.alignments.push_back(std::move(a));
    ed.doc.assignIds();
    ed.openCorridorDialog(-1);
    std::unique_ptr<Dialog> d = std::move(ed.dialogs.back());
    ed.dialogs.pop_back();
    d->fields[47].value = "0.05";
    const CorridorDialogCapture capture{Corridor{}, -1, true};
    for (auto _ : state) {
        ed.doc.corridors.clear();
        applyCorridorDialog(ed, *d, capture);
    }
    if (ed.doc.corridors.size() != 1) state.SkipWithError("the corridor was not made");
}

} // namespace

BENCHMARK(BM_CorridorDialogOk)->Unit(benchmark::kMillisecond)->Iterations(3);
