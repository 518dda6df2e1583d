// One frame of the 3D scene over a 2,000,000-triangle surface (a 1001 x 1001 grid of hills) in
// a 1600 x 900 window, seen from the south-west: shaded by the elevation map, then with the
// triangle lines on, and the viewer panel replaying its recorded scene. A frame is meant to stay
// under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/null_painter.h"

namespace {

std::unique_ptr<kz::Editor> makeDrawing() {
    auto ed = std::make_unique<kz::Editor>();
    ed->windowWidth = 1600;
    ed->windowHeight = 900;
    kz::Surface s;
    s.id = ed->doc.nextId++;
    const int n = 1001;
    s.vertices.reserve(size_t(n) * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            s.vertices.push_back({c * 2.0, r * 2.0, 700 + 30 * std::sin(c * 0.013) * std::cos(r * 0.017) + 0.002 * c});
    s.triangles.reserve(size_t(n - 1) * (n - 1) * 6);
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            const int32_t a = r * n + c, b = a + 1, d = a + n, e = d + 1;
            s.triangles.insert(s.triangles.end(), {a, b, e, a, e, d});
        }
    s.showContours = false;
    s.showElevationColours = true;
    s.showTriangles = false;
    s.buildBorder();
    ed->doc.surfaces.push_back(std::move(s));
    ed->setView("SO");
    return ed;
}

kz::Editor& drawing() {
    static std::unique_ptr<kz::Editor> ed = makeDrawing();
    return *ed;
}

void BM_Scene3dShaded(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.doc.surfaces[0].showTriangles = false;
    kz::NullPainter p;
    for (auto _ : state) ed.draw3dMainView(p);
    state.counters["triangles"] = double(ed.doc.surfaces[0].triangles.size() / 3);
}

void BM_Scene3dWithTriangleLines(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.doc.surfaces[0].showTriangles = true;
    kz::NullPainter p;
    for (auto _ : state) ed.draw3dMainView(p);
    ed.doc.surfaces[0].showTriangles = false;
}

// Zoomed in 8 times: fewer, larger triangles on the screen.
void BM_Scene3dZoomedIn(benchmark::State& state) {
    kz::Editor& ed = drawing();
    const double scale = ed.cam3dScale;
    ed.cam3dScale *= 8;
    kz::NullPainter p;
    for (auto _ : state) ed.draw3dMainView(p);
    ed.cam3dScale = scale;
}

// The floating viewer over the whole drawing once its scene is recorded: what hovering costs.
void BM_ViewerPanelReplay(benchmark::State& state) {
    kz::Editor& ed = drawing();
    ed.setView("PLANTA");
    ed.openViewer3d({}, true);
    kz::NullPainter p;
    ed.draw3dViewer(p);
    for (auto _ : state) {
        ed.hitRegions.clear();
        ed.cursorScreen.x += 1;
        ed.draw3dViewer(p);
    }
    ed.setView("SO");
}

} // namespace

BENCHMARK(BM_Scene3dShaded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene3dWithTriangleLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene3dZoomedIn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerPanelReplay)->Unit(benchmark::kMillisecond);
