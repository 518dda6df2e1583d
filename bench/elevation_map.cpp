// The plan elevation map of a 5,000,000-triangle surface in a 1860 x 788 drawing area (a full-HD
// window with the side panels closed): a frame that reuses the cached image, one after an
// unrelated drawing change (the surface is read again to see that it did not change), and the
// rebuilds after a pan (image only), a change of the 3D exaggeration (shades and image) and an
// edit of the surface (everything), at the extents and zoomed in; the rebuild also at a device
// scale of 2 and on one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/surface_style.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"

namespace {

// Takes every image and draws nothing.
class ImageSink : public kz::NullPainter {
public:
    bool image(const uint32_t*, int width, int height, double, double, double, double) override {
        pixels = size_t(width) * size_t(height);
        return true;
    }
    double scale() override { return deviceScale; }
    size_t pixels = 0;
    double deviceScale = 1;
};

// 2001 x 1251 vertices 4 m apart, slightly jittered, on rolling ground: 5,000,000 triangles.
std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1920;
    ed->windowHeight = 1080;
    ed->panel = false;
    ed->rightPanel = false;
    kz::Surface s;
    s.id = ed->doc.nextId++;
    const int nx = 2001, ny = 1251;
    s.vertices.reserve(size_t(nx) * ny);
    uint32_t seed = 2463534242u;
    auto jitter = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed % 1000) / 1000.0 - 0.5;
    };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const double px = 4.0 * x + jitter(), py = 4.0 * y + jitter();
            s.vertices.push_back(
                {px, py, 700 + 40 * std::sin(px / 900) * std::cos(py / 700) + 6 * std::sin(px / 37 + py / 53)});
        }
    s.triangles.reserve(size_t(nx - 1) * (ny - 1) * 6);
    for (int y = 0; y + 1 < ny; ++y)
        for (int x = 0; x + 1 < nx; ++x) {
            const int32_t a = y * nx + x, b = a + 1, c = a + nx + 1, d = a + nx;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    ed->doc.surfaces.push_back(std::move(s));
    kz::SurfaceStyle& style = *ed->doc.findSurfaceStyle("Padrao");
    style.reliefShading = 1;
    style.elevationMapOpacity = 1;
    ed->zoomExtents();
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

// The view at the extents, everything cached.
kz::Editor& settled(ImageSink& sink) {
    kz::Editor& ed = drawing();
    kz::resetProcessState();
    ed.zoomExtents();
    ed.cam3dExaggeration = 1;
    ed.drawSurfaceRaster(sink, ed.doc.surfaces[0], 0);
    return ed;
}

void report(benchmark::State& state, const kz::Editor& ed, const ImageSink& sink) {
    state.counters["pixels"] = double(sink.pixels);
    state.counters["triangles"] = double(ed.doc.surfaces[0].triangles.size() / 3);
    state.counters["heldMB"] = double(ed.elevationMaps->heldBytes()) / 1e6;
}

void BM_ElevationMapCachedFrame(benchmark::State& state) {
    ImageSink sink;
    kz::Editor& ed = settled(sink);
    const uint64_t builds = ed.elevationMaps->imageBuilds;
    for (auto _ : state) ed.drawSurfaceRaster(sink, ed.doc.surfaces[0], 0);
    if (ed.elevationMaps->imageBuilds != builds) state.SkipWithError("the cached image was rebuilt");
    report(state, ed, sink);
}

void BM_ElevationMapAfterUnrelatedChange(benchmark::State& state) {
    ImageSink sink;
    kz::Editor& ed = settled(sink);
    const uint64_t builds = ed.elevationMaps->imageBuilds;
    for (auto _ : state) {
        ++ed.documentStamp;
        ed.drawSurfaceRaster(sink, ed.doc.surfaces[0], 0);
    }
    if (ed.elevationMaps->imageBuilds != builds) state.SkipWithError("the cached image was rebuilt");
    report(state, ed, sink);
}

// Range 0: zoom factor over the extents; range 1: device scale; range 2: work threads.
void BM_ElevationMapRebuildAfterPan(benchmark::State& state) {
    ImageSink sink;
    sink.deviceScale = double(state.range(1));
    kz::Editor& ed = settled(sink);
    kz::processState().maxWorkThreads = unsigned(state.range(2));
    ed.viewScale *= double(state.range(0));
    const double step = 0.5 / ed.viewScale;
    int k = 0;
    for (auto _ : state) {
        ed.viewCenter.x += (k++ % 2 ? -step : step);
        ed.drawSurfaceRaster(sink, ed.doc.surfaces[0], 0);
    }
    report(state, ed, sink);
    kz::resetProcessState();
}

void BM_ElevationMapRebuildAfterExaggeration(benchmark::State& state) {
    ImageSink sink;
    kz::Editor& ed = settled(sink);
    int k = 0;
    for (auto _ : state) {
        ed.cam3dExaggeration = k++ % 2 ? 1 : 2;
        ed.drawSurfaceRaster(sink, ed.doc.surfaces[0], 0);
    }
    report(state, ed, sink);
}

void BM_ElevationMapRebuildAfterSurfaceEdit(benchmark::State& state) {
    ImageSink sink;
    kz::Editor& ed = settled(sink);
    kz::Surface& s = ed.doc.surfaces[0];
    int k = 0;
    for (auto _ : state) {
        s.vertices[1234567].z += k++ % 2 ? -1 : 1;
        ++ed.documentStamp;
        ed.drawSurfaceRaster(sink, s, 0);
    }
    report(state, ed, sink);
}

} // namespace

BENCHMARK(BM_ElevationMapCachedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevationMapAfterUnrelatedChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevationMapRebuildAfterPan)
    ->ArgNames({"zoom", "deviceScale", "threads"})
    ->Args({1, 1, 8})
    ->Args({20, 1, 8})
    ->Args({1, 2, 8})
    ->Args({1, 1, 1})
    ->Args({1, 2, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevationMapRebuildAfterExaggeration)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElevationMapRebuildAfterSurfaceEdit)->Unit(benchmark::kMillisecond);
