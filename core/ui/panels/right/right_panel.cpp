// The right panel: a collapsed strip, or a header, the Comando and Propriedades tabs and the
// active tab's content.
#include <algorithm>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/api/command_catalog.h"
#include "core/commands/shell/command_shell.h"
#include "core/document/editor/editor.h"
#include "core/document/text/text.h"
#include "core/document/view/draw_entity.h"
#include "core/paint/painter.h"
#include "core/ui/icons/icons.h"
#include "core/ui/widgets/command_tooltip.h"
#include "core/ui/panels/right/prompt_options.h"
#include "core/ui/panels/right/right_panel_parts.h"
#include "core/ui/panels/right/right_panel_state.h"
#include "core/ui/widgets/panel_text.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// Paints the right panel and, in the same pass, registers a click area with an action string for
// each control, so picture and clicks share their coordinates. Editor::drawRightPanel draws the
// strip or the header and tabs, then hands the rest to the properties tab or to commandTab. There
// the command card's bottom edge places the search box, the summary is fixed to the window's
// bottom, and the recent list gets the space between. The list must be drawn before the summary,
// which reads the hovered command it leaves in rightPanelState.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The edges count as inside, so a cursor exactly on a shared border is in both neighbouring areas.
bool inside(const Editor& ed, double x, double y, double w, double h) {
    const Vec2 m = ed.cursorScreen;
    return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + h;
}

// y is the top of a 30-high button: the arrow runs from y + 9 to y + 21, its tip halfway at y +
// 15.
void chevron(Painter& p, double x, double y, bool left) {
    const double tip = left ? -6 : 6;
    p.setPen(uiPalette().text, 1.6, false);
    p.polyline({{x, y + 9}, {x + tip, y + 15}, {x, y + 21}}, false);
}

void centredText(Painter& p, double x, double w, double baseline, const std::string& t, double size, uint32_t c) {
    p.text(x + (w - p.textWidth(t, size)) / 2, baseline, t, size, 0, c);
}

