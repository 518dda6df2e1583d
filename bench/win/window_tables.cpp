// The cost of edits under ten live point tables of 100,000 points each, as the user feels them:
// the real main window with its window procedure, the real GDI+ and Direct2D screen painters, a
// drawing of a million COGO points in ten groups and a table of each group side by side (about six
// million entities), saved once and opened through the program's own open path. Each edit is
// typed into the window as the user types it and only its last Enter is timed, with the paint it
// asks for (UpdateWindow), so that a figure holds the handler and the frame it causes:
// - the first edit after the open (MOVER of one point), on its own row: the open leaves the undo
//   history and the tables' bookkeeping to be made;
// - MOVER of one point of the first table after it: the point moves 0.25 m east, the tables
//   follow (only the cell of its easting is written again);
// - one LINHA of one segment (its second point, which adds the line, and the Enter that ends it);
// - U after a MOVER, and REFAZER after that U.
// Target: under 100 ms per step as the user waits for it (the wall-clock median, from the last
// Enter to the frame painted), each row printed with the load average.
//
// Run under Wine with a display (bench/win/run.sh starts a private Xvfb); prints one table row
// per painter and step: processor time per step on this thread, the wall-clock median and 90th
// percentile, the pixels drawn, then how much of a step is the model view's own redraw and the
// processor time of every thread (the undo step and the tables' refresh share passes over the
// points out), then the target beside the figure.
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/input/picking.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/survey/commands/point_table.h"
#include "core/ui/shell/screen_memo.h"
#include "platform/win/main_window.h"
#include "platform/win/text_convert.h"
#include "platform/win/win_host.h"
#include "bench/point_tables_scene.h"
#include "bench/win/window_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTables = kzbench::kPointTables;
int perTable = 100000;             // "quick": 10,000
constexpr double kTableStep = 120; // metres between the tables' left edges (each is 93 m wide)

void typeText(HWND window, const char* text) {
    for (const char* c = text; *c; ++c) SendMessageW(window, WM_CHAR, WPARAM(*c), 0);
}

void enter(HWND window) { SendMessageW(window, WM_KEYDOWN, VK_RETURN, 0); }

// Ten groups of 100,000 points by number range side by side, each shown by a live table, saved
// into the temporary folder for the open path to read.
std::string savedDrawing() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::string path = kz::toUtf8(std::wstring(folder) + L"kz_bench_window_tables.kzd");
    kz::Editor made;
    kzbench::fillPointTables(made, perTable, [](int t) { return kz::Vec2{kTableStep * t, 0.0}; });
    if (!made.saveDrawing(path)) std::printf("the drawing was not saved\n");
    return path;
}

// Each of count steps: prepare(i) types all but the last Enters and paints, then the last Enters
// (one unless told) and the paint they ask for are timed. The figures of the steps together, their wall-clock median and 90th
// percentile; the model view's median redraw and the processor time of every thread per step.
struct Steps {
    kzbench::Figures sum;
    double viewMedian = 0, processCpu = 0;
    double fastest = 0, slowest = 0; // wall clock
    double handler = 0;              // median wall clock of the key's handling, before its paint
    double patched = 0;              // of the model view's pixels, those drawn again per step
};

Steps timeSteps(kz::Editor& ed, HWND window, int count, const std::function<void(int)>& prepare, int enters = 1) {
    Steps out;
    std::vector<double> medians, views, handlers;
    for (int i = 0; i < count; ++i) {
        prepare(i);
        kzbench::updateWindows(window);
        const double process0 = kzbench::processCpuMs();
        const kzbench::Figures f = kzbench::measure(ed, window, 1, [&](int) {
            const double handled0 = kzbench::nowMs();
            for (int k = 0; k < enters; ++k) enter(window);
            handlers.push_back(kzbench::nowMs() - handled0);
        });
        out.processCpu += (kzbench::processCpuMs() - process0) / count;
        views.push_back(f.viewMedian);
        out.sum.cpuPerEvent += f.cpuPerEvent / count;
        out.sum.area += f.area / count;
        const kz::ScreenMemo& memo = kz::screenMemo(ed);
        const kz::Box area = ed.drawingArea();
        double viewPixels = (area.xmax - area.xmin) * (area.ymax - area.ymin);
        if (!memo.viewDrawnWhole) {
            viewPixels = 0;
            for (const kz::Box& r : memo.viewPatched) viewPixels += (r.xmax - r.xmin) * (r.ymax - r.ymin);
        }
        out.patched += viewPixels / count;
        for (int k = 0; k < 5; ++k) out.sum.panels[k] += f.panels[k];
        medians.push_back(f.median);
    }
    std::sort(medians.begin(), medians.end());
    out.fastest = medians.front();
    out.slowest = medians.back();
    out.sum.median = medians[medians.size() / 2];
    out.sum.p90 = medians[medians.size() * 9 / 10];
    std::sort(views.begin(), views.end());
    out.viewMedian = views[views.size() / 2];
    std::sort(handlers.begin(), handlers.end());
    out.handler = handlers[handlers.size() / 2];
    return out;
}

