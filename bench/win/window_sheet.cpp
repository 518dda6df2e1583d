// The two pictures of the real main window that cost the most to draw again, with the real GDI+
// and Direct2D screen painters, in a window whose drawing area is 1920 x 1080:
// - an A1 sheet with its main plan and three views over 500,000 entities and a 2,000,000-triangle
//   surface (bench/sheet_drawing.h). A frame of the unchanged sheet (the window uncovered, the
//   pointer moving over the paper, a view selected and let go) reuses what the sheet drew:
//   target under 150 ms. A frame after a change of the drawing draws the sheet again.
// - the base-map underlay of the model view with ready tiles only (no host and no disk cache:
//   nothing is fetched): the view drawn again once the view moved by three pixels and once the
//   drawing changed under an unchanged view, each with and without the base map. The underlay's
//   own drawing inside the view's, timed where it is drawn: target under 12 ms.
//
// Run under Wine with a screen that holds the window:
//   bench/win/run.sh --screen 2560x1440 build/win/bench_window_sheet.exe [underlay|sheet]
// Prints one row per painter and event: processor time per event on the interface thread, the
// wall-clock median and 90th percentile, the pixels drawn and the panels drawn again; then each
// target beside its figure.
#include "bench/sheet_drawing.h"
#include "bench/win/window_bench.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/spatial_index_check.h"
#include "core/imagery/base_map_engine.h"
#include "core/imagery/base_map_settings.h"
#include "core/imagery/tiles/tile_math.h"
#include "core/sheets/paper/paper_view.h"
#include "core/ui/shell/screen_memo.h"
#include "platform/win/main_window.h"
#include "platform/win/win_host.h"

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAreaWidth = 1920, kAreaHeight = 1080;

// Sizes the client area so that the drawing area between the panels is kAreaWidth x kAreaHeight.
bool sizeForArea(kz::Editor& ed, HWND window) {
    int cw = kAreaWidth + 480, ch = kAreaHeight + 300;
    for (int pass = 0; pass < 3; ++pass) {
        RECT frame{0, 0, cw, ch};
        AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
        kzbench::pump();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        const kz::Box a = ed.drawingArea();
        const int w = int(std::lround(a.xmax - a.xmin)), h = int(std::lround(a.ymax - a.ymin));
        if (w == kAreaWidth && h == kAreaHeight) return true;
        cw += kAreaWidth - w;
        ch += kAreaHeight - h;
    }
    return false;
}

// Asks for a frame as input does: a one-pixel update region, the rest found by the frame itself.
void askFrame(HWND window) {
    RECT corner{0, 0, 1, 1};
    InvalidateRect(window, &corner, FALSE);
}

struct Target {
    std::string what;
    double figure, limit;
};
std::vector<Target> targets;

void target(const char* painter, const std::string& what, double figure, double limit) {
    targets.push_back({std::string(painter) + ": " + what, figure, limit});
}

double frameOnce(HWND window, double& cpu) {
    InvalidateRect(window, nullptr, FALSE);
    const double c0 = kzbench::threadCpuMs(), t0 = kzbench::nowMs();
    UpdateWindow(window);
    cpu = kzbench::threadCpuMs() - c0;
    return kzbench::nowMs() - t0;
}

// Events that may draw the whole sheet again cost seconds each with a real painter: one event
// first, and the rest of count only when it was quick.
kzbench::Figures measureBounded(kz::Editor& ed, HWND window, int count, const std::function<void(int)>& send) {
    const kzbench::Figures one = kzbench::measure(ed, window, 1, send);
    if (one.cpuPerEvent > 2000) return one;
    return kzbench::measure(ed, window, count, [&](int i) { send(i + 1); });
}