// The running command's card; its bottom.
double runningCard(Editor& ed, Painter& p, double cx, double cw, double ct) {
    const UiPalette& pal = uiPalette();
    const bool framed = pal.framedStyle;
    const std::string name = ed.runningCommandName();
    const std::string& prompt = ed.activeCommand->prompt;
    const std::vector<std::string> lines = wrapText(p, prompt, cw - 24, 12);
    const std::vector<std::string> options = promptOptions(prompt);
    // The option chips, each as wide as its text measures, run on to a new row where the card
    // ends, so that every option the prompt offers is shown.
    std::vector<double> chipWidths;
    // Starts at one row when there are options, as the loop below counts only the breaks between
    // rows.
    size_t chipRows = options.empty() ? 0 : 1;
    for (double ox = cx + 12; const std::string& o : options) {
        chipWidths.push_back(p.textWidth(o, 11.5) + 18);
        // The first chip of a row is never moved on, so one wider than the card takes a row of its
        // own and leaves no empty row above it.
        if (ox > cx + 12 && ox + chipWidths.back() > cx + cw - 8) {
            ++chipRows;
            ox = cx + 12;
        }
        ox += chipWidths.back() + 6;
    }
    const double nl = double(lines.size());
    const double chips = chipRows == 0 ? 0 : 30 * double(chipRows) + 4;
    // The buttons start at 58 + 16 per line + chips and are 28 high, which makes the 86; the last
    // 10 is the margin below. One line without chips gives 16 + 86 + 0 + 10 = 112, with the
    // buttons from 74 to 102.
    const double hc = 16 * nl + 86 + chips + 10; // the buttons clear of the border
    if (framed) {
        fillRoundRect(p, cx, ct, cw, hc, 4, paletteRgb(118, 160, 210));
        fillGradient(p, cx + 1, ct + 1, cw - 2, hc - 2, paletteRgb(250, 252, 255), paletteRgb(220, 233, 250));
    } else {
        fillRoundRect(p, cx, ct, cw, hc, 7, paletteRgb(30, 52, 80));
        strokeRoundRect(p, cx, ct, cw, hc, 7, pal.accent, 1.2);
    }
    fillRoundRect(p, cx + 10, ct + 11, 8, 8, 4, framed ? paletteRgb(0, 160, 70) : paletteRgb(90, 255, 170));
    p.text(cx + 24, ct + 19, "EM EXECUÇÃO", 10, 0, framed ? paletteRgb(30, 80, 150) : paletteRgb(150, 210, 255));
    drawIcon(p, iconKeyFor(name), cx + cw - 28, ct + 9, pal.text, pal.green);
    p.setBold(true);
    p.text(cx + 12, ct + 39, name, 15, 0, framed ? paletteRgb(16, 30, 60) : kWhite);
    p.setBold(false);
    for (size_t k = 0; k < lines.size(); ++k)
        p.text(cx + 12, ct + 58 + 16 * double(k), lines[k], 12, 0,
               framed ? paletteRgb(30, 50, 90) : paletteRgb(190, 220, 255));
    // This pass must break rows by the same test, start and spacing as the measuring loop above.
    // If the two drift apart, the chips run over the buttons or leave a hole. In step, the last
    // row ends 8 above the buttons.
    double yo = ct + 58 + 16 * nl + 2;
    double ox = cx + 12;
    for (size_t k = 0; k < options.size(); ++k) {
        const std::string& o = options[k];
        const double w = chipWidths[k];
        if (ox > cx + 12 && ox + w > cx + cw - 8) {
            ox = cx + 12;
            yo += 30;
        }
        const bool hot = inside(ed, ox, yo, w, 24);
        if (framed) drawButtonFace(p, ox, yo, w, 24, hot, false, false);
        else fillRoundRect(p, ox, yo, w, 24, 12, hot ? pal.accent : paletteRgb(44, 70, 104));
        p.text(ox + 9, yo + 16, o, 11.5, 0, framed ? pal.text : kWhite);
        // The whole keyword goes to the command, so options that share a first letter stay apart.
        ed.addHit(ox, yo, w, 24, "rp:opt:" + o, "Opcao " + o + " (digite " + o.substr(0, 1) + ")");
        ox += w + 6;
    }
    const double yb = ct + 58 + 16 * nl + chips;
    // 34 is the margin of 12 on each side plus the gap of 10 between the buttons. With cw = 254
    // each is 110 wide.
    const double bw = (cw - 34) / 2;
    const double ax = cx + 12, bx = cx + 22 + bw;
    const bool hotA = inside(ed, ax, yb, bw, 28), hotB = inside(ed, bx, yb, bw, 28);
    if (framed) {
        drawButtonFace(p, ax, yb, bw, 28, hotA, true, false);
        drawButtonFace(p, bx, yb, bw, 28, hotB, false, false);
    } else {
        fillRoundRect(p, ax, yb, bw, 28, 5, hotA ? paletteRgb(70, 160, 245) : pal.accent);
        fillRoundRect(p, bx, yb, bw, 28, 5, hotB ? paletteRgb(180, 70, 60) : paletteRgb(60, 66, 78));
    }
    // The key in brackets goes where the button is too narrow for it.
    auto label = [&p, bw](const char* word, const char* key) {
        const std::string full = std::string(word) + "  (" + key + ")";
        return p.textWidth(full, 12) <= bw - 8 ? full : std::string(word);
    };
    centredText(p, ax, bw, yb + 18.5, label("Confirmar", "Enter"), 12, framed ? pal.text : kWhite);
    centredText(p, bx, bw, yb + 18.5, label("Cancelar", "Esc"), 12, pal.text);
    ed.addHit(ax, yb, bw, 28, "rp:enter", "");
    ed.addHit(bx, yb, bw, 28, "rp:esc", "");
    return ct + hc;
}

