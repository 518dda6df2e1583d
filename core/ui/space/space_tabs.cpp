// The strip of space tabs under the drawing area ("Modelo", one per sheet, "+") and, while a
// sheet is shown, the sheet toolbar at the top of the drawing area.
#include "core/ui/space/space_tabs.h"

#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/paper/paper_view.h"
#include "core/ui/icons/icons.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// One tab of the strip: `action` is the string its hit region carries, and `current` marks the
// space now shown.
struct SpaceTab {
    std::string label, action, tooltip;
    bool current;
};

// The right and bottom edges are left out, so a point on the border between two touching
// rectangles lights only one of them.
bool hot(const Editor& ed, double x, double y, double w, double h) {
    const Vec2 m = ed.cursorScreen;
    return m.x >= x && m.x < x + w && m.y >= y && m.y < y + h;
}

// Paints one tab and registers its hit region over the same rectangle, so what is seen and what
// can be clicked stay together. The light text colour is for the unframed style; both framed
// branches replace it with the palette's text colour.
void drawTab(Editor& ed, Painter& p, double x, double y, double w, const SpaceTab& t) {
    const double h = 22;
    const UiPalette& ui = uiPalette();
    const bool lit = hot(ed, x, y, w, h);
    uint32_t text = rgba(235, 238, 243);
    if (!ui.framedStyle) {
        const uint32_t fill = t.current ? ui.accent : lit ? rgba(60, 68, 82, 240) : rgba(36, 41, 50, 235);
        fillRoundRect(p, x, y, w, h, 5, fill);
    } else if (t.current) {
        fillRoundRect(p, x, y, w, h, 3, rgba(60, 127, 177));
        // Inset by one pixel on each side (20 is the height of 22 less 2), so the blue filled just
        // before stays visible as a border. Swapping the two fills would hide the gradient.
        fillGradient(p, x + 1, y + 1, w - 2, 20, rgba(255, 255, 255), rgba(225, 238, 252));
        text = ui.text;
    } else {
        drawButtonFace(p, x, y, w, h, lit, false, false);
        text = ui.text;
    }
    p.text(x + 11, y + 15.5, t.label, 11.5, 0, text);
    ed.addHit(x, y, w, h, t.action, t.tooltip);
}

struct ToolButton {
    const char* label;
    const char* icon;
    const char* action;
    const char* tooltip;
    int32_t shownWhen; // 0 always, 1 paper entities, 2 a block insert among them, 3 a view active or selected
};

// The order here is the order on screen, and a row whose condition fails takes no space. Labels
// are measured at layout time, so a longer text only moves the wrapping.
constexpr ToolButton kToolbar[] = {
    {"Configurar folha", "FOLHA", "rp:run:FOLHA", "Formato, escala, quadro e carimbo", 0},
    {"Janela no modelo", "ZOOMJ", "rp:run:FOLHAJANELA", "Escolher no modelo a area mostrada (ajusta escala e centro)",
     0},
    {"Nova vista", "FOLHAVISTA", "space:newview",
     "Acrescenta uma vista no meio da folha (arraste para posicionar, cantos redimensionam)", 0},
    {"Layout", "FOLHA", "rp:run:FOLHALAYOUT", "Layouts prontos: em branco, planta + situacao, 2 ou 4 vistas...", 0},
    {"Vistas", "FOLHAVISTA", "rp:run:FOLHAVISTA", "Editar as vistas: titulo, tipo, escala, centro, posicao exata", 0},
    {"Carimbo / folha", "INSERIR", "rp:run:FOLHACARIMBO",
     "Inserir o carimbo ou a folha da empresa (DXF/DWG/KZD ou bloco); janelas do layout viram vistas", 0},
    {"Textos do carimbo", "TEXTO", "rp:run:FOLHATEXTOS", "Editar todas as legendas e textos da moldura", 1},
    {"Editar moldura", "EDITARBLOCO", "rp:run:FOLHABLOCO", "Abrir o bloco da moldura no editor de blocos", 2},
    {"Abrir no modelo", "ZOOMJ", "rp:run:VPMAX", "Editar o desenho desta vista no espaco do modelo", 3},
    {"Escala da vista", "ESCALA", "rp:run:VPESCALA",
     "Muda a escala do desenho dentro da vista (o retangulo fica igual): desenho maior num retangulo menor ou o "
     "contrario",
     3},
    {"Plotar PDF", "PLOTAR", "rp:run:PLOTAR", "Gerar PDF das folhas", 0},
    {"Excluir folha", "APAGAR", "space:del", "Excluir esta folha", 0},
};

