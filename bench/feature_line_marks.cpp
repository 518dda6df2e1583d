// The grade marks of 2,000 feature lines of 10 vertices each, all on screen at a zoom where the
// elevations, grades and arrows are drawn, into a painter that keeps every call it is handed
// (the target is a few milliseconds per frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/view/feature_line_marks.h"
#include "core/paint/null_painter.h"

namespace {

class RecordingPainter : public kz::NullPainter {
public:
    void line(double x1, double y1, double x2, double y2) override { lines.push_back({x1, y1, x2, y2}); }
    void fillPolygon(const std::vector<kz::Vec2>& p, uint32_t) override { polygons.push_back(p); }
    void text(double, double, const std::string& t, double, double, uint32_t) override { texts.push_back(t); }
    void reset() {
        lines.clear();
        polygons.clear();
        texts.clear();
    }

    std::vector<std::vector<double>> lines;
    std::vector<std::vector<kz::Vec2>> polygons;
    std::vector<std::string> texts;
};

void BM_FeatureLineMarks2000(benchmark::State& state) {
    kz::Editor ed;
    ed.windowWidth = 1600;
    ed.windowHeight = 900;
    std::vector<kz::Entity> lines;
    for (int k = 0; k < 2000; ++k) {
        kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
        e.style = 1;
        const double y = (k % 50) * 8.0, x0 = (k / 50) * 100.0;
        for (int i = 0; i < 10; ++i) e.vertices.push_back({x0 + i * 10.0, y + (i % 2) * 2.0, 100.0 + 0.1 * i});
        lines.push_back(std::move(e));
    }
    ed.viewCenter = {800, 200};
    ed.viewScale = 10; // labels of 11.25 px: every mark is drawn
    RecordingPainter p;
    for (auto _ : state) {
        p.reset();
        for (const kz::Entity& e : lines) kz::drawFeatureLineMarks(ed, p, e, 0xFFFFFFFF);
        benchmark::DoNotOptimize(p.texts.data());
    }
    state.counters["texts/frame"] = double(p.texts.size());
}

} // namespace

BENCHMARK(BM_FeatureLineMarks2000)->Unit(benchmark::kMillisecond);
