// An A1 sheet with its main plan and three views over 500,000 entities and a 2,000,000-triangle
// surface with contours: one screen frame of the paper (target under 150 ms), the same frame
// within 300 ms of a view zoom, when culling is coarser (under 50 ms), and the whole sheet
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

namespace {

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1920;
    ed->windowHeight = 1080;
    // 1001 x 1001 vertices 5 m apart on rolling ground: 2,000,000 triangles, contours every metre.
    kz::Surface s;
    s.id = ed->doc.nextId++;
    const int n = 1001;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            s.vertices.push_back({5.0 * x, 5.0 * y, 700 + 30 * std::sin(x / 90.0) * std::cos(y / 70.0)});
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const int32_t a = y * n + x, b = a + 1, c = a + n + 1, d = a + n;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    s.minorInterval = 1;
    s.majorInterval = 5;
    s.buildBorder();
    s.buildContours();
    ed->doc.surfaces.push_back(std::move(s));
    // 500,000 short lines and labels over the same 5 km block.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53);
    };
    for (int i = 0; i < 500000; ++i) {
        kz::Entity e;
        const double x = next() * 5000, y = next() * 5000;
        if (i % 10 == 0) {
            e.type = kz::EntText;
            e.text = std::to_string(i);
            e.height = 1.5;
            e.vertices = {{x, y, 0}};
        } else {
            e.vertices = {{x, y, 0}, {x + (next() - 0.5) * 20, y + (next() - 0.5) * 20, 0}};
            e.color = 1 + i % 7;
        }
        ed->doc.pushEntity(std::move(e));
    }
    kz::Sheet sheet;
    sheet.paperIndex = 1;
    sheet.scale = 10000;
    sheet.mainCenter = {2500, 2500};
    for (int v = 0; v < 3; ++v) {
        kz::SheetView view;
        view.x = 40 + 130 * v;
        view.y = 40;
        view.width = 120;
        view.height = 90;
        view.scale = 2000;
        view.center = {1000.0 + 1000 * v, 2500};
        view.rotation = v * 0.2;
        sheet.views.push_back(view);
    }
    ed->doc.sheets.push_back(sheet);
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
