// Hatches on screen and the region decomposition. Targets: a frame of 200 hatches of
// 10,000-vertex loops under 50 ms zoomed out (faint fills) and zoomed in (pattern lines, taken
// from the cache on every frame after the first); decomposeRegion of a 100,000-vertex loop with
// 1,000 islands under 200 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/spatial_index_check.h"
#include "core/paint/decompose_region.h"
#include "core/paint/null_painter.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A wavy ring of n points around (cx, cy).
std::vector<kz::Vec2> wavyLoop(double cx, double cy, double r, int n, double wave) {
    std::vector<kz::Vec2> loop;
    loop.reserve(size_t(n));
    for (int k = 0; k < n; ++k) {
        const double a = kTwoPi * k / n;
        const double rr = r * (1 + wave * std::sin(37 * a));
        loop.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return loop;
}

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    for (int i = 0; i < 200; ++i) {
        kz::Entity h = kz::makeEntity(kz::EntHatch, "HACH");
        h.text = i % 2 ? "ANSI31" : "EARTH";
        h.height = 8;
        h.loops = {wavyLoop((i % 20) * 120.0, (i / 20) * 120.0, 50, 10000, 0.05)};
        ed->doc.addEntity(h);
    }
    ed->zoomExtents();
    kz::ensureSpatialIndex(*ed);
    return ed;
}

void frame(kz::Editor& ed, kz::Painter& p) {
    ++ed.frameState.counter;
    std::vector<int32_t> visible;
    ed.queryRect(ed.viewRect(), visible);
    for (int32_t i : visible) {
        const kz::Entity& e = ed.doc.entities[size_t(i)];
        kz::drawEntity(ed, p, e, kz::aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e));
    }
}

class CountingPainter : public kz::NullPainter {
public:
    void line(double, double, double, double) override { ++lines; }
    size_t lines = 0;
};

// Arg 0: zoomed out to the extents; 1: zoomed in on a few hatches (pattern lines drawn).
void BM_FrameOfHatches(benchmark::State& state) {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    ed->zoomExtents();
    if (state.range(0) == 1) ed->viewScale *= 12;
    CountingPainter p;
    frame(*ed, p); // the first frame fills the cache
    p.lines = 0;
    for (auto _ : state) frame(*ed, p);
    state.counters["lines"] = benchmark::Counter(double(p.lines), benchmark::Counter::kAvgIterations);
}

// The first frame zoomed in, with an empty cache: the pattern generated for the view.
void BM_FirstFrameZoomedIn(benchmark::State& state) {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    ed->zoomExtents();
    ed->viewScale *= 12;
    CountingPainter p;
    for (auto _ : state) {
        ed->viewCenter.x += 1e-3; // a new view: nothing cached fits exactly... 
        ed->frameState.counter += 5;    // ...and the old entries go
        ed->viewScale *= 1.0000001;
        frame(*ed, p);
    }
}

void BM_DecomposeRegion(benchmark::State& state) {
    std::vector<std::vector<kz::Vec2>> rings{wavyLoop(0, 0, 1000, 100000, 0.02)};
    for (int i = 0; i < 1000; ++i) {
        const double a = kTwoPi * i / 1000, r = 100 + 800 * ((i * 7919) % 1000) / 1000.0;
        rings.push_back(wavyLoop(r * std::cos(a), r * std::sin(a), 2, 12, 0.1));
    }
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = kz::decomposeRegion(rings).size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = double(pieces);
}

} // namespace

BENCHMARK(BM_FrameOfHatches)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecomposeRegion)->Unit(benchmark::kMillisecond);
