// The drawing tab strip and closing a tab with its unsaved-changes question.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/doc_tab.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/document/view/draw_entity.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/commands/blocks/block_editor.h"
#include "core/ui/icons/icons.h"
#include "core/ui/widgets/panel_text.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

constexpr double kTextSize = 12;
constexpr double kLabelMax = 200;

bool inside(double mx, double my, double x0, double y0, double x1, double y1) {
    return mx >= x0 && mx <= x1 && my >= y0 && my <= y1;
}

// The strip gradient of the framed widgets: ceil(h) strips at least one, each drawn 0.6 taller,
// every channel truncated.
void stripGradient(Painter& p, double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
    const int n = std::max(1, int(std::ceil(h)));
    const double pitch = h / n;
    // A height of 4.5 gives 5 strips at a pitch of 0.9, each drawn 1.5 tall, so that neighbours
    // overlap and no seam shows. A single strip takes the top colour, as dividing by n - 1 would
    // then be a division by zero.
    for (int i = 0; i < n; ++i) {
        const double t = n > 1 ? double(i) / (n - 1) : 0.0;
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const double a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            c |= uint32_t(a + (b - a) * t) << shift;
        }
        p.fillRect(x, y + i * pitch, w, pitch + 0.6, c);
    }
}

// Saves (or for a block tab writes back) the live drawing before it closes; false keeps the tab.
bool saveBeforeClose(Editor& ed) {
    // A block tab is told by its name and goes back through the block editor, so no file path is
    // asked for.
    if (!ed.blockEdit.name.empty()) return saveBlockEditor(ed);
    std::string path = ed.doc.filePath;
    if (path.empty() && ed.host)
        path = ed.host->saveFileDialog("Salvar desenho", "Gardelmoran 3D (*.kzd)|*.kzd", "kzd");
    // A dismissed file dialog leaves the path empty and counts as a failed save.
    if (path.empty() || !ed.saveDrawing(path)) {
        ed.warn("Nao foi salvo - aba mantida.");
        return false;
    }
    return true;
}

} // namespace

// False means that the tab stays open: a bad index, locked tabs, a question dismissed or a save
// that failed. With force the unsaved-changes question is skipped, but the index and the lock are
// still tested.
bool Editor::closeTab(int32_t tab, bool force) {
    if (tab < 0 || size_t(tab) >= tabStrip.tabs.size()) return false;
    if (tabsLocked()) return false; // the routine works on the live drawing
    if (!force && tabModified(tab)) {
        if (tab != tabStrip.current) {
            // The switch also matters to the save, which works on the live drawing and not on a
            // tab's stored one. It can be refused, so the current index is tested afterwards.
            switchTab(tab); // the user sees what the question is about
            if (tabStrip.current != tab) return false;
        }
        if (!host) return false; // nobody to ask: the changes stay
        // The question in correct Portuguese; the drawing's or block's name as it is.
        const int answer = host->askChoice(accentuate("Fechar desenho"),
                                           tabTitle(tab) + accentuate(" tem alteracoes que nao foram salvas"),
                                           {"Salvar", "Descartar"});
        // The answer is the position in the list above: 0 saves, 1 discards, and a negative one
        // gives up closing. Reordering the labels would swap saving and discarding.
        if (answer < 0) return false;
        if (answer == 0 && !saveBeforeClose(*this)) return false;
        // The tab is current by now. Force is needed because a discarded drawing still counts as
        // modified and would be asked about again.
        return closeTab(tabStrip.current, true);
    }

    cancelCommand();
    // The current tab's drawing lives in doc, the others' in their own DocTab. This has to come
    // before the strip changes, while the index still names the closing tab.
    deleteRecoveryCopy(tab == tabStrip.current ? doc : tabStrip.tabs[size_t(tab)].document);
    if (tabStrip.tabs.size() == 1) {
        // The strip is never left empty: the last tab gives way to a new one with the next number.
        tabStrip.tabs[0] = DocTab();
        tabStrip.tabs[0].number = ++tabStrip.counter;
        tabStrip.current = 0;
        loadTabState(tabStrip.tabs[0]);
    } else if (tab == tabStrip.current) {
        tabStrip.tabs.erase(tabStrip.tabs.begin() + tab);
        // The right neighbour takes over the place, or the left one when the last tab closes:
        // closing tab 2 of 0 to 2 leaves two tabs, and min(2, 1) selects 1.
        tabStrip.current = std::min(tab, int32_t(tabStrip.tabs.size()) - 1);
        loadTabState(tabStrip.tabs[size_t(tabStrip.current)]);
    } else {
        tabStrip.tabs.erase(tabStrip.tabs.begin() + tab);
        // The live drawing stays, only its index moves: with tab 3 current, closing tab 1 makes it
        // 2.
        if (tab < tabStrip.current) --tabStrip.current;
    }
    markChanged(Change::Shown);
    updateTitle();
    return true;
}

