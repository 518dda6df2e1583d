// The dialog stack drawn over the interface every frame: the dimming under the lowest dialog, the
// frame shared by forms and pickers, the rows of a form, its buttons, and the simple popups.
// Only the top dialog registers regions; everything registered before it is dropped, so the
// stack is modal.
#include <algorithm>
#include <optional>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/editor_hooks.h"
#include "core/document/model/aci_color.h"
#include "core/document/model/record_names.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/paint/painter.h"
#include "core/paint/rgba.h"
#include "core/ui/widgets/dialog_text.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/icons/icons.h"
#include "core/ui/layers/layer_views.h"
#include "core/ui/popups/popup_views.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"
#include "core/ui/popups/tool_windows_state.h"
#include "core/ui/dialogs/window_frame.h"

namespace kz {

namespace {

// Paints the open dialogs from the bottom of the stack up and, in the same pass, registers the hit
// regions whose action ids Editor::dialogAction later parses. drawDialogs picks a painter by kind;
// for a form, drawForm settles width, rows and height, has drawDialogFrame place the window, and
// then draws tabs, fields, panel and buttons from that position. Hover is worked out afresh each
// frame from cursorScreen. The keyboard focus lives in inlineEdit, which the key handling and the
// click handling share, and a form's scroll offset is kept in the Dialog between frames.
bool inside(const Editor& ed, double x, double y, double w, double h) {
    const Vec2 m = ed.cursorScreen;
    return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + h;
}

// Mode 3 means that a form field is being edited, and its index is held as text. Comparing the
// address with the top of the stack keeps a lower form, which may have a field of the same index,
// from showing a caret.
bool focused(const Editor& ed, const Dialog& d, size_t i, bool active) {
    return active && ed.inlineEdit->mode == 3 && ed.inlineEdit->field == std::to_string(i) &&
        &d == ed.dialogs.back().get();
}

// Each UTF-8 character becomes a bullet when masked; line feeds show as a pilcrow.
std::string shownValue(const DialogField& f) {
    // Continuation bytes are skipped because the lead byte before them has already dealt with the
    // whole character. For the two bytes C3 A9, a masked field adds one bullet at C3 and nothing
    // at A9; an unmasked field copies both bytes at C3 and skips A9. The mask is tested first, so
    // a line feed in a masked value is a bullet too.
    std::string out;
    for (size_t i = 0; i < f.value.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(f.value[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (f.masked) out += "\xE2\x80\xA2";
        else if (c == '\n') out += " \xC2\xB6 ";
        else {
            size_t n = 1;
            while (i + n < f.value.size() && (static_cast<unsigned char>(f.value[i + n]) & 0xC0) == 0x80) ++n;
            out += f.value.substr(i, n);
        }
    }
    return out;
}

// These kinds have a label in the left column and a value in the right one. Checks, headings and
// buttons place their own text, so their labels neither pass through the common label drawing nor
// widen the label column in drawForm.
bool inputKind(int32_t k) {
    return k == DialogField::kNumber || k == DialogField::kText || k == DialogField::kChoice ||
        k == DialogField::kFile || k == DialogField::kColor || k == DialogField::kInfo;
}

// Row of each field on the shown tab (-1 for fields elsewhere), and the row count of a tab.
std::vector<int32_t> rowsOf(const Dialog& d, int32_t tab, int32_t& count) {
    std::vector<int32_t> row(d.fields.size(), -1);
    count = 0;
    int32_t previous = -1;
    for (size_t i = 0; i < d.fields.size(); ++i) {
        const DialogField& f = d.fields[i];
        if (!d.tabs.empty() && f.tab != tab) continue;
        // A check in column 1 joins the row of the field before it on this tab when that one is a
        // check in column 0. Columns 0, 1, 0, 1 give rows 0, 0, 1, 1, while a column 1 check that
        // follows a heading gets a row of its own. Fields of other tabs do not move previous, so
        // they cannot split a pair.
        const bool shares = f.kind == DialogField::kCheck && f.column == 1 && previous >= 0 &&
            d.fields[size_t(previous)].kind == DialogField::kCheck && d.fields[size_t(previous)].column == 0;
        row[i] = shares ? row[size_t(previous)] : count++;
        previous = int32_t(i);
    }
    return row;
}

// The chosen text of a drop-down, shortened at whole characters until it fits.
std::string fitChoice(Painter& p, std::string v, double room) {
    // The mark enters the measurement after the first cut, so a text that fits whole is left
    // alone. Characters go four at a time, which saves measurements at the price of a few
    // characters more than strictly necessary. The loop stops at four bytes, so a very narrow room
    // can still be exceeded.
    bool cut = false;
    while (v.size() > 4 && p.textWidth(v + (cut ? kCutMark : ""), 12.5) > room) {
        for (int k = 0; k < 4 && !v.empty(); ++k) dropLastCharacter(v);
        cut = true;
    }
    return cut ? v + kCutMark : v;
}

void chevron(Painter& p, double right, double fy) {
    p.setPen(uiPalette().textSecondary, 1.3, false);
    p.polyline({{right - 18, fy + 15}, {right - 14, fy + 19}, {right - 10, fy + 15}}, false);
}

void layOutWidth(Editor& ed, Painter& p, Dialog& d) {
    // Runs once per dialog. d.width comes in as the least width the dialog asked for and leaves as
    // the final one, so a second run would take its own result as the minimum. It also means that
    // a later change of the application window's size does not alter the width.
    if (d.laidOut) return;
    d.laidOut = true;
    const double W = ed.windowWidth;
    double tabsWidth = 0;
    // 26 is the 22 of padding plus the 4 between tabs that drawTabs uses in the plain style; the
    // two have to change together.
    for (const std::string& t : d.tabs) tabsWidth += p.textWidth(t, 12) + 26;
    // Tabs move to the side when there are more than six or when the strip would not fit. The
    // limit is the smaller of W - 40 and 900, less 28 of margin: 732 for a window 800 wide, 872
    // for one 1280 wide.
    d.sideTabs = !d.tabs.empty() && (d.tabs.size() > 6 || tabsWidth > (W - 40 > 900 ? 872 : W - 68));
    double label = 0, check = 0;
    for (const DialogField& f : d.fields) {
        if (f.kind == DialogField::kCheck)
            check = std::max(check, p.textWidth(f.label, 12.5) + (f.column >= 0 ? (d.width - 40) / 2 : 0));
        else if (f.kind != DialogField::kHeading && f.kind != DialogField::kButton)
            label = std::max(label, p.textWidth(f.label, f.kind == DialogField::kInfo ? 12 : 12.5));
    }
    // A label needs 310 more for its value and margins, a check 80 more for its box and margins.
    // With a widest label of 150 the rows need 460; side tabs add 200 for their list, so a dialog
    // that asked for 420 becomes 660, provided the window is at least 700 wide.
    const double labelNeed = label + 310, checkNeed = check + 80;
    double total;
    if (d.sideTabs) total = std::max(200 + std::max({labelNeed, checkNeed, d.width - 200}), d.width);
    else total = std::max({labelNeed, checkNeed, tabsWidth + 28, d.width});
    d.width = std::round(std::min(total, W - 40));
}

// Lines of the framed style's tab tree: one per group (one group titled as the dialog when it has
// none) and one per tab.
size_t treeLines(const Dialog& d) { return (d.tabGroups.empty() ? 1 : d.tabGroups.size()) + d.tabs.size(); }

// Vertical gradient in one-pixel strips.
void gradientBox(Painter& p, double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
    // One strip per whole pixel of height, at least one, each 0.6 taller than its share so that
    // fractional positions leave no gaps. With h = 7 the blend t runs over i / 6 from 0 to 1; a
    // single strip uses t = 0, which avoids dividing by zero. Alpha is not blended, since the
    // three channels alone are passed on.
    const int n = std::max(1, int(h));
    for (int i = 0; i < n; ++i) {
        const double t = n > 1 ? double(i) / (n - 1) : 0;
        auto mix = [t](uint32_t a, uint32_t b, int shift) {
            const double va = double((a >> shift) & 0xFF), vb = double((b >> shift) & 0xFF);
            return uint8_t(std::lround(va + (vb - va) * t));
        };
        p.fillRect(x, y + i * h / n, w, h / n + 0.6,
                   rgba(mix(top, bottom, 0), mix(top, bottom, 8), mix(top, bottom, 16)));
    }
}

// The box with a minus sign that shows a group is open.
void collapseBox(Painter& p, double x, double y) {
    p.fillRect(x, y, 9, 9, rgba(150, 150, 150));
    gradientBox(p, x + 1, y + 1, 7, 7, rgba(255, 255, 255), rgba(220, 220, 220));
    p.fillRect(x + 2, y + 4, 5, 1, rgba(40, 60, 100));
}

// Dots every two pixels, one pixel each.
void dottedLine(Painter& p, double x0, double y0, double x1, double y1) {
    const uint32_t c = rgba(160, 160, 160);
    // Equal y values give a horizontal line, anything else a vertical one at x0. x1 is ignored in
    // that case, so a slanted line cannot be drawn.
    if (y0 == y1) {
        for (double x = x0; x <= x1; x += 2) p.fillRect(x, y0, 1, 1, c);
    } else {
        for (double y = y0; y <= y1; y += 2) p.fillRect(x0, y, 1, 1, c);
    }
}

// Measurements of one form for one frame, filled in by drawForm and read by the field and clip
// helpers. top is an offset from the dialog's upper edge, while contentTop, x0, labelX and valueX
// are painter coordinates, so they are valid only after drawDialogFrame has placed the dialog.
struct FormGeometry {
    double top = 56, rowHeight = 36, contentTop = 0, x0 = 0, cw = 0, labelX = 0, valueX = 0, valueWidth = 0;
    double visible = 0, maxScroll = 0;
    // The largest row count of all tabs, not that of the shown one, so that the window keeps its
    // height when the tab changes.
    int32_t rows = 0;
    bool grid = false; // rows of a property grid (framed style with side tabs)
    bool clipped = false; // the rows scroll inside the clip (x0, contentTop, cw, visible)
};

// Clips do not nest, so a field's own clip is cut to the rows' clip, and the rows' clip comes back
// after it; otherwise the rows after the first text box would draw past the strip under them.
void pushFieldClip(Painter& p, const FormGeometry& g, double x, double y, double w, double h) {
    // With rows clipped to y 100 to 300, a box from 290 to 316 gets a clip from 290 to 300. A box
    // wholly outside gets a width or height of zero instead of a negative one.
    if (g.clipped) {
        const double top = std::max(y, g.contentTop), bottom = std::min(y + h, g.contentTop + g.visible);
        const double left = std::max(x, g.x0), right = std::min(x + w, g.x0 + g.cw);
        x = left, y = top, w = std::max(0.0, right - left), h = std::max(0.0, bottom - top);
    }
    p.pushClip(x, y, w, h);
}

void popFieldClip(Painter& p, const FormGeometry& g) {
    p.popClip();
    if (g.clipped) p.pushClip(g.x0, g.contentTop, g.cw, g.visible);
}

// Draws one field in the row that starts at fy, which already has the scroll taken off. Controls
// are 26 high and start 5 below the row's top, which fits the smallest row of 32. The field's
// index goes into each action id, and dialogAction reads it back and checks its range, so ids
// refer to d.fields and not to rows.
void drawField(Editor& ed, Painter& p, Dialog& d, size_t i, double fy, const FormGeometry& g, bool active) {
    const UiPalette& pal = uiPalette();
    const DialogField& f = d.fields[i];
    const double rh = g.rowHeight;
    const std::string idx = std::to_string(i);
    const double labelRoom = g.valueX - g.labelX - 10;
    if (g.grid && f.kind != DialogField::kHeading) {
        const double gx = g.x0 + 9, gw = g.cw - 20;
        if (active && inside(ed, gx, fy, gw, rh)) p.fillRect(gx, fy, gw, rh, rgba(245, 249, 254));
        p.fillRect(gx, fy + rh - 1, gw, 1, rgba(234, 236, 240));
        if (f.kind != DialogField::kCheck) p.fillRect(g.valueX - 8, fy, 1, rh, rgba(234, 236, 240));
    }
    if (inputKind(f.kind))
        drawLabelWrapped(p, f.label, g.labelX, fy, rh, labelRoom, f.kind == DialogField::kInfo ? 12 : 12.5,
                         f.kind == DialogField::kInfo ? pal.textSecondary : pal.text);
    switch (f.kind) {
    case DialogField::kNumber:
    case DialogField::kText:
    case DialogField::kFile: {
        // The 38 taken from a file field are the 6 of gap and 32 of width of its browse button.
        const double bw = g.valueWidth - (f.kind == DialogField::kFile ? 38 : 0);
        const bool hasFocus = focused(ed, d, i, active);
        drawInputBox(p, g.valueX, fy + 5, bw, 26, hasFocus, active && inside(ed, g.valueX, fy + 5, bw, 26));
        if (f.invalid) { // refused as no number: outlined in red until it is edited
            p.setPen(pal.alertRed, 2, false);
            p.polyline({{g.valueX, fy + 5}, {g.valueX + bw, fy + 5}, {g.valueX + bw, fy + 31}, {g.valueX, fy + 31}}, true);
        }
        const std::string shown = shownValue(f);
        const double tw = p.textWidth(shown, 13);
        // A text wider than the box is aligned to the right, so its end stays in view, where
        // typing appends and Backspace removes. With a box of 200 and a text of 300 it starts 108
        // left of the box and ends 8 inside its right edge.
        const double tx = tw > bw - 16 ? g.valueX + bw - 8 - tw : g.valueX + 8;
        // The highlight tells the user that the next character typed will replace the whole value,
        // as dialogChar does while replace is set.
        if (hasFocus && ed.inlineEdit->replace && !shown.empty())
            fillRoundRect(p, tx - 2, fy + 9, tw + 4, 18, 3, pal.selection);
        pushFieldClip(p, g, g.valueX + 2, fy + 5, bw - 4, 26);
        {
            AccentSuppressScope verbatim;
            p.text(tx, fy + 23, shown, 13, 0, pal.text);
        }
        popFieldClip(p, g);
        if (hasFocus) p.fillRect(tx + tw + 1, fy + 10, 1.6, 16, pal.text);
        if (active) ed.addHit(g.valueX, fy + 5, bw, 26, "dlg:f:" + idx, f.hint);
        if (active && f.kind == DialogField::kFile)
            ed.dialogButton(p, g.valueX + bw + 6, fy + 5, 32, 26, "...", "dlg:browse:" + idx, false,
                            f.saveFile ? "Escolher pasta e nome do arquivo" : "Procurar arquivo");
        break;
    }
    case DialogField::kChoice: {
        // One to four options that fit side by side become segments; otherwise, and also with no
        // options, a drop-down is shown, which keeps the division below away from zero. The room
        // left over is shared evenly: texts of 40, 50 and 60 need 192 with padding, so a width of
        // 240 leaves 16 for each and gives segments of 70, 80 and 90.
        double need = 0;
        for (const std::string& o : f.options) need += p.textWidth(o, 11.5) + 14;
        if (!f.options.empty() && f.options.size() <= 4 && need <= g.valueWidth) {
            const double spare = (g.valueWidth - need) / double(f.options.size());
            fillRoundRect(p, g.valueX, fy + 5, g.valueWidth, 26, 5, pal.inputFill);
            double sx = g.valueX;
            for (size_t j = 0; j < f.options.size(); ++j) {
                const double tw = p.textWidth(f.options[j], 11.5);
                const double sw = tw + 14 + spare;
                const bool chosen = f.options[j] == f.value;
                if (chosen) drawActiveFill(p, sx + 2, fy + 7, sw - 4, 22, 4);
                else if (active && inside(ed, sx, fy + 5, sw, 26)) drawHoverFill(p, sx + 2, fy + 7, sw - 4, 22, 4);
                // A name of the drawing as kz::shownName shows it.
                const bool name = !f.raw && namesARecord(ed.doc, f.options[j]);
                // The text on the segment may differ from the stored option. The choice is
                // compared by the stored text and the region carries the index j, so the shown
                // form never ends up in the field's value.
                const std::string option = name ? shownName(f.options[j]) : f.options[j];
                // An optional holds the scope because it must begin under a condition yet last
                // until the option is painted. It ends with this pass of the loop, so the next
                // option starts without it.
                std::optional<AccentSuppressScope> asStored;
                if (f.raw || name) asStored.emplace();
                p.text(sx + (sw - tw) / 2, fy + 22.5, option, 11.5, 0, chosen ? pal.textOnAccent : pal.textSecondary);
                if (active) ed.addHit(sx, fy + 5, sw, 26, "dlg:ch:" + idx + ":" + std::to_string(j), "");
                sx += sw;
            }
        } else {
            drawDropDown(p, g.valueX, fy + 5, g.valueWidth, 26,
                         active && inside(ed, g.valueX, fy + 5, g.valueWidth, 26));
            const bool name = !f.raw && namesARecord(ed.doc, f.value);
            const std::string value = name ? shownName(f.value) : f.value;
            std::optional<AccentSuppressScope> asStored;
            if (f.raw || name) asStored.emplace();
            // The scope starts before fitChoice, so the text is measured in the same form in which
            // it is painted. The 34 are 10 at the left and 24 for the chevron at the right.
            p.text(g.valueX + 10, fy + 23, fitChoice(p, value, g.valueWidth - 34), 12.5, 0, pal.text);
            chevron(p, g.valueX + g.valueWidth, fy);
            if (active) ed.addHit(g.valueX, fy + 5, g.valueWidth, 26, "dlg:dd:" + idx, f.hint);
        }
        break;
    }
    case DialogField::kCheck: {
        // A negative column means a check across the full width; 0 and 1 are halves of a row. With
        // cw = 440 a half is 200, so column 1 starts 200 right of the label edge. The region
        // covers the entire half, so a click on the label toggles the check as well.
        const bool half = f.column >= 0;
        const double c = (g.cw - 40) / 2;
        const double cx = half ? g.labelX + f.column * c : g.labelX;
        const double hx = half ? cx - 6 : g.x0 + 10, hw = half ? c - 4 : g.cw - 20;
        const bool hot = active && inside(ed, hx, fy + 3, hw, rh - 6);
        if (hot && !pal.framedStyle) fillRoundRect(p, hx, fy + 3, hw, rh - 6, 4, pal.rowHover);
        drawCheckBox(p, cx, fy + 9, f.value == "1", hot);
        p.text(cx + 28, fy + 23, elideText(p, f.label, 12.5, half ? c - 40 : g.cw - 70), 12.5, 0, pal.text);
        // The label of a half-width check may have been cut short, so without a hint of its own
        // the tooltip gives the label in full.
        if (active) ed.addHit(hx, fy + 3, hw, rh - 6, "dlg:f:" + idx, half && f.hint.empty() ? f.label : f.hint);
        break;
    }
    case DialogField::kHeading: {
        // A heading directly above a two-column block of checks gets a button that marks or clears
        // them. Its id carries i + 1, the first check, from which setAll runs on until a field
        // that is no check or lies on another tab.
        const bool nextHalf =
            i + 1 < d.fields.size() && d.fields[i + 1].kind == DialogField::kCheck && d.fields[i + 1].column == 0;
        if (g.grid) {
            // A group bar of the grid, with its open box and its title in bold.
            gradientBox(p, g.x0 + 9, fy + 4, g.cw - 20, rh - 6, rgba(246, 247, 249), rgba(228, 232, 238));
            p.fillRect(g.x0 + 9, fy + rh - 2, g.cw - 20, 1, rgba(205, 210, 218));
            collapseBox(p, g.x0 + 14, fy + rh / 2 - 3.5);
            p.setBold(true);
            // room is the x where the title must end, not a width, so the title's own start is
            // subtracted when it is cut.
            const double room = g.x0 + g.cw - 24 - (active && nextHalf ? p.textWidth("Marcar / limpar", 11) + 24 : 0);
            p.text(g.x0 + 30, fy + rh / 2 + 5.5, elideText(p, f.label, 12, room - (g.x0 + 30)), 12, 0, pal.text);
            p.setBold(false);
            if (active && nextHalf) {
                const double bw = p.textWidth("Marcar / limpar", 11) + 16;
                ed.dialogButton(p, g.x0 + g.cw - 24 - bw, fy + 6, bw, rh - 10, "Marcar / limpar",
                                "dlg:setall:" + std::to_string(i + 1), false, "Marcar ou desmarcar todos");
            }
            break;
        }
        std::string title = accentuate(f.label);
        if (!pal.framedStyle) title = upperUtf8(title);
        p.setBold(!pal.framedStyle);
        const double size = pal.framedStyle ? 12.5 : 10.5;
        const double end = g.x0 + g.cw - (pal.framedStyle ? 50 : 60) - (nextHalf ? 130 : 0);
        // A heading longer than its row ends in "..." inside the dialog, as the fields do.
        title = elideText(p, title, size, g.x0 + g.cw - 20 - (nextHalf ? 130 : 0) - g.labelX);
        p.text(g.labelX, fy + 23, title, size, 0, pal.framedStyle ? pal.sectionTitle : pal.green);
        const double tw = p.textWidth(title, size);
        p.setBold(false);
        // The line runs from 10 after the title to end, which already leaves 130 for the button.
        // It is left out when a long title has used up that stretch.
        if (end > g.labelX + tw + 10) p.fillRect(g.labelX + tw + 10, fy + 19, end - g.labelX - tw - 10, 1, pal.rule);
        if (active && nextHalf) {
            const double bw = p.textWidth("Marcar / limpar", 11) + 16;
            ed.dialogButton(p, g.x0 + g.cw - 20 - bw, fy + 8, bw, 22, "Marcar / limpar",
                            "dlg:setall:" + std::to_string(i + 1), false, "Marcar ou desmarcar todos");
        }
        break;
    }
    case DialogField::kColor: {
        drawDropDown(p, g.valueX, fy + 5, g.valueWidth, 26, active && inside(ed, g.valueX, fy + 5, g.valueWidth, 26));
        const int32_t aci = std::atoi(f.value.c_str());
        // colorFieldPick stores "0" for the automatic colour, and a text without digits reads as 0
        // too, so both land here.
        if (aci < 1) {
            p.text(g.valueX + 10, fy + 23, "Automatica", 12.5, 0, pal.textSecondary);
        } else {
            fillRoundRect(p, g.valueX + 8, fy + 11, 22, 14, 3, aciColor(aci));
            p.text(g.valueX + 38, fy + 23, "ACI " + std::to_string(aci), 12.5, 0, pal.text);
        }
        chevron(p, g.valueX + g.valueWidth, fy);
        if (active) ed.addHit(g.valueX, fy + 5, g.valueWidth, 26, "dlg:color:" + idx, "Escolher cor");
        break;
    }
    case DialogField::kInfo: {
        // A note too long for its row is shown as a long label is: smaller, on a second line
        // where one is not enough, what is still left ending in "...". Measured as drawn: a raw
        // value is not accented.
        const auto note = [&] { drawLabelWrapped(p, f.value, g.valueX, fy, rh, g.valueWidth, 12.5, pal.text); };
        if (f.raw) {
            AccentSuppressScope verbatim;
            note();
        } else {
            note();
        }
        break;
    }
    case DialogField::kButton:
        if (active)
            ed.dialogButton(p, g.labelX, fy + 5, std::min(p.textWidth(f.label, 12.5) + 36, g.cw - 40), 26, f.label,
                            "dlg:f:" + idx, false, f.hint);
        break;
    default: break;
    }
}

// The framed style's side tabs: a tree of the tab groups, each with its folder and its tabs.
void drawTabTree(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    const double x = d.x, ly = d.y + 44 + (d.subtitle.empty() ? 6 : 28), lh = d.height - (ly - d.y) - 64;
    p.fillRect(x + 14, ly, 178, lh, rgba(130, 135, 144));
    p.fillRect(x + 15, ly + 1, 176, lh - 2, rgba(255, 255, 255));
    // Lines are 24 high, or lower when the tree would overflow its box: ten lines in a box of 200
    // get 19.2 each.
    const double line = std::min(24.0, (lh - 8) / double(std::max<size_t>(treeLines(d), 1)));
    const size_t groups = d.tabGroups.empty() ? 1 : d.tabGroups.size();
    double top = ly + 4;
    for (size_t gi = 0; gi < groups; ++gi) {
        const double m = top + line / 2;
        collapseBox(p, x + 22, m - 4.5);
        // The folder: a tab and a body, golden, lit from above.
        p.fillRect(x + 36, m - 7, 6, 3, rgba(214, 170, 60));
        p.fillRect(x + 36, m - 5, 14, 10, rgba(214, 170, 60));
        gradientBox(p, x + 37, m - 4, 12, 8, rgba(255, 236, 160), rgba(236, 190, 80));
        const std::string& title = d.tabGroups.empty() ? d.title : d.tabGroups[gi];
        p.text(x + 56, m + 4.5, elideText(p, title, 12, 130), 12, 0, pal.text);
        top += line;
        std::vector<size_t> members;
        for (size_t t = 0; t < d.tabs.size(); ++t) {
            // tabGroupOf may be shorter than tabs; a tab without an entry belongs to group 0. A
            // group number out of range falls to the last group, so with two groups a tab marked 5
            // is still listed and can be reached.
            const int32_t group = t < d.tabGroupOf.size() ? d.tabGroupOf[t] : 0;
            if (d.tabGroups.empty() || group == int32_t(gi) ||
                (gi + 1 == groups && (group < 0 || size_t(group) >= groups)))
                members.push_back(t);
        }
        for (size_t k = 0; k < members.size(); ++k) {
            const size_t t = members[k];
            const double mt = top + line / 2;
            const bool lastOne = k + 1 == members.size();
            // The members are collected before drawing so that the last one is known here: its
            // vertical line stops at the middle of the row, while the others run on to the next.
            // The tab's id uses t, its index in d.tabs, because the order in the tree can differ.
            dottedLine(p, x + 26, top, x + 26, lastOne ? mt : top + line - 1);
            dottedLine(p, x + 27, mt, x + 40, mt);
            drawIcon(p, iconKeyFor("CONFIGURAR"), x + 42, mt - 8, rgba(70, 80, 95), pal.accent);
            const std::string shown = elideText(p, d.tabs[t], 12, 118);
            const double fw = std::min(p.textWidth(shown, 12) + 8, 122.0);
            const bool current = int32_t(t) == d.currentTab;
            if (current) drawActiveFill(p, x + 60, top + 1, fw, line - 2, 3);
            else if (active && inside(ed, x + 14, top, 178, line)) drawHoverFill(p, x + 60, top + 1, fw, line - 2, 3);
            p.text(x + 64, mt + 4.5, shown, 12, 0, pal.text);
            if (active) ed.addHit(x + 14, top, 178, line, "dlg:tab:" + std::to_string(t), d.tabs[t]);
            top += line;
        }
    }
}

// The framed style with side tabs shows its rows as a property grid: a white frame with a
// "Propriedade / Valor" header; the rows draw their own lines.
void drawPropertyGrid(Painter& p, const Dialog& d, double x0, double cw, double contentTop, double valueX) {
    const UiPalette& pal = uiPalette();
    // The header occupies the 26 above the first row, for which drawForm adds 28 to the top of a
    // framed form with side tabs. The frame ends above the button row and the panel; if hardly
    // more than the header would fit, nothing is drawn.
    const double top = contentTop - 26, bottom = d.y + d.height - 60 - d.panelHeight;
    if (bottom <= top + 24) return;
    p.fillRect(x0 + 8, top, cw - 18, bottom - top, rgba(130, 135, 144));
    p.fillRect(x0 + 9, top + 1, cw - 20, bottom - top - 2, rgba(255, 255, 255));
    gradientBox(p, x0 + 9, top + 1, cw - 20, 22, rgba(255, 255, 255), rgba(230, 234, 240));
    p.fillRect(x0 + 9, top + 23, cw - 20, 1, rgba(213, 213, 213));
    p.fillRect(valueX - 8, top + 1, 1, 22, rgba(213, 213, 213));
    p.text(x0 + 20, top + 16, "Propriedade", 11.5, 0, pal.textSecondary);
    p.text(valueX, top + 16, "Valor", 11.5, 0, pal.textSecondary);
}

void drawTabs(Editor& ed, Painter& p, Dialog& d, const FormGeometry& g, bool active) {
    const UiPalette& pal = uiPalette();
    if (d.tabs.empty()) return;
    if (d.sideTabs && pal.framedStyle) {
        drawTabTree(ed, p, d, active);
        return;
    }
    if (d.sideTabs) {
        const double ly = d.y + 44 + (d.subtitle.empty() ? 6 : 28), lh = d.height - (ly - d.y) - 64;
        p.fillRect(d.x + 1, ly, 199, lh, pal.panelHeaderFill);
        p.fillRect(d.x + 200, ly, 1, lh, pal.rule);
        // A tab is 34 high unless the list is too short for that: ten tabs in 288 get 28 each.
        const double ih = std::min(34.0, (lh - 8) / double(d.tabs.size()));
        for (size_t i = 0; i < d.tabs.size(); ++i) {
            const double iy = ly + 6 + double(i) * ih;
            const bool current = int32_t(i) == d.currentTab;
            if (current) {
                drawActiveFill(p, d.x + 8, iy + 1, 184, ih - 2, 5);
                p.fillRect(d.x + 8, iy + 6, 3, ih - 12, pal.accent);
            } else if (active && inside(ed, d.x, iy, 200, ih)) {
                drawHoverFill(p, d.x + 8, iy + 1, 184, ih - 2, 5);
            }
            p.setBold(current);
            p.text(d.x + 22, iy + ih / 2 + 4.5, elideText(p, d.tabs[i], 12.5, 166), 12.5, 0,
                   current ? pal.text : pal.textSecondary);
            p.setBold(false);
            if (active) ed.addHit(d.x, iy, 200, ih, "dlg:tab:" + std::to_string(i), d.tabs[i]);
        }
        return;
    }
    const double ty = d.y + 44 + (d.subtitle.empty() ? 8 : 30);
    // Drawn before the tabs, so that the current one, which reaches down to ty + 31 in both
    // styles, covers its part of the rule and looks joined to the page under it.
    p.fillRect(d.x + 10, ty + 30, d.width - 20, 1, pal.rule);
    double tx = d.x + 14;
    for (size_t i = 0; i < d.tabs.size(); ++i) {
        const double tw = p.textWidth(d.tabs[i], 12) + 22;
        const bool current = int32_t(i) == d.currentTab;
        if (pal.framedStyle) {
            drawTabFace(p, tx, ty + (current ? 1 : 5), tw, current ? 30 : 25, current,
                        active && inside(ed, tx, ty, tw, 30));
        } else if (current) {
            fillRoundRect(p, tx, ty, tw, 31, 5, pal.panelFill);
            p.fillRect(tx, ty + 28, tw, 3, pal.accent);
        } else if (active && inside(ed, tx, ty, tw, 30)) {
            drawHoverFill(p, tx, ty + 2, tw, 27, 5);
        }
        p.setBold(current);
        p.text(tx + 11, ty + 20, d.tabs[i], 12, 0, current ? pal.text : pal.textSecondary);
        p.setBold(false);
        if (active) ed.addHit(tx, ty, tw, 30, "dlg:tab:" + std::to_string(i), "");
        // Framed tabs overlap by one pixel, so neighbours share an edge.
        tx += tw + (pal.framedStyle ? -1 : 4);
    }
    (void)g;
}

// The footer is drawn under a popup too (a field's list leaves it in view); only the top dialog's
// buttons answer the pointer.
void drawButtonsRow(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    const double by = d.y + d.height - 48;
    const bool framed = pal.framedStyle;
    const double bw = framed ? 92 : 100, bh = framed ? 26 : 32, step = framed ? 100 : 108;
    const double top = framed ? by + 3 : by;
    if (!framed) p.fillRect(d.x, by - 8, d.width, 1, pal.rule);
    // Buttons are placed from the right: Apply, Cancel, then OK, and a button that is absent
    // leaves its place to the next. In a plain dialog 600 wide with all three, they start at 486,
    // 378 and 270.
    double bx = d.x + d.width - (framed ? 108 : 114);
    if (d.showApply) {
        ed.dialogButton(p, bx, top, bw, bh, "Aplicar", "dlg:apply", false, "Aplica sem fechar a janela",
                        active);
        bx -= step;
    }
    if (!d.cancelLabel.empty()) {
        ed.dialogButton(p, bx, top, bw, bh, d.cancelLabel, "dlg:cancel", false, "Esc", active);
        bx -= step;
    }
    ed.dialogButton(p, bx, top, bw, bh, d.okLabel, "dlg:ok", true, "Enter", active);
    if (!d.preview) {
        p.text(d.x + 20, by + 21, "Tab = proximo campo", 11, 0, pal.textDim);
        return;
    }
    // After the OK button bx is not moved on, so this is the room to its left less a margin of 20
    // on both sides: 230 in the case of OK at 270. With no room the preview is not called.
    const double sw = bx - d.x - 40;
    if (sw <= 0) return;
    fillRoundRect(p, d.x + 20, by - 2, sw, 36, 5, pal.inputFill);
    strokeRoundRect(p, d.x + 20, by - 2, sw, 36, 5, pal.inputBorder, 1);
    p.pushClip(d.x + 20, by - 2, sw, 36);
    d.previewFill = pal.inputFill;
    // Called through a copy, so a callback that assigns d.preview does not destroy the function it
    // is running in. previewFill is set beforehand, so the callback can read the colour it is
    // painting on.
    auto call = d.preview;
    call(ed, p, d, d.x + 20, by - 2, sw, 36);
    p.popClip();
}

void drawForm(Editor& ed, Painter& p, Dialog& d, bool active) {
    const UiPalette& pal = uiPalette();
    layOutWidth(ed, p, d);
    FormGeometry g;
    // row keeps the rows of the current tab, while the loop raises g.rows to the tallest tab.
    // rowsOf resets the count it is given, so each tab is counted from zero.
    std::vector<int32_t> row = rowsOf(d, d.currentTab, g.rows);
    for (size_t t = 0; t < d.tabs.size(); ++t) {
        int32_t n = 0;
        rowsOf(d, int32_t(t), n);
        g.rows = std::max(g.rows, n);
    }
    // 56 clears the title bar, 78 a subtitle as well; a strip of tabs takes 40 more and the header
    // of the property grid 28. A subtitle with a strip therefore gives 118.
    g.top = (d.subtitle.empty() ? 56 : 78) + (!d.tabs.empty() && !d.sideTabs ? 40 : 0) +
        (pal.framedStyle && d.sideTabs ? 28 : 0);
    // The flat list takes 34 pixels a tab, the framed tree 24 a line.
    const bool tree = d.sideTabs && pal.framedStyle;
    double sideNeed = !d.sideTabs ? 0 : tree ? 24.0 * double(treeLines(d)) - 16 : 34.0 * double(d.tabs.size()) + 12;
    const double H = ed.windowHeight;
    double height = g.top + std::max(sideNeed, g.rows * 36.0 + 64 + d.panelHeight);
    // Rows shrink from 36 first, but not under 32; what still does not fit is scrolled. In a
    // window 600 high with top at 56 and no side tabs or panel, 14 rows shrink to about 33.1 and
    // fill the 584 allowed exactly, while 20 rows stop at 32, would need 760, and scroll inside
    // the 584.
    if (height > H - 16 && g.rows > 0) {
        g.rowHeight = std::max(32.0, (H - 16 - g.top - 64 - d.panelHeight) / g.rows);
        if (d.sideTabs && !tree) sideNeed = 28.0 * double(d.tabs.size()) + 12;
        height = std::min(H - 16, g.top + std::max(sideNeed, g.rows * g.rowHeight) + 64 + d.panelHeight);
    }
    // Has to come before anything is placed, because it writes d.x, d.y and d.height, from which
    // the positions below are taken.
    ed.drawDialogFrame(p, d, height, iconKeyFor(d.command));

    if (!d.subtitle.empty())
        p.text(d.x + 20, d.y + 66, elideText(p, d.subtitle, 12, d.width - 40), 12, 0, pal.textSecondary);
    drawTabs(ed, p, d, g, active);

    g.x0 = d.sideTabs ? d.x + 200 : d.x;
    g.cw = d.sideTabs ? d.width - 200 : d.width;
    g.labelX = g.x0 + 20;
    double widest = 0;
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (row[i] >= 0 && inputKind(d.fields[i].kind)) widest = std::max(widest, p.textWidth(d.fields[i].label, 12.5));
    // Labels get 34 percent of the width, or the widest label plus 18 if that is more, but the cap
    // leaves at least 200 for the value. With cw = 500 and a widest label of 190 the label column
    // is 208 and the value 250.
    const double lw = std::min(std::max(0.34 * g.cw, widest + 18), g.cw - 242);
    g.valueX = g.labelX + lw;
    g.valueWidth = g.cw - 20 - lw - 22;
    g.contentTop = d.y + g.top + (d.sideTabs ? 4 : 0);

    int32_t shownRows = 0;
    for (int32_t r : row) shownRows = std::max(shownRows, r + 1);
    // A form with a panel does not scroll: maxScroll stays 0 and the rows are drawn unclipped.
    // Otherwise the half pixel of tolerance keeps rounding from making a form that just fits
    // scrollable.
    if (d.panelHeight <= 0) {
        g.visible = std::max(g.rowHeight, d.y + d.height - 64 - g.contentTop);
        const double content = shownRows * g.rowHeight;
        // Rows that do not all fit leave a strip under them for the chevron, so that it never
        // lies over a field.
        if (content > g.visible + 0.5) g.visible = std::max(g.rowHeight, g.visible - kMoreBelowStrip);
        g.maxScroll = content > g.visible + 0.5 ? content - g.visible + 2 : 0;
        // The view follows the keyboard focus when it moves to another field.
        const bool focusHere = active && ed.inlineEdit->mode == 3;
        // The view is moved when the focused dialog or field differs from the one seen in the last
        // frame. Doing so in every frame would pull the form back to the focused field whenever
        // the user scrolled away from it.
        if (focusHere && (ed.inlineEdit->seenDialog != &d || ed.inlineEdit->seenField != ed.inlineEdit->field) &&
            g.maxScroll > 0) {
            const size_t fi = size_t(std::atoi(ed.inlineEdit->field.c_str()));
            // The focused field may be on another tab, where its row is -1, and then the scroll
            // stays. Otherwise it moves by the least that shows the row: with rows of 32, 320
            // visible and no scroll, row 12 starts at 384 and sets the scroll to 96.
            if (fi < row.size() && row[fi] >= 0) {
                const double rt = row[fi] * g.rowHeight;
                if (rt < d.scroll) d.scroll = rt;
                else if (rt + g.rowHeight > d.scroll + g.visible) d.scroll = rt + g.rowHeight - g.visible;
            }
        }
        // A switch to a shorter tab or a taller window can leave the old offset beyond the new
        // end.
        d.scroll = std::clamp(d.scroll, 0.0, g.maxScroll);
    } else {
        g.visible = shownRows * g.rowHeight;
    }
    if (active) {
        // Cleared when no field is being edited, so that going back to the same field later counts
        // as a move and brings it into view again.
        ed.inlineEdit->seenDialog = ed.inlineEdit->mode == 3 ? &d : nullptr;
        ed.inlineEdit->seenField = ed.inlineEdit->mode == 3 ? ed.inlineEdit->field : std::string();
    }

    g.grid = pal.framedStyle && d.sideTabs;
    if (g.grid) drawPropertyGrid(p, d, g.x0, g.cw, g.contentTop, g.valueX);
    const double shift = g.maxScroll > 0 ? d.scroll : 0;
    // Regions registered by the rows are limited to the visible part. The former limit has to
    // return before the panel and the buttons are drawn, since they lie outside it.
    const Box savedClip = ed.hitClip;
    if (g.maxScroll > 0) {
        p.pushClip(g.x0, g.contentTop, g.cw, g.visible);
        ed.hitClip = {g.x0, g.contentTop, g.x0 + g.cw, g.contentTop + g.visible};
        g.clipped = true;
    }
    for (size_t i = 0; i < d.fields.size(); ++i) {
        if (row[i] < 0) continue;
        const double fy = g.contentTop + row[i] * g.rowHeight - shift;
        // Rows fully outside are skipped; one that is partly visible is still drawn and left to
        // the clip.
        if (g.maxScroll > 0 && (fy + g.rowHeight < g.contentTop || fy > g.contentTop + g.visible)) continue;
        drawField(ed, p, d, i, fy, g, active);
    }
    if (g.maxScroll > 0) {
        p.popClip();
        ed.hitClip = savedClip;
        drawListScrollSign(p, g.x0 + g.cw, g.contentTop, g.visible, d.scroll, shownRows * g.rowHeight, g.x0 + g.cw / 2);
    }
    // A frame that only finds a floating window's size shows nothing of it: a panel (a preview
    // taking seconds, or one that says so on its first frame) waits for the frame that is shown.
    if (d.panel && d.panelHeight > 0 && !ed.toolWindows->measuring) {
        // Placed under g.rows, the count of the tallest tab, so the panel stays where it is when
        // the tab changes.
        auto call = d.panel;
        call(ed, p, d, d.x + 20, g.contentTop + g.rows * g.rowHeight + 6, d.width - 40, d.panelHeight - 12, active);
    }
    drawButtonsRow(ed, p, d, active);
}

} // namespace

void Editor::dialogButton(Painter& p, double x, double y, double w, double h, const std::string& label,
                          const std::string& action, bool isDefault, const std::string& tooltip,
                          bool interactive) {
    // Without interactive the button is drawn but neither lights up nor registers a region, as the
    // footer under an open popup needs.
    const UiPalette& pal = uiPalette();
    const bool hot = interactive && inside(*this, x, y, w, h);
    drawButtonFace(p, x, y, w, h, hot, isDefault, false);
    const double tw = p.textWidth(label, 12.5);
    p.text(x + (w - tw) / 2, y + h / 2 + 4.5, label, 12.5, 0,
           isDefault && !pal.framedStyle ? rgba(255, 255, 255) : pal.text);
    if (interactive) addHit(x, y, w, h, action, tooltip);
}

void Editor::drawDialogFrame(Painter& p, Dialog& d, double h, const std::string& iconKey) {
    const double W = windowWidth, H = windowHeight;
    // Kept in the dialog because code outside this drawing pass reads it, such as the paging of a
    // list in dialogAction.
    d.height = h;
    // Centred plus the distance dragged, with at least 40 left inside the window. A dialog 400
    // wide in a window of 1000 starts at 300 and can go from -360 to 960.
    d.x = std::round(std::clamp((W - d.width) / 2 + d.dragX, 40 - d.width, W - 40));
    // Kept under the top band if the height allows, else centred over it. With H = 700, h = 600
    // and a band of 100, y0 would be 110 and the bottom 710, past 692, so it becomes 50.
    double y0 = std::max((H - h) / 2, layout.topBandHeight + 10);
    if (y0 + h > H - 8) y0 = std::max((H - h) / 2, 8.0);
    // The top edge stays between 0 and H - 44, the height of the title bar, so the bar can still
    // be grabbed after any drag.
    d.y = std::round(std::clamp(y0 + d.dragY, 0.0, std::max(H - 44, 0.0)));
    drawWindowFrame(*this, p, d.x, d.y, d.width, h, d.title, iconKey, true, "dlg:cancel");
}

void drawWindowFrame(Editor& ed, Painter& p, double x, double y, double w, double h, const std::string& title,
                     const std::string& iconKey, bool interactive, const std::string& closeAction) {
    const UiPalette& pal = uiPalette();
    auto hot = [&](double hx, double hy, double hw, double hh) { return interactive && inside(ed, hx, hy, hw, hh); };
    // During a drag the grip stays lit even if the pointer has left the title bar.
    const bool dragArea = hot(x, y, w - 40, 44) || (interactive && ed.mouseDrag.dialog);
    if (pal.framedStyle) {
        // The shadow is built from the outermost ring inward with alphas 18, 26, 34 and 42. The
        // layers overlap, so it darkens towards the frame.
        for (int i = 4; i >= 1; --i)
            fillRoundRect(p, x - i + 2, y - i + 4, w + 2 * i - 2, h + 2 * i - 2, i + 8, rgba(0, 0, 0, 50 - 8 * i));
        fillRoundRect(p, x, y, w, h, 7, rgba(70, 92, 125));
        fillRoundRect(p, x + 1, y + 1, w - 2, h - 2, 6, rgba(187, 208, 234));
        // Strips 1.6 high at steps of one pixel overlap, which hides seams between them. This loop
        // shades the upper part of the title bar, the next one the lower part.
        for (int i = 0; i < 17; ++i) {
            const double t = i / 16.0;
            p.fillRect(x + 2, y + 2 + i, w - 4, 1.6,
                       rgba(uint8_t(222 - 22 * t), uint8_t(235 - 15 * t), uint8_t(250 - 6 * t)));
        }
        for (int i = 0; i < 21; ++i) {
            const double t = i / 20.0;
            p.fillRect(x + 2, y + 19 + i, w - 4, 1.6,
                       rgba(uint8_t(182 + 8 * t), uint8_t(205 + 7 * t), uint8_t(235 + 5 * t)));
        }
        p.fillRect(x + 2, y + 40, w - 4, h - 42, rgba(190, 212, 240));
        p.fillRect(x + 7, y + 37, w - 14, h - 44, rgba(112, 130, 156));
        p.fillRect(x + 8, y + 38, w - 16, h - 46, rgba(240, 240, 240));
        drawIcon(p, iconKey, x + 14, y + 12, pal.text, pal.accent);
        if (hot(x, y, w - 60, 36) || (interactive && ed.mouseDrag.dialog))
            for (int k = 0; k < 3; ++k) {
                p.fillRect(x + w / 2 - 6 + 5 * k, y + 5, 2, 2, rgba(90, 120, 160));
                p.fillRect(x + w / 2 - 6 + 5 * k, y + 9, 2, 2, rgba(90, 120, 160));
            }
        // The pale copy goes first, one pixel lower and to the right, as a light edge behind the
        // dark title.
        p.text(x + 38, y + 25, title, 13.5, 0, rgba(255, 255, 255, 150));
        p.text(x + 37, y + 24, title, 13.5, 0, rgba(16, 24, 40));
        const bool closeHot = hot(x + w - 52, y + 1, 44, 20);
        fillRoundRect(p, x + w - 52, y + 1, 44, 20, 3, rgba(110, 40, 30));
        p.fillRect(x + w - 51, y + 2, 42, 8, closeHot ? rgba(250, 170, 150) : rgba(232, 160, 145));
        p.fillRect(x + w - 51, y + 10, 42, 10, closeHot ? rgba(210, 50, 20) : rgba(192, 55, 30));
        p.setPen(rgba(255, 255, 255), 2.2, false);
        p.line(x + w - 52 + 17, y + 1 + 5, x + w - 52 + 27, y + 1 + 14);
        p.line(x + w - 52 + 27, y + 1 + 5, x + w - 52 + 17, y + 1 + 14);
        if (interactive) ed.addHit(x + w - 52, y + 1, 44, 20, closeAction, "Fechar (Esc)");
        return;
    }
    fillRoundRect(p, x + 4, y + 6, w, h, 9, rgba(0, 0, 0, 110));
    fillRoundRect(p, x, y, w, h, 8, pal.panelFill);
    fillRoundRect(p, x, y, w, 44, 8, pal.barFill);
    // The header above is rounded at all four corners; this square strip fills in the lower two,
    // so the bar meets the body in a straight line.
    p.fillRect(x, y + 36, w, 8, pal.barFill);
    p.fillRect(x, y + 44, w, 1, pal.divider);
    drawIcon(p, iconKey, x + 16, y + 14, pal.text, pal.accent);
    for (int k = 0; k < 3; ++k) {
        const uint32_t c = dragArea ? pal.accent : rgba(110, 118, 130);
        p.fillRect(x + w / 2 - 6 + 5 * k, y + 5, 2, 2, c);
        p.fillRect(x + w / 2 - 6 + 5 * k, y + 9, 2, 2, c);
    }
    p.setBold(true);
    p.text(x + 42, y + 27, title, 14, 0, pal.text);
    p.setBold(false);
    const double cx = x + w - 34, cy = y + 10;
    if (hot(cx, cy, 24, 24)) fillRoundRect(p, cx, cy, 24, 24, 4, rgba(190, 60, 50));
    p.setPen(pal.text, 1.6, false);
    p.line(cx + 7, cy + 7, cx + 17, cy + 17);
    p.line(cx + 17, cy + 7, cx + 7, cy + 17);
    if (interactive) ed.addHit(cx, cy, 24, 24, closeAction, "Fechar (Esc)");
}

void Editor::drawDialogs(Painter& p) {
    // In the dialog window a top popup with dialogs below belongs to the popup window; the popup
    // window shows the top popup alone.
    const bool popupAbove = !dialogs.empty() && isPopup(*dialogs.back()) && dialogs.size() > 1;
    for (size_t i = 0; i < dialogs.size(); ++i) {
        // The stack holds dialogs by pointer, so d stays valid if a callback opens another dialog
        // during drawing, but not if it closes this one.
        Dialog& d = *dialogs[i];
        const bool top = i + 1 == dialogs.size();
        if (toolWindows->drawTarget == 1 && top && popupAbove) break;
        if (toolWindows->drawTarget == 2 && !top) continue;
        const bool active = top;
        // If the loop stopped before a popup that belongs to another window, no dialog was active
        // in this pass and the regions are left as they were.
        if (active) hitRegions.clear(); // only the top dialog can be clicked
        // Dims once, under the lowest dialog. A lone popup does not dim the interface, and a
        // dialog drawn in a window of its own has nothing behind it to dim.
        if (i == 0 && !isPopup(d) && !toolWindows->drawingInWindow)
            p.fillRect(0, 0, windowWidth, windowHeight, rgba(8, 10, 14, 45));
        switch (d.kind) {
        case 0: drawForm(*this, p, d, active); break;
        case 2: drawColorPicker(*this, p, d, active); break;
        case 3: drawListPopup(*this, p, d, active); break;
        case 6: drawContextMenu(*this, p, d, active); break;
        case 1: drawLayerManager(*this, p, d, active); break;
        case 5: drawOsnapMenu(*this, p, d, active); break;
        case 7: editorHooks().paintTableWindow(*this, p, d, active); break;
        default: break; // kind 4 is drawn by nobody
        }
    }
}

} // namespace kz
