// The cursor previews of PLATAFORMA, TALUDE and PLATAFORMALADO on one repaint, for edge lines and
// contours from 100 m to 100 km long and from 2 to 10,000 vertices (the target is under 1 ms a
// repaint whatever the line; PLATAFORMALADO builds the edge line's alignment once, when the line
// is chosen, a cost that grows with its vertices).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/design/platform/platform_previews.h"
#include "core/design/platform/platform_state.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/paint/null_painter.h"

namespace {

// A gently winding line of `vertices` vertices and `length` metres along x.
int32_t addLine(kz::Editor& ed, int vertices, double length, bool closed) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    for (int i = 0; i < vertices; ++i) {
        const double x = length * i / (vertices - 1);
        e.vertices.push_back({x, 0.01 * length * std::sin(x / length * 6.28), 0});
    }
    if (closed) {
        for (int i = vertices - 1; i >= 0; --i) e.vertices.push_back({e.vertices[size_t(i)].x, 0.2 * length, 0});
        e.closed = true;
    }
    return ed.doc.addEntity(std::move(e)).id;
}

void BM_SideWidthPreview(benchmark::State& state) {
    kz::Editor ed;
    const double length = double(state.range(1));
    const int32_t id = addLine(ed, int(state.range(0)), length, false);
    kz::NullPainter painter;
    kz::EdgePreviewCache cache;
    const kz::Vec2 cursor{0.37 * length, 0.05 * length};
    for (auto _ : state) kz::previewSideWidth(ed, painter, cursor, 1, id, cache);
}

// Choosing the edge line, which builds its alignment once for the repaints that follow (not a
// repaint itself).
void BM_SideWidthLineChosen(benchmark::State& state) {
    kz::Editor ed;
    const double length = double(state.range(1));
    const int32_t id = addLine(ed, int(state.range(0)), length, false);
    for (auto _ : state) {
        kz::EdgePreviewCache cache;
        kz::prepareEdgePreview(ed, id, cache);
        benchmark::DoNotOptimize(cache.edge.elements.data());
    }
}

void BM_ContourEdgePreview(benchmark::State& state) {
    kz::Editor ed;
    const double length = double(state.range(1));
    kz::platformModule().currentVolAxis.left = addLine(ed, int(state.range(0)), length, true);
    kz::platformModule().contourStart = {0, 0.1 * length};
    kz::NullPainter painter;
    const kz::Vec2 cursor{0.61 * length, 0.19 * length};
    for (auto _ : state) kz::previewPlatformEnds(ed, painter, cursor, 3);
}

void BM_StationZeroPreview(benchmark::State& state) {
    kz::Editor ed;
    const double length = double(state.range(1));
    kz::platformModule().currentVolAxis.axis = addLine(ed, int(state.range(0)), length, false);
    kz::NullPainter painter;
    for (auto _ : state) kz::previewPlatformEnds(ed, painter, {0.9 * length, 0}, 1);
}

void lines(benchmark::internal::Benchmark* b) {
    for (int vertices : {2, 100, 10000})
        for (int length : {100, 100000}) b->Args({vertices, length});
}

} // namespace

BENCHMARK(BM_SideWidthPreview)->Apply(lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideWidthLineChosen)->Apply(lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ContourEdgePreview)->Apply(lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StationZeroPreview)->Apply(lines)->Unit(benchmark::kMicrosecond);
