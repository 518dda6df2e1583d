// Panning a large drawing in the real main window with the real screen painter (GDI+, or Direct2D
// with "d2d" after the drawing): by default a drawing of 10,000,000 COGO points and their surface
// (bench/point_surface_drawing.h, made once in the temporary folder); or the same shots as COGO
// points alone or as DXF POINT entities in either display (bench/point_layouts.h). Opened through
// the program's own open path at its extents; then the first frame (from the moment the open's
// reader finished the file's records, with each part of the open after them as it timed it), and
// the frames a user draws next (bench/view_steps.h), each view move
// followed by the paint it asks for: the frame the user sees at once (the figure, target under
// 150 ms); after a turn of the wheel the frame the timer asks for once the view rests as well;
// when the frame was a quick one, the exact frame the background thread makes, waited for (with a
// deadline) and painted, how long after the move it came. Each exact frame is read back from the
// window and compared, over the drawing area, with the same frame drawn afresh on the interface
// thread (nothing kept: the user's setting never to see a quick image).
//
// Run under Wine with a display:
//   bench/win/run.sh build/win/bench_window_pan.exe [points | cogo:N | dxf:N | dxfponto:N | drawing] [d2d]
// Prints per frame the wall-clock time of the paint, the model view's own drawing inside it and
// the painter, with the target and the load average beside the figure.
#include "bench/load_average.h"
#include "bench/point_layouts.h"
#include "bench/view_steps.h"
#include "bench/win/window_bench.h"
#include "core/commands/files/open_times.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/background/background_frames.h"
#include "core/document/view/dense_point_marks.h"
#include "core/document/view/elevation_map_cache.h"
#include "core/document/view/pick_index.h"
#include "core/document/view/point_mark_image.h"
#include "core/host/clock.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrameAimMs = 150;

// The drawing area's pixels as the window shows them, read back from its client area.
std::vector<uint32_t> areaPixels(HWND window, const kz::Box& area) {
    const int x0 = int(area.xmin), y0 = int(area.ymin), w = int(area.xmax - area.xmin), h = int(area.ymax - area.ymin);
    std::vector<uint32_t> out(size_t(std::max(w, 0)) * size_t(std::max(h, 0)));
    if (out.empty()) return out;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, screen, x0, y0, SRCCOPY);
    GdiFlush();
    std::memcpy(out.data(), bits, out.size() * sizeof(uint32_t));
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    for (uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

} // namespace

