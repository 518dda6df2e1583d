// A field point file of 1,000,000 (and 10,000,000) lines imported with IMPPONTOS and turned into a surface with
// SUPERFICIE, typed on the command line as a user types them: the whole pair, point reading,
// triangulation, contours and the undo snapshots included.
#include <benchmark/benchmark.h>

#include "bench/field_points.h"

#include <chrono>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

namespace {

void type(kz::Editor& ed, const std::string& text) {
    ed.commandText = text;
    ed.enterLine();
}

// Argument: lines of the file.
void BM_ImportPointsThenSurface(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = kzbench::fieldPointFile(lines);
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
    state.counters["pair_s"] = importS + surfaceS;
    // Ten million lines read and made a surface: the aim is 5 s for the pair.
    if (lines == 10000000) {
        state.counters["aim_s"] = 5.0;
        state.counters["pair_over_aim"] = (importS + surfaceS) / 5.0;
    }
}

BENCHMARK(BM_ImportPointsThenSurface)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportPointsThenSurface)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
