// The cost of one keystroke, one mouse move and one click on the interface thread, as the user
// feels it: the real main window with its window procedure, the real GDI+ and Direct2D screen
// painters, and a drawing of 1,000,000 lines opened from its file through the program's own open
// path. Each event is sent to the window procedure and every window that asks for it is painted at
// once, so that a figure holds the handler and the frames it causes. Targets: under 8 ms of
// interface-thread processor time per key or move, with no dialog open and with TEXTO, CONFIGURAR,
// CAMADA and PLANILHA open in their floating window; under 50 ms per click on a settings tab and
// per click that changes only the dialog (into a field, on its body, its footer, a layer row); the
// first frame within 2 s of the file being read with GDI+ (5 s with Direct2D under Wine); and an
// idle program under 1 % of one core.
//
// Run under Wine with a display (bench/win/run.sh starts a private Xvfb); prints one table row
// per painter and event kind: processor time per event on this thread, the wall-clock median and
// 90th percentile, the pixels drawn, and the target beside the figure.
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/input/picking.h"
#include "core/ui/shell/screen_memo.h"
#include "core/commands/api/dialog.h"
#include "core/io/native/kzd_disk.h"
#include "core/ui/popups/tool_windows_state.h"
#include "platform/win/main_window.h"
#include "platform/win/text_convert.h"
#include "platform/win/tool_windows.h"
#include "platform/win/win_host.h"
#include "bench/line_drawing.h"
#include "bench/win/window_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The drawing saved once into the temporary folder, for the open path to read.
std::string savedDrawing(const wchar_t* name = L"kz_bench_window_1m.kzd",
                         const std::function<void(kz::Document&)>& fill = kzbench::fillLineDrawing) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring wide = std::wstring(folder) + name;
    const std::string path = kz::toUtf8(wide);
    kz::Document doc;
    fill(doc);
    std::string error;
    if (!kz::saveKZD(doc, path, error)) std::printf("%s\n", error.c_str());
    return path;
}

// Another drawing for the window to show before the large one is opened over it: 20,000 longer
// lines across a wider square.
void fillOtherDrawing(kz::Document& doc) {
    doc.ensureLayer("OUTRO", 3);
    for (int i = 0; i < 20000; ++i) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "OUTRO");
        const double x = 499000 + double(i % 200) * 25.0, y = 7399000 + double(i / 200) * 25.0;
        e.vertices = {{x, y, 0}, {x + 20, y - 12, 0}};
        e.id = doc.nextId++;
        doc.pushEntity(std::move(e));
    }
}

void send(HWND window, UINT message, WPARAM w, LPARAM l) { SendMessageW(window, message, w, l); }

// A command typed on the command line as the user types it, and its frames.
void typeCommand(HWND window, const char* name) {
    for (const char* c = name; *c; ++c) send(window, WM_CHAR, WPARAM(*c), 0);
    send(window, WM_KEYDOWN, VK_RETURN, 0);
    kzbench::updateWindows(window);
    kzbench::pump();
    kzbench::updateWindows(window);
}

// The dialog's floating window and where a point of the dialog record lies in its client area.
struct Floating {
    HWND window = nullptr;
    double x0 = 0, y0 = 0; // main-window logical point at its client origin
    LPARAM at(double x, double y) const {
        const double s = kz::shell.displayScale;
        return MAKELPARAM(int((x - x0) * s), int((y - y0) * s));
    }
};

Floating floating(kz::Editor& ed) {
    Floating f;
    f.window = kz::winHost.toolWindows[kz::kToolDialog];
    if (f.window && !IsWindowVisible(f.window)) f.window = nullptr;
    f.x0 = ed.toolWindows->dialogRect.xmin;
    f.y0 = ed.toolWindows->dialogRect.ymin;
    return f;
}

const kz::HitRegion* firstHit(const kz::Editor& ed, const std::string& prefix) {
    for (const kz::HitRegion& h : ed.toolWindows->dialogHits)
        if (h.action.rfind(prefix, 0) == 0) return &h;
    return nullptr;
}