int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    const std::string arg = argc > 1 ? argv[1] : "10000000";
    const bool direct2d = argc > 2 && std::string(argv[2]) == "d2d";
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
    ed.placavideo = direct2d;
    if (!run.openWindow(true)) return 1;
    const HWND window = run.window;

    const double open0 = nowMs();
    if (!ed.openDrawing(path)) {
        std::printf("the drawing did not open\n");
        return 1;
    }
    const double opened = nowMs() - open0;
    const double zoom0 = nowMs();
    ed.zoomExtents(); // the whole drawing also for the layouts whose open shows their main region
    const double zoomAgain = nowMs() - zoom0;
    auto frame = [&] {
        InvalidateRect(window, nullptr, FALSE);
        const double t0 = nowMs();
        updateWindows(window);
        return nowMs() - t0;
    };
    const double first = frame();
    // On the program's own clock, as the open recorded the moment its reader finished the
    // records: the first frame after the read is measured, never a bare reading timed apart.
    const double firstEnd = steadyMs();
    const OpenTimes times = *ed.openTimes;
    const std::string painter = ed.frameState.engine;
    RebuildTimes longest;
    for (const RebuildTimes& s : times.surfaces) {
        longest.borderMs = std::max(longest.borderMs, s.borderMs);
        longest.gridIndexMs = std::max(longest.gridIndexMs, s.gridIndexMs);
        longest.contoursMs = std::max(longest.contoursMs, s.contoursMs);
    }
    const double afterRead = firstEnd - times.recordsReadMs;
    std::printf(
        "%s: %zu points, %zu entities, %zu triangles: opened in %.0f ms, the records read in %.0f ms; after "
        "them: surfaces %.0f ms (border %.0f, grid index %.0f, contours %.0f, side by side), the reader's rest "
        "%.0f ms, live point tables %.1f ms, undo baseline %.0f ms, border and contours handed over %.1f ms (%zu "
        "to the background), zoom %.1f ms, the open's rest %.1f ms, the zoom again here %.1f ms, first frame %.0f ms "
        "(view %.0f, the program's paint "
        "%.0f) (%s): the first frame after the read %.0f ms, target < 3000 ms: %s  load %.2f\n",
        arg.c_str(), ed.doc.points.size(), ed.doc.entities.size(),
        ed.doc.surfaces.empty() ? size_t(0) : ed.doc.surfaces[0].triangles.size() / 3, opened,
        times.recordsReadMs - times.startMs, times.surfacesMs, longest.borderMs, longest.gridIndexMs,
        longest.contoursMs, times.readerEndMs - times.recordsReadMs - times.surfacesMs, times.liveTablesMs,
        times.baselineMs, times.partsMs, times.partsAside, times.zoomMs,
        times.openedMs - times.installEndMs - times.partsMs - times.zoomMs, zoomAgain, first, ed.frameState.lastMs,
        times.firstFrameEndMs - times.firstFrameStartMs, painter.c_str(), afterRead,
        afterRead < 3000 ? "met" : "MISSED", loadAverage());
    const double exact0 = nowMs();
    waitForExactFrame(ed, 300);
    std::printf("%-10s the exact first frame came %.0f ms after it\n", painter.c_str(), nowMs() - exact0);
    frame();

    // The same frame drawn afresh, read back: nothing kept, drawn whole on the interface thread.
    auto afresh = [&](double& ms) {
        std::shared_ptr<ElevationMapCache> maps = std::move(ed.elevationMaps);
        DensePointMarks dense = std::move(ed.pickIndex->densePoints);
        PointMarkImage marks = std::move(ed.pickIndex->pointMarks);
        ed.elevationMaps.reset();
        ed.pickIndex->densePoints = DensePointMarks{};
        ed.pickIndex->pointMarks = PointMarkImage{};
        const int32_t mode = ed.heavyMode;
        const bool fast = ed.frameState.fastDraw, quick = ed.frameState.quickShown;
        ed.heavyMode = 2;
        ed.frameState.fastDraw = false;
        // The view's stamp moved, so that the window draws the view anew instead of showing the
        // image it keeps of it.
        ++ed.frameState.quickEnded;
        ed.markChanged(Change::Display);
        ms = frame();
        std::vector<uint32_t> px = areaPixels(window, ed.drawingArea());
        ed.heavyMode = mode;
        ed.frameState.fastDraw = fast;
        ed.frameState.quickShown = quick;
        ed.elevationMaps = std::move(maps);
        ed.pickIndex->densePoints = std::move(dense);
        ed.pickIndex->pointMarks = std::move(marks);
        ++ed.frameState.quickEnded;
        ed.markChanged(Change::Display);
        frame();
        return px;
    };

    const std::vector<ViewStep> steps = viewSteps();
    double worst = 0;
    size_t notAsAfresh = 0, notAsAfreshAgain = 0;
    for (const ViewStep& st : steps) {
        const double moved = nowMs();
        st.move(ed);
        ed.markChanged(Change::Display);
        const double ms = frame(), view = ed.frameState.lastMs;
        worst = std::max(worst, ms);
        bool quick = ed.frameState.quickShown;
        char rest[128] = "";
        if (ed.frameState.fastDraw) {
            const bool again = restView(ed);
            if (again || quick) {
                const double at = frame();
                worst = std::max(worst, at);
                std::snprintf(rest, sizeof rest, "  the view once the wheel rests %.1f ms (%s)", at,
                              at < kFrameAimMs ? "met" : "MISSED");
                quick = ed.frameState.quickShown;
            }
        }
        char exact[128] = "";
        if (quick) {
            const bool came = waitForExactFrame(ed, 300);
            const double after = nowMs() - moved, at = frame();
            std::snprintf(exact, sizeof exact, "  (quick; exact frame %s %.0f ms after the move, drawn in %.1f ms)",
                          came && !ed.frameState.quickShown ? "came" : "NOT come", after, at);
        }
        const std::vector<uint32_t> shown = areaPixels(window, ed.drawingArea());
        // The same view painted once more and read back again: Direct2D under Wine gives the
        // window's pixels of a frame to a read only after the next paint (0 pixels differ then
        // where the first read differs by the whole move), so a first read that differs shows
        // the frame before, not this one.
        frame();
        const std::vector<uint32_t> again = areaPixels(window, ed.drawingArea());
        double freshMs = 0;
        const std::vector<uint32_t> fresh = afresh(freshMs);
        const size_t differ = differing(shown, fresh), differAgain = differing(again, fresh);
        notAsAfresh += differ;
        notAsAfreshAgain += differAgain;
        std::printf("%-10s %-60s frame %8.1f ms (view %8.1f ms)   target < %.0f ms: %-6s load %.2f%s%s  afresh %.0f ms, "
                    "pixels not as afresh %zu (read again after one more paint %zu)\n",
                    painter.c_str(), st.name, ms, view, kFrameAimMs, ms < kFrameAimMs ? "met" : "MISSED", loadAverage(),
                    rest, exact, freshMs, differ, differAgain);
        std::fflush(stdout);
    }
    std::printf("%-10s worst frame %.1f ms   target < %.0f ms: %s; pixels not as afresh in all %zu (read again after "
                "one more paint %zu)\n",
                painter.c_str(), worst, kFrameAimMs, worst < kFrameAimMs ? "met" : "MISSED", notAsAfresh,
                notAsAfreshAgain);
    return 0;
}