void Editor::drawDocumentTabs(Painter& p) {
    const UiPalette& pal = uiPalette();
    const double y0 = layout.topBarHeight + layout.ribbonTabsHeight + (ribbonMin ? 0.0 : layout.ribbonHeight);
    const double H = layout.docTabsHeight;
    const double mx = cursorScreen.x, my = cursorScreen.y;

    // Tab faces reach one or two pixels below the strip, and the clip cuts off that part with its
    // rounded corners.
    p.pushClip(0, 0, windowWidth, y0 + H);
    if (pal.framedStyle) fillGradient(p, 0, y0, windowWidth, H, rgba(205, 220, 240), rgba(190, 208, 233));
    else p.fillRect(0, y0, windowWidth, H, pal.statusFill);
    p.fillRect(0, y0 + H - 1, windowWidth, 1, pal.divider);

    double x = 8;
    for (int32_t i = 0; size_t(i) < tabStrip.tabs.size(); ++i) {
        const bool active = i == tabStrip.current;
        const std::string label = tabTitle(i) + (tabModified(i) ? " *" : "");
        const double w = p.textWidth(label, kTextSize);
        // The 54 holds the icon, the margins and the close cross. A label 80 wide gives a tab of
        // 134, while one of 300 is cut to 200 in a tab of 254.
        const double T = w < kLabelMax ? w + 54 : kLabelMax + 54;
        const double L = w < kLabelMax ? w : kLabelMax;
        const bool hovered = inside(mx, my, x, y0 + 3, x + T, y0 + H);

        if (!pal.framedStyle) {
            const uint32_t face = active ? rgba(27, 31, 37) : hovered ? pal.hoverFill : pal.rowFill;
            fillRoundRect(p, x, y0 + 3, T, H - 2, 6, face);
            if (active) p.fillRect(x + 6, y0 + 3, T - 12, 2, pal.accent);
        } else {
            fillRoundRect(p, x, y0 + 3, T, H - 1, 3, active ? rgba(130, 150, 180) : rgba(150, 170, 200));
            if (active) fillGradient(p, x + 1, y0 + 4, T - 2, H - 3, rgba(255, 255, 255), rgba(240, 245, 252));
            else if (hovered) stripGradient(p, x + 1, y0 + 4, T - 2, H - 4, rgba(245, 250, 255), rgba(210, 230, 250));
            else stripGradient(p, x + 1, y0 + 4, T - 2, H - 4, rgba(236, 242, 250), rgba(208, 221, 240));
        }
        const uint32_t ink = active ? pal.text : pal.textSecondary;
        drawIcon(p, "NOVO", x + 6, y0 + 7, ink, pal.accent);
        const std::string shown = shortenToWidth(p, label, L, kTextSize, kCutMark, 3, 4);
        {
            // The braces end the scope right after the name, so that other texts are not affected.
            AccentSuppressScope asIs; // file names are shown as they are
            p.text(x + 26, y0 + 19, shown, kTextSize, 0, ink);
        }
        // The index in the action is the tab's position in this frame. The tooltip has the full
        // label, even where the tab shows it cut.
        addHit(x, y0 + 3, T - 18, H - 3, "dtab:sel:" + std::to_string(i), "Desenho " + label);

        const double S = x + T - 16, V = y0 + 9;
        const bool closeHot = inside(mx, my, S - 2, V - 2, S + 12, V + 12);
        if (closeHot) {
            fillRoundRect(p, S - 3, V - 3, 16, 16, 4, rgba(180, 70, 60));
            p.setPen(rgba(255, 255, 255), 1.3, false);
        } else {
            p.setPen(pal.textSecondary, 1.3, false);
        }
        p.line(S + 1, V + 1, S + 9, V + 9);
        p.line(S + 9, V + 1, S + 1, V + 9);
        addHit(S - 3, V - 3, 16, 16, "dtab:close:" + std::to_string(i), "Fechar desenho");
        // After the last tab, x is where the button for a new drawing goes.
        x += T + 4;
    }

    const bool plusHot = inside(mx, my, x, y0 + 4, x + 26, y0 + 4 + (H - 6));
    if (pal.framedStyle) drawButtonFace(p, x, y0 + 4, 26, H - 7, plusHot, false, false);
    else fillRoundRect(p, x, y0 + 4, 26, H - 6, 6, plusHot ? pal.hoverFill : rgba(38, 43, 52));
    p.setPen(pal.text, 1.6, false);
    p.line(x + 13, y0 + 9, x + 13, y0 + H - 7);
    // The vertical stroke runs from 9 to H - 7, whose middle is H / 2 + 1, so the strokes cross at
    // their centres for any strip height.
    p.line(x + 7, y0 + H / 2 + 1, x + 19, y0 + H / 2 + 1);
    addHit(x, y0 + 4, 26, H - 6, "dtab:new", "Novo desenho em outra aba (Ctrl+N)");
    p.popClip();
}

} // namespace kz
