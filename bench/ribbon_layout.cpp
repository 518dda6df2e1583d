// The ribbon laid out at 20 window widths from 400 to 2300 pixels, each through a fresh text-width
// cache as one frame does, every tab in turn. Aim: all 20 widths under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/paint/painter.h"
#include "core/ui/ribbon/ribbon.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "core/paint/null_painter.h"

namespace {

using FixedMetric = kz::NullPainter;

void RibbonLayout(benchmark::State& state) {
    auto ed = std::make_unique<kz::Editor>();
    FixedMetric metric;
    const std::vector<kz::RibbonTab>& tabs = kz::buildRibbon();
    size_t tab = 0;
    for (auto _ : state) {
        const auto& groups = tabs[tab++ % tabs.size()].groups;
        for (int i = 0; i < 20; ++i) {
            ed->windowWidth = 400 + 100 * i;
            kz::RibbonTextWidths widths(metric);
            const auto levels = kz::ribbonLevels(*ed, metric, widths, groups, 60, 88);
            benchmark::DoNotOptimize(levels.data());
        }
    }
}
BENCHMARK(RibbonLayout);

} // namespace
