// The five panels around the drawing area, each drawn through a painter cache keyed on a stamp of
// what it shows; a panel whose image is reused registers again the regions it registered when it
// was drawn, so its buttons keep working.
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/paint/painter.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/toolspace_panel.h"
#include "core/ui/topbar/top_bar.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

int32_t lastContaining(const std::vector<HitRegion>& list, Vec2 m) {
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].contains(m.x, m.y)) return int32_t(i);
    return -1;
}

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

void Editor::layoutUi(Painter& screen, Painter& chrome, double x, double y, double w, double h) {
    const double L = x, T = y, W = windowWidth, H = windowHeight, S = layout.statusBarHeight;
    const Box rects[5] = {
        {0, T, L, H - S},         // Toolspace
        {L + w, T, W, H - S},     // right panel
        {0, 0, W, T},             // top band
        {L, T + h, L + w, H - S}, // command line
        {0, H - S, W, H},         // status bar
    };
    const Vec2 m = cursorScreen;
    const double R = rightPanel ? layout.rightPanelWidth : 30.0;
    const bool overDrawing = m.x > L && m.x < W - R && m.y > T && m.y < H - layout.bottomBandHeight;
    chromeHitRegions.clear();
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t hovered = overDrawing ? -1 : lastContaining(panelHitRegions[i], m);
        Fnv64 stamp;
        stamp.value = 0x14650fb0739d0383ull;
        stamp.u64(viewStamp());
        stamp.i64(i);
        stamp.i64(!overDrawing);
        stamp.i64(hovered);
        if (i == 0) {
            // The Toolspace also shows the drawing's lists, its own tab and scroll, and the
            // running command's row.
            stamp.i64(m.x < L && m.y >= T && m.y <= toolspaceContentTop);
            stamp.u64(documentStamp);
            stamp.i64(layout.toolspaceTab);
            stamp.i64(ferramentas);
            stamp.f64(layout.leftPanelScroll);
            stamp.i64(activeCommand != nullptr);
        }
        const Box& r = rects[i];
        if (screen.beginSlotCache(i, stamp.value, r.xmin, r.ymin, r.xmax - r.xmin, r.ymax - r.ymin)) {
            hitRegions.insert(hitRegions.end(), panelHitRegions[i].begin(), panelHitRegions[i].end());
        } else {
            const size_t from = hitRegions.size();
            drawPanel(*this, chrome, i);
            panelHitRegions[i].assign(hitRegions.begin() + std::ptrdiff_t(from), hitRegions.end());
            screen.endSlotCache();
        }
        chromeHitRegions.insert(chromeHitRegions.end(), panelHitRegions[i].begin(), panelHitRegions[i].end());
    }
}

void Editor::drawToolspace(Painter& p) { drawToolspacePanel(*this, p); }

void Editor::drawTopBar(Painter& p) {
    drawTopBarStrip(*this, p);
    drawRibbonStrip(*this, p);
}

} // namespace kz
