// The layer manager: opening it over the stack and drawing its rows. Its actions are the
// "dlg:l..." ids of the dialog actions; renaming is the inline edit's layer mode.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/number_text.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/icons/icons.h"
#include "core/ui/layers/layer_usage.h"
#include "core/ui/layers/layer_views.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Tests the cursor in screen coordinates; all four edges count as inside.
bool inside(const Editor& ed, double x, double y, double w, double h) {
    const Vec2 m = ed.cursorScreen;
    return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + h;
}

// Gives 24 points, one every 15 degrees. The first is not repeated at the end, so an outline
// through them has to be closed, as strokeCircle does.
std::vector<Vec2> circlePoints(double cx, double cy, double r) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 24; ++k) {
        const double a = k * kPi / 12;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void fillCircle(Painter& p, double cx, double cy, double r, uint32_t color) {
    p.fillPolygon(circlePoints(cx, cy, r), color);
}

void strokeCircle(Painter& p, double cx, double cy, double r, uint32_t color, double pen) {
    p.setPen(color, pen, false);
    p.polyline(circlePoints(cx, cy, r), true);
}

struct Column {
    const char* title;
    double left, width;
};

void drawHeader(Painter& p, const UiPalette& pal, double lx, double hy, double w, const Column* cols, size_t n) {
    if (pal.framedStyle) {
        // The framed look paints 26 strips one pixel high, with t going from 0 to 1, so the colour
        // fades from (255, 255, 255) to (232, 236, 242). The rule below makes this header 27 high,
        // still within the 30 the list leaves for it.
        for (int i = 0; i < 26; ++i) {
            const double t = i / 25.0;
            p.fillRect(lx, hy + i, w, 1, rgba(uint8_t(255 - 23 * t), uint8_t(255 - 19 * t), uint8_t(255 - 13 * t)));
        }
        p.fillRect(lx, hy + 26, w, 1, rgba(213, 213, 213));
        // Starts at 1 because the first column needs no separator on its left.
        for (size_t c = 1; c < n; ++c) p.fillRect(cols[c].left, hy + 4, 1, 18, rgba(213, 213, 213));
    } else {
        fillRoundRect(p, lx, hy, w, 26, 4, pal.headerFill);
    }
    for (size_t c = 0; c < n; ++c) p.text(cols[c].left + 10, hy + 17, cols[c].title, 10.5, 0, pal.textSecondary);
}

// Turns hundredths of a millimetre into pixels at 96 to the inch, held between 1 and 6: 50 gives
// about 1.89, 25 gives 0.94 and is raised to 1, 211 gives 7.97 and is cut to 6. A negative value,
// listed as "Padrao", gets a pen of 1.
double lineweightPen(int32_t lw) {
    if (lw < 0) return 1;
    return std::clamp(lw / 100.0 * 96 / 25.4, 1.0, 6.0);
}

} // namespace

void Editor::openLayerManager() {
    auto d = std::make_unique<Dialog>();
    d->kind = 1;
    d->title = "Gerenciador de camadas";
    d->command = "CAMADA";
    d->width = 720;
    d->scroll = 0;
    // Preselects the current layer by name. If no name matches, selected keeps the value a new
    // Dialog starts with.
    for (size_t i = 0; i < doc.layers.size(); ++i)
        if (doc.layers[i].name == doc.currentLayer) d->selected = int32_t(i);
    pushDialog(std::move(d));
}

