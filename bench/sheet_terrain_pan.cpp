// A sheet whose main plan at 1:10000 shows the whole of a 2,000,000-triangle terrain (contours
// every metre, elevation colours, border) and little else: the screen frame after a pan of the
// paper by half a pixel, so that nothing drawn for the last frame fits (aim: what the sheet costs
// without its north arrow and scale keeping off the terrain, within a few milliseconds: the
// terrain's boxes are measured once, surface_box_memo.h); the check FOLHA runs of the sheet and
// the PDF plot, which measure them for what they place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/spatial_index_check.h"
#include "core/document/view/surface_box_memo.h"
#include "core/document/view/surface_boxes.h"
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
    const uint64_t built = ed.surfaceBoxes->builds;
    for (auto _ : state) {
        ed.paperSpace.paperCenter.x += frames++ % 2 == 0 ? 0.5 : -0.5;
        ed.markChanged(kz::Change::Shown);
        ed.paintPaperSpace(p);
    }
    // The terrain's boxes made anew per frame: 0 while the kept ones serve.
    state.counters["boxesMadePerFrame"] = double(ed.surfaceBoxes->builds - built) / std::max(frames, 1);
    ed.doc.surfaces[0].showElevationColours = true;
    ed.markChanged(kz::Change::Shown);
}
BENCHMARK(BM_SheetPanOverTerrain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What a frame paid for the terrain before its boxes were kept: the whole terrain's boxes
// measured afresh at the sheet's 2 mm piece (1:10000: 20 m).
void BM_TerrainBoxesMeasuredAfresh(benchmark::State& state) {
    kz::Editor& ed = drawing();
    const kz::Surface& s = ed.doc.surfaces[0];
    kz::Box area;
    for (const kz::Vec3& v : s.vertices) area.add(kz::Vec2{v.x, v.y});
    std::vector<kz::Box> boxes;
    for (auto _ : state) {
        boxes.clear();
        kz::surfaceDrawnBoxes(ed.doc, s, area, 20, boxes);
        benchmark::DoNotOptimize(boxes.data());
    }
    state.counters["boxes"] = double(boxes.size());
}
BENCHMARK(BM_TerrainBoxesMeasuredAfresh)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What every frame after a change pays to know whether the terrain's mesh changed: its content
// hash, taken once per drawing stamp by the elevation map and read from it by the kept boxes.
void BM_TerrainMeshHash(benchmark::State& state) {
    kz::Editor& ed = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(kz::surfaceContentHash(ed.doc.surfaces[0]));
}
BENCHMARK(BM_TerrainMeshHash)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
