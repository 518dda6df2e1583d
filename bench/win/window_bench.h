// What every window benchmark shares: clocks, the message pump, and the figures of a run of events
// sent to the real main window, each followed by the paint it asks for. Each benchmark under
// bench/win/ is its own program built with the shell and run under Wine by bench/win/run.sh.
#pragma once

#include "bench/load_average.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/io/native/kzd_disk.h"
#include "core/ui/shell/screen_memo.h"
#include "platform/win/main_window.h"
#include "platform/win/win_host.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kzbench {

inline double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

inline double threadCpuMs() {
    FILETIME created, ended, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000.0; };
    return ms(kernel) + ms(user);
}

// Processor time of the whole process, every thread, kernel and user.
inline double processCpuMs() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    auto ms = [](const FILETIME& f) { return double((uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10000.0; };
    return ms(kernel) + ms(user);
}

// Paints every window of this thread that waits for it: the main window and the floating tool
// windows an event asked to repaint with it.
inline void updateWindows(HWND window) {
    UpdateWindow(window);
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM) -> BOOL {
            if (IsWindowVisible(w)) UpdateWindow(w);
            return TRUE;
        },
        0);
}

inline void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The program as every window benchmark starts it, and its end when the run is over.
struct BenchShell {
    std::unique_ptr<kz::Editor> editor;
    HWND window = nullptr;
    bool started = false;

    // GDI+ and the shell started, this thread the interface thread, and a fresh editor that the
    // shell draws, with no start page. False, with a message, when GDI+ does not start.
    bool start() {
        if (!kz::startShell()) {
            std::printf("GDI+ did not start\n");
            return false;
        }
        started = true;
        kz::winHost.uiThread = GetCurrentThreadId();
        editor = std::make_unique<kz::Editor>();
        kz::shell.editor = editor.get();
        editor->startPage = false;
        return true;
    }

    // The real main window, shown, its first messages handled. With clientArea its client area is
    // 1400 x 860, the window's own size at scale 1. False, with a message, when there is none.
    bool openWindow(bool clientArea) {
        window = kz::createMainWindow(GetModuleHandleW(nullptr));
        if (!window) {
            std::printf("no main window\n");
            return false;
        }
        if (clientArea) {
            RECT frame{0, 0, 1400, 860};
            AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_ACCEPTFILES);
            SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
        }
        ShowWindow(window, SW_SHOWNORMAL);
        pump();
        return true;
    }

    // The window first, then the editor, GDI+ last.
    ~BenchShell() {
        if (window) {
            DestroyWindow(window);
            pump();
        }
        kz::shell.editor = nullptr;
        editor.reset();
        if (started) kz::stopShell();
    }
};

struct Figures {
    double cpuPerEvent = 0, median = 0, p90 = 0;
    double area = 0;           // pixels drawn per frame
    int panels[5] = {};        // frames that drew each panel again
    double viewMedian = 0;     // wall-clock median of drawing the model view itself, when each event draws it
    double underlayMedian = 0; // of that, the wall-clock median of its base-map underlay alone
};

// Sends count events, each followed by the paint it asks for; before each, untimed, prepare
// (with the paint it asks for) puts the window where the event starts from, when given.
inline Figures measure(kz::Editor& ed, HWND window, int count, const std::function<void(int)>& send,
                       const std::function<void(int)>& prepare = {}) {
    std::vector<double> wall, view, underlay;
    wall.reserve(size_t(count));
    view.reserve(size_t(count));
    underlay.reserve(size_t(count));
    Figures f;
    double cpu = 0;
    for (int i = 0; i < count; ++i) {
        if (prepare) {
            prepare(i);
            updateWindows(window);
            pump();
        }
        const double t0 = nowMs(), cpu0 = threadCpuMs();
        send(i);
        updateWindows(window);
        wall.push_back(nowMs() - t0);
        cpu += threadCpuMs() - cpu0;
        view.push_back(ed.frameState.lastMs);
        const kz::ScreenMemo& memo = kz::screenMemo(ed);
        underlay.push_back(memo.underlayMs);
        f.area += memo.drawnArea / count;
        for (int k = 0; k < 5; ++k)
            if (memo.panelsDrawn & (1u << k)) ++f.panels[k];
    }
    f.cpuPerEvent = cpu / count;
    std::sort(wall.begin(), wall.end());
    f.median = wall[wall.size() / 2];
    f.p90 = wall[wall.size() * 9 / 10];
    std::sort(view.begin(), view.end());
    f.viewMedian = view[view.size() / 2];
    std::sort(underlay.begin(), underlay.end());
    f.underlayMedian = underlay[underlay.size() / 2];
    return f;
}

// Share of one core the process used while it pumped its messages for ms with nothing happening
// (its timers still run), in percent.
inline double idleCpuPercent(double ms) {
    const double cpu0 = processCpuMs(), t0 = nowMs();
    for (double now = t0; now - t0 < ms; now = nowMs()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(std::max(1.0, ms - (now - t0))), QS_ALLINPUT);
        pump();
    }
    return 100.0 * (processCpuMs() - cpu0) / (nowMs() - t0);
}

// Pumps the window's messages for ms with nothing else happening, after printing "look: what",
// so that a screenshot can be taken from outside.
inline void holdFor(const char* what, double ms = 6000) {
    std::printf("look: %s\n", what);
    std::fflush(stdout);
    for (const double t0 = nowMs(); nowMs() - t0 < ms;) {
        pump();
        Sleep(20);
    }
}

// What an open of `path` through the program's own open path took (openMs, timed by the caller)
// beside the same file read alone into a drawing and the undo baseline the open took, taken again
// alone; printed with the target: the open within 5 % of the bare reading.
inline void printOpen(kz::Editor& ed, const char* painter, const std::string& path, double openMs) {
    const double bare0 = nowMs();
    {
        kz::Document d;
        std::string error;
        if (!kz::openKZD(d, path, error, nullptr)) std::printf("the bare reading failed: %s\n", error.c_str());
    }
    const double bare = nowMs() - bare0, baseline0 = nowMs();
    ed.takeUndoBaseline();
    const double baseline = nowMs() - baseline0;
    std::printf("%-10s open %.0f ms, the file read alone %.0f ms (the undo baseline %.1f ms of the open)   target: "
                "open < 1.05 x the reading alone: %s   (load %.1f)\n",
                painter, openMs, bare, baseline, openMs < 1.05 * bare ? "met" : "MISSED", loadAverage());
    std::fflush(stdout);
}

inline void row(const char* painter, const char* event, const Figures& f) {
    std::printf("%-10s %-28s %8.2f %8.2f %8.2f %9.0f   %d %d %d %d %d\n", painter, event, f.cpuPerEvent, f.median,
                f.p90, f.area, f.panels[0], f.panels[1], f.panels[2], f.panels[3], f.panels[4]);
    std::fflush(stdout);
}

// A row as row() prints it, with the target beside it and whether the figure meets it.
inline void row(const char* painter, const char* event, const Figures& f, double targetMs) {
    std::printf("%-10s %-28s %8.2f %8.2f %8.2f %9.0f   %d %d %d %d %d   target < %.0f ms: %s\n", painter, event,
                f.cpuPerEvent, f.median, f.p90, f.area, f.panels[0], f.panels[1], f.panels[2], f.panels[3], f.panels[4],
                targetMs, f.cpuPerEvent < targetMs ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace kzbench
