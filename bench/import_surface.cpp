// A field point file of 1,000,000 lines imported with IMPPONTOS and turned into a surface with
// SUPERFICIE, typed on the command line as a user types them: the whole pair, point reading,
// triangulation, contours and the undo snapshots included.
#include <benchmark/benchmark.h>

#include "bench/bench_files.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLines = 1000000;

// Scattered shots over 1 km x 1 km of rolling ground, "number;north;east;elevation;description".
const std::string& fieldFile() {
    static const std::string path = [] {
        const fs::path dir = kzbench::benchFolder("import_surface");
        const fs::path p = dir / "campo_1m.txt";
        std::ofstream out(p, std::ios::binary);
        std::mt19937_64 rng(19);
        std::uniform_real_distribution<double> u(0, 1000);
        std::string block;
        char buf[128];
        for (int i = 1; i <= kLines; ++i) {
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
        const std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    }();
    return path;
}

void type(kz::Editor& ed, const std::string& text) {
    ed.commandText = text;
    ed.enterLine();
}

void BM_ImportPointsThenSurface(benchmark::State& state) {
    const std::string& path = fieldFile();
    for (auto _ : state) {
        kz::Editor ed; // a few milliseconds beside the pair
        type(ed, "-IMPPONTOS");
        type(ed, path);
        type(ed, "PNEZD");
        type(ed, "SUPERFICIE");
        type(ed, "");
        type(ed, "");
        type(ed, "");
        if (ed.doc.points.size() != size_t(kLines) || ed.doc.surfaces.empty())
            state.SkipWithError("import or surface failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
}

BENCHMARK(BM_ImportPointsThenSurface)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