void click(HWND w, LPARAM at) {
    send(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
    send(w, WM_LBUTTONUP, 0, at);
}

bool anyHitAt(const kz::Editor& ed, double x, double y) {
    for (const kz::HitRegion& h : ed.toolWindows->dialogHits)
        if (h.contains(x, y)) return true;
    return false;
}

// Points of the dialog's floating window that no region holds, between the ordinates from and to
// of its record, up to four: where a click reaches only the dialog's body or footer.
std::vector<kz::Vec2> blankPoints(const kz::Editor& ed, const kz::Dialog& d, double from, double to) {
    std::vector<kz::Vec2> found;
    for (double y = from; y < to && found.size() < 4; y += 3)
        for (double x = d.x + 12; x < d.x + d.width - 12 && found.size() < 4; x += 37)
            if (!anyHitAt(ed, x, y)) found.push_back({x, y});
    return found;
}

// The centres of the regions whose action begins with the prefix, in their order, up to count;
// fields only of the kinds text and number when fields is set; never the selected row (a click on
// it begins its renaming).
std::vector<kz::Vec2> regionCentres(const kz::Editor& ed, const std::string& prefix, size_t count,
                                    bool fields = false) {
    std::vector<kz::Vec2> found;
    const kz::Dialog& d = *ed.dialogs.back();
    for (const kz::HitRegion& h : ed.toolWindows->dialogHits) {
        if (found.size() >= count || h.action.rfind(prefix, 0) != 0) continue;
        if (h.action == prefix + std::to_string(d.selected)) continue;
        if (fields) {
            const size_t n = size_t(std::atoi(h.action.c_str() + prefix.size()));
            if (n >= d.fields.size() ||
                (d.fields[n].kind != kz::DialogField::kText && d.fields[n].kind != kz::DialogField::kNumber))
                continue;
        }
        found.push_back({h.x + h.w / 2, h.y + h.h / 2});
    }
    return found;
}

} // namespace

