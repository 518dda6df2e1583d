// The five panels around the drawing area. Each frame records what every panel draws; the stamp
// of a panel is the stamp of that recording, so its stored image is drawn again exactly when
// what it shows changed, whatever changed it, and its regions are always the current ones.
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/paint/dark_painter.h"
#include "core/paint/painter.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "core/ui/shell/screen_memo.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/toolspace_panel.h"
#include "core/ui/topbar/top_bar.h"

namespace kz {

namespace {

void drawPanel(Editor& ed, Painter& chrome, int32_t i) {
    switch (i) {
    case 0: ed.drawToolspace(chrome); break;
    case 1: ed.drawRightPanel(chrome); break;
    case 2:
        ed.drawTopBar(chrome);
        ed.drawDocumentTabs(chrome);
        break;
    case 3: ed.drawCommandLine(chrome); break;
    default: ed.drawStatusBar(chrome); break;
    }
}

} // namespace

uint64_t callsStamp(const DrawnCalls& calls) {
    FnvWords h;
    h.u64(calls.stamps.size());
    for (uint64_t s : calls.stamps) h.u64(s);
    return h.value;
}

ScreenMemo& screenMemo(Editor& editor) { return *editor.screenFrames; }

void Editor::layoutUi(Painter& measure, double x, double y, double w, double h) {
    ScreenMemo& memo = screenMemo(*this);
    const double L = x, T = y, W = windowWidth, H = windowHeight, S = layout.statusBarHeight;
    const Box rects[5] = {
        {0, T, L, H - S},         // Toolspace
        {L + w, T, W, H - S},     // right panel
        {0, 0, W, T},             // top band
        {L, T + h, L + w, H - S}, // command line
        {0, H - S, W, H},         // status bar
    };
    chromeHitRegions.clear();
    for (int32_t i = 0; i < 5; ++i) {
        auto rec = std::make_unique<RecPainter>(measure);
        DarkPainter chrome(*rec, uiPalette().blackChrome);
        const size_t from = hitRegions.size();
        drawPanel(*this, chrome, i);
        panelHitRegions[i].assign(hitRegions.begin() + std::ptrdiff_t(from), hitRegions.end());
        chromeHitRegions.insert(chromeHitRegions.end(), panelHitRegions[i].begin(), panelHitRegions[i].end());
        const Box& r = rects[i];
        std::vector<Box>& boxes = memo.boxes[size_t(i)];
        recordedExtents(rec->ops(), measure, boxes);
        DrawnCalls& calls = memo.calls[size_t(i)];
        drawnCalls(rec->ops(), boxes, 0, rec->ops().size(), calls);
        Fnv64 stamp;
        stamp.value = 0x14650fb0739d0383ull;
        stamp.i64(i);
        stamp.f64(r.xmin);
        stamp.f64(r.ymin);
        stamp.f64(r.xmax);
        stamp.f64(r.ymax);
        stamp.u64(callsStamp(calls));
        memo.rect[size_t(i)] = r;
        memo.stamp[size_t(i)] = stamp.value;
        memo.panels[size_t(i)] = std::move(rec);
    }
}

void Editor::drawToolspace(Painter& p) { drawToolspacePanel(*this, p); }

void Editor::drawTopBar(Painter& p) {
    drawTopBarStrip(*this, p);
    drawRibbonStrip(*this, p);
}

} // namespace kz