// Shown when no command runs. Like runningCard it returns its bottom edge, so commandTab can place
// the search box under either card.
double idleCard(Editor& ed, Painter& p, double cx, double cw, double ct) {
    const UiPalette& pal = uiPalette();
    const std::string hint = ed.lastCommand.empty() ? "Digite um comando, use a faixa de opcoes ou busque com Ctrl+K."
                                                    : "Enter ou botao direito repete: " + ed.lastCommand;
    const std::vector<std::string> lines = wrapText(p, hint, cw - 24, 11.5);
    // 15 per wrapped line plus 32 for the caption and margins, so the card grows with a long
    // command name.
    const double h = 15 * double(lines.size()) + 32;
    fillRoundRect(p, cx, ct, cw, h, 7, pal.framedStyle ? pal.headerFill : paletteRgb(40, 46, 56));
    fillRoundRect(p, cx + 10, ct + 11, 8, 8, 4, pal.textDim);
    p.text(cx + 24, ct + 19, "PRONTO", 10, 0, pal.textSecondary);
    for (size_t k = 0; k < lines.size(); ++k) p.text(cx + 12, ct + 36 + 15 * double(k), lines[k], 11.5, 0, pal.text);
    return ct + h;
}

// Looks like an input field but takes no text itself: the whole box is one click area whose action
// is pal:open.
void searchBox(Editor& ed, Painter& p, double cx, double cw, double ys) {
    const UiPalette& pal = uiPalette();
    const bool hot = inside(ed, cx, ys, cw, 30);
    fillRoundRect(p, cx, ys, cw, 30, 6, pal.inputFill);
    strokeRoundRect(p, cx, ys, cw, 30, 6, hot ? pal.accent : pal.inputBorder, hot ? 1.4 : 1.0);
    // A 10 by 10 square with corner radius 5 comes out as a circle; the short line below adds the
    // handle of the magnifying glass.
    strokeRoundRect(p, cx + 10, ys + 8.5, 10, 10, 5, pal.textSecondary, 1.0);
    p.setPen(pal.textSecondary, 1.6, false);
    p.line(cx + 18.5, ys + 17, cx + 23, ys + 21.5);
    p.text(cx + 32, ys + 19.5, "Buscar comando", 12, 0, pal.textDim);
    // The badge is placed from the right edge by the measured text, with 5 of padding on each side
    // and 8 left free outside it.
    const double kw = p.textWidth("Ctrl+K", 10.5);
    fillRoundRect(p, cx + cw - kw - 18, ys + 7, kw + 10, 16, 3,
                  pal.framedStyle ? paletteRgb(232, 238, 246) : paletteRgb(50, 56, 66));
    p.text(cx + cw - kw - 13, ys + 19, "Ctrl+K", 10.5, 0, pal.textSecondary);
    ed.addHit(cx, ys, cw, 30, "pal:open", "Buscar qualquer comando pelo nome, atalho ou descricao (Ctrl+K)");
}

// The description part of a tooltip: "X -  Abc" gives "Abc". The separator is a dash and two
// spaces, so a plain hyphen in a name does not split it. Without a separator the result is empty,
// and recentList then falls back to the command itself.
std::string afterDash(const std::string& tip) {
    const size_t at = tip.find("-  ");
    return at == std::string::npos ? std::string() : tip.substr(at + 3);
}

