// A 30 km corridor with sections every 10 m (3000 sections, 47 points each with benches) rebuilt
// with its surface on a 5,000,000-point terrain, recording the part of the terrain under its
// sections, and the check of 20 up-to-date corridors with edge objects in a drawing of 1,000,000
// entities out of id order (a frame runs it after a change to the drawing: what each corridor's
// rebuild read, stamped again). The terrain is
// a regular grid triangulated directly, outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/grid_terrain.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

using namespace kz;
using kz::bench::gridTerrain;

namespace {

void addCorridorDrawing(Editor& ed) {
    ed.doc.surfaces.push_back(gridTerrain(25000, 200, 30300.0 / 24999, 2, -200));
    Alignment a;
    a.name = "EIXO-1";
    a.pis = {{0, 0}, {10000, 40}, {20000, -40}, {30000, 0}};
    a.radii = {0, 3000, 3000, 0};
    a.rebuildElements();
    for (double s = 0; s <= a.endStation() + 1e-9; s += 500)
        a.pvis.push_back({s, 100 + 3 * std::sin(s / 1000), 0});
    a.pvis.back().station = a.endStation();
    ed.doc.alignments.push_back(std::move(a));
    ed.doc.assignIds();
}

void BM_CorridorRebuild(benchmark::State& state) {
    Editor ed;
    addCorridorDrawing(ed);
    Corridor c;
    c.alignmentName = "EIXO-1";
    c.surfaceName = "TN";
    c.benchHeight = 1;
    c.benchWidth = 1;
    c.ditchDepth = 0.5;
    ed.doc.corridors.push_back(c);
    bool ok = true;
    for (auto _ : state) ok = ed.rebuildCorridor(ed.doc.corridors[0]) && ok;
    if (!ok) state.SkipWithError("rebuild failed");
    state.counters["sections"] = ed.doc.corridors[0].sectionCount;
    state.counters["terrain_points"] = double(ed.doc.surfaces[0].vertices.size());
    state.counters["cut_m3"] = ed.doc.corridors[0].cutVolume;
}

void BM_CorridorCheck(benchmark::State& state) {
    Editor ed;
    ed.doc.surfaces.push_back(gridTerrain(200, 200, 1, 1, -100));
    Alignment a;
    a.name = "EIXO-1";
    a.pis = {{-50, 0}, {0, 10}, {50, 0}};
    a.radii = {0, 100, 0};
    a.rebuildElements();
    for (int i = 0; i <= 100; ++i) a.pvis.push_back({double(i), 100, 0});
    ed.doc.alignments.push_back(std::move(a));
    std::vector<Entity> many;
    many.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        Entity e = makeEntity(EntPolyline, "0");
        e.id = 1000000 - i; // out of id order: the binary search misses
        e.vertices = {{double(i % 100), 5, 0}, {double(i % 100) + 1, 5, 0}};
        many.push_back(std::move(e));
    }
    ed.doc.entities = std::move(many);
    ed.doc.nextId = 1000001;
    for (int k = 0; k < 20; ++k) {
        Corridor c;
        c.name = "COR-" + std::to_string(k + 1);
        c.alignmentName = "EIXO-1";
        c.surfaceName = "TN";
        c.leftEdgeId = 1000 + k;
        c.rightEdgeId = 500000 + k;
        ed.doc.corridors.push_back(c);
    }
    // Each built once, which records what it read (outside the timing).
    for (Corridor& c : ed.doc.corridors)
        if (!ed.rebuildCorridor(c)) state.SkipWithError("a corridor was not built");
    int32_t rebuilt = ed.autoUpdateCorridors(); // stamps what each read once
    for (auto _ : state) rebuilt += ed.autoUpdateCorridors();
    if (rebuilt != 0) state.SkipWithError("an up-to-date corridor was rebuilt");
}

} // namespace

BENCHMARK(BM_CorridorRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CorridorCheck)->Unit(benchmark::kMicrosecond);
