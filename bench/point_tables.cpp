// Live point tables: ten tables of N points each over a drawing of 10 N points, N = 10,000 and
// 100,000 (the argument). The refresh after an input that changed no point (target under 1 ms)
// and after one point edit (under 100 ms: only the table that shows the point is looked at, and
// only the texts of its row rewritten). Each line's label gives its target.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"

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
    {
        kz::Editor& ed = *made->ed;
        for (int i = 1; i <= 10 * perTable; ++i) {
            kz::CogoPoint p;
            p.number = i;
            p.easting = 300000 + i * 0.37;
            p.northing = 7400000 + (i % 977) * 1.3;
            p.elevation = 700 + (i % 113) * 0.1;
            p.description = i % 3 ? "TN" : "MURO";
            ed.doc.points.push_back(p);
        }
        for (int t = 0; t < 10; ++t) {
            kz::PointGroup g;
            g.name = "G" + std::to_string(t);
            g.numberRanges = std::to_string(t * perTable + 1) + "-" + std::to_string(t * perTable + perTable);
            ed.doc.pointGroups.push_back(g);
            std::vector<std::vector<std::string>> rows;
            const std::string hash = kz::pointTableRows(ed, g.name, 3, rows);
            const int32_t id = kz::insertTable(ed, {0.0, -20000.0 * t}, "TABELA DE PONTOS - " + g.name,
                                               {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows,
                                               {7, 13, 14, 10, 18}, 1.5, "TABELAS");
            ed.doc.meta["PTAB:" + std::to_string(id)] = g.name + "|3|" + hash;
        }
        kz::refreshLivePointTables(ed);
    }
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
