// A property row of the right panel's grid, with in-place editing of its value.
#include "core/ui/toolspace/property_row.h"

#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/paint/painter.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/toolspace_rows.h"

namespace kz {

// Paints one label and value row, registers its click area and returns where the next row starts.
// The same call draws either the plain value or the edit box, depending on whether the editor's
// shared inlineEdit state names this row's key. It keeps no state, so a caller stacks rows by
// passing each returned y to the next call.
double drawPropertyRow(Editor& ed, Painter& p, double X, double Y, double W, const PropertyGridRow& row) {
    const UiPalette& pal = uiPalette();
    // While a property value is edited, inlineEdit->field holds its key.
    const bool editing = ed.inlineEdit->mode == 2 && ed.inlineEdit->field == row.key;
    const bool live = !row.key.empty() || !row.action.empty();
    const Vec2 m = ed.cursorScreen;
    if (live && m.x >= X && m.x <= X + W && m.y >= Y && m.y <= Y + 24) fillRoundRect(p, X, Y, W, 24, 4, pal.rowHover);
    p.text(X + 6, Y + 16.5, row.label, 12, 0, pal.textSecondary);
    // The value column starts at 44% of the width: for W = 300 it begins at X + 132 and is 168
    // wide.
    const double vx = X + 0.44 * W, vw = 0.56 * W;
    if (editing) {
        fillRoundRect(p, vx, Y + 1, vw - 4, 22, 4, pal.inputFill);
        strokeRoundRect(p, vx, Y + 1, vw - 4, 22, 4, pal.accent, 1.5);
        AccentSuppressScope raw; // what the user types is shown as typed
        const double tw = p.textWidth(ed.inlineEdit->text, 12);
        // The highlight goes down before the text because it must lie behind it.
        if (ed.inlineEdit->replace) fillRoundRect(p, vx + 5, Y + 4, tw + 4, 16, 3, pal.selection);
        p.text(vx + 7, Y + 16.5, ed.inlineEdit->text, 12, 0, pal.text);
        p.fillRect(vx + 8 + tw, Y + 5, 1.6, 14, pal.text);
    } else {
        double vt = vx + 6;
        // True when the alpha byte is not zero, so opaque black 0xFF000000 gets a swatch while
        // 0x00FF0000 does not.
        if (row.swatch > 0xFFFFFFu) {
            fillRoundRect(p, vt, Y + 6, 18, 12, 3, row.swatch);
            vt += 24;
        }
        // The 18 held back keeps the text clear of the mark at the right. With a column of 168 the
        // value gets 144, or 120 beside a swatch.
        const std::string shown = fitText(p, row.value, 12, vw - (vt - vx) - 18, 3, kCutMark);
        const uint32_t ink = live ? pal.text : pal.framedStyle ? pal.textDim : paletteRgb(170, 176, 186);
        p.text(vt, Y + 16.5, shown, 12, 0, ink);
        const double R = X + W;
        if (!row.action.empty()) {
            p.setPen(pal.textSecondary, 1.3, false);
            p.polyline({{R - 18, Y + 10}, {R - 14, Y + 14}, {R - 10, Y + 10}}, false);
        } else if (!row.key.empty()) {
            p.setPen(pal.textDim, 1, false);
            p.line(R - 16, Y + 17, R - 9, Y + 10);
        }
    }
    // The key is tested first, so a row with both edits in place. The action carries the full
    // value, not the shortened text on screen.
    if (!row.key.empty()) ed.addHit(X, Y, W, 24, "rp:prop:" + row.key + "=" + row.value, "Clique para editar");
    else if (!row.action.empty()) ed.addHit(X, Y, W, 24, row.action, "");
    return Y + 25;
}

} // namespace kz
