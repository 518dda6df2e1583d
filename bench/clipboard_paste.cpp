// Pasting 100,000 COGO points into a drawing of 1,000,000 whose numbers they all clash with:
// every pasted point is renumbered against the numbers in use, earlier pasted ones included, so
// the numbers are kept in a hash set with a running maximum instead of searched per point.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/document/model/document.h"
#include "core/io/clipboard/clipboard_text.h"

namespace {

void pastePoints(benchmark::State& state) {
    const int32_t existing = int32_t(state.range(0)), pasted = int32_t(state.range(1));
    kz::Document base;
    base.points.reserve(size_t(existing));
    for (int32_t i = 0; i < existing; ++i)
        base.points.push_back(kz::CogoPoint{i + 1, 500000.0 + i % 1000, 7400000.0 + i / 1000, 0, "", base.nextId++});
    kz::Document clip;
    for (int32_t i = 0; i < pasted; ++i) clip.points.push_back(kz::CogoPoint{i + 1, double(i), 0, 0, "", i + 1});
    for (auto _ : state) {
        state.PauseTiming();
        kz::Document drawing = base;
        state.ResumeTiming();
        benchmark::DoNotOptimize(kz::pasteClipboardDocument(drawing, clip, {10, 10}));
    }
}

} // namespace

BENCHMARK(pastePoints)->Args({1000000, 100000})->Unit(benchmark::kMillisecond)->Iterations(3);
