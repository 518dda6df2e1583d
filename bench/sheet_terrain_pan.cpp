// A sheet whose main plan at 1:10000 shows the whole of a 2,000,000-triangle terrain (contours
// every metre, elevation colours, border) and little else: the screen frame after a pan of the
// paper by half a pixel, so that nothing drawn for the last frame fits (aim: what the sheet costs
// without its north arrow and scale keeping off the terrain, within a few milliseconds: the
// terrain's boxes are measured once, surface_box_memo.h); the check FOLHA runs of the sheet and
// the PDF plot, which measure them for what they place.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/spatial_index_check.h"
#include "core/paint/null_painter.h"
#include "core/sheets/plot/plot_pdf.h"
#include "bench/sheet_drawing.h"

namespace {

// Takes every image as the screen painters do and draws nothing.
class ScreenSink : public kz::NullPainter {
public:
    bool image(const uint32_t*, int, int, double, double, double, double) override { return true; }
};

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1920;
    ed->windowHeight = 1080;
    kzbench::fillSheetDrawing(*ed, 1000, 1001);
    ed->doc.sheets.back().views.clear();
    kz::ensureSpatialIndex(*ed);
    ed->enterSpace(0);
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

// Argument 1: with the elevation colours (the default), 0: contours and border alone. Each frame
// is told as the window tells a pan of the paper (Change::Shown).
void BM_SheetPanOverTerrain(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.doc.surfaces[0].showElevationColours = state.range(0) != 0;
    ed.markChanged(kz::Change::Shown);
    ScreenSink p;
    ed.paperSpace.viewChangeMs = 0;
    ed.paintPaperSpace(p); // the elevation image and what is kept of the terrain made once
    int frames = 0;
    for (auto _ : state) {
        ed.paperSpace.paperCenter.x += frames++ % 2 == 0 ? 0.5 : -0.5;
        ed.markChanged(kz::Change::Shown);
        ed.paintPaperSpace(p);
    }
    ed.doc.surfaces[0].showElevationColours = true;
    ed.markChanged(kz::Change::Shown);
}
BENCHMARK(BM_SheetPanOverTerrain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SheetPrintCheckOverTerrain(benchmark::State& state) {
    kz::Editor& ed = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(kz::sheetPrintCheck(ed, ed.doc.sheets[0]));
}
BENCHMARK(BM_SheetPrintCheckOverTerrain)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SheetPlotOverTerrain(benchmark::State& state) {
    kz::Editor& ed = drawing();
    const std::string path = (std::filesystem::temp_directory_path() / "kz-bench-terrain-sheet.pdf").string();
    for (auto _ : state) {
        std::string error;
        if (!kz::plotSheetsToPdf(ed, path, {0}, 1, error)) state.SkipWithError(error.c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SheetPlotOverTerrain)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
