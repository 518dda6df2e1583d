// Opening a saved drawing of 10,000,000 COGO points and their surface (the file IMPPONTOS and
// SUPERFICIE make of a field file of that size, saved once) as the program opens it, then its
// first whole frame, contours included, into a painter that records nothing. The figure is the
// time after the file was read: what the open adds to the bare reading of the same file (timed
// alone in the same pass) plus the frame; the aim is 3 s. Then the frames a user draws next (the
// same view again, pans, the extents, a 250 m wide view and pans there), each timed beside the same
// frame drawn afresh (no stored elevation image) in the same run; the aim is 100 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/point_surface_drawing.h"
#include "core/document/view/pick_index.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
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
    bool image(const uint32_t*, int width, int height, double, double, double, double) override {
        pixels += size_t(width) * size_t(height);
        return true;
    }
    size_t points = 0, marks = 0, pixels = 0, lines = 0, texts = 0;
};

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
    double readS = 0, openS = 0, frameS = 0;
    size_t points = 0, contours = 0;
    for (auto _ : state) {
        // The bare reading: the file's records into a drawing, no border, contours or frame.
        {
            const auto t0 = std::chrono::steady_clock::now();
            std::ifstream in;
            kz::Document d;
            std::string error;
            kz::KzdReadOptions options;
            options.rebuildSurfaces = false;
            if (!kz::openForReading(path, in) || !kz::readKZD(d, in, error, options)) state.SkipWithError("read");
            readS = since(t0);
        }
        kz::Editor ed;
        ed.windowWidth = 1600;
        ed.windowHeight = 900;
        auto t0 = std::chrono::steady_clock::now();
        if (!ed.openDrawing(path) || ed.doc.surfaces.empty()) state.SkipWithError("open");
        openS = since(t0);
        CountingPainter p;
        t0 = std::chrono::steady_clock::now();
        ed.paint(p);
        frameS = since(t0);
        points = p.points;
        contours = ed.doc.surfaces.empty() ? 0 : ed.doc.surfaces[0].contours.size();
        if (contours == 0) state.SkipWithError("no contours");
    }
    const double after = openS - readS + frameS;
    state.counters["read_s"] = readS;
    state.counters["open_s"] = openS;
    state.counters["frame_s"] = frameS;
    state.counters["after_read_s"] = after;
    state.counters["aim_s"] = kAimS;
    state.counters["after_over_aim"] = after / kAimS;
    state.counters["contours"] = double(contours);
    state.counters["painted_points"] = double(points);
}

double frameMs(kz::Editor& ed, CountingPainter& p) {
    const auto t0 = std::chrono::steady_clock::now();
    ed.paint(p);
    return 1000 * since(t0);
}

// Argument: points of the drawing. Each step moves the view and draws a frame with what the
// earlier frames left (the figure), then the same frame with the stored images dropped (the
// peer: a frame that costs what the drawing holds).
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
    struct Step {
        const char* name;
        std::function<void(kz::Editor&)> move;
    };
    auto pan = [](double px, double py) {
        return [px, py](kz::Editor& e) { e.viewCenter += kz::Vec2{-px, py} / e.viewScale; };
    };
    const std::vector<Step> steps = {
        {"same", [](kz::Editor&) {}},
        {"pan", pan(120, 0)},
        {"pan", pan(-37, 55)},
        {"extents", [](kz::Editor& e) { e.zoomExtents(); }},
        {"zoom250", [](kz::Editor& e) { e.zoomToBox(312400, 7412400, 312650, 7412550); }},
        {"pan250", pan(200, -80)},
        {"pan250", pan(-15, 9)},
    };
    double worst = 0, worstFresh = 0;
    for (auto _ : state) {
        CountingPainter first;
        ed.paint(first);
        for (const Step& st : steps) {
            st.move(ed);
            CountingPainter p, q;
            const double ms = frameMs(ed, p);
            const kz::Vec2 centre = ed.viewCenter;
            ed.elevationMaps.reset();
            ed.pickIndex->pointMarks.valid = false; // the peer draws the markers afresh too
            ed.markChanged(kz::Change::Display);
            const double fresh = frameMs(ed, q);
            ed.viewCenter = centre;
            std::printf("%-8s frame %8.1f ms  afresh %8.1f ms  aim %.0f ms  (marks %zu, lines %zu, texts %zu, widths %d, image pixels %zu, contour points %zu)\n",
                        st.name, ms, fresh, kFrameAimMs, p.marks, p.lines, p.texts, p.calls, p.pixels, p.points);
            worst = std::max(worst, ms);
            worstFresh = std::max(worstFresh, fresh);
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_afresh_ms"] = worstFresh;
    state.counters["aim_ms"] = kFrameAimMs;
    state.counters["worst_over_aim"] = worst / kFrameAimMs;
}

} // namespace

BENCHMARK(BM_LaterFrames)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenDrawingFirstFrame)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(1);
