// Dimensions are generated whenever they are drawn, measured or exported. Targets: building and
// flattening 1,000,000 dimensions of mixed kinds under 1 s on one thread; a frame showing
// 100,000 dimensions under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/dim_geom.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/document/view/spatial_index_check.h"
#include "core/paint/null_painter.h"

namespace {

// Dimension i of a grid of cells 6 units wide, `columns` to a row: every kind in turn, at places
// that vary its layout.
kz::Entity mixedDimension(int64_t i, int64_t columns = 1000) {
    const double x = double(i % columns) * 6.0, y = double(i / columns) * 6.0;
    kz::Entity e = kz::makeEntity(kz::EntDimension, "COTAS");
    e.style = int32_t(i % 7);
    const double s = 1 + double(i % 5); // short ones put their arrows outside
    switch (e.style) {
    case 0:
    case 1: e.vertices = {{x, y, 0}, {x + s, y + 0.5 * s, 0}, {x + 1, y + 3, 0}}; break;
    case 2: e.vertices = {{x, y, 0}, {x + 5, y, 0}, {x, y + 5, 0}, {x + 3, y + 2 + s, 0}}; break;
    case 3:
    case 4:
        e.vertices = {{x + 5, y + 5, 0}, {x + 5 + s, y + 6, 0}};
        e.radius = 3;
        break;
    case 5:
        e.vertices = {{x + 5, y + 5, 0}, {x + 5, y + 6 + s, 0}};
        e.radius = 3;
        e.angle2 = 2.0;
        break;
    default: e.vertices = {{x, y, 0}, {x + s, y + 4, 0}}; break;
    }
    return e;
}

void BM_BuildAndFlatten(benchmark::State& state) {
    const int64_t count = state.range(0);
    std::vector<kz::Entity> dims;
    dims.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) dims.push_back(mixedDimension(i));
    kz::DimStyle framed;
    framed.textFrame = true;
    const kz::DimStyle plain;
    kz::DimGeom g;
    std::vector<kz::Segment> segments;
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (size_t i = 0; i < dims.size(); ++i) {
            kz::buildDimGeom(g, dims[i], i % 3 == 0 ? framed : plain);
            segments.clear();
            g.toSegments(segments);
            pieces += segments.size() + g.texts.size();
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = double(pieces);
    state.SetItemsProcessed(state.iterations() * count);
}

std::unique_ptr<kz::Editor> makeDrawing(int64_t count) {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    ed->doc.entities.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) ed->doc.addEntity(mixedDimension(i, 316)); // a square block
    ed->zoomExtents();
    kz::ensureSpatialIndex(*ed);
    return ed;
}

// Counts what reaches it: whole dimensions fill their arrowheads, those under a pixel are dots.
class CountingPainter : public kz::NullPainter {
public:
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t) override { ++polygons; }
    void fillRect(double, double, double, double, uint32_t) override { ++dots; }
    void text(double, double, const std::string&, double, double, uint32_t) override { ++texts; }
    size_t polygons = 0, dots = 0, texts = 0;
};

// What the main view does for the entities of the visible rectangle.
void frame(kz::Editor& ed, kz::Painter& p) {
    std::vector<int32_t> visible;
    ed.queryRect(ed.viewRect(), visible);
    for (int32_t i : visible) {
        const kz::Entity& e = ed.doc.entities[size_t(i)];
        if (!ed.doc.isVisible(e)) continue;
        kz::drawEntity(ed, p, e, kz::aciColor(ed.doc.colorOf(e)), ed.entityPenWidth(e));
    }
}

void BM_FrameOfDimensions(benchmark::State& state) {
    static std::unique_ptr<kz::Editor> ed = makeDrawing(100000);
    // At the extents every dimension is a few pixels wide and drawn whole, its text too small to
    // be written; zoomed in ten times a hundredth of them is drawn with its text.
    ed->zoomExtents();
    if (state.range(0) == 1) ed->viewScale *= 10;
    CountingPainter p;
    for (auto _ : state) frame(*ed, p);
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["arrowheads"] = benchmark::Counter(double(p.polygons), perFrame);
    state.counters["dots"] = benchmark::Counter(double(p.dots), perFrame);
    state.counters["texts"] = benchmark::Counter(double(p.texts), perFrame);
}

} // namespace

BENCHMARK(BM_BuildAndFlatten)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfDimensions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