// L and LB are the top and bottom of the space left between the search box and the summary.
void recentList(Editor& ed, Painter& p, double x, double w, double cx, double cw, double L, double LB) {
    const UiPalette& pal = uiPalette();
    // In a low window no space is left. Returning here, before the clips are set, leaves nothing
    // to undo.
    if (LB <= L) return;
    p.pushClip(x + 1, L, w - 2, LB - L);
    // The painter's clip limits only what is drawn; this rectangle is its counterpart for the
    // click areas. Both are put back at the end of the function, so an early return added in
    // between would leave them set for whatever follows.
    ed.hitClip = {x + 1, L, x + w - 1, LB};
    p.fillRect(cx, L + 7, 3, 12, pal.accent);
    p.setBold(true);
    p.text(cx + 10, L + 17, "COMANDOS RECENTES", 10.5, 0, pal.sectionTitle);
    p.setBold(false);
    if (ed.recentCommands.empty()) {
        const std::vector<std::string> lines =
            wrapText(p,
                     "Os comandos usados aparecem aqui. Use a faixa de opcoes, digite na linha de comando ou busque "
                     "com Ctrl+K.",
                     cw - 8, 11.5);
        for (size_t k = 0; k < lines.size(); ++k)
            p.text(cx + 4, L + 38 + 15 * double(k), lines[k], 11.5, 0, pal.textSecondary);
    }
    const size_t n = std::min<size_t>(ed.recentCommands.size(), 10);
    for (size_t k = 0; k < n; ++k) {
        const double yk = L + 26 + 26 * double(k);
        // A row that does not fit whole is not drawn. With L = 200 and LB = 300 the rows start at
        // 226 and 252; the next, at 278, would end at 304 and stops the loop. The break still
        // reaches the clean-up below.
        if (yk + 26 > LB) break;
        const std::string line = ed.recentCommands[k];
        const bool hot = inside(ed, cx, yk, cw, 25) && ed.cursorScreen.y >= L && ed.cursorScreen.y <= LB;
        if (hot) {
            drawHoverFill(p, cx, yk, cw, 25, 4);
            // Read by summaryBlock, which then describes the command under the cursor.
            ed.rightPanelState->hoverCommand = line;
        }
        drawIcon(p, iconKeyFor(line), cx + 6, yk + 4.5, hot ? pal.accent : pal.listIcon, pal.accent);
        const std::string tip = commandTooltip(line);
        std::string label = afterDash(tip);
        if (label.empty()) label = line;
        // What is left for the label once the icon and the right-aligned command name have their
        // place; it keeps 14 free between the two texts.
        const double room = (cw - 40) - p.textWidth(line, 10.5) - 12;
        label = shortenToWidth(p, label, room, 12, kCutMark, 4, 6);
        p.text(cx + 30, yk + 17, label, 12, 0, pal.text);
        p.text(cx + cw - 8 - p.textWidth(line, 10.5), yk + 17, line, 10.5, 0, pal.textDim);
        ed.addHit(cx, yk, cw, 25, "rp:run:" + line, tip);
    }
    // This list drops the rows that do not fit instead of scrolling to them, so both the position
    // and its limit are set to zero.
    ed.layout.rightPanelScroll = ed.layout.rightPanelScrollLimit = 0;
    p.popClip();
    ed.hitClip = Box{};
}

