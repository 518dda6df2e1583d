// MEMORIAL on a 5,000-vertex parcel: vertices, text, the A4 pages, the plan page, the RTF copy,
// both files written, labels, tables and the plan sheet. Aim: under 2 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/survey/memorial/memorial_write.h"

namespace {

void MemorialOfFiveThousandVertices(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "kz_bench_memorial.pdf").string();
    for (auto _ : state) {
        state.PauseTiming();
        kz::Editor ed;
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        for (int i = 0; i < 5000; ++i) {
            const double a = -2 * std::numbers::pi * i / 5000;
            e.vertices.push_back({500000 + 800 * std::cos(a), 7400000 + 600 * std::sin(a), 700});
        }
        const int32_t id = ed.doc.addEntity(e).id;
        state.ResumeTiming();
        kz::writeMemorial(ed, id, path, kz::MemorialOutputs());
    }
    std::filesystem::remove(path);
    std::filesystem::remove(std::filesystem::path(path).replace_extension(".rtf"));
}
BENCHMARK(MemorialOfFiveThousandVertices)->Unit(benchmark::kMillisecond);

} // namespace
