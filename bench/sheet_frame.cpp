// An A1 sheet with its main plan and three views over 500,000 entities and a 2,000,000-triangle
// surface with contours: one screen frame of the paper (target under 150 ms), the same frame
// within 300 ms of a view zoom, when culling is coarser (under 50 ms), the frame on a painter that
// takes images as the screen painters do (counting the calls and image pixels it is sent: each
// filled polygon or line costs a real screen painter tens of microseconds), and the whole sheet
// plotted to a PDF file (under 10 s, memory under twice the page content).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/view/spatial_index_check.h"
#include "core/document/model/document.h"
#include "core/host/clock.h"
#include "core/paint/null_painter.h"
#include "core/sheets/plot/plot_pdf.h"
#include "bench/sheet_drawing.h"

namespace {

// Takes every image as a screen painter does, draws nothing, and counts what it is sent.
class ScreenSink : public kz::NullPainter {
public:
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override { ++fills; }
    void line(double, double, double, double) override { ++lines; }
    void polyline(const std::vector<kz::Vec2>& points, bool) override {
        ++polylines;
        polylinePoints += double(points.size());
    }
    void text(double, double, const std::string&, double, double, uint32_t) override { ++texts; }
    bool image(const uint32_t*, int width, int height, double, double, double, double) override {
        ++images;
        pixels += double(width) * double(height);
        return true;
    }
    double fills = 0, images = 0, pixels = 0, lines = 0, polylines = 0, polylinePoints = 0, texts = 0;
};

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1920;
    ed->windowHeight = 1080;
    kzbench::fillSheetDrawing(*ed);
    kz::ensureSpatialIndex(*ed);
    ed->enterSpace(0);
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

void BM_SheetScreenFrame(benchmark::State& state) {
    kz::Editor& ed = drawing();
    kz::NullPainter p;
    ed.paperSpace.viewChangeMs = 0;
    for (auto _ : state) ed.paintPaperSpace(p);
}
BENCHMARK(BM_SheetScreenFrame)->Unit(benchmark::kMillisecond);

void BM_SheetScreenFrameWhileZooming(benchmark::State& state) {
    kz::Editor& ed = drawing();
    kz::NullPainter p;
    for (auto _ : state) {
        ed.paperSpace.viewChangeMs = kz::steadyMs();
        ed.paintPaperSpace(p);
    }
    ed.paperSpace.viewChangeMs = 0;
}
BENCHMARK(BM_SheetScreenFrameWhileZooming)->Unit(benchmark::kMillisecond);

// Every frame after a pan of the paper by one pixel, so that nothing drawn for the last frame fits.
void BM_SheetScreenFrameTakingImages(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ScreenSink p;
    ed.paperSpace.viewChangeMs = 0;
    int frames = 0;
    for (auto _ : state) {
        ed.paperSpace.paperCenter.x += frames++ % 2 == 0 ? 0.5 : -0.5;
        ed.paintPaperSpace(p);
    }
    state.counters["fills"] = p.fills / frames;
    state.counters["images"] = p.images / frames;
    state.counters["image_pixels"] = p.pixels / frames;
    state.counters["lines"] = p.lines / frames;
    state.counters["polylines"] = p.polylines / frames;
    state.counters["polyline_points"] = p.polylinePoints / frames;
    state.counters["texts"] = p.texts / frames;
}
// The image is made on several threads: the processor time is the whole process's.
BENCHMARK(BM_SheetScreenFrameTakingImages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SheetPlot(benchmark::State& state) {
    kz::Editor& ed = drawing();
    const std::string path = (std::filesystem::temp_directory_path() / "kz-bench-sheet.pdf").string();
    for (auto _ : state) {
        std::string error;
        if (!kz::plotSheetsToPdf(ed, path, {0}, 1, error)) state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_SheetPlot)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
