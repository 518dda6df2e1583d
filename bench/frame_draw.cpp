// One frame of the drawing area in model space, as the main paint composes it (grid, scene,
// the entities of the visible rectangle, selection highlights), into a painter that records
// nothing: a surface whose contour set holds 1,000,000 vertices, seen at the extents (where level
// of detail leaves out the minor lines and thins the rest) and zoomed in 20 times.
#include <benchmark/benchmark.h>

#include "bench/model_frame.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/document/model/aci_color.h"
#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/paint/painter.h"
#include "core/paint/null_painter.h"

namespace {

// Counts the polyline points it is handed.
class NullPainter : public kz::NullPainter {
public:
    void polyline(const std::vector<kz::Vec2>& p, bool) override { points += p.size(); }

    size_t points = 0;
};

// 1000 closed wavy contours of 1000 vertices each, one metre apart in level, around the middle of
// a 10 km block; every fifth is major and each carries two label places.
std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    kz::Surface s;
    s.id = ed->doc.nextId++;
    for (int r = 0; r <= 100; ++r)
        for (int c = 0; c <= 100; ++c) s.vertices.push_back({c * 100.0, r * 100.0, 700.0});
    s.showElevationColours = false;
    s.minorInterval = 1;
    s.majorInterval = 5;
    const double kTwoPi = 6.283185307179586;
    for (int k = 0; k < 1000; ++k) {
        kz::Contour c;
        c.level = 700 + k;
        c.major = k % 5 == 0;
        double radius = 5000.0 - 4.9 * k;
        for (int i = 0; i < 1000; ++i) {
            double a = kTwoPi * i / 999.0;
            double rr = radius * (1 + 0.03 * std::sin(7 * a + k * 0.1));
            c.points.push_back({5000 + rr * std::cos(a), 5000 + rr * std::sin(a)});
        }
        s.contours.push_back(std::move(c));
        for (int j = 0; j < 2; ++j) {
            const kz::Vec2& q = s.contours.back().points[size_t(250 + 500 * j)];
            s.contourLabels.push_back({q.x, q.y, 700.0 + k, 0.0, k, 0.0});
        }
    }
    ed->doc.surfaces.push_back(std::move(s));
    ed->zoomExtents();
    kz::ensureSpatialIndex(*ed);
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

void BM_FrameContoursAtExtents(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.zoomExtents();
    NullPainter p;
    for (auto _ : state) kzbench::drawModelFrame(ed, p);
    state.counters["points/frame"] = benchmark::Counter(double(p.points), benchmark::Counter::kAvgIterations);
}

// Every line major: all million vertices reach the painter's thinning.
void BM_FrameAllMajorAtExtents(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.zoomExtents();
    std::vector<bool> was;
    for (kz::Contour& c : ed.doc.surfaces[0].contours) {
        was.push_back(c.major);
        c.major = true;
    }
    NullPainter p;
    for (auto _ : state) kzbench::drawModelFrame(ed, p);
    state.counters["points/frame"] = benchmark::Counter(double(p.points), benchmark::Counter::kAvgIterations);
    for (size_t i = 0; i < was.size(); ++i) ed.doc.surfaces[0].contours[i].major = was[i];
}

void BM_FrameContoursZoomedIn(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.zoomExtents();
    ed.viewScale *= 20;
    ed.viewCenter = {5000 + 2500, 5000};
    NullPainter p;
    for (auto _ : state) kzbench::drawModelFrame(ed, p);
    state.counters["points/frame"] = benchmark::Counter(double(p.points), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_FrameContoursAtExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAllMajorAtExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameContoursZoomedIn)->Unit(benchmark::kMillisecond);
