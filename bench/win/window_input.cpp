// The cost of one keystroke and one mouse move on the interface thread, as the user feels it: the
// real main window with its window procedure, the real GDI+ and Direct2D screen painters, and a
// drawing of 1,000,000 entities that stays unchanged. Each event is sent to the window procedure
// and the window is painted at once (UpdateWindow), so that a figure holds the handler and the
// frame it causes. Target: under 8 ms of interface-thread processor time per event.
//
// Run under Wine with a display (bench/win/run.sh starts a private Xvfb); prints one table row
// per painter and event kind: processor time per event on this thread, and the wall-clock
// median and 90th percentile.
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/ui/shell/screen_memo.h"
#include "platform/win/main_window.h"
#include "platform/win/win_host.h"
#include "bench/win/window_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// 1,000 x 1,000 short lines 3 m apart over 3 km, on ten layers.
void fillDrawing(kz::Editor& ed) {
    kz::Document& doc = ed.doc;
    const char* const layers[10] = {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"};
    for (int l = 0; l < 10; ++l) doc.ensureLayer(layers[l], 1 + l);
    doc.entities.reserve(1000000);
    for (int i = 0; i < 1000000; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntLine, layers[i % 10]);
        const double x = 500000 + double(i % 1000) * 3.0, y = 7400000 + double(i / 1000) * 3.0;
        e.vertices = {{x, y, 0}, {x + 2.5, y + 1.5, 0}};
        e.id = doc.nextId++;
        doc.pushEntity(std::move(e));
    }
}

} // namespace

// "quick" zooms in eight times, so that the first frame of each painter draws a sixty-fourth of
// the lines: the figures of the events stay what they are, since no event draws the view again.
int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    const bool quick = argc > 1 && std::string(argv[1]) == "quick";
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!startShell()) {
        std::printf("GDI+ did not start\n");
        return 1;
    }
    winHost.uiThread = GetCurrentThreadId();
    auto editor = std::make_unique<Editor>();
    Editor& ed = *editor;
    shell.editor = &ed;
    ed.startPage = false;
    const double built0 = nowMs();
    fillDrawing(ed);
    ensureSpatialIndex(ed);
    std::printf("drawing of %zu entities built in %.0f ms\n", ed.doc.entities.size(), nowMs() - built0);

    HWND window = createMainWindow(instance);
    if (!window) {
        std::printf("no main window\n");
        return 1;
    }
    // A client area of 1400 x 860, the window's own size at scale 1.
    RECT frame{0, 0, 1400, 860};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
    ShowWindow(window, SW_SHOWNORMAL);
    pump();
    ed.zoomExtents();
    if (quick) ed.viewScale *= 8;

    const int kEvents = 200;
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
        // The cursor wanders over the middle of the drawing area.
        auto moveTo = [&](int i) {
            const int x = 600 + (i * 7) % 240, y = 380 + (i * 5) % 160;
            SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        };
        for (int i = 0; i < 20; ++i) {
            moveTo(i);
            UpdateWindow(window);
        }
        row(name, "mouse move over the drawing", measure(ed, window, kEvents, moveTo));
        // A letter, then Backspace: the command line grows by one and shrinks again.
        row(name, "typed letter",
            measure(ed, window, kEvents / 2, [&](int) { SendMessageW(window, WM_CHAR, L'l', 0); }));
        row(name, "Backspace",
            measure(ed, window, kEvents / 2, [&](int) { SendMessageW(window, WM_KEYDOWN, VK_BACK, 0); }));
        row(name, "mouse move over the ribbon", measure(ed, window, kEvents, [&](int i) {
                SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40 + (i * 13) % 900, 100));
            }));
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(700, 400));
        UpdateWindow(window);
    }

    DestroyWindow(window);
    pump();
    shell.editor = nullptr;
    editor.reset();
    stopShell();
    return 0;
}
