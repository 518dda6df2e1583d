// CADERNETA run through the Editor as the user runs it (file step, compensation, undo push
// included): one station sighting 100,000 side shots, drawn into a drawing that already holds
// 200,000 COGO points. Should take under 1 s: the points' numbers and descriptions are read
// once per command, never once per new point.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

namespace {

constexpr int kShots = 100000;
constexpr int kDrawingPoints = 200000;

const std::string& bookFile() {
    static const std::string path = [] {
        const std::filesystem::path p = kzbench::benchFolder("field_book_command") / "irradiacoes.csv";
        std::ofstream out(p, std::ios::binary);
        out << "PC;E1;1000;1000;500\nPC;E0;1000;2000;500\nE1;E0;0.0000;90.0000;1000;1,5;1,5;;R\n";
        for (int i = 0; i < kShots; ++i)
            out << "E1;P" << i << ";" << (i % 360) << ".1530;89.3000;" << (5 + i % 300) << ",25;1,5;1,6;cerca;I\n";
        return kzbench::utf8(p);
    }();
    return path;
}

void BM_FieldBookCommandSideShots(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    for (int i = 0; i < kDrawingPoints; ++i)
        ed.doc.points.push_back({i + 1, 300000.0 + i % 1000, 7000000.0 + i / 1000, 800, "PT " + std::to_string(i), i + 1});
    ed.doc.nextId = kDrawingPoints + 1;
    const kz::Document start = ed.doc;
    const std::string& path = bookFile();
    for (auto _ : state) {
        state.PauseTiming();
        ed.doc = start;
        ed.undoStack.clear();
        state.ResumeTiming();
        ed.runCommandWith("CADERNETA", {path, "B"}, false);
        // The side shots and the station E1, which the book fixes.
        if (ed.doc.points.size() != size_t(kDrawingPoints + kShots + 1)) state.SkipWithError("side shots not drawn");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShots);
}
BENCHMARK(BM_FieldBookCommandSideShots)->Unit(benchmark::kMillisecond);

} // namespace