// Takes 178 in height, the rule of 1 and the fill of 177, which is the amount commandTab sets
// aside above the status bar.
void summaryBlock(Editor& ed, Painter& p, double x, double w, double cx, double cw, double yr) {
    const UiPalette& pal = uiPalette();
    p.fillRect(x + 1, yr, w - 2, 1, pal.rule);
    p.fillRect(x + 1, yr + 1, w - 2, 177, pal.panelHeaderFill);
    p.setBold(true);
    p.text(cx, yr + 20, "RESUMO", 10, 0, pal.textDim);
    p.setBold(false);
    // The hovered command comes first, then the running one, then the last one used; the hint
    // appears only when all three are empty.
    std::string s = ed.rightPanelState->hoverCommand;
    if (s.empty()) s = ed.runningCommandName();
    if (s.empty()) s = ed.lastCommand;
    if (s.empty()) {
        p.text(cx, yr + 44, "Passe o mouse sobre um comando.", 12, 0, pal.textSecondary);
        return;
    }
    drawIcon(p, iconKeyFor(s), cx, yr + 30, pal.text, pal.accent);
    p.setBold(true);
    p.text(cx + 24, yr + 43, s, 14, 0, pal.text);
    // Measured while bold is still on, to match how the name was drawn; the aliases are placed
    // after this width.
    const double sw = p.textWidth(s, 14);
    p.setBold(false);
    const std::string tip = commandTooltip(s);
    // A command without aliases (QUADROCORREDOR) or a Lisp routine shows no "atalhos:" at all.
    if (const std::string aliases = commandAliases(s); !aliases.empty()) {
        const double ax = cx + 24 + sw + 12;
        const std::string shortcuts = "atalhos: " + aliases;
        p.text(ax, yr + 43, shortenToWidth(p, shortcuts, cx + cw - ax, 10.5, kCutMark, 1, 3), 10.5, 0, pal.green);
    }
    double yd = yr + 62;
    // The description in two lines at most, then how the command is used as far as the buttons
    // leave room; a text cut short ends in "...".
    const std::vector<std::string> about = wrapTextLines(p, afterDash(tip), cw, 12, 2);
    for (const std::string& line : about) {
        p.text(cx, yd, line, 12, 0, pal.text);
        yd += 15;
    }
    // Baselines are 14.5 apart and may go down to yr + 132, clear of the buttons at yr + 140.
    // After two description lines yd is yr + 92: 40 / 14.5 gives 2, plus the row at yd itself, so
    // 3 rows. The test before it keeps a negative number from being converted to size_t.
    const size_t hintRows = yd > yr + 132 ? 0 : size_t((yr + 132 - yd) / 14.5) + 1;
    for (const std::string& line : wrapTextLines(p, commandHint(s), cw, 11.5, hintRows)) {
        p.text(cx, yd, line, 11.5, 0, pal.textSecondary);
        yd += 14.5;
    }
    const double yb = yr + 140;
    // A quick form or a window with a command-line twin: both ways are offered.
    const bool twoButtons = commandHasTrait(s, kHasQuickForm | kHasLineForm);
    // Two buttons share the width with a gap of 8; a single one takes all of it.
    const double bw = twoButtons ? (cw - 8) / 2 : cw;
    const bool hot = inside(ed, cx, yb, bw, 28);
    if (pal.framedStyle) drawButtonFace(p, cx, yb, bw, 28, hot, true, false);
    else fillRoundRect(p, cx, yb, bw, 28, 5, hot ? paletteRgb(70, 160, 245) : pal.accent);
    centredText(p, cx, bw, yb + 18.5, twoButtons ? "Abrir janela" : "Executar", 12,
                pal.framedStyle ? pal.text : kWhite);
    ed.addHit(cx, yb, bw, 28, "rp:run:" + s, twoButtons ? "Abre a janela do comando" : "Executar " + s);
    if (twoButtons) {
        const double bx = cx + bw + 8;
        fillRoundRect(p, bx, yb, bw, 28, 5, inside(ed, bx, yb, bw, 28) ? pal.hoverFill : pal.buttonFace);
        centredText(p, bx, bw, yb + 18.5, "Linha de comando", 12, pal.text);
        // The dash before the name asks for the command-line form, while the first button passes
        // the bare name.
        ed.addHit(bx, yb, bw, 28, "rp:run:-" + s, "Executa sem janela (-" + s + ")");
    }
}

void commandTab(Editor& ed, Painter& p, double x, double w, double yc) {
    const double cx = x + 10, cw = w - 20, ct = yc + 10;
    const double bottom = ed.windowHeight - ed.layout.statusBarHeight;
    const double end = ed.activeCommand ? runningCard(ed, p, cx, cw, ct) : idleCard(ed, p, cx, cw, ct);
    const double ys = end + 10;
    searchBox(ed, p, cx, cw, ys);
    // The search box is 30 high with 12 free below it, and the list stops 8 above the summary,
    // which starts at bottom - 178.
    recentList(ed, p, x, w, cx, cw, ys + 42, bottom - 186);
    summaryBlock(ed, p, x, w, cx, cw, bottom - 178);
}

} // namespace

