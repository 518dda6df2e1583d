// Opening a saved drawing of 10,000,000 COGO points and their surface (the file IMPPONTOS and
// SUPERFICIE make of a field file of that size, saved once) as the program opens it, then its
// first whole frame into a painter that records nothing. The figure is the time from the moment
// the open's reader finished the file's records (recorded by the open itself, Editor::openTimes)
// to the end of the first frame, with each part after the read as the open timed it where it ran:
// the surfaces' border, grid index and contours, the live point tables, the undo baseline, the
// zoom and the frame; the aim is 3 s. A large surface's border and contours are made off the
// interface thread after the open: when they were in place is printed too. The first frame of a large drawing shows what is ready (the
// outline, the points' density and the elevation as the background thread makes them): how long
// after it the exact frame came is printed too. Then the frames a user draws next (bench/view_steps.h: the
// same view, pans, the pan back to the first view, a pan of 400 pixels and a drag after it, a
// vertical pan and its reverse, the pan back after them, a notch of the wheel in and out, a 250 m
// and a 1 km wide view with pans, vertical pans and notches there, views of both never shown,
// ZOOM J and a zoom to the extents): the frame the user sees at once is the figure (aim 100 ms a
// frame); after a turn of the wheel the frame drawn once the view rests; when the frame was a
// quick one (the nearest kept level, resampled) the exact frame the background thread makes,
// waited for, and how long after the move it came. The exact frame is compared with the same frame
// drawn afresh on the interface thread (nothing kept), whose images it must equal pixel for
// pixel. Every row gives the load average. Last, the million short lines of the window benchmarks
// opened beside the bare reading of their file (BM_OpenLineDrawing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/line_drawing.h"
#include "bench/load_average.h"
#include "bench/point_layouts.h"
#include "bench/point_surface_drawing.h"
#include "bench/view_steps.h"
#include "core/commands/files/open_times.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/background/surface_parts_aside.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/pick_index.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/clock.h"
#include "core/io/files/utf8_path.h"
#include "core/io/native/kzd_disk.h"
#include "core/io/native/kzd_file.h"
#include "core/paint/null_painter.h"

