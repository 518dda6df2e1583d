// The spatial grids of a large survey drawing: a million short lines and a million COGO points
// over a 10 x 10 km block. Building both grids from nothing (fingerprints, extents and cells), a
// pick at the cursor and a window selection at a working zoom of 2 pixels per metre.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/document/view/pick_index.h"

namespace {

constexpr int64_t kCount = 1000000;
constexpr double kSide = 10000.0;

// A fixed generator, so that every run measures the same drawing.
struct Lcg {
    uint64_t s = 12345;
    double next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / 9007199254740992.0;
    }
};

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    Lcg rnd;
    ed->doc.entities.reserve(size_t(kCount));
    for (int64_t i = 0; i < kCount; ++i) {
        kz::Entity e;
        e.type = kz::EntLine;
        e.id = int32_t(i + 1);
        double x = 500000.0 + rnd.next() * kSide, y = 7400000.0 + rnd.next() * kSide;
        e.vertices = {{x, y, 0}, {x + 1 + rnd.next() * 4, y + rnd.next() * 3, 0}};
        ed->doc.entities.push_back(std::move(e));
    }
    ed->doc.points.reserve(size_t(kCount));
    for (int64_t i = 0; i < kCount; ++i) {
        kz::CogoPoint p;
        p.number = int32_t(i + 1);
        p.easting = 500000.0 + rnd.next() * kSide;
        p.northing = 7400000.0 + rnd.next() * kSide;
        p.elevation = 700 + rnd.next() * 50;
        p.id = int32_t(kCount + i + 1);
        ed->doc.points.push_back(std::move(p));
    }
    ed->doc.nextId = int32_t(2 * kCount + 1);
    ed->viewScale = 2;
    ed->viewCenter = {500000.0 + kSide / 2, 7400000.0 + kSide / 2};
    kz::ensureSpatialIndex(*ed);
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

void BM_BuildBothGrids(benchmark::State& state) {
    kz::Editor& ed = drawing();
    for (auto _ : state) {
        ed.pickIndex->entityGrid = kz::SpatialIndex{};
        ed.pickIndex->pointGrid = kz::SpatialIndex{};
        ++ed.documentStamp;
        kz::ensureSpatialIndex(ed);
        benchmark::DoNotOptimize(ed.pickIndex->entityGrid.cellItems.data());
    }
    state.counters["cells"] = double(ed.pickIndex->entityGrid.columns) * double(ed.pickIndex->entityGrid.rows);
}

void BM_PickAtCursor(benchmark::State& state) {
    kz::Editor& ed = drawing();
    Lcg rnd;
    size_t found = 0;
    for (auto _ : state) {
        kz::Vec2 p{500000.0 + rnd.next() * kSide, 7400000.0 + rnd.next() * kSide};
        std::vector<int32_t> ids = kz::pickAt(ed, p, ed.pickbox2);
        found += ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["hits"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

// A crossing of 200 x 100 pixels (100 x 50 m) at the cursor. The summary line it prints
// advances documentStamp, so that the next query runs the full index check (measured below);
// each selection here starts from a current index, as after the frame that showed it.
void BM_WindowSelection(benchmark::State& state) {
    kz::Editor& ed = drawing();
    Lcg rnd;
    size_t selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kz::ensureSpatialIndex(ed);
        ed.selection.clear();
        ed.history.clear();
        kz::Vec2 c{500000.0 + rnd.next() * (kSide - 100), 7400000.0 + rnd.next() * (kSide - 50)};
        state.ResumeTiming();
        ed.mouseDrag.windowCorner = {c.x + 100, c.y + 50};
        ed.mouseDrag.windowPending = true;
        ed.selectWindow(c);
        selected += ed.selection.size();
    }
    state.counters["selected"] = benchmark::Counter(double(selected), benchmark::Counter::kAvgIterations);
}

// The full check after a reported change that left the drawing as it was: fingerprints of every
// entity, block and COGO point, no rebuild.
void BM_IndexCheckAfterReportedChange(benchmark::State& state) {
    kz::Editor& ed = drawing();
    for (auto _ : state) {
        ++ed.documentStamp;
        kz::ensureSpatialIndex(ed);
    }
}

} // namespace

BENCHMARK(BM_BuildBothGrids)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PickAtCursor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowSelection)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_IndexCheckAfterReportedChange)->Unit(benchmark::kMillisecond)->Iterations(5);