void sheetCases(kz::Editor& ed, HWND window, const char* name) {
    using kzbench::row;
    ed.enterSpace(0);
    double cpu = 0;
    const double wall = frameOnce(window, cpu);
    std::printf("%s: the sheet drawn afresh (as after any change of the drawing): %.0f ms (%.0f ms processor)\n",
                name, wall, cpu);
    std::fflush(stdout);
    const kzbench::Figures uncovered =
        measureBounded(ed, window, 20, [&](int) { InvalidateRect(window, nullptr, FALSE); });
    row(name, "sheet unchanged, uncovered", uncovered);
    target(name, "unchanged sheet, window uncovered", uncovered.cpuPerEvent, 150);
    // The pointer wanders over the main plan.
    const kz::Box a = ed.drawingArea();
    const int cx = int((a.xmin + a.xmax) / 2), cy = int((a.ymin + a.ymax) / 2);
    const kzbench::Figures moved = measureBounded(ed, window, 100, [&](int i) {
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(cx + (i * 7) % 240, cy + (i * 5) % 160));
    });
    row(name, "sheet unchanged, mouse move", moved);
    target(name, "unchanged sheet, mouse move", moved.cpuPerEvent, 150);
    // A click inside the first view selects it, one on the bare paper below the views lets it go.
    const kz::Sheet& sheet = ed.doc.sheets[0];
    const kz::SheetView& v = sheet.views[0];
    const kz::Vec2 in = kz::paperToScreen(ed, {v.x + v.width / 2, v.y + v.height / 2});
    const kz::Vec2 out = kz::paperToScreen(ed, {v.x + v.width / 2, v.y + v.height + 30});
    const kzbench::Figures clicked = measureBounded(ed, window, 10, [&](int i) {
        const kz::Vec2 at = i % 2 == 0 ? in : out;
        const LPARAM p = MAKELPARAM(int(at.x), int(at.y));
        SendMessageW(window, WM_MOUSEMOVE, 0, p);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, p);
        SendMessageW(window, WM_LBUTTONUP, 0, p);
    });
    row(name, "sheet unchanged, view clicked", clicked);
    target(name, "unchanged sheet, view selected or let go", clicked.cpuPerEvent, 150);
    ed.paperSpace.selectedView = -1;
    ed.enterSpace(-1);
}

// A lighter sheet for a look: drawn afresh with a view selected, then from the stored image once
// the window is uncovered, then afresh again after a change; the three pictures are the same.
void lookAtSheet(kz::Editor& ed, HWND window, const char* name) {
    ed.enterSpace(0);
    const kz::SheetView& v = ed.doc.sheets[0].views[0];
    const kz::Vec2 in = kz::paperToScreen(ed, {v.x + v.width / 2, v.y + v.height / 2});
    const LPARAM p = MAKELPARAM(int(in.x), int(in.y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, p);
    SendMessageW(window, WM_LBUTTONUP, 0, p);
    double cpu = 0;
    std::printf("%s: drawn afresh in %.0f ms\n", name, frameOnce(window, cpu));
    kzbench::holdFor("afresh");
    std::printf("%s: uncovered, from the stored image, in %.0f ms\n", name, frameOnce(window, cpu));
    kzbench::holdFor("stored");
    ed.markChanged(kz::Change::Shown);
    std::printf("%s: drawn afresh after a change in %.0f ms\n", name, frameOnce(window, cpu));
    kzbench::holdFor("changed");
    ed.paperSpace.selectedView = -1;
    ed.enterSpace(-1);
}

// Every tile the view can want at zooms 16 and 17 around the view, in a pattern of their own so
// that no two neighbours are alike.
void putTiles(kz::BaseMapEngine& engine) {
    for (int z = 16; z <= 17; ++z) {
        const int n = 1 << z;
        const double x = (-46.633 + 180) / 360 * n, y = 0.5673 * n;
        for (int ty = int(y) - 16; ty <= int(y) + 16; ++ty)
            for (int tx = int(x) - 24; tx <= int(x) + 24; ++tx) {
                kz::BaseMapTile t;
                t.state = kz::BaseMapTile::kReady;
                t.pixels.resize(65536);
                for (uint32_t k = 0; k < 65536; ++k)
                    t.pixels[k] = 0xFF000000u | ((uint32_t(tx * 37) + (k & 255)) & 255) << 16 |
                        ((uint32_t(ty * 53) + (k >> 8)) & 255) << 8 | (((k * 7) ^ uint32_t(z)) & 255);
                engine.putTile(kz::tileKey(2, z, tx, ty), std::move(t));
            }
    }
}

void underlayCases(kz::Editor& ed, HWND window, const char* name) {
    using kzbench::measure;
    using kzbench::row;
    ed.viewCenter = {333500, 7394500};
    ed.viewScale = 1.08; // zoom 17, each tile pixel about 0.65 screen pixels
    // Three pixels to the right and back, so that the view stays over the tiles.
    auto pan = [&](int i) {
        ed.viewCenter.x += (i % 20 < 10 ? 3 : -3) / ed.viewScale;
        ed.markChanged(kz::Change::Shown);
        askFrame(window);
    };
    kz::writeBaseMapSettings(ed.doc, {0, 1});
    ed.markChanged(kz::Change::Shown);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    const kzbench::Figures bare = measure(ed, window, 40, pan);
    row(name, "view moved, no base map", bare);
    const auto change = [&](int) {
        ed.markChanged(kz::Change::Shown);
        askFrame(window);
    };
    const kzbench::Figures bareChanged = measure(ed, window, 40, change);
    row(name, "drawing changed, no base map", bareChanged);
    kz::writeBaseMapSettings(ed.doc, {2, 0.8});
    ed.markChanged(kz::Change::Shown);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    const kzbench::Figures panned = measure(ed, window, 40, pan);
    row(name, "view moved, tiles", panned);
    const kzbench::Figures changed = measure(ed, window, 40, change);
    row(name, "drawing changed, tiles", changed);
    // The underlay's own time: the wall-clock median of the base map's drawing inside the view's
    // (its tiles are composed on several threads, which the interface thread waits for). The
    // frames with and without it differ by more than that, noise of the whole frame included.
    target(name, "underlay 1920x1080 tiles, view moved (own, wall)", panned.underlayMedian, 12);
    target(name, "underlay 1920x1080 tiles, view unchanged (own, wall)", changed.underlayMedian, 12);
    std::printf("%-10s underlay beside the frame without it: view moved %+.1f ms cpu, %+.1f ms view drawing; "
                "view unchanged %+.1f ms cpu, %+.1f ms view drawing\n",
                name, panned.cpuPerEvent - bare.cpuPerEvent, panned.viewMedian - bare.viewMedian,
                changed.cpuPerEvent - bareChanged.cpuPerEvent, changed.viewMedian - bareChanged.viewMedian);
    kz::writeBaseMapSettings(ed.doc, {0, 1});
    ed.markChanged(kz::Change::Shown);
}

} // namespace