namespace {

constexpr double kAimS = 3.0;

constexpr double kFrameAimMs = 100;

// Counts the polyline points and the marks it is handed, and takes images as the screen painters
// do (drawing nothing): the contours, the border, the points and the elevation image reach it.
class CountingPainter : public kz::NullPainter {
public:
    void polyline(const std::vector<kz::Vec2>& p, bool) override { points += p.size(); }
    void fillRect(double, double, double, double, uint32_t) override { ++marks; }
    void line(double, double, double, double) override { ++lines; }
    void text(double, double, const std::string&, double, double, uint32_t) override { ++texts; }
    bool image(const uint32_t* px, int width, int height, double, double, double, double) override {
        pixels += size_t(width) * size_t(height);
        if (keep) images.emplace_back(px, px + size_t(width) * size_t(height));
        return true;
    }
    size_t points = 0, marks = 0, pixels = 0, lines = 0, texts = 0;
    bool keep = false; // a copy of every image is kept
    std::vector<std::vector<uint32_t>> images;
};

// Pixels that differ between the images two frames handed over, in order (an image missing from
// one counts whole).
size_t differingPixels(const CountingPainter& a, const CountingPainter& b) {
    size_t n = 0;
    for (size_t k = 0; k < std::max(a.images.size(), b.images.size()); ++k) {
        if (k >= a.images.size() || k >= b.images.size() || a.images[k].size() != b.images[k].size()) {
            n += std::max(k < a.images.size() ? a.images[k].size() : 0, k < b.images.size() ? b.images[k].size() : 0);
            continue;
        }
        for (size_t i = 0; i < a.images[k].size(); ++i) n += a.images[k][i] != b.images[k][i];
    }
    return n;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Argument: points of the drawing.
void BM_OpenDrawingFirstFrame(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = kzbench::pointSurfaceDrawing(lines);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be made");
        return;
    }
    kz::OpenTimes times;
    double frameEndMs = 0, exactS = 0, partsInPlaceMs = 0;
    size_t points = 0, contours = 0;
    for (auto _ : state) {
        kz::Editor ed;
        ed.windowWidth = 1600;
        ed.windowHeight = 900;
        if (!ed.openDrawing(path) || ed.doc.surfaces.empty()) state.SkipWithError("open");
        CountingPainter p;
        ed.paint(p);
        frameEndMs = kz::steadyMs();
        times = *ed.openTimes;
        // What the first frame left to the background thread.
        const auto t0 = std::chrono::steady_clock::now();
        kz::waitForExactFrame(ed, 300);
        exactS = since(t0);
        partsInPlaceMs = ed.surfaceParts->lastInPlaceMs;
        points = p.points;
        contours = ed.doc.surfaces.empty() ? 0 : ed.doc.surfaces[0].contours.size();
        if (contours == 0) state.SkipWithError("no contours");
    }
    kz::RebuildTimes longest;
    for (const kz::RebuildTimes& s : times.surfaces) {
        longest.borderMs = std::max(longest.borderMs, s.borderMs);
        longest.gridIndexMs = std::max(longest.gridIndexMs, s.gridIndexMs);
        longest.contoursMs = std::max(longest.contoursMs, s.contoursMs);
    }
    // Measured by the open itself from the moment its reader finished the file's records.
    const double after = (frameEndMs - times.recordsReadMs) / 1000;
    state.counters["read_s"] = (times.recordsReadMs - times.startMs) / 1000;
    state.counters["surfaces_s"] = times.surfacesMs / 1000;
    state.counters["border_s"] = longest.borderMs / 1000;
    state.counters["grid_index_s"] = longest.gridIndexMs / 1000;
    state.counters["contours_s"] = longest.contoursMs / 1000;
    state.counters["live_tables_ms"] = times.liveTablesMs;
    state.counters["baseline_s"] = times.baselineMs / 1000;
    state.counters["zoom_ms"] = times.zoomMs;
    state.counters["parts_ms"] = times.partsMs;
    state.counters["parts_aside"] = double(times.partsAside);
    // When the border and contours made aside were in place, from the same moment.
    state.counters["parts_after_read_s"] = partsInPlaceMs > 0 ? (partsInPlaceMs - times.recordsReadMs) / 1000 : 0;
    state.counters["reader_rest_ms"] = times.readerEndMs - times.recordsReadMs - times.surfacesMs;
    state.counters["install_rest_ms"] = times.installEndMs - times.readerEndMs - times.liveTablesMs - times.baselineMs;
    state.counters["open_rest_ms"] = times.openedMs - times.installEndMs - times.zoomMs;
    state.counters["frame_s"] = (times.firstFrameEndMs - times.firstFrameStartMs) / 1000;
    state.counters["exact_after_first_s"] = exactS;
    state.counters["after_read_s"] = after;
    state.counters["aim_s"] = kAimS;
    state.counters["after_over_aim"] = after / kAimS;
    state.counters["contours"] = double(contours);
    state.counters["painted_points"] = double(points);
    state.counters["load1"] = kzbench::loadAverage();
    state.SetLabel(after < kAimS ? "aim first frame < 3 s after the read: met"
                                 : "aim first frame < 3 s after the read: MISSED");
}

// The million short lines of the window's benchmark (bench/line_drawing.h), saved once: opened as
// ABRIR opens it beside the same file read alone, and the undo baseline the open took, taken again
// alone. Aim: the open within 5 % of the reading alone (what the open adds to it: the install, the
// zoom and the baseline).
void BM_OpenLineDrawing(benchmark::State& state) {
    const std::filesystem::path path = kzbench::benchFolder("open_drawing") / "linhas_1000000.kzd";
    if (!std::filesystem::exists(path)) {
        kz::Document doc;
        kzbench::fillLineDrawing(doc);
        std::string error;
        if (!kz::saveKZD(doc, kzbench::utf8(path), error)) {
            state.SkipWithError("the drawing could not be made");
            return;
        }
    }
    double readS = 0, openS = 0, baselineS = 0;
    for (auto _ : state) {
        {
            const auto t0 = std::chrono::steady_clock::now();
            kz::Document d;
            std::string error;
            if (!kz::openKZD(d, kzbench::utf8(path), error)) state.SkipWithError("read");
            readS += since(t0);
        }
        kz::Editor ed;
        ed.windowWidth = 1600;
        ed.windowHeight = 900;
        auto t0 = std::chrono::steady_clock::now();
        if (!ed.openDrawing(kzbench::utf8(path))) state.SkipWithError("open");
        openS += since(t0);
        t0 = std::chrono::steady_clock::now();
        ed.takeUndoBaseline();
        baselineS += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["read_s"] = readS / n;
    state.counters["open_s"] = openS / n;
    state.counters["baseline_ms"] = 1000 * baselineS / n;
    state.counters["open_over_read"] = openS / readS;
    state.SetLabel(openS < 1.05 * readS ? "aim open < 1.05 x read: met" : "aim open < 1.05 x read: MISSED");
}

double frameMs(kz::Editor& ed, CountingPainter& p) {
    const auto t0 = std::chrono::steady_clock::now();
    ed.paint(p);
    return 1000 * since(t0);
}

// The frame drawn afresh: the elevation images, point marks and marker images the main view keeps
// (with those of its earlier views and the tiles) set aside while it draws, and put back after it,
// so that the next step finds what a user's session leaves; drawn whole on the interface thread
// (the user's setting never to see a quick image), as the program drew every frame before.
double afreshMs(kz::Editor& ed, CountingPainter& p) {
    std::shared_ptr<kz::ElevationMapCache> maps = std::move(ed.elevationMaps);
    kz::DensePointMarks dense = std::move(ed.pickIndex->densePoints);
    kz::PointMarkImage marks = std::move(ed.pickIndex->pointMarks);
    ed.elevationMaps.reset();
    ed.pickIndex->densePoints = kz::DensePointMarks{};
    ed.pickIndex->pointMarks = kz::PointMarkImage{};
    const kz::Vec2 centre = ed.viewCenter;
    const int32_t mode = ed.heavyMode;
    const bool fast = ed.frameState.fastDraw, quick = ed.frameState.quickShown;
    ed.heavyMode = 2;
    ed.frameState.fastDraw = false;
    ed.markChanged(kz::Change::Display);
    const double ms = frameMs(ed, p);
    ed.heavyMode = mode;
    ed.frameState.fastDraw = fast;
    ed.frameState.quickShown = quick;
    ed.viewCenter = centre;
    ed.elevationMaps = std::move(maps);
    ed.pickIndex->densePoints = std::move(dense);
    ed.pickIndex->pointMarks = std::move(marks);
    ed.markChanged(kz::Change::Display);
    return ms;
}

// Walks the view steps over the drawing the editor holds, opened at its extents: each step moves
// the view and draws the frame the user sees at once (the figure, beside its aim); a turn of the
// wheel then waits for the view to rest and draws the frame the timer asks for. When that frame
// was a quick one (the nearest kept level, resampled), the exact frame made off the interface
// thread is waited for (with a deadline) and drawn, and how long after the move it came is
// printed. The exact frame is compared with the same frame drawn afresh (afreshMs), whose images
// it must equal pixel for pixel. Each row gives the load average.
void laterFrames(benchmark::State& state, kz::Editor& ed) {
    ed.zoomExtents();
    const std::vector<kzbench::ViewStep> steps = kzbench::viewSteps();
    double worst = 0, worstExact = 0, worstFresh = 0;
    size_t differing = 0, late = 0;
    for (auto _ : state) {
        // The first frame after the open, which also sets the kept threads going.
        CountingPainter first;
        ed.paint(first);
        kz::waitForExactFrame(ed, 120);
        for (const kzbench::ViewStep& st : steps) {
            const auto moved = std::chrono::steady_clock::now();
            st.move(ed);
            CountingPainter p, r, x, q;
            p.keep = r.keep = x.keep = q.keep = true;
            const double ms = frameMs(ed, p);
            bool quick = ed.frameState.quickShown;
            // A turn of the wheel: the frame the timer asks for once the view rests.
            char rest[96] = "";
            if (ed.frameState.fastDraw) {
                const bool again = kzbench::restView(ed);
                if (again || quick) {
                    const double at = frameMs(ed, r);
                    std::snprintf(rest, sizeof rest, "  the view once the wheel rests %.1f ms (%s)", at,
                                  at < kFrameAimMs ? "met" : "MISSED");
                    worst = std::max(worst, at);
                    quick = ed.frameState.quickShown;
                }
            }
            // The exact frame, once the background thread hands it over.
            char exact[128] = "";
            const CountingPainter* shown = &p;
            if (quick) {
                const bool came = kz::waitForExactFrame(ed, 120);
                const double after = 1000 * since(moved);
                const double at = frameMs(ed, x);
                late += !came || ed.frameState.quickShown;
                std::snprintf(exact, sizeof exact, "  (quick; exact frame %s %.0f ms after the move, drawn in %.1f ms)",
                              came && !ed.frameState.quickShown ? "came" : "NOT come", after, at);
                worstExact = std::max(worstExact, after);
                shown = &x;
            } else if (rest[0]) {
                shown = &r;
            }
            const double fresh = afreshMs(ed, q);
            const size_t differ = differingPixels(*shown, q);
            differing += differ;
            std::printf(
                "%-60s frame %7.1f ms  aim %.0f ms: %-6s load %5.2f%s%s  afresh %7.1f ms  pixels not as afresh %zu"
                "  (marks %zu, lines %zu, texts %zu, images %zu of %zu pixels, contour points %zu)\n",
                st.name, ms, kFrameAimMs, ms < kFrameAimMs ? "met" : "MISSED", kzbench::loadAverage(), rest, exact,
                fresh, differ, shown->marks, shown->lines, shown->texts, shown->images.size(), shown->pixels,
                shown->points);
            std::fflush(stdout);
            worst = std::max(worst, ms);
            worstFresh = std::max(worstFresh, fresh);
        }
    }
    state.counters["differing_pixels"] = double(differing);
    state.counters["exact_not_come"] = double(late);
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_exact_after_ms"] = worstExact;
    state.counters["worst_afresh_ms"] = worstFresh;
    state.counters["aim_ms"] = kFrameAimMs;
    state.counters["worst_over_aim"] = worst / kFrameAimMs;
    state.counters["load1"] = kzbench::loadAverage();
    if (ed.elevationMaps)
        for (const kz::ElevationMap& m : ed.elevationMaps->maps)
            std::printf("elevation tiles: %zu (%.1f MB), made %llu, given back %llu\n", m.pyramid.tiles.size(),
                        double(m.pyramid.bytes) / 1048576, (unsigned long long)m.pyramid.madeTiles,
                        (unsigned long long)m.pyramid.evictedTiles);
}

// Argument: points of the drawing (COGO points and their surface).
void BM_LaterFrames(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const std::string path = kzbench::pointSurfaceDrawing(lines);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be made");
        return;
    }
    kz::Editor ed;
    ed.windowWidth = 1600;
    ed.windowHeight = 900;
    if (!ed.openDrawing(path) || ed.doc.surfaces.empty()) {
        state.SkipWithError("open");
        return;
    }
    laterFrames(state, ed);
}

// The same shots in the layouts other programs' drawings bring them (bench/point_layouts.h):
// argument 0 COGO points alone, 1 DXF POINT entities shown as crosses (the default), 2 the same
// shown as "Ponto"; 200,000 of them.
void BM_PointLayouts(benchmark::State& state) {
    static const char* const layouts[] = {"cogo:200000", "dxf:200000", "dxfponto:200000"};
    const std::string path = kzbench::layoutDrawing(layouts[state.range(0)]);
    kz::Editor ed;
    ed.windowWidth = 1600;
    ed.windowHeight = 900;
    if (path.empty() || !ed.openDrawing(path)) {
        state.SkipWithError("the drawing could not be made or opened");
        return;
    }
    std::printf("%s: %zu points, %zu entities\n", layouts[state.range(0)], ed.doc.points.size(),
                ed.doc.entities.size());
    laterFrames(state, ed);
}

} // namespace

BENCHMARK(BM_LaterFrames)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PointLayouts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenLineDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);