bool shown(const Editor& ed, const Sheet& s, int32_t when) {
    switch (when) {
    case 1:
        return !s.paperEntities.empty();
    case 2:
        for (const Entity& e : s.paperEntities)
            if (e.type == EntInsert) return true;
        return false;
    case 3:
        // An activeView of -2 means none; -1 cannot serve for that, as it stands for the sheet's
        // main view. selectedView counts from 0.
        return ed.paperSpace.activeView != -2 || ed.paperSpace.selectedView >= 0;
    default:
        return true;
    }
}

// Lays the sheet toolbar out (and draws it when `draw`); the bottom of its last row.
double layOutToolbar(Editor& ed, Painter& p, const Sheet& s, bool draw) {
    const UiPalette& ui = uiPalette();
    const double left = ed.panel ? ed.panelW : 30.0, right = ed.rightPanel ? ed.layout.rightPanelWidth : 30.0;
    // The row starts 10 pixels inside the left panel, or inside a 30-pixel margin when that panel
    // is closed.
    double x = left + 10, y = ed.layout.topBandHeight + 10;
    for (const ToolButton& b : kToolbar) {
        if (!shown(ed, s, b.shownWhen)) continue;
        const double w = p.textWidth(b.label, 11.5) + 36, h = 26;
        // The second test holds only once the row has a button, because x starts at left + 10 and
        // each button advances it by at least 42. A button wider than the room therefore stays on
        // its row instead of leaving an empty one above it.
        if (x + w > ed.windowWidth - right - 8 && x > left + 20) {
            x = left + 10;
            // A row is 26 high with 4 pixels below it: with the top band at 100, rows start at 110
            // and 140, and two rows give a bottom of 166.
            y += 30;
        }
        if (draw) {
            const bool lit = hot(ed, x, y, w, h);
            if (!ui.framedStyle) fillRoundRect(p, x, y, w, h, 6, lit ? ui.hoverFill : rgba(30, 34, 41, 235));
            else drawButtonFace(p, x, y, w, h, lit, false, false);
            const uint32_t ink = ui.framedStyle ? ui.text : rgba(235, 238, 243);
            drawIcon(p, b.icon, x + 7, y + 5, ink, ui.accent);
            p.text(x + 28, y + 17.5, b.label, 11.5, 0, ink);
            // Hit regions are added only in the drawing pass; a measuring pass that added them
            // would register every button again.
            ed.addHit(x, y, w, h, b.action, b.tooltip);
        }
        x += w + 6;
    }
    return y + 26;
}

} // namespace

// Runs the very layout that drawing uses, with painting off, so the result follows the same
// wrapping and the same hidden buttons. It depends on the painter's text widths, so measure with
// one whose widths match the drawing.
double sheetToolbarBottom(Editor& editor, Painter& painter) {
    const Sheet* s = shownSheet(editor);
    return s ? layOutToolbar(editor, painter, *s, false) : editor.layout.topBandHeight;
}

void Editor::drawSpaceTabs(Painter& p) {
    std::vector<SpaceTab> strip;
    // The model's tab carries index -1, in line with the negative currentSheet that marks model
    // space; the sheets follow as "space:0", "space:1" and so on.
    strip.push_back({"Modelo", "space:-1", "Espaco do modelo", paperSpace.currentSheet < 0});
    for (size_t i = 0; i < doc.sheets.size(); ++i)
        strip.push_back({doc.sheets[i].name, "space:" + std::to_string(i),
                        "Folha de plotagem " + doc.sheets[i].name, paperSpace.currentSheet == int32_t(i)});
    strip.push_back({"+", "space:new", "Nova folha de plotagem", false});
    double x = (panel ? panelW : 30.0) + 8;
    // The 26 is the tab height of 22 and a gap of 4: with a window 900 high and a bottom band of
    // 60, tabs span 814 to 836 and the band starts at 840.
    const double y = windowHeight - layout.bottomBandHeight - 26;
    for (const SpaceTab& t : strip) {
        const double w = p.textWidth(t.label, 11.5) + 22;
        drawTab(*this, p, x, y, w, t);
        x += w + 4;
    }
    if (const Sheet* s = shownSheet(*this)) layOutToolbar(*this, p, *s, true);
}

} // namespace kz
