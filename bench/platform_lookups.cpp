// The platform of the selection as panels and the ribbon ask it every frame: 40 selected entities
// of a drawing of 500,000 entities and 20 platforms.
#include <benchmark/benchmark.h>

#include "core/document/model/document.h"
#include "core/document/model/platform_records.h"
#include "core/document/records/vol_axis_params.h"

using namespace kz;

namespace {

struct Scene {
    Document doc;
    std::set<int32_t> selection;
    Scene() {
        for (int i = 1; i <= 20; ++i) {
            VolAxisParams p;
            p.an0 = "EIXO-PLATO-" + std::to_string(i);
            p.an1 = "BORDA-E-" + std::to_string(i);
            p.an2 = "BORDA-D-" + std::to_string(i);
            doc.meta["VOLEIXO:" + std::to_string(i)] = writeVolAxisParams(p);
        }
        for (int i = 0; i < 500000; ++i) {
            Entity e = makeEntity(EntLine, i % 2 ? "PRF-OUTRO-TN" : "0");
            e.vertices = {{double(i), 0, 0}, {double(i) + 1, 0, 0}};
            const int32_t id = doc.addEntity(e).id;
            if (i % 12500 == 0) selection.insert(id);
        }
    }
};

void BM_SelectedPlatformId(benchmark::State& state) {
    static Scene s;
    for (auto _ : state) benchmark::DoNotOptimize(selectedPlatformId(s.doc, s.selection));
}
BENCHMARK(BM_SelectedPlatformId)->Unit(benchmark::kMicrosecond);

} // namespace
