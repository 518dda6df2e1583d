// VOLSUP between two 1,000,000-point surfaces over a 3 km square (terrain and a design 2 m above
// with a tilt), at a mesh of 1 m: the cell is raised to keep at most kMaxVolumeCells cells, so
// the command answers within seconds whatever mesh is asked. The surfaces are built once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/commands/alignment/alignment_commands.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"

namespace {

kz::Surface lattice(const char* name, double lift, double tilt) {
    kz::Surface s;
    s.name = name;
    const int n = 1000;
    s.vertices.reserve(size_t(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double x = c * 3.0, y = r * 3.0;
            s.vertices.push_back({x, y, 100 + 5 * std::sin(x / 300) * std::cos(y / 400) + lift + tilt * x});
        }
    s.build({}, 0);
    return s;
}

void VolSurfTwoMillionPoints(benchmark::State& state) {
    auto ed = std::make_unique<kz::Editor>();
    ed->doc.surfaces.push_back(lattice("TN", 0, 0));
    ed->doc.surfaces.push_back(lattice("PROJETO", 2, 0.001));
    for (auto _ : state) {
        ed->history.clear();
        ed->runCommandWith("VOLSUP", {"PROJETO", "1"}, false);
        benchmark::DoNotOptimize(ed->history.size());
    }
    state.counters["cells_max"] = kz::kMaxVolumeCells;
}
BENCHMARK(VolSurfTwoMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
