// A field point file of 1,000,000 (and 10,000,000) lines imported with IMPPONTOS and turned into a surface with
// SUPERFICIE, typed on the command line as a user types them: the whole pair, point reading,
// triangulation, contours and the undo snapshots included.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace fs = std::filesystem;

namespace {

// Scattered shots over 1 km x 1 km of rolling ground, "number;north;east;elevation;description";
// the file of each size is written once (under a passing name, renamed when whole).
std::string fieldFile(int lines) {
    const fs::path dir = kzbench::benchFolder("import_surface");
    const fs::path p = dir / ("campo_" + std::to_string(lines) + ".txt");
    if (fs::exists(p)) return kzbench::utf8(p);
    const fs::path partial = dir / ("campo_" + std::to_string(lines) + ".part");
    {
        std::ofstream out(partial, std::ios::binary);
        std::mt19937_64 rng(19);
        std::uniform_real_distribution<double> u(0, 1000);
        std::string block;
        char buf[128];
        for (int i = 1; i <= lines; ++i) {
            const double e = u(rng), n = u(rng);
            const double z = 800 + 30 * std::sin(e / 157.0) * std::cos(n / 131.0) + 0.01 * e;
            std::snprintf(buf, sizeof buf, "%d;%.3f;%.3f;%.3f;TN\n", i, 7412000 + n, 312000 + e, z);
            block += buf;
            if (block.size() > (1u << 20)) {
                out << block;
                block.clear();
            }
        }
        out << block;
    }
    fs::rename(partial, p);
    return kzbench::utf8(p);
}

void type(kz::Editor& ed, const std::string& text) {
    ed.commandText = text;
    ed.enterLine();
}

// Argument: lines of the file.
void BM_ImportPointsThenSurface(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = fieldFile(lines);
    // The two halves of the last pass, apart: reading the points, and making the surface.
    double importS = 0, surfaceS = 0;
    for (auto _ : state) {
        kz::Editor ed; // a few milliseconds beside the pair
        const auto t0 = std::chrono::steady_clock::now();
        type(ed, "-IMPPONTOS");
        type(ed, path);
        type(ed, "PNEZD");
        const auto t1 = std::chrono::steady_clock::now();
        type(ed, "SUPERFICIE");
        type(ed, "");
        type(ed, "");
        type(ed, "");
        importS = std::chrono::duration<double>(t1 - t0).count();
        surfaceS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        if (ed.doc.points.size() != size_t(lines) || ed.doc.surfaces.empty())
            state.SkipWithError("import or surface failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
    state.counters["import_s"] = importS;
    state.counters["surface_s"] = surfaceS;
}

BENCHMARK(BM_ImportPointsThenSurface)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportPointsThenSurface)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
