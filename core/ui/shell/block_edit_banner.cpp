/*
 * Draws the bar and the base-point marker of a block-edit tab from the editor's state at the
 * moment of the call. The marker goes first, so the bar covers it where they meet. Each button
 * hands its command string to the editor's dialogButton, and nothing is kept between calls.
 */
#include "core/ui/shell/block_edit_banner.h"

#include <iterator>
#include <string>

#include "core/document/editor/editor.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {

namespace {

constexpr double kBannerHeight = 34;
constexpr double kButtonWidth = 104;

struct BannerButton {
    const char* label;
    const char* action;
    const char* tooltip;
};

const BannerButton kButtons[] = {
    {"Salvar bloco", "cmd:SALVARBLOCO", "Grava o bloco no desenho de origem (SALVARBLOCO)"},
    {"Ponto base", "cmd:BASEBLOCO", "Muda o ponto base do bloco (BASEBLOCO)"},
    {"Fechar", "cmd:FECHARBLOCO", "Fecha o editor de blocos (FECHARBLOCO)"},
};

void drawBaseMarker(const Editor& ed, Painter& p) {
    // The base is a world point converted on each call, so the marker follows pan and zoom while
    // its arms keep their pixel size.
    const Vec2 s = ed.worldToScreen(ed.blockEdit.base);
    p.setPen(uiPalette().accent, 1.5, false);
    p.line(s.x - 9, s.y, s.x + 9, s.y);
    p.line(s.x, s.y - 9, s.x, s.y + 9);
    p.polyline({{s.x - 4, s.y - 4}, {s.x + 4, s.y - 4}, {s.x + 4, s.y + 4}, {s.x - 4, s.y + 4}}, true);
}

} // namespace

void drawBlockEditBanner(Editor& ed, Painter& p, const Box& area) {
    if (ed.blockEdit.name.empty() || ed.paperSpace.currentSheet >= 0 || ed.view3dActive) return;
    drawBaseMarker(ed, p);
    const UiPalette& pal = uiPalette();
    const double x = area.xmin, y = area.ymin, w = area.xmax - area.xmin;
    p.fillRect(x, y, w, kBannerHeight, pal.headerFill);
    p.fillRect(x, y + kBannerHeight - 1, w, 1, pal.divider);
    p.setBold(true);
    p.text(x + 12, y + 22, "EDITOR DE BLOCOS:  " + ed.blockEdit.name, 12.5, 0, pal.text);
    p.setBold(false);
    // Three buttons of 104 and a margin of 8 start the row 320 left of the area's right edge.
    double bx = x + w - 8 - kButtonWidth * double(std::size(kButtons));
    for (size_t i = 0; i < std::size(kButtons); ++i, bx += kButtonWidth)
        ed.dialogButton(p, bx, y + 4, kButtonWidth - 6, kBannerHeight - 8, kButtons[i].label, kButtons[i].action,
                        i == 0, kButtons[i].tooltip);
}

} // namespace kz
