// Panning a large drawing in the real main window with the real GDI+ screen painter: by default a
// drawing of 10,000,000 COGO points and their surface (bench/point_surface_drawing.h, made once in
// the temporary folder); or the same shots as COGO points alone or as DXF POINT entities in either
// display (bench/point_layouts.h). Opened through the program's own open path at its extents; then
// the first frame, and the frames a user draws next (bench/view_steps.h: the same view, pans, the
// pan back, a pan of 400 pixels, a vertical pan and its reverse, the pan back after them, a notch
// of the wheel in and out, a 250 m and a 1 km wide view with pans there, a zoom to the extents),
// each view move followed by the paint it asks for; after a quick image of the wheel, the frame
// the timer asks for once the view rests as well. Target: under 150 ms a frame.
//
// Run under Wine with a display:
//   bench/win/run.sh build/win/bench_window_pan.exe [points | cogo:N | dxf:N | dxfponto:N | drawing]
// Prints per frame the wall-clock time of the paint, the model view's own drawing inside it and
// the painter, with the target and the load average beside the figure.
#include "bench/load_average.h"
#include "bench/point_layouts.h"
#include "bench/view_steps.h"
#include "bench/win/window_bench.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kFrameAimMs = 150;

} // namespace

int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    const std::string arg = argc > 1 ? argv[1] : "10000000";
    const double made0 = nowMs();
    const std::string path = layoutDrawing(arg);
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
    if (!ed.openDrawing(path)) {
        std::printf("the drawing did not open\n");
        return 1;
    }
    ed.zoomExtents();
    const double read = nowMs() - read0;
    auto frame = [&] {
        InvalidateRect(window, nullptr, FALSE);
        const double t0 = nowMs();
        updateWindows(window);
        return nowMs() - t0;
    };
    const double first = frame();
    const std::string painter = ed.frameState.engine;
    std::printf("%s: %zu points, %zu entities, %zu triangles: opened in %.0f ms; first frame %.0f ms (view %.0f) "
                "after it (%s), load %.2f\n",
                arg.c_str(), ed.doc.points.size(), ed.doc.entities.size(),
                ed.doc.surfaces.empty() ? size_t(0) : ed.doc.surfaces[0].triangles.size() / 3, read, first,
                ed.frameState.lastMs, painter.c_str(), loadAverage());

    const std::vector<ViewStep> steps = viewSteps();
    double worst = 0;
    for (const ViewStep& st : steps) {
        st.move(ed);
        ed.markChanged(Change::Display);
        const double ms = frame(), view = ed.frameState.lastMs;
        worst = std::max(worst, ms);
        char after[128] = "";
        const bool quick = ed.frameState.quickShown;
        if (restView(ed) && quick) {
            const double exact = frame();
            std::snprintf(after, sizeof after, "  (a quick image; the view at rest: %.1f ms (view %.1f ms), %s)", exact,
                          ed.frameState.lastMs, exact < kFrameAimMs ? "met" : "MISSED");
        }
        std::printf("%-10s %-12s frame %8.1f ms (view %8.1f ms)   target < %.0f ms: %s%s  load %.2f\n", painter.c_str(),
                    st.name, ms, view, kFrameAimMs, ms < kFrameAimMs ? "met" : "MISSED", after, loadAverage());
        std::fflush(stdout);
    }
    std::printf("%-10s worst frame %.1f ms   target < %.0f ms: %s\n", painter.c_str(), worst, kFrameAimMs,
                worst < kFrameAimMs ? "met" : "MISSED");
    return 0;
}
