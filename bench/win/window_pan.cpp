// Panning a large surface drawing in the real main window with the real GDI+ screen painter: a
// drawing of 10,000,000 COGO points and their surface (bench/point_surface_drawing.h, made once in
// the temporary folder), opened through the program's own open path; then the first frame, and the
// frames a user draws next (the same view again, pans, the extents, a 250 m wide view and pans
// there), each view move followed by the paint it asks for. Target: under 100 ms a frame.
//
// Run under Wine with a display:
//   bench/win/run.sh build/win/bench_window_pan.exe [points | drawing.kzd]
// Prints per frame the wall-clock time of the paint, the model view's own drawing inside it and
// the painter, with the target beside the figure.
#include "bench/point_surface_drawing.h"
#include "bench/win/window_bench.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kFrameAimMs = 100;

} // namespace

int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    const std::string arg = argc > 1 ? argv[1] : "10000000";
    const bool file = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".kzd") == 0;
    const double made0 = nowMs();
    const std::string path = file ? arg : pointSurfaceDrawing(std::atoi(arg.c_str()));
    if (path.empty()) {
        std::printf("the drawing could not be made\n");
        return 1;
    }
    std::printf("drawing %s ready in %.0f ms\n", path.c_str(), nowMs() - made0);
    BenchShell run;
    if (!run.start()) return 1;
    Editor& ed = *run.editor;
    ed.placavideo = false;
    if (!run.openWindow(true)) return 1;
    const HWND window = run.window;

    const double read0 = nowMs();
    if (!ed.openDrawing(path) || ed.doc.surfaces.empty()) {
        std::printf("the drawing did not open\n");
        return 1;
    }
    const double read = nowMs() - read0;
    auto frame = [&] {
        InvalidateRect(window, nullptr, FALSE);
        const double t0 = nowMs();
        updateWindows(window);
        return nowMs() - t0;
    };
    const double first = frame();
    const std::string painter = ed.frameState.engine;
    std::printf("%zu points, %zu triangles: opened in %.0f ms; first frame %.0f ms (view %.0f) after it (%s)\n",
                ed.doc.points.size(), ed.doc.surfaces[0].triangles.size() / 3, read, first, ed.frameState.lastMs,
                painter.c_str());

    struct Step {
        const char* name;
        std::function<void()> move;
    };
    auto pan = [&](double px, double py) {
        return [&ed, px, py] { ed.viewCenter += Vec2{-px, py} / ed.viewScale; };
    };
    const std::vector<Step> steps = {
        {"same", [] {}},
        {"pan", pan(120, 0)},
        {"pan", pan(-37, 55)},
        {"extents", [&] { ed.zoomExtents(); }},
        {"zoom250", [&] { ed.zoomToBox(312400, 7412400, 312650, 7412550); }},
        {"pan250", pan(200, -80)},
        {"pan250", pan(-15, 9)},
    };
    double worst = 0;
    for (const Step& st : steps) {
        st.move();
        ed.markChanged(Change::Display);
        const double ms = frame();
        worst = std::max(worst, ms);
        std::printf("%-10s %-8s frame %8.1f ms (view %8.1f ms)   target < %.0f ms: %s\n", painter.c_str(), st.name, ms,
                    ed.frameState.lastMs, kFrameAimMs, ms < kFrameAimMs ? "met" : "MISSED");
        std::fflush(stdout);
    }
    std::printf("%-10s worst frame %.1f ms   target < %.0f ms: %s\n", painter.c_str(), worst, kFrameAimMs,
                worst < kFrameAimMs ? "met" : "MISSED");
    return 0;
}
