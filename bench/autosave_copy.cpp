// The part of an autosave that runs on the interface thread, on a 1,000,000-entity drawing: the
// copy handed to the background writer, which shares the entities instead of copying them (the
// writer copies them on its own thread), and an edit made while the writer still reads them,
// which copies the one chunk it changes. Aim: the tick under 50 ms, whatever the entity count.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/document/model/document.h"
#include "core/io/recovery/recovery_writer.h"

namespace {

kz::Document millionEntities() {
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
    return doc;
}

void AutosaveTickOfAMillionEntities(benchmark::State& state) {
    kz::Document doc = millionEntities();
    for (auto _ : state) {
        kz::WriterCopy copy = kz::copyForWriter(doc);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        copy = kz::WriterCopy(); // the writer lets go; what it costs is the writer's
        state.ResumeTiming();
    }
}
BENCHMARK(AutosaveTickOfAMillionEntities)->Unit(benchmark::kMicrosecond);

// One entity changed while the writer has not reached it yet: its chunk is copied first.
void EditWhileTheCopyIsWritten(benchmark::State& state) {
    kz::Document doc = millionEntities();
    kz::WriterCopy copy = kz::copyForWriter(doc);
    size_t next = 0;
    for (auto _ : state) {
        doc.entities[next].color = 3;
        next += kz::kEntityShareChunk;
        if (next >= doc.entities.size()) {
            state.PauseTiming();
            copy = kz::copyForWriter(doc);
            next = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(EditWhileTheCopyIsWritten)->Unit(benchmark::kMicrosecond);

} // namespace
