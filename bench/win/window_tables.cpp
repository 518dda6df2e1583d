// The cost of one point edit under ten live point tables of 100,000 points each, as the user feels
// it: the real main window with its window procedure, the real GDI+ and Direct2D screen painters,
// a drawing of a million COGO points in ten groups and a table of each group, side by side. The
// edit is a MOVER of one point of the first table, typed into the window: its last Enter moves the
// point, the tables follow (only the cell of its easting is written again) and the window is
// painted at once (UpdateWindow), so that a figure holds the handler and the frame it causes.
// Target: under 100 ms of interface-thread processor time per edit.
//
// Run under Wine with a display (bench/win/run.sh starts a private Xvfb); prints one table row
// per painter: processor time per edit on this thread, and the wall-clock median and 90th
// percentile, then how much of an edit is the model view's own redraw and the processor time of
// every thread (the undo step and the tables' refresh share passes over the points out), then the
// target beside the figure.
#include "core/document/editor/editor.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/survey/commands/point_table.h"
#include "platform/win/main_window.h"
#include "platform/win/win_host.h"
#include "bench/point_tables_scene.h"
#include "bench/win/window_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTables = kzbench::kPointTables;
int perTable = 100000;             // "quick": 10,000
constexpr double kTableStep = 120; // metres between the tables' left edges (each is 93 m wide)

// Ten groups of 100,000 points by number range side by side, each shown by a live table.
void fillDrawing(kz::Editor& ed) {
    kzbench::fillPointTables(ed, perTable, [](int t) { return kz::Vec2{kTableStep * t, 0.0}; });
    kz::installPointTableRefresh();
}

void typeText(HWND window, const char* text) {
    for (const char* c = text; *c; ++c) SendMessageW(window, WM_CHAR, WPARAM(*c), 0);
}

void enter(HWND window) { SendMessageW(window, WM_KEYDOWN, VK_RETURN, 0); }

} // namespace

// "quick" makes tables of 10,000 points, a check that the benchmark runs.
int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    if (argc > 1 && std::string(argv[1]) == "quick") perTable = 10000;
    BenchShell run;
    if (!run.start()) return 1;
    Editor& ed = *run.editor;
    const double built0 = nowMs();
    fillDrawing(ed);
    ensureSpatialIndex(ed);
    std::printf("%d tables of %d points (%zu entities) built in %.0f ms\n", kTables, perTable, ed.doc.entities.size(),
                nowMs() - built0);

    if (!run.openWindow(true)) return 1;
    const HWND window = run.window;
    // The view shows the top of the first two tables, about forty rows: the edited point's row
    // among them.
    ed.zoomWindow({-10, -140}, {2 * kTableStep, 5});

    // The fifth point of the first table; each edit moves it 0.25 m east, so that its easting's
    // text changes and nothing else.
    const int32_t pointId = ed.doc.points[4].id;
    const int kEdits = 20;
    std::printf("%-10s %-28s %8s %8s %8s %9s   %s\n", "painter", "event (each with its paint)", "cpu ms", "median",
                "p90", "pixels", "panels drawn again (Toolspace, right, top, command line, status)");
    for (const bool direct2d : {false, true}) {
        ed.placavideo = direct2d;
        InvalidateRect(window, nullptr, FALSE);
        const double first0 = nowMs();
        UpdateWindow(window);
        const std::string engine = ed.frameState.engine;
        const char* name = direct2d ? "Direct2D" : "GDI+";
        std::printf("%s: first frame %.0f ms (%s)\n", name, nowMs() - first0, engine.c_str());
        if (direct2d && engine.rfind("Direct2D", 0) != 0) {
            std::printf("Direct2D is not available here\n");
            continue;
        }
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(700, 400));
        UpdateWindow(window);
        // Each edit is typed as the user would, with the point selected: "MOVER", the base point
        // and the displacement; only the last Enter, which moves the point, and its paint count.
        Figures sum;
        std::vector<double> medians, views;
        double processCpu = 0; // every thread: the undo step and the refresh share out their passes
        for (int i = 0; i < kEdits; ++i) {
            ed.selection = {pointId};
            typeText(window, "MOVER");
            enter(window);
            typeText(window, "0,0");
            enter(window);
            typeText(window, "@0.25,0");
            UpdateWindow(window);
            const double process0 = processCpuMs();
            const Figures f = measure(ed, window, 1, [&](int) { enter(window); });
            processCpu += (processCpuMs() - process0) / kEdits;
            views.push_back(f.viewMedian);
            sum.cpuPerEvent += f.cpuPerEvent / kEdits;
            sum.area += f.area / kEdits;
            for (int k = 0; k < 5; ++k) sum.panels[k] += f.panels[k];
            medians.push_back(f.median);
        }
        std::sort(medians.begin(), medians.end());
        sum.median = medians[medians.size() / 2];
        sum.p90 = medians[medians.size() * 9 / 10];
        row(name, "point edit under 10 tables", sum);
        std::sort(views.begin(), views.end());
        std::printf("%-10s of each edit: the model view drawn again %.1f ms (median), processor time of every "
                    "thread %.1f ms\n",
                    name, views[views.size() / 2], processCpu);
        // The table shows where the point now is.
        const std::string shown = formatFixed(ed.doc.points[4].easting, 3);
        bool found = false;
        for (const Entity& e : static_cast<const Document&>(ed.doc).entities)
            found = found || (e.type == EntText && e.text == shown);
        std::printf("%-10s target < 100 ms per edit: %.1f ms (%s); the table shows E %s: %s\n", name, sum.cpuPerEvent,
                    sum.cpuPerEvent < 100 ? "met" : "MISSED", shown.c_str(), found ? "yes" : "NO");
    }

    return 0;
}
