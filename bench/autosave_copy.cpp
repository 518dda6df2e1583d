// The part of an autosave that runs on the interface thread: the copy of a 1,000,000-entity
// drawing handed to the background writer (which then writes it off the interface thread).
// Aim: under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/document/model/document.h"
#include "core/io/recovery/recovery_writer.h"

namespace {

void AutosaveCopyOfAMillionEntities(benchmark::State& state) {
    kz::Document doc;
    doc.entities.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        kz::Entity e;
        e.type = kz::EntLine;
        e.id = i + 1;
        e.layer = i % 7 == 0 ? "C-TOPO-CURVAS-MESTRAS" : "0";
        const double x = 500000.0 + double(i % 1000) * 3.0, y = 7400000.0 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        doc.entities.push_back(std::move(e));
    }
    for (auto _ : state) {
        auto copy = kz::copyForWriter(doc);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(AutosaveCopyOfAMillionEntities)->Unit(benchmark::kMillisecond);

} // namespace
