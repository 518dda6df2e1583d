// The longitudinal profile sheet of a 30 km alignment with 300 PVIs on a 5,000,000-point terrain,
// 3000 cross sections drawn as a sheet, and the per-paint refresh check of 50 drawn profiles that
// are up to date. The terrain is a regular grid triangulated directly, outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/grid_terrain.h"
#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

using namespace kz;
using kz::bench::gridTerrain;

namespace {

Alignment longAlignment(double y) {
    Alignment a;
    a.name = "EIXO-" + std::to_string(int(y));
    a.pis = {{0, y}, {10000, y + 40}, {20000, y - 40}, {30000, y}};
    a.radii = {0, 3000, 3000, 0};
    a.rebuildElements();
    const double end = a.endStation();
    for (int i = 0; i < 300; ++i) a.pvis.push_back({end * i / 299, 100 + 3 * std::sin(i / 10.0), 0});
    return a;
}

void BM_ProfileSheet(benchmark::State& state) {
    Editor ed;
    ed.doc.surfaces.push_back(gridTerrain(25000, 200, 30300.0 / 24999, 2, -200));
    ed.doc.alignments.push_back(longAlignment(0));
    ed.doc.assignIds();
    ed.doc.profileStyle.pviLabels = true;
    bool ok = true;
    for (auto _ : state) ok = drawProfile(ed, 0, ed.doc.surfaces[0], {0, 1000}, 10) && ok;
    if (!ok) state.SkipWithError("profile not drawn");
    state.counters["entities"] = double(ed.doc.entities.size());
}

void BM_ProfileRefreshCheck(benchmark::State& state) {
    Editor ed;
    ed.doc.surfaces.push_back(gridTerrain(1000, 100, 31.0, 4, -200));
    for (int k = 0; k < 50; ++k) {
        ed.doc.alignments.push_back(longAlignment(-150 + k));
        Alignment& a = ed.doc.alignments.back();
        a.profilePlaced = true;
        a.profileVScale = 10;
        a.profileHScale = 1;
    }
    ed.doc.assignIds();
    ed.refreshProfiles(); // records the signatures
    int32_t redrawn = 0;
    for (auto _ : state) redrawn += ed.refreshProfiles();
    if (redrawn != 0) state.SkipWithError("an up-to-date profile was redrawn");
}

void BM_SectionSheet(benchmark::State& state) {
    Editor ed;
    Alignment a = longAlignment(0);
    std::vector<SectionResult> sections(3000);
    for (size_t i = 0; i < sections.size(); ++i) {
        SectionResult& r = sections[i];
        r.station = 10.0 * double(i);
        r.gradeElevation = 100;
        for (int k = 0; k <= 120; ++k) r.terrain.push_back({-30 + 0.5 * k, 99 + std::sin(k / 9.0 + double(i))});
        r.design = {{-12, 96}, {-4.5, 99.9}, {0, 100}, {4.5, 99.9}, {12, 103}};
        r.valid = true;
    }
    size_t drawn = 0;
    for (auto _ : state) drawn = drawSections(ed, a, sections, 30, {0, 0}, "SEC-EIXO").size();
    state.counters["entities"] = double(drawn);
}

} // namespace

BENCHMARK(BM_SectionSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProfileSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ProfileRefreshCheck)->Unit(benchmark::kMicrosecond);