// x is counted back from the window's right edge, and the panel fills the height between the top
// band and the status bar.
void Editor::drawRightPanel(Painter& p) {
    const UiPalette& pal = uiPalette();
    // The collapsed strip is always 30 wide; the stored width is left alone, so the panel opens
    // again at the size it had.
    const double w = rightPanel ? layout.rightPanelWidth : 30.0;
    const double x = windowWidth - w, y = layout.topBandHeight, h = windowHeight - layout.statusBarHeight - y;
    p.fillRect(x, y, w, h, pal.panelFill);
    p.fillRect(x, y, 1, h, pal.rule);
    // The strip has a single click area and returns before tabs and content. It sends the same
    // rp:panel action as the header's button, so one action serves both directions.
    if (!rightPanel) {
        if (inside(*this, x, y, 30, 30)) p.fillRect(x, y, 30, 30, pal.hoverFill);
        chevron(p, x + 18, y, true);
        addHit(x, y, 30, 30, "rp:panel", "Mostrar painel de comandos e propriedades");
        const std::string caption = "PAINEL";
        // Cut byte by byte to stack the letters, which works for plain ASCII only; an accented
        // letter in UTF-8 would be split.
        for (size_t i = 0; i < caption.size(); ++i)
            p.text(x + 10, y + 60 + 16 * double(i), caption.substr(i, 1), 12, 0, pal.textSecondary);
        return;
    }
    if (pal.framedStyle) drawGlassBar(p, x + 1, y, w - 1, 28);
    else p.fillRect(x + 1, y, w - 1, 28, pal.panelHeaderFill);
    p.setBold(true);
    p.text(x + 12, y + 19, "PAINEL", 11, 0, pal.framedStyle ? pal.sectionTitle : pal.textSecondary);
    p.setBold(false);
    if (inside(*this, x + w - 30, y + 2, 24, 24)) drawHoverFill(p, x + w - 30, y + 2, 24, 24, 4);
    chevron(p, x + w - 21, y, false);
    addHit(x + w - 30, y + 2, 24, 24, "rp:panel", "Ocultar painel");

    const double yt = y + 28;
    p.fillRect(x + 1, yt, w - 1, 30, pal.framedStyle ? paletteRgb(232, 238, 246) : pal.panelHeaderFill);
    // The first column of the panel is its border line, so the tabs share w - 1.
    const double tw = (w - 1) / 2;
    const char* labels[2] = {"Comando", "Propriedades"};
    for (int32_t i = 0; i < 2; ++i) {
        const double xi = x + 1 + i * tw;
        const bool active = layout.rightPanelTab == i, hot = inside(*this, xi, yt, tw, 30);
        if (pal.framedStyle) {
            drawTabFace(p, xi, yt, tw, 30, active, hot);
        } else if (active) {
            p.fillRect(xi, yt, tw, 30, pal.panelFill);
            p.fillRect(xi, yt + 27, tw, 3, pal.accent);
        } else if (hot) {
            p.fillRect(xi, yt, tw, 30, pal.headerFill);
        }
        const std::string label = labels[i];
        const bool badge = i == 1 && !selection.empty();
        // With a badge the label moves 12 to the left, so that label and count together stay
        // roughly centred.
        const double lx = xi + (tw - p.textWidth(label, 12)) / 2 - (badge ? 12 : 0);
        p.text(lx, yt + 19, label, 12, 0, active ? pal.text : pal.textSecondary);
        if (badge) {
            // Counts all selected ids, entities and COGO objects alike.
            const std::string n = std::to_string(selection.size());
            const double end = lx + p.textWidth(label, 12);
            fillRoundRect(p, end + 6, yt + 8, p.textWidth(n, 10) + 10, 15, 7, pal.accent);
            p.text(end + 11, yt + 19, n, 10, 0, kWhite);
        }
        // The index in the action is the value compared with layout.rightPanelTab, so the order of
        // the labels must match the choice made below.
        addHit(xi, yt, tw, 30, "rp:tab:" + std::to_string(i), "");
    }
    const double yc = yt + 30;
    // Tab 1 is the properties tab; any other value falls back to the command tab, so the panel
    // never stays empty.
    if (layout.rightPanelTab == 1) drawPropertiesTab(*this, p, x, w, yc);
    else commandTab(*this, p, x, w, yc);
}

} // namespace kz
