// The properties of a large selection: one pass over the entities gathers the common layer,
// colour, lineweight and linetype, the counts per type and the totals.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/ui/panels/right/property_rows.h"

namespace {

void BM_GatherSelectionProperties(benchmark::State& state) {
    kz::resetProcessState();
    kz::Editor ed;
    const int64_t count = state.range(0);
    ed.doc.entities.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        kz::Entity e;
        e.type = i % 5 == 0 ? kz::EntCircle : kz::EntLine;
        e.id = int32_t(i + 1);
        e.layer = i % 7 == 0 ? "C-TOPO-CURVAS-MESTRAS" : "0";
        e.radius = 2;
        const double x = double(i % 1000) * 3.0, y = double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        ed.doc.entities.push_back(std::move(e));
        ed.selection.insert(int32_t(i + 1));
    }
    ed.doc.nextId = int32_t(count + 1);
    for (auto _ : state) benchmark::DoNotOptimize(kz::gatherProperties(ed));
    kz::resetProcessState();
}

BENCHMARK(BM_GatherSelectionProperties)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