void drawLayerManager(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    const bool dark = !pal.framedStyle;
    // At most 520 high, and less in a low window, by what is left under the top of the drawing
    // area minus 40.
    const double h = std::min(520.0, ed.windowHeight - ed.drawingArea().ymin - 40);
    editorHooks().drawDialogFrame(ed, p, d, h, iconKeyFor("CAMADA"));
    const double x = d.x, y = d.y, lx = x + 16, ty = y + 56, listW = d.width - 32;
    // The buttons stay drawn under a popup a row opened; they answer only on top.
    editorHooks().dialogButton(ed, p, lx, ty, 120, 30, "+  Nova camada", "dlg:lnew", true,
                               "Criar camada (renomeie digitando)", active);
    editorHooks().dialogButton(ed, p, lx + 128, ty, 96, 30, "Excluir", "dlg:ldel", false,
                               "Excluir camada vazia selecionada", active);
    editorHooks().dialogButton(ed, p, lx + 232, ty, 120, 30, "Tornar atual", "dlg:lsetcur", false, "", active);
    editorHooks().dialogButton(ed, p, lx + 360, ty, 110, 30, "Ligar todas", "dlg:lallon", false, "", active);
    const double hy = ty + 44;
    // Each left is the sum of the widths before it, 682 in all against a list width of 688 for the
    // 720 wide dialog. The rows repeat these widths as plain numbers in their addHit calls, so
    // change both together.
    const Column cols[] = {{"ATUAL", lx, 60},      {"NOME", lx + 60, 238},       {"LIGADA", lx + 298, 70},
                           {"COR", lx + 368, 104}, {"ESPESSURA", lx + 472, 130}, {"OBJETOS", lx + 602, 80}};
    drawHeader(p, pal, lx, hy, listW, cols, 6);

    const size_t count = ed.doc.layers.size();
    // Rows are 28 high and placed every 30. At the full height of 520 the list gets 330, so eleven
    // layers just fit and a twelfth makes it scroll.
    const double lt = hy + 30, content = 30.0 * double(count);
    double lh = std::max(0.0, (y + h - 60) - lt);
    if (content > lh) lh = std::max(30.0, lh - kMoreBelowStrip); // room for the sign that more follows
    // Done on every draw and after lh is final, so the offset cannot stay past the end when layers
    // go or the window shrinks. The inner max keeps the upper limit from falling below the lower
    // one, which std::clamp requires.
    d.scroll = std::clamp(d.scroll, 0.0, std::max(0.0, content - lh));
    p.pushClip(lx, lt, listW, lh);
    const Box savedClip = ed.hitClip;
    // The same rectangle as the painter's clip, but given as two corners instead of a corner and a
    // size. The old value is kept, because the footer lies outside this area.
    ed.hitClip = {lx, lt, lx + listW, lt + lh};
    // Without this test, the hidden part of a row cut off by the list's edge would still light up
    // under the cursor.
    const bool listHot = active && inside(ed, lx, lt, d.width - 16 - 16, lh);
    for (size_t i = 0; i < count; ++i) {
        const double ry = lt - d.scroll + 30.0 * double(i);
        // Skips only rows wholly outside. With lt at 130 and a scroll of 45, row 0 ends at 113 and
        // is skipped, while row 1 spans 115 to 143 and is drawn, clipped.
        if (ry + 28 < lt || ry > lt + lh) continue;
        const Layer& layer = ed.doc.layers[i];
        const int32_t row = int32_t(i);
        const bool current = layer.name == ed.doc.currentLayer;
        uint32_t bg;
        // The selected colour wins over the hover colour, and both win over the alternating
        // stripes.
        if (d.selected == row) bg = dark ? rgba(32, 70, 115) : rgba(204, 228, 252);
        else if (listHot && inside(ed, lx, ry, d.width - 32, 28)) bg = dark ? rgba(48, 56, 68) : pal.rowHover;
        else if (i % 2 == 0) bg = dark ? rgba(37, 42, 50) : rgba(245, 248, 252);
        else bg = dark ? rgba(40, 45, 54) : rgba(255, 255, 255);
        fillRoundRect(p, lx, ry, listW, 28, 4, bg);

        // ATUAL
        if (current) {
            fillCircle(p, lx + 28, ry + 14, 7, pal.accent);
            p.setPen(rgba(255, 255, 255), 2, false);
            p.polyline({{lx + 24, ry + 14}, {lx + 27, ry + 17.5}, {lx + 32, ry + 11}}, false);
        } else {
            strokeCircle(p, lx + 28, ry + 14, 6, dark ? rgba(90, 98, 110) : rgba(142, 143, 143), 1.2);
        }
        // The ids carry the row's index in doc.layers, not the layer's name. With a dialog on top,
        // active is false and the row is drawn without regions.
        if (active) ed.addHit(lx, ry, 60, 28, "dlg:lcur:" + std::to_string(i), "Tornar atual");

        // NOME
        const double nx = cols[1].left;
        {
            // Lasts to the end of this inner block, so it covers the name or the text being typed
            // but not the program's own words in later columns.
            AccentSuppressScope verbatim;
            // The edited row is found by its name. While another dialog is on top the row shows
            // its plain name instead of the input box.
            if (ed.inlineEdit->mode == 4 && ed.inlineEdit->field == layer.name && active) {
                fillRoundRect(p, nx + 4, ry + 3, 226, 22, 4, pal.inputFill);
                strokeRoundRect(p, nx + 4, ry + 3, 226, 22, 4, pal.accent, 1.5);
                // Measured at the size the text is drawn in, 12.5, so that the caret lands one
                // pixel after its end; with empty text it stands at the start.
                const double tw = p.textWidth(ed.inlineEdit->text, 12.5);
                if (ed.inlineEdit->replace && !ed.inlineEdit->text.empty())
                    fillRoundRect(p, nx + 9, ry + 6, tw + 4, 16, 3, pal.selection);
                p.text(nx + 11, ry + 19, ed.inlineEdit->text, 12.5, 0, pal.text);
                p.fillRect(nx + 12 + tw, ry + 7, 1.6, 14, pal.text);
            } else {
                p.setBold(current);
                p.text(nx + 10, ry + 19, layer.name, 12.5, 0, layer.on ? pal.text : pal.textDim);
                // Switched off again here, or the texts that follow a current layer's name would
                // be bold too.
                p.setBold(false);
            }
        }
        if (active)
            ed.addHit(nx, ry, 238, 28, "dlg:lrow:" + std::to_string(i),
                      d.selected == row ? "Clique para renomear" : "Selecionar");

        // LIGADA
        const double ox = cols[2].left;
        if (layer.on) {
            fillCircle(p, ox + 30, ry + 14, 7, rgba(255, 210, 80));
        } else {
            strokeCircle(p, ox + 30, ry + 14, 7, pal.textDim, 1.2);
            p.setPen(pal.textDim, 1.4, false);
            p.line(ox + 24, ry + 20, ox + 36, ry + 8);
        }
        if (active) ed.addHit(ox, ry, 70, 28, "dlg:lon:" + std::to_string(i), layer.on ? "Desligar" : "Ligar");

        // COR
        const double cx = cols[3].left;
        fillRoundRect(p, cx + 10, ry + 7, 26, 14, 3, aciColor(layer.color));
        // The dark outline keeps the swatch visible when its colour is close to the row's.
        strokeRoundRect(p, cx + 10, ry + 7, 26, 14, 3, rgba(15, 17, 20), 1);
        p.text(cx + 44, ry + 19, std::to_string(layer.color), 12, 0, pal.textSecondary);
        if (active) ed.addHit(cx, ry, 104, 28, "dlg:lcol:" + std::to_string(i), "Alterar cor");

        // ESPESSURA
        const double wx = cols[4].left;
        p.setPen(pal.text, lineweightPen(layer.lineweight), false);
        p.line(wx + 10, ry + 14, wx + 34, ry + 14);
        p.text(wx + 42, ry + 19, layer.lineweight < 0 ? "Padrao" : formatComma(layer.lineweight / 100.0, 2), 12, 0,
               pal.textSecondary);
        if (active) ed.addHit(wx, ry, 130, 28, "dlg:llw:" + std::to_string(i), "Alterar espessura");

        // OBJETOS
        const double bx = cols[5].left;
        // Counted after the skip above, so layers scrolled out of view cost no count.
        p.text(bx + 10, ry + 19, std::to_string(layerEntityCount(ed, layer.name)), 12, 0, pal.textSecondary);
        // Uses the same id as the name cell, so a click on the count acts like one on the name.
        if (active) ed.addHit(bx, ry, 80, 28, "dlg:lrow:" + std::to_string(i), "");
    }
    ed.hitClip = savedClip;
    p.popClip();
    // Drawn after the clip is removed, because the strip reserved for it lies below the list's
    // clipped height.
    drawListScrollSign(p, lx + listW, lt, lh, d.scroll, content, lx + listW / 2);

    // The footer stays drawn under a popup a row opened; only its button answers, and only on top.
    const double fy = y + h - 48;
    {
        // The counts and hints are the program's; the layer name appears as stored.
        const std::string before = accentuate(std::to_string(count) + (count == 1 ? " camada" : " camadas") + "  |  atual: ");
        const std::string after = accentuate(std::string("   -   clique no nome selecionado para renomear"));
        // Stops accent changes for the whole line, which is why the program's own parts were
        // accentuated beforehand.
        AccentSuppressScope verbatim;
        p.text(x + 20, fy + 21, before + ed.doc.currentLayer + after, 11.5, 0, pal.textSecondary);
    }
    editorHooks().dialogButton(ed, p, x + d.width - 114, fy, 100, 32, "Fechar", "dlg:close", true, "Enter / Esc",
                                 active);
}

} // namespace kz
