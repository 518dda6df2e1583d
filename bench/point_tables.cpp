// Live point tables: ten tables of N points each over a drawing of 10 N points, N = 10,000 and
// 100,000 (the argument). The refresh after an input that changed no point (target under 1 ms)
// and after one point edit (under 100 ms: only the table that shows the point is looked at, and
// only the texts of its row rewritten). Each line's label gives its target.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/point_tables_scene.h"
#include "core/document/editor/editor.h"
#include "core/host/process_state.h"
#include "core/survey/commands/point_table.h"

namespace {

struct Scene {
    std::unique_ptr<kz::Editor> ed = std::make_unique<kz::Editor>();
};

// One scene alive at a time: the larger holds six million entities.
Scene& scene(int perTable) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto found = scenes.find(perTable);
    if (found != scenes.end()) return *found->second;
    scenes.clear();
    kz::resetProcessState();
    auto made = std::make_unique<Scene>();
    kzbench::fillPointTables(*made->ed, perTable, [](int t) { return kz::Vec2{0.0, -20000.0 * t}; });
    return *scenes.emplace(perTable, std::move(made)).first->second;
}

void BM_PointTablesNothingChanged(benchmark::State& state) {
    kz::Editor& ed = *scene(int(state.range(0))).ed;
    for (auto _ : state) {
        ed.markChanged(kz::Change::Display); // an input that touched no point
        kz::refreshLivePointTables(ed);
    }
    state.SetLabel("target < 1 ms");
}
BENCHMARK(BM_PointTablesNothingChanged)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PointTablesOnePointEdited(benchmark::State& state) {
    kz::Editor& ed = *scene(int(state.range(0))).ed;
    double z = 0;
    for (auto _ : state) {
        ed.doc.points[5000].elevation = 800 + (z += 0.25);
        ed.markChanged();
        kz::refreshLivePointTables(ed);
    }
    state.SetLabel("target < 100 ms");
}
BENCHMARK(BM_PointTablesOnePointEdited)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
