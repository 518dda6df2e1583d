// The stability alert's bar over the drawing: a warning sign, the alert text cut to the room
// there is, the buttons Corrigir taludes, Verificar projeto and Normas, and a close box.
#include "core/ui/shell/norm_alert_panel.h"

#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/norms/norms_state.h"
#include "core/paint/painter.h"
#include "core/ui/space/space_tabs.h"
#include "core/ui/view3d/view_cube.h"

namespace kz {

namespace {

uint32_t argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// The first n bytes of text moved back to the start of a UTF-8 character.
size_t boundary(const std::string& text, size_t n) {
    n = std::min(n, text.size());
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

struct Button {
    const char* action;
    const char* label;
    const char* tooltip;
};

const Button kButtons[] = {
    {"alert:fix", "Corrigir taludes",
     "Suaviza os taludes das plataformas ate o FS minimo do perfil e refaz (CORRIGIRTALUDES)"},
    {"alert:view", "Verificar projeto", "Rodar VERIFICARPROJETO e marcar no desenho"},
    {"alert:norms", "Normas", "Perfil de normas"},
};

bool within(Vec2 p, double x, double y, double w, double h) { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }

} // namespace

std::string alertDisplayText(Painter& p, const std::string& text, double room) {
    p.setBold(true);
    std::string out = text;
    if (p.textWidth(text, 12) > room) {
        size_t lo = 10, hi = text.size();
        while (lo + 1 < hi) {
            const size_t mid = (lo + hi) / 2;
            if (p.textWidth(text.substr(0, boundary(text, mid)) + "...", 12) <= room) lo = mid;
            else hi = mid;
        }
        out = text.substr(0, boundary(text, lo)) + "...";
    }
    p.setBold(false);
    return out;
}

void Editor::drawNormAlertPanel(Painter& p) {
    const std::string& alert = norms->alertText;
    if (alert.empty() || startScreenVisible()) return;
    // The banner keeps clear of what else floats over the drawing: below the sheet toolbar in
    // paper space, left of the view cube in model space (below it where the room beside it is
    // too small for the buttons and some text).
    const Box area = drawingArea();
    const double x = area.xmin + 12;
    double y = area.ymin + 10, right = area.xmax - 12;
    if (paperSpace.currentSheet >= 0) {
        y = sheetToolbarBottom(*this, p) + 8;
    } else {
        const Box cube = viewCubeBox(*this);
        if (cube.xmin - 8 - x >= 340 + 160) right = cube.xmin - 8;
        else y = cube.ymax + 8;
    }
    const double room = std::max(360.0, right - x);
    // The bar holds the sign and the text (from 40), then the buttons and the close box.
    double fixed = 48 + 22 + 8;
    for (const Button& b : kButtons) fixed += 16 + p.textWidth(b.label, 11) + 6;
    // The bisection runs only when the text or the room changed.
    static std::string cachedAlert, cachedText;
    static double cachedRoom = -1;
    if (alert != cachedAlert || room - fixed != cachedRoom) {
        cachedAlert = alert;
        cachedRoom = room - fixed;
        cachedText = alertDisplayText(p, alert, room - fixed);
    }
    p.setBold(true);
    const double t = p.textWidth(cachedText, 12);
    const bool red = norms->alertLevel >= 3;
    const uint32_t bar = red ? argb(240, 120, 24, 22) : argb(240, 112, 70, 10);
    const uint32_t ink = red ? argb(255, 255, 210, 205) : argb(255, 255, 232, 180);
    fillRoundRect(p, x + 3, y + 4, fixed + t - 3, 32, 7, argb(90, 0, 0, 0));
    fillRoundRect(p, x, y, fixed + t, 32, 7, bar);
    p.fillPolygon({{x + 12, y + 25}, {x + 22, y + 7}, {x + 32, y + 25}}, ink);
    p.setPen(bar, 2, false);
    p.line(x + 22, y + 12, x + 22, y + 19);
    p.fillRect(x + 21, y + 21, 2, 2, bar);
    p.text(x + 40, y + 21, cachedText, 12, 0, ink);
    p.setBold(false);
    double bx = x + 48 + t;
    const double by = y + 5;
    const uint32_t white = argb(255, 255, 255, 255);
    for (const Button& b : kButtons) {
        const double bw = 16 + p.textWidth(b.label, 11);
        fillRoundRect(p, bx, by, bw, 22, 4, argb(within(cursorScreen, bx, by, bw, 22) ? 70 : 35, 255, 255, 255));
        p.text(bx + 8, y + 20, b.label, 11, 0, white);
        addHit(bx, by, bw, 22, b.action, b.tooltip);
        bx += bw + 6;
    }
    if (within(cursorScreen, bx, by, 22, 22)) fillRoundRect(p, bx, by, 22, 22, 4, argb(60, 255, 255, 255));
    p.setPen(white, 1.5, false);
    p.line(bx + 7, y + 11, bx + 15, y + 19);
    p.line(bx + 15, y + 11, bx + 7, y + 19);
    addHit(bx, by, 22, 22, "alert:close", "Fechar alerta");
}

bool normAlertAction(Editor& ed, std::string_view action) {
    if (action == "alert:norms") {
        ed.runCommand("NORMAS");
        return true;
    }
    const char* line = action == "alert:fix" ? "CORRIGIRTALUDES" : action == "alert:view" ? "VERIFICARPROJETO" : nullptr;
    if (!line && action != "alert:close") return false;
    ed.norms->alertText.clear();
    ed.markChanged(Change::Display);
    if (line) ed.runCommand(line);
    return true;
}

} // namespace kz