// "look" opens the drawing over another one for a screenshot (see above) and measures nothing.
// "empty" opens no drawing: the events run over an empty one (the window as it starts).
// "quick" zooms in eight times after the first frame, so that the frames the events ask for
// again (a settings tab that redraws the view behind it, say) draw a sixty-fourth of the lines;
// the first-frame figures stay those of the whole drawing. Any other argument names what to run:
// "GDI+" or "Direct2D" that painter alone; a dialog's command (TEXTO, CONFIGURAR, CAMADA,
// PLANILHA, ESTILOCOTA, ESTILOSECAO) that dialog's rows alone, without the idle figure and the rows
// with no dialog open. A dialog with a colour field adds the opening of its picker (target under
// 100 ms) and a pick in it (under 50 ms), each click timed alone.
int main(int argc, char** argv) {
    using namespace kz;
    using namespace kzbench;
    bool quick = false, look = false, empty = false;
    std::vector<std::string> painters, commands;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "quick") quick = true;
        else if (a == "look") look = true;
        else if (a == "empty") empty = true;
        else if (a == "GDI+" || a == "Direct2D") painters.push_back(a);
        else commands.push_back(a);
    }
    const auto chosen = [](const std::vector<std::string>& names, const char* name) {
        return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
    };
    BenchShell run;
    if (!run.start()) return 1;
    const double saved0 = nowMs();
    const std::string path = savedDrawing();
    std::printf("drawing of 1,000,000 lines saved in %.0f ms\n", nowMs() - saved0);

    Editor& ed = *run.editor;
    // The program's own host: dialogs open in their floating windows, as the user sees them.
    ed.host = &winHost;
    if (!run.openWindow(true)) return 1;
    const HWND window = run.window;

    const int kEvents = 200;
    std::printf("%-10s %-28s %8s %8s %8s %9s   %s\n", "painter", "event (each with its paint)", "cpu ms", "median",
                "p90", "pixels", "panels drawn again (Toolspace, right, top, command line, status)");
    for (const bool direct2d : {false, true}) {
        ed.placavideo = direct2d;
        const char* name = direct2d ? "Direct2D" : "GDI+";
        if (!chosen(painters, name)) continue;
        // "look": the window shows another drawing first, and the large one is opened over it
        // through the path ABRIR takes, then held on the screen for a screenshot.
        if (look) {
            static const std::string other = savedDrawing(L"kz_bench_window_other.kzd", fillOtherDrawing);
            ed.openDrawing(other);
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
            holdFor((std::string(name) + " before ABRIR").c_str(), 8000);
            if (!ed.openDrawing(path)) std::printf("the drawing did not open\n");
            std::printf("%s: %zu entities\n", name, ed.doc.entities.size());
            // The frame a handled input asks for: one pixel, the frame finds what changed.
            RECT corner{0, 0, 1, 1};
            InvalidateRect(window, &corner, FALSE);
            UpdateWindow(window);
            pump();
            UpdateWindow(window);
            holdFor((std::string(name) + " after ABRIR").c_str(), 8000);
            continue;
        }
        // The first frame as the user sees it: the file is read through the program's open path,
        // then the window paints.
        const double read0 = nowMs(), readCpu0 = threadCpuMs();
        if (!empty && !ed.openDrawing(path)) {
            std::printf("the drawing did not open\n");
            return 1;
        }
        const double read = nowMs() - read0, readCpu = threadCpuMs() - readCpu0;
        InvalidateRect(window, nullptr, FALSE);
        const double first0 = nowMs(), firstCpu0 = threadCpuMs();
        UpdateWindow(window);
        const double first = nowMs() - first0, firstCpu = threadCpuMs() - firstCpu0;
        const std::string engine = ed.frameState.engine;
        const double firstTarget = direct2d ? 5000 : 2000;
        std::printf("%s: file read in %.0f ms (cpu %.0f); first frame %.0f ms (cpu %.0f, view %.0f) after it (%s)   "
                    "target < %.0f ms: %s\n",
                    name, read, readCpu, first, firstCpu, ed.frameState.lastMs, engine.c_str(), firstTarget,
                    first < firstTarget ? "met" : "MISSED");
        printOpen(ed, name, path, read);
        if (direct2d && engine.rfind("Direct2D", 0) != 0) {
            std::printf("Direct2D is not available here\n");
            continue;
        }
        // Idle as the program idles: its tick timer runs, nothing else happens.
        SetTimer(window, kTickTimer, kTickMs, nullptr);
        if (commands.empty()) {
            const uint64_t frames0 = ed.frameState.counter;
            const double idleThread0 = threadCpuMs(), idle0 = nowMs();
            const double idle = idleCpuPercent(quick ? 3000 : 6000);
            const double idleThread = 100.0 * (threadCpuMs() - idleThread0) / (nowMs() - idle0);
            std::printf("%-10s %-28s %7.2f %% (this thread %.2f %%, %d frames)   target < 1 %% of one core: %s\n", name,
                        "idle after the first frame", idle, idleThread, int(ed.frameState.counter - frames0),
                        idle < 1 ? "met" : "MISSED");
        }
        if (quick) {
            ed.viewScale *= 8;
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }

        // The cursor wanders over the middle of the drawing area.
        auto moveTo = [&](int i) {
            const int x = 600 + (i * 7) % 240, y = 380 + (i * 5) % 160;
            send(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        };
        for (int i = 0; i < 20; ++i) {
            moveTo(i);
            updateWindows(window);
        }
        if (commands.empty()) {
            row(name, "mouse move over the drawing", measure(ed, window, kEvents, moveTo), 8);
            // A letter, then Backspace: the command line grows by one and shrinks again.
            row(name, "typed letter", measure(ed, window, kEvents / 2, [&](int) { send(window, WM_CHAR, L'l', 0); }),
                8);
            row(name, "Backspace", measure(ed, window, kEvents / 2, [&](int) { send(window, WM_KEYDOWN, VK_BACK, 0); }),
                8);
            row(name, "mouse move over the ribbon",
                measure(ed, window, kEvents,
                        [&](int i) { send(window, WM_MOUSEMOVE, 0, MAKELPARAM(40 + (i * 13) % 900, 100)); }),
                8);
        }
        send(window, WM_MOUSEMOVE, 0, MAKELPARAM(700, 400));
        updateWindows(window);

        // Each dialog opened as the user opens it: its command typed on the command line.
        for (const char* command : {"TEXTO", "CONFIGURAR", "CAMADA", "PLANILHA", "ESTILOCOTA", "ESTILOSECAO"}) {
            if (!chosen(commands, command)) continue;
            const double open0 = nowMs();
            typeCommand(window, command);
            const Floating f = floating(ed);
            std::printf("%-10s %-28s opened in %.0f ms%s\n", name, command, nowMs() - open0,
                        f.window ? " in its floating window" : " (no floating window)");
            if (ed.dialogs.empty() || !f.window) {
                send(window, WM_KEYDOWN, VK_ESCAPE, 0);
                updateWindows(window);
                continue;
            }
            const Dialog& d = *ed.dialogs.back();
            const std::string label = std::string(command) + ": ";
            for (int i = 0; i < 20; ++i) {
                moveTo(i);
                updateWindows(window);
            }
            row(name, (label + "move over drawing").c_str(), measure(ed, window, kEvents, moveTo), 8);
            row(name, (label + "move over dialog").c_str(),
                measure(ed, window, kEvents,
                        [&](int i) {
                            const double x = d.x + 20 + (i * 13) % int(std::max(40.0, d.width - 40));
                            const double y = d.y + 50 + (i * 7) % int(std::max(40.0, d.height - 70));
                            send(f.window, WM_MOUSEMOVE, 0, f.at(x, y));
                        }),
                8);
            // Into the dialog's first text field, clicked first.
            if (const HitRegion* field = firstHit(ed, "dlg:f:")) {
                click(f.window, f.at(field->x + field->w / 2, field->y + field->h / 2));
                updateWindows(window);
            }
            row(name, (label + "typed digit").c_str(),
                measure(ed, window, kEvents / 2, [&](int) { send(window, WM_CHAR, L'1', 0); }), 8);
            row(name, (label + "Backspace").c_str(),
                measure(ed, window, kEvents / 2, [&](int) { send(window, WM_KEYDOWN, VK_BACK, 0); }), 8);
            if (!d.tabs.empty()) {
                std::vector<HitRegion> tabs;
                for (size_t t = 0; t < d.tabs.size(); ++t)
                    if (const HitRegion* h = firstHit(ed, "dlg:tab:" + std::to_string(t))) tabs.push_back(*h);
                if (!tabs.empty())
                    row(name, (label + "click on each tab").c_str(),
                        measure(ed, window, int(tabs.size()) * 2,
                                [&](int i) {
                                    const HitRegion& h = tabs[size_t(i) % tabs.size()];
                                    click(f.window, f.at(h.x + h.w / 2, h.y + h.h / 2));
                                }),
                        50);
            }
            // Clicks that change only the dialog: into its text fields, on its body and its footer
            // where no button is, on the rows of the layer list; each point in turn.
            const auto clicks = [&](const char* what, const std::vector<Vec2>& at) {
                if (at.empty() || ed.dialogs.empty()) return;
                row(name, (label + what).c_str(),
                    measure(ed, window, kEvents / 10,
                            [&](int i) {
                                const Vec2 p = at[size_t(i) % at.size()];
                                click(f.window, f.at(p.x, p.y));
                            }),
                    50);
            };
            clicks("click on a field", regionCentres(ed, "dlg:f:", 2, true));
            clicks("click on the body", blankPoints(ed, d, d.y + 60, d.y + d.height - 60));
            clicks("click on the footer", blankPoints(ed, d, d.y + d.height - 40, d.y + d.height - 8));
            clicks("click on a row", regionCentres(ed, "dlg:lrow:", 2));
            // A colour field's picker opened by a click on the field (closed again, untimed,
            // before the next), and a pick of a cell in it (opened, untimed, before each).
            const auto clickRegion = [&](const std::string& prefix) {
                const Floating now = floating(ed);
                const HitRegion* h = firstHit(ed, prefix);
                if (now.window && h) click(now.window, now.at(h->x + h->w / 2, h->y + h->h / 2));
                return h != nullptr;
            };
            const auto pickerOpen = [&] { return !ed.dialogs.empty() && ed.dialogs.back()->kind == 2; };
            const auto closePicker = [&] {
                if (pickerOpen()) send(window, WM_KEYDOWN, VK_ESCAPE, 0);
            };
            if (firstHit(ed, "dlg:color:")) {
                row(name, (label + "open a colour picker").c_str(),
                    measure(ed, window, 20, [&](int) { clickRegion("dlg:color:"); }, [&](int) { closePicker(); }), 100);
                closePicker();
                updateWindows(window);
                row(name, (label + "pick a colour").c_str(),
                    measure(
                        ed, window, 20,
                        [&](int i) { clickRegion(i % 2 ? "dlg:aci:1" : "dlg:aci:5"); },
                        [&](int) {
                            if (!pickerOpen()) clickRegion("dlg:color:");
                        }),
                    50);
                closePicker();
                updateWindows(window);
            }
            // Esc closes the dialog (a field in edit first gives its text up).
            for (int k = 0; k < 3 && !ed.dialogs.empty(); ++k) {
                send(window, WM_KEYDOWN, VK_ESCAPE, 0);
                updateWindows(window);
            }
            pump();
        }
        KillTimer(window, kTickTimer);
    }

    // A look leaves both drawings in the temporary folder, for the program itself to open.
    if (!look) DeleteFileW(toWide(path).c_str());
    return 0;
}
