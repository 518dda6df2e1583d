// One frame of the interface chrome (command line with a full history, suggestions and status
// bar) laid out and drawn into a recording painter whose text widths come from a fixed metric,
// through the per-frame width cache as the paint uses it. Aim: well under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/paint/painter.h"
#include "core/paint/recording_painter.h"
#include "core/ui/shell/measuring_painter.h"
#include "core/paint/null_painter.h"

namespace {

using FixedMetric = kz::NullPainter;

void ChromeLayout(benchmark::State& state) {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    ed->cmdRows = 12;
    for (int i = 0; i < 2000; ++i) ed->print("linha de historico " + std::to_string(i));
    ed->fitCommandRows();
    ed->commandText = "LI";
    FixedMetric metric;
    for (auto _ : state) {
        kz::RecPainter rec(metric);
        kz::MeasuringPainter measuring(rec);
        ed->hitRegions.clear();
        ed->drawCommandLine(measuring);
        ed->drawStatusBar(measuring);
        ed->drawAutocomplete(measuring);
        benchmark::DoNotOptimize(rec.ops().size());
    }
}
BENCHMARK(ChromeLayout)->Unit(benchmark::kMicrosecond);

} // namespace
