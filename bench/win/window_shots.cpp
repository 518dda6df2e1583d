// Pictures of the real main window to look at: each drawing opened with the real GDI+ and
// Direct2D screen painters, its extents, each table, the first section cells and each sheet whole
// and framed on its tables and cells, so that a text running out of its box, into its neighbour
// or past its frame is seen as the user sees it. "picker" shows a colour field's picker open in
// the standard and the black look instead. Nothing is timed.
// Run by bench/win/window_shots.sh, which takes each picture from the X server outside:
//   bench/win/window_shots.sh [--screen WIDTHxHEIGHT] OUT DRAWING.kzd... | picker
#include "bench/win/window_bench.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/sheets/space/sheet_geometry.h"
#include "core/tables/insert_table.h"
#include "core/ui/popups/tool_windows_state.h"
#include "core/ui/theme/ui_theme.h"
#include "platform/win/main_window.h"
#include "platform/win/text_convert.h"
#include "platform/win/win_host.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string outFolder;

void frame(HWND window) {
    for (int k = 0; k < 3; ++k) {
        InvalidateRect(window, nullptr, FALSE);
        kzbench::updateWindows(window);
        kzbench::pump();
    }
}

// The picture is taken outside, from the X server: a file names it, and is gone once taken.
void shot(HWND window, const std::string& name) {
    frame(window);
    const std::wstring pending = kz::toWide(outFolder + "\\pending.txt");
    {
        std::ofstream(pending.c_str(), std::ios::binary) << name;
    }
    for (const double t0 = kzbench::nowMs(); GetFileAttributesW(pending.c_str()) != INVALID_FILE_ATTRIBUTES;) {
        if (kzbench::nowMs() - t0 > 60000) {
            std::printf("no picture taken of %s\n", name.c_str());
            DeleteFileW(pending.c_str());
            break;
        }
        kzbench::pump();
        Sleep(20);
    }
    std::printf("shot %s\n", name.c_str());
    std::fflush(stdout);
}

kz::Box groupBox(const kz::Document& d, int32_t group) {
    kz::Box b;
    for (const kz::Entity& e : d.entities.items())
        if (e.group == group) b.add(kz::entityExtents(e));
    return b;
}

std::vector<std::pair<std::string, kz::Box>> groupsNamed(const kz::Document& d, const std::string& prefix) {
    std::vector<std::pair<std::string, kz::Box>> out;
    for (const auto& [id, name] : d.groups)
        if (name.rfind(prefix, 0) == 0) {
            const kz::Box b = groupBox(d, id);
            if (b.valid()) out.push_back({name, b});
        }
    return out;
}

std::string clean(std::string s) {
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)))) c = '_';
    return s.substr(0, 40);
}

// The paper box (mm, y down) of a model box in the sheet's first view.
bool paperBox(const kz::Sheet& s, const kz::Box& m, kz::Box& out) {
    if (s.views.empty()) return false;
    const kz::SheetView& v = s.views.front();
    const kz::Box r = kz::viewDrawingRect(v);
    const double cx = (r.xmin + r.xmax) / 2, cy = (r.ymin + r.ymax) / 2, k = 1000.0 / v.scale;
    out = kz::Box{cx + (m.xmin - v.center.x) * k, cy - (m.ymax - v.center.y) * k, cx + (m.xmax - v.center.x) * k,
                  cy - (m.ymin - v.center.y) * k};
    return true;
}

void showPaper(kz::Editor& ed, const kz::Box& b) {
    const kz::Box a = ed.drawingArea();
    const double w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    ed.paperSpace.paperZoom = 0.9 * std::min((a.xmax - a.xmin) / w, (a.ymax - a.ymin) / h);
    ed.paperSpace.paperCenter = {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2};
    ed.markChanged(kz::Change::Shown);
}

} // namespace

int main(int argc, char** argv) {
    using namespace kz;
    if (argc < 3) return 2;
    outFolder = argv[1];
    kzbench::BenchShell run;
    if (!run.start()) return 1;
    Editor& ed = *run.editor;
    ed.host = &winHost;
    if (!run.openWindow(false)) return 1;
    const HWND window = run.window;
    // The whole screen (no window manager under the test display to maximise it).
    SetWindowPos(window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), SWP_NOZORDER);
    kzbench::pump();
    RECT wr;
    GetClientRect(window, &wr);
    std::printf("client %ldx%ld\n", wr.right, wr.bottom);
    const std::string size = std::to_string(wr.right);
    if (std::string(argv[2]) == "picker") {
        for (const bool direct2d : {false, true}) {
            ed.placavideo = direct2d;
            const std::string painter = direct2d ? "d2d" : "gdip";
            for (const int visual : {0, 2}) {
                ed.visual = visual;
                ed.applyUiTheme();
                ed.runCommand("ESTILOSECAO");
                frame(window);
                std::string action;
                for (const HitRegion& h : ed.toolWindows->dialogHits)
                    if (action.empty() && h.action.rfind("dlg:color:", 0) == 0) action = h.action;
                std::printf("colour field %s\n", action.c_str());
                if (!action.empty()) ed.dialogAction(action);
                shot(window, size + "_" + painter + "_picker_visual" + std::to_string(visual));
                while (!ed.dialogs.empty()) ed.closeDialog();
                frame(window);
            }
        }
        return 0;
    }
    for (const bool direct2d : {false, true}) {
        ed.placavideo = direct2d;
        const std::string painter = direct2d ? "d2d" : "gdip";
        for (int i = 2; i < argc; ++i) {
            const std::string path = argv[i];
            if (!ed.openDrawing(path)) {
                std::printf("did not open %s\n", path.c_str());
                continue;
            }
            std::string stem = path.substr(path.find_last_of("\\/") + 1);
            stem = stem.substr(0, stem.find('.'));
            const std::string base = size + "_" + painter + "_" + stem + "_";
            ed.uiAction("space:-1");
            ed.zoomExtents();
            shot(window, base + "model_extents");
            int k = 0;
            for (const TableEntry& t : listTables(ed)) {
                const Box b = groupBox(ed.doc, t.id);
                if (!b.valid()) continue;
                ed.zoomToBox(b.xmin, b.ymin, b.xmax, b.ymax);
                shot(window, base + "table" + std::to_string(k++) + "_" + clean(t.label));
            }
            const auto sections = groupsNamed(ed.doc, "Secao ");
            for (size_t j = 0; j < sections.size() && j < 3; ++j) {
                const Box& b = sections[j].second;
                ed.zoomToBox(b.xmin, b.ymin, b.xmax, b.ymax);
                shot(window, base + "section" + std::to_string(j) + "_" + clean(sections[j].first));
            }
            for (size_t s = 0; s < ed.doc.sheets.size(); ++s) {
                ed.uiAction("space:" + std::to_string(s));
                const Sheet& sheet = ed.doc.sheets[s];
                const std::string sb = base + "sheet_" + clean(sheet.name) + "_";
                showPaper(ed, frameRect(sheet));
                shot(window, sb + "whole");
                int n = 0;
                for (const TableEntry& t : listTables(ed)) {
                    Box pb;
                    if (!paperBox(sheet, groupBox(ed.doc, t.id), pb)) continue;
                    showPaper(ed, pb);
                    shot(window, sb + "table" + std::to_string(n++));
                }
                for (size_t j = 0; j < sections.size() && j < 2; ++j) {
                    Box pb;
                    if (!paperBox(sheet, sections[j].second, pb)) continue;
                    showPaper(ed, pb);
                    shot(window, sb + "section" + std::to_string(j));
                }
            }
            ed.uiAction("space:-1");
        }
    }
    return 0;
}