// The row of a step, then the figure a user waits for: from the last Enter to the frame on the
// screen, fastest to slowest and the median, beside the target, with the load.
void printSteps(const char* painter, const char* step, const Steps& s) {
    kzbench::row(painter, step, s.sum);
    std::printf("%-10s   as the user waits: %.0f to %.0f ms (median %.0f)   target < 100 ms: %s   (load %.1f)\n",
                painter, s.fastest, s.slowest, s.sum.median, s.sum.median < 100 ? "met" : "MISSED",
                kzbench::loadAverage());
    std::printf("%-10s   of each (medians): the key handled %.1f ms, then its paint; the model view drawn again "
                "%.1f ms over %.0f pixels; processor time of every thread %.1f ms\n",
                painter, s.handler, s.viewMedian, s.patched, s.processCpu);
    std::fflush(stdout);
}

} // namespace

// "quick" makes tables of 10,000 points, a check that the benchmark runs; "GDI+" or "Direct2D"
// runs that painter alone.
int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    std::vector<std::string> painters;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "quick") perTable = 10000;
        else if (a == "GDI+" || a == "Direct2D") painters.push_back(a);
    }
    BenchShell run;
    if (!run.start()) return 1;
    Editor& ed = *run.editor;
    kz::installPointTableRefresh();
    const double built0 = nowMs();
    const std::string path = savedDrawing();
    std::printf("%d tables of %d points built and saved in %.0f ms\n", kTables, perTable, nowMs() - built0);

    if (!run.openWindow(true)) return 1;
    const HWND window = run.window;
    const int kEdits = 10;
    std::printf("%-10s %-28s %8s %8s %8s %9s   %s\n", "painter", "step (each with its paint)", "cpu ms", "median",
                "p90", "pixels", "panels drawn again (Toolspace, right, top, command line, status)");
    for (const bool direct2d : {false, true}) {
        const char* name = direct2d ? "Direct2D" : "GDI+";
        if (!painters.empty() && std::find(painters.begin(), painters.end(), name) == painters.end()) continue;
        ed.placavideo = direct2d;
        // The drawing of the last pass goes, so that the open does not keep it in another tab.
        ed.doc = Document();
        ed.undoStack.clear();
        ed.redoStack.clear();
        ed.undoBaseline.clear();
        ed.modified = false;
        // The drawing opened as ABRIR opens it, then its first frame.
        const double open0 = nowMs(), openCpu0 = threadCpuMs();
        if (!ed.openDrawing(path)) {
            std::printf("the drawing did not open\n");
            return 1;
        }
        const double open = nowMs() - open0, openCpu = threadCpuMs() - openCpu0;
        // The view shows the top of the first two tables, about forty rows: the edited point's row
        // among them.
        ed.zoomWindow({-10, -140}, {2 * kTableStep, 5});
        InvalidateRect(window, nullptr, FALSE);
        const double first0 = nowMs();
        UpdateWindow(window);
        const std::string engine = ed.frameState.engine;
        std::printf("%s: %zu entities opened in %.0f ms (cpu %.0f), first frame %.0f ms (%s)\n", name,
                    ed.doc.entities.size(), open, openCpu, nowMs() - first0, engine.c_str());
        printOpen(ed, name, path, open);
        if (direct2d && engine.rfind("Direct2D", 0) != 0) {
            std::printf("Direct2D is not available here\n");
            continue;
        }
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(700, 400));
        UpdateWindow(window);

        // The fifth point of the first table; each MOVER moves it 0.25 m east, so that its
        // easting's text changes and nothing else. It is typed with the point selected: "MOVER",
        // the base point and the displacement; the last Enter moves the point.
        const int32_t pointId = ed.doc.points[4].id;
        const auto mover = [&](int) {
            ed.selection = {pointId};
            typeText(window, "MOVER");
            enter(window);
            typeText(window, "0,0");
            enter(window);
            typeText(window, "@0.25,0");
        };
        printSteps(name, "first MOVER after the open", timeSteps(ed, window, 1, mover));
        printSteps(name, "MOVER of one point", timeSteps(ed, window, kEdits, mover));
        // The table shows where the point now is.
        const std::string shown = formatComma(ed.doc.points[4].easting, 3);
        bool found = false;
        for (const Entity& e : static_cast<const Document&>(ed.doc).entities)
            found = found || (e.type == EntText && e.text == shown);
        std::printf("%-10s   the table shows E %s: %s\n", name, shown.c_str(), found ? "yes" : "NO");

        // LINHA: its second point adds the line, the Enter after it ends the command; both timed.
        printSteps(name, "LINHA of one segment",
                   timeSteps(
                       ed, window, kEdits,
                       [&](int i) {
                           ed.selection.clear();
                           const std::string y = std::to_string(-150 - 2 * i);
                           typeText(window, "LINHA");
                           enter(window);
                           typeText(window, ("0," + y).c_str());
                           enter(window);
                           typeText(window, ("50," + y).c_str());
                       },
                       2));
        const size_t before = ed.undoStack.size();
        printSteps(name, "U after a MOVER", timeSteps(ed, window, kEdits, [&](int i) {
                       mover(i);
                       enter(window);
                       updateWindows(window);
                       typeText(window, "U");
                   }));
        printSteps(name, "REFAZER after a U", timeSteps(ed, window, kEdits, [&](int) {
                       typeText(window, "U");
                       enter(window);
                       updateWindows(window);
                       typeText(window, "REFAZER");
                   }));
        std::printf("%-10s   undo steps %zu before the U rows, %zu after the REFAZER rows\n", name, before,
                    ed.undoStack.size());
    }
    DeleteFileW(toWide(path).c_str());
    return 0;
}