// "underlay" or "sheet" runs that part alone; "look" shows a lighter sheet for screenshots.
int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    const std::string only = argc > 1 ? argv[1] : "";
    BenchShell run;
    if (!run.start()) return 1;
    Editor& ed = *run.editor;
    const double built0 = nowMs();
    if (only == "look") fillSheetDrawing(ed, 20000, 101);
    else if (only != "underlay") fillSheetDrawing(ed);
    ensureSpatialIndex(ed);
    // The underlay's own place on the globe: UTM 23 south, where the tiles are.
    ed.doc.utmZone = 23;
    ed.doc.utmSouth = true;
    auto engine = std::make_shared<BaseMapEngine>();
    putTiles(*engine);
    ed.baseMaps.engine = engine;
    std::printf("drawing of %zu entities and %zu triangles built in %.0f ms\n", ed.doc.entities.size(),
                ed.doc.surfaces.empty() ? size_t(0) : ed.doc.surfaces[0].triangles.size() / 3, nowMs() - built0);

    // The model view starts over the tiles, far from the entities: sizing the window draws nothing.
    ed.viewCenter = {333500, 7394500};
    ed.viewScale = 1.08;
    if (!run.openWindow(false)) return 1;
    const HWND window = run.window;
    if (!sizeForArea(ed, window)) {
        const Box a = ed.drawingArea();
        std::printf("the screen (%d x %d) does not hold a drawing area of %d x %d (got %.0f x %.0f): run with "
                    "--screen 2560x1440\n",
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kAreaWidth, kAreaHeight,
                    a.xmax - a.xmin, a.ymax - a.ymin);
        return 1;
    }
    std::printf("window %.0f x %.0f, drawing area %d x %d\n", ed.windowWidth, ed.windowHeight, kAreaWidth,
                kAreaHeight);
    std::printf("%-10s %-28s %8s %8s %8s %9s   %s\n", "painter", "event (each with its paint)", "cpu ms", "median",
                "p90", "pixels", "panels drawn again (Toolspace, right, top, command line, status)");
    for (const bool direct2d : {false, true}) {
        ed.placavideo = direct2d;
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        const std::string engineName = ed.frameState.engine;
        const char* name = direct2d ? "Direct2D" : "GDI+";
        if (direct2d && engineName.rfind("Direct2D", 0) != 0) {
            std::printf("Direct2D is not available here\n");
            continue;
        }
        if (only == "look") {
            lookAtSheet(ed, window, name);
            continue;
        }
        if (only != "sheet") underlayCases(ed, window, name);
        if (only != "underlay") sheetCases(ed, window, name);
    }
    std::printf("\n%-58s %10s %10s\n", "target (ms per event)", "figure", "target");
    for (const Target& t : targets)
        std::printf("%-58s %10.1f %10.0f  %s\n", t.what.c_str(), t.figure, t.limit, t.figure < t.limit ? "met" : "MISSED");

    return 0;
}
