// A storm-drainage network of 5,000 reaches spread among 1,000,000 entities of a drawing on a
// terrain surface: 100 branches of 49 pipes each falling to a trunk of 100 pipes. Loading finds
// the reach entities in one pass over the drawing, the assembly joins 10,000 reach ends through a
// grid; DRENCALC adds the undo step, the labels of every reach and box, and the report.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/design/drainage/drainage_commands.h"
#include "core/design/drainage/drn_calc.h"
#include "core/design/drainage/drn_labels.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

namespace {

constexpr int kEntities = 1000000;
constexpr int kBranches = 100, kBranchReaches = 49;
constexpr double kStep = 20; // reach length, m

kz::Surface terrain() {
    kz::Surface s;
    s.name = "Terreno";
    constexpr int n = 60;
    const double size = 2200;
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= n; ++c) {
            const double x = -100 + c * size / n, y = -100 + r * size / n;
            s.vertices.push_back({x, y, 500 - 0.004 * x + 0.01 * y});
        }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const int32_t a = r * (n + 1) + c, b = a + 1, up = a + n + 1, upb = up + 1;
            s.triangles.insert(s.triangles.end(), {a, b, upb, a, upb, up});
        }
    s.buildBorder();
    return s;
}

// Other drawing objects between the reaches, as a survey drawing holds them.
void addFiller(kz::Document& doc, int i) {
    kz::Entity e = kz::makeEntity(i % 3 ? kz::EntLine : kz::EntText, i % 2 ? "CURVAS" : "LOTES");
    const double x = 3000 + (i % 1000) * 1.5, y = (i / 1000) * 1.5;
    if (e.type == kz::EntLine) e.vertices = {{x, y, 0}, {x + 1, y + 0.5, 0}};
    else {
        e.vertices = {{x, y, 0}};
        e.text = std::to_string(i); // a lot number
    }
    doc.addEntity(std::move(e));
}

void addReach(kz::Document& doc, kz::Vec2 a, kz::Vec2 b, double area) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
    const int32_t id = doc.addEntity(std::move(e)).id;
    std::string key = "DRN:T:", record = "t=6;D=0.4;A=";
    key += std::to_string(id);
    record += std::to_string(area);
    doc.meta[key] = record;
}

void fillNetwork(kz::Document& doc) {
    doc.surfaces.push_back(terrain());
    const int reaches = kBranches * (kBranchReaches + 1);
    const int fillerPerReach = (kEntities - reaches) / reaches;
    int filler = 0;
    for (int k = 0; k < kBranches; ++k) {
        const double x = k * kStep;
        // The branch falls along -y to the trunk at y = 0; the trunk falls along +x.
        for (int j = kBranchReaches; j >= 1; --j) {
            addReach(doc, {x, j * kStep}, {x, (j - 1) * kStep}, 0.05);
            for (int f = 0; f < fillerPerReach; ++f) addFiller(doc, filler++);
        }
        addReach(doc, {x, 0}, {x + kStep, 0}, 0.1);
        for (int f = 0; f < fillerPerReach; ++f) addFiller(doc, filler++);
    }
    while (int(doc.entities.size()) < kEntities) addFiller(doc, filler++);
}

const kz::Document& bigDrawing() {
    static const kz::Document doc = [] {
        kz::Document d;
        fillNetwork(d);
        return d;
    }();
    return doc;
}

void BM_LoadAndComputeNetwork(benchmark::State& state) {
    const kz::Document& doc = bigDrawing();
    const kz::Surface* ground = kz::drainageTerrain(doc);
    kz::DrnNetwork net;
    for (auto _ : state) {
        kz::loadDrainageNetwork(doc, net);
        kz::drainageCalc(net, ground);
        benchmark::DoNotOptimize(net.problemCount);
    }
    state.counters["reaches"] = double(net.reaches.size());
    state.counters["nodes"] = double(net.nodes.size());
    state.counters["entities"] = double(doc.entities.size());
}
BENCHMARK(BM_LoadAndComputeNetwork)->Unit(benchmark::kMillisecond);

void BM_Drencalc(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    fillNetwork(ed.doc);
    ed.pushUndo(); // the drawing's first snapshot, which every later one shares chunks with
    kz::labelDrainageNetwork(ed);
    for (auto _ : state) {
        kz::labelDrainageNetwork(ed);
        state.PauseTiming();
        while (ed.undoStack.size() > 1) ed.undoStack.pop_back();
        ed.history.clear();
        state.ResumeTiming();
    }
    state.counters["entities"] = double(ed.doc.entities.size());
    kz::resetProcessState();
}
BENCHMARK(BM_Drencalc)->Unit(benchmark::kMillisecond)->Iterations(5);

// Target: under 2 s each on the 5,000 reaches.
void BM_Drentabela(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    fillNetwork(ed.doc);
    ed.pushUndo();
    for (auto _ : state) {
        kz::insertDrainageTables(ed, {0, -100});
        state.PauseTiming();
        while (ed.undoStack.size() > 1) ed.undoStack.pop_back();
        ed.undo(); // back to the drawing without tables
        ed.pushUndo();
        ed.history.clear();
        state.ResumeTiming();
    }
    kz::resetProcessState();
}
BENCHMARK(BM_Drentabela)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Drenrelatorio(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    fillNetwork(ed.doc);
    ed.pushUndo();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kz-bench-drenrelatorio";
    std::filesystem::create_directories(folder);
    const std::string pdf = (folder / "rede.pdf").string();
    for (auto _ : state) {
        benchmark::DoNotOptimize(kz::writeDrainageMemorial(ed, pdf, true));
        state.PauseTiming();
        while (ed.undoStack.size() > 1) ed.undoStack.pop_back();
        ed.history.clear();
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    kz::resetProcessState();
}
BENCHMARK(BM_Drenrelatorio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
