// An annotation-scale change on a large drawing: 100,000 labelled COGO points and a
// 2,000,000-triangle surface whose contours (and their labels) are rebuilt at the new size
// (target under 2 s). Each run turns the scale between 1:1000 and 1:500.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/tin_bench_support.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"

namespace {

std::unique_ptr<kz::Editor> drawing() {
    auto ed = std::make_unique<kz::Editor>();
    kz::Document& d = ed->doc;
    d.annotationScale = 1000;
    kz::Surface s;
    s.name = "TN";
    for (const kz::Vec2& p : kz::tinbench::jitteredLattice(1001000, 41))
        s.vertices.push_back({p.x * 3, p.y * 3, 800 + 25 * std::sin(p.x / 140.0) * std::cos(p.y / 120.0)});
    s.build({}, 0);
    d.surfaces.push_back(std::move(s));
    for (int i = 0; i < 100000; ++i) {
        kz::CogoPoint p;
        p.number = i + 1;
        p.easting = (i % 316) * 9.5;
        p.northing = (i / 316) * 9.5;
        p.elevation = 800;
        p.description = "PT";
        d.points.push_back(p);
    }
    d.assignIds();
    return ed;
}

void BM_AnnotationScaleChange(benchmark::State& state) {
    kz::resetProcessState();
    std::unique_ptr<kz::Editor> ed = drawing();
    bool half = true;
    for (auto _ : state) {
        ed->setAnnotationScale(half ? 500 : 1000);
        half = !half;
        ed->undoStack.clear();
        benchmark::DoNotOptimize(ed->doc.surfaces.front().contours.data());
    }
    state.counters["triangles"] = double(ed->doc.surfaces.front().triangles.size() / 3);
}
BENCHMARK(BM_AnnotationScaleChange)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
