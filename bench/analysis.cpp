// ANALISE over a large selection: 1,000 block inserts (one rectangle each) against a reference
// polyline of 4,000 segments, the whole report (target under 1 s), and the hover read-out of one
// object, measured once and then drawn from its cache (a frame after the first under 2 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/block_def.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/struct/analysis_measure.h"

namespace {

struct Scene {
    std::unique_ptr<kz::Editor> ed = std::make_unique<kz::Editor>();
    int32_t reference = 0;
    std::vector<int32_t> inserts;
};

Scene scene() {
    Scene s;
    kz::Document& d = s.ed->doc;
    kz::BlockDef block;
    block.name = "PILAR";
    kz::Entity r = kz::makeEntity(kz::EntPolyline, "0");
    r.vertices = {{-0.2, -0.1, 0}, {0.2, -0.1, 0}, {0.2, 0.1, 0}, {-0.2, 0.1, 0}};
    r.closed = true;
    block.entities.push_back(r);
    d.blocks.push_back(block);
    kz::Entity line = kz::makeEntity(kz::EntPolyline, "0");
    for (int i = 0; i <= 4000; ++i) line.vertices.push_back({i * 0.5, 3 * std::sin(i * 0.01), 0});
    s.reference = d.addEntity(line).id;
    for (int i = 0; i < 1000; ++i) {
        kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
        ins.text = "PILAR";
        ins.height = 1;
        ins.vertices = {{2.0 * i, 6 + std::cos(i * 0.3), 0}};
        ins.rotation = 0.01 * (i % 7);
        s.inserts.push_back(d.addEntity(ins).id);
    }
    return s;
}

void BM_AnalysisReport(benchmark::State& state) {
    kz::resetProcessState();
    Scene s = scene();
    for (auto _ : state) {
        kz::AnalyzedObject ref = kz::measureForAnalysis(*s.ed, s.reference, kz::Vec2{0, 0});
        const std::vector<kz::AnalysisRow> rows = kz::analysisRows(*s.ed, ref, false, s.inserts);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_AnalysisReport)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AnalysisHoverFrame(benchmark::State& state) {
    kz::resetProcessState();
    Scene s = scene();
    kz::Editor& ed = *s.ed;
    ed.runCommand("ANALISE");
    kz::Input pick;
    pick.kind = kz::kInputPicked;
    pick.objectId = s.reference;
    ed.deliverInput(pick);
    ed.hoverId = s.inserts[500];
    kz::NullPainter painter;
    ed.activeCommand->preview(ed, painter, {100, 100}); // the first frame measures
    for (auto _ : state) ed.activeCommand->preview(ed, painter, {100, 100});
}
BENCHMARK(BM_AnalysisHoverFrame)->Unit(benchmark::kMicrosecond);

} // namespace
