// The object-snap engine as every mouse move runs it: a drawing of 1,000,000 contour polylines
// (1 m apart, 48 m long, 13 vertices each) and 1,000,000 COGO points over 10 km x 5 km in UTM
// coordinates, LINHA waiting for its second point. Target: under 2 ms per cursor position.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace {

struct Lcg {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    double next() { // uniform in [0, 1)
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) * (1.0 / 9007199254740992.0);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

constexpr double kX0 = 500000, kY0 = 7400000;
constexpr int kColumns = 200, kRows = 5000; // 1,000,000 contours
constexpr double kWidth = 50, kSpacing = 1;

// One editor for every benchmark: building the drawing takes seconds.
kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = [] {
        auto e = std::make_unique<kz::Editor>();
        kz::Document& doc = e->doc;
        doc.entities.reserve(size_t(kColumns) * kRows);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) {
                kz::Entity pl = kz::makeEntity(kz::EntPolyline, "CURVAS");
                pl.vertices.reserve(13);
                double y = kY0 + r * kSpacing;
                for (int k = 0; k <= 12; ++k) {
                    double x = kX0 + c * kWidth + k * 4;
                    pl.vertices.push_back({x, y + 0.3 * std::sin(0.7 * x + 0.01 * r), double(r)});
                }
                pl.id = doc.nextId++;
                doc.pushEntity(std::move(pl));
            }
        doc.ensureLayer("CURVAS", 3);
        Lcg rng;
        doc.points.reserve(1000000);
        for (int i = 0; i < 1000000; ++i) {
            kz::CogoPoint p;
            p.number = i + 1;
            p.easting = rng.range(kX0, kX0 + kColumns * kWidth);
            p.northing = rng.range(kY0, kY0 + kRows * kSpacing);
            p.elevation = rng.range(700, 800);
            doc.points.push_back(p);
        }
        e->runCommand("LINHA");
        e->commandText = "502000;7402000";
        e->enterLine();
        return e;
    }();
    return *ed;
}

void cursorPositions(benchmark::State& state, double scale) {
    kz::Editor& e = drawing();
    e.viewScale = scale;
    e.viewCenter = {kX0 + 5000, kY0 + 2500};
    Lcg rng;
    std::vector<kz::Vec2> screen;
    kz::Box area = e.drawingArea();
    for (int i = 0; i < 4096; ++i)
        screen.push_back({rng.range(area.xmin + 1, area.xmax - 1), rng.range(area.ymin + 1, area.ymax - 1)});
    e.cursorScreen = screen[0];
    e.updateSnap(); // builds the spatial grids

    size_t k = 0, snapped = 0;
    for (auto _ : state) {
        e.cursorScreen = screen[k++ & 4095];
        e.updateSnap();
        snapped += e.snapEngine.kind != 0;
    }
    state.counters["snapped"] = benchmark::Counter(double(snapped) / double(state.iterations()));
    benchmark::DoNotOptimize(e.cursorPoint);
}

// 2 pixels per metre: the 10-pixel aperture is 5 m, about ten contours and two points.
void BM_SnapNear(benchmark::State& state) { cursorPositions(state, 2); }
// 0.2 pixels per metre: 50 m, about a hundred contours and two hundred points.
void BM_SnapFar(benchmark::State& state) { cursorPositions(state, 0.2); }

BENCHMARK(BM_SnapNear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapFar)->Unit(benchmark::kMicrosecond);

} // namespace
