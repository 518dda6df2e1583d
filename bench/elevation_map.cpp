// The plan elevation map of a 5,000,000-triangle surface in a 1860 x 788 drawing area (a full-HD
// window with the side panels closed), drawn on the interface thread (the user's setting never to
// see a quick image): a frame that reuses the cached image, one after an unrelated drawing change
// (the surface is read again to see that it did not change), and the rebuilds after a pan (image
// only), a change of the 3D exaggeration (shades and image) and an edit of the surface
// (everything), at the extents and zoomed in; the rebuild also at a device scale of 2 and on one
// thread. Then the tiles a surface of 10,000,000 and of 50,000,000 points drawn off the interface
// thread keeps (BM_ElevationPyramid): the levels made whole after the first frame, their bytes
// and how long they took to come, and the tiles of a close view with the bytes they add.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/load_average.h"
#include "core/document/editor/editor.h"
#include "core/document/view/background/background_frames.h"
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
    ed->heavyMode = 2;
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

// A jittered grid of `points` vertices about 0.32 m apart on rolling ground (the 10 points a
// square metre of the open-drawing benchmark's field file), two triangles a cell, with its border
// and grid index, in a 1600 x 900 window at its extents, drawn off the interface thread.
std::unique_ptr<kz::Editor> pyramidDrawing(size_t points) {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    kz::Surface s;
    s.id = ed->doc.nextId++;
    const int n = int(std::lround(std::sqrt(double(points))));
    const double step = 0.316;
    s.vertices.resize(size_t(n) * size_t(n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
            h ^= h >> 15;
            const double jx = (h % 1000) / 1000.0 - 0.5, jy = (h / 1000 % 1000) / 1000.0 - 0.5;
            const double px = 312000 + step * (x + 0.4 * jx), py = 7412000 + step * (y + 0.4 * jy);
            s.vertices[size_t(y) * size_t(n) + size_t(x)] = {
                px, py, 700 + 40 * std::sin(px / 900) * std::cos(py / 700) + 6 * std::sin(px / 37 + py / 53)};
        }
    s.triangles.resize(size_t(n - 1) * size_t(n - 1) * 6);
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const int32_t a = y * n + x, b = a + 1, c = a + n + 1, d = a + n;
            const size_t t = (size_t(y) * size_t(n - 1) + size_t(x)) * 6;
            s.triangles[t] = a, s.triangles[t + 1] = b, s.triangles[t + 2] = c;
            s.triangles[t + 3] = a, s.triangles[t + 4] = c, s.triangles[t + 5] = d;
        }
    s.showContours = false;
    s.buildBorder();
    ed->doc.surfaces.push_back(std::move(s));
    ed->zoomExtents();
    return ed;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Argument: points of the surface. The first frame asks for the exact frame and for the levels made
// whole; the time until the background thread has handed all of them over is the build time (the
// shading of every vertex included), and the bytes they hold the memory. Then a close view (250 m
// wide) asks for the tiles of its own level around it: their bytes, and the time they took.
void BM_ElevationPyramid(benchmark::State& state) {
    const size_t points = size_t(state.range(0));
    std::unique_ptr<kz::Editor> ed = pyramidDrawing(points);
    ImageSink sink;
    double wholeMs = 0, closeMs = 0, exactMs = 0;
    size_t wholeBytes = 0, wholeTiles = 0, closeBytes = 0, closeTiles = 0;
    int32_t coarsest = 0, finest = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ed->drawSurfaceRaster(sink, ed->doc.surfaces[0], 0);
        const kz::FrameWorker& worker = ed->backgroundFrames->worker;
        auto settle = [&] {
            worker.waitIdle(std::chrono::steady_clock::now() + std::chrono::minutes(10));
            ed->tick();
        };
        kz::waitForExactFrame(*ed, 600);
        exactMs = msSince(t0);
        settle();
        wholeMs = msSince(t0);
        const kz::ElevationMap& map = ed->elevationMaps->maps[0];
        wholeBytes = map.pyramid.bytes;
        wholeTiles = map.pyramid.tiles.size();
        coarsest = map.pyramid.coarsest;
        finest = map.pyramid.finestWhole;
        const kz::Box area = ed->drawingArea();
        ed->viewScale = (area.xmax - area.xmin) / 250;
        const auto t1 = std::chrono::steady_clock::now();
        ed->drawSurfaceRaster(sink, ed->doc.surfaces[0], 0);
        settle();
        closeMs = msSince(t1);
        closeBytes = map.pyramid.bytes - wholeBytes;
        closeTiles = map.pyramid.tiles.size() - wholeTiles;
    }
    std::printf("%zu points: the exact first frame after %.0f ms; levels %d to %d made whole (%zu tiles, %.1f MB) "
                "after %.0f ms; a 250 m view's own level (%zu tiles, %.1f MB more) in %.0f ms; load %.2f\n",
                points, exactMs, finest, coarsest, wholeTiles, double(wholeBytes) / 1048576, wholeMs, closeTiles,
                double(closeBytes) / 1048576, closeMs, kzbench::loadAverage());
    state.counters["exact_first_ms"] = exactMs;
    state.counters["whole_levels_ms"] = wholeMs;
    state.counters["whole_levels_MB"] = double(wholeBytes) / 1048576;
    state.counters["close_view_tiles_ms"] = closeMs;
    state.counters["close_view_MB"] = double(closeBytes) / 1048576;
    state.counters["cap_MB"] = double(kz::kPyramidBytes) / 1048576;
    state.counters["load1"] = kzbench::loadAverage();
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
BENCHMARK(BM_ElevationPyramid)->Arg(10000000)->Arg(50000000)->Unit(benchmark::kMillisecond)->Iterations(1);
