// While a sheet's view is open in model space: the area it shows on paper, dashed, and the bar
// that names the sheet with its two ways back.
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"

namespace kz {

void Editor::drawVpMaxBar(Painter& p) {
    const PaperSpaceState& ps = paperSpace;
    // Both conditions are needed: a negative vpMaxSheet means no view is open this way, and while
    // a sheet is shown the model-space frame has no place on the screen.
    if (ps.vpMaxSheet < 0 || ps.currentSheet >= 0) return;
    const Box& f = ps.vpMaxFrame;
    p.setPen(rgba(255, 80, 80), 2, true);
    p.polyline({worldToScreen({f.xmin, f.ymax}), worldToScreen({f.xmax, f.ymax}), worldToScreen({f.xmax, f.ymin}),
                worldToScreen({f.xmin, f.ymin})},
               true);
    // An index past the end of the sheet list gives an empty name instead of reading outside it.
    const std::string name = size_t(ps.vpMaxSheet) < doc.sheets.size() ? doc.sheets[size_t(ps.vpMaxSheet)].name : "";
    const std::string label = "VISTA DA FOLHA " + name + " ABERTA NO MODELO";
    const double x0 = panel ? panelW + 12 : 42, y0 = layout.topBandHeight + 10;
    p.setBold(true);
    // Measured after bold is set, because the label is drawn bold and the box and the buttons are
    // both placed from this width.
    const double D = p.textWidth(label, 12);
    // The buttons start 24 pixels after the label's width, which leaves them 306 of the fixed 330.
    // Longer button labels or a third button need a larger figure.
    fillRoundRect(p, x0, y0, 330 + D, 30, 6, rgba(120, 30, 30, 235));
    p.text(x0 + 12, y0 + 20, label, 12, 0, rgba(255, 225, 220));
    p.setBold(false);
    double bx = x0 + D + 24;
    const struct {
        const char* label;
        const char* action;
    } buttons[] = {{"Voltar e usar este enquadramento", "vpmax:keep"}, {"Voltar para a folha", "vpmax:back"}};
    for (const auto& b : buttons) {
        const double w = p.textWidth(b.label, 11) + 16, h = 22, y = y0 + 4;
        const bool over = cursorScreen.x >= bx && cursorScreen.x <= bx + w && cursorScreen.y >= y && cursorScreen.y <= y + h;
        fillRoundRect(p, bx, y, w, h, 4, over ? rgba(200, 80, 70) : rgba(160, 55, 50));
        p.text(bx + 8, y0 + 19, b.label, 11, 0, rgba(255, 255, 255));
        addHit(bx, y, w, h, b.action, "");
        // Each button starts where the last one ended plus 6, so the hit regions do not overlap.
        bx += w + 6;
    }
}

} // namespace kz
