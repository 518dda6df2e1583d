// The Propriedades tab: the gathered rows drawn as a scrolling grid.
#include <algorithm>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/text.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/host/process_state.h"
#include "core/paint/painter.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/icons/icons.h"
#include "core/ui/widgets/command_tooltip.h"
#include "core/ui/panels/right/property_rows.h"
#include "core/ui/panels/right/right_panel_parts.h"
#include "core/ui/widgets/panel_text.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// All four edges count as inside, so a cursor exactly on the border shared by two rows is in both.
bool inside(const Editor& ed, double x, double y, double w, double h) {
    const Vec2 m = ed.cursorScreen;
    return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + h;
}

// Draws one 25 px row with the value column starting at 45% of the width. A row with neither key
// nor action gets no hover fill, a dimmed value and no hit area.
void drawRow(Editor& ed, Painter& p, const PropertyRow& r, double cx, double cw, double y) {
    const UiPalette& pal = uiPalette();
    const bool hot = (!r.key.empty() || !r.action.empty()) && inside(ed, cx, y, cw, 25);
    if (hot) drawHoverFill(p, cx, y, cw, 25, 3);
    const double vx = cx + cw * 0.45;
    p.text(cx + 4, y + 17, r.label, 11.5, 0, pal.textSecondary);
    // The inline edit is matched to its row by key, so the typed text stays with the row even when
    // the rows are gathered again or scrolled.
    const bool editing = ed.inlineEdit->mode == 2 && !r.key.empty() && ed.inlineEdit->field == r.key;
    if (editing) {
        drawInputBox(p, vx - 4, y + 2, cx + cw - vx + 4, 21, true, false);
        p.text(vx, y + 17, ed.inlineEdit->text, 11.5, 0, pal.text);
        p.fillRect(vx + 1 + p.textWidth(ed.inlineEdit->text, 11.5), y + 5, 1.4, 15, pal.text);
        // Leaving here means the row being edited registers no hit area for this frame.
        return;
    }
    double tx = vx;
    // A swatch whose top byte is zero means the row has none; otherwise the value starts 16 px
    // further right, and the width left for it below shrinks by as much.
    if ((r.swatch >> 24) != 0) {
        p.fillRect(vx, y + 7, 11, 11, r.swatch);
        tx += 16;
    }
    const std::string value = shortenToWidth(p, r.value, cx + cw - 4 - tx, 11.5, kCutMark, 4, 6);
    p.text(tx, y + 17, value, 11.5, 0, r.key.empty() && r.action.empty() ? pal.textDim : pal.text);
    // The hit carries the full value, not the shortened one drawn, because the editor starts from
    // this "key=value" text. A row with both a key and an action is treated as editable.
    if (!r.key.empty()) ed.addHit(cx, y, cw, 25, "rp:prop:" + r.key + "=" + r.value, "Clique para editar");
    else if (!r.action.empty()) ed.addHit(cx, y, cw, 25, r.action, "");
}

// The rows of the last gathering and what they were gathered from: hover and scroll redraw the
// panel often, the selection and the drawing change seldom.
struct PropertyRowsCache {
    uint64_t key = 0;
    // Needed beside the key, since a hash may itself be 0 and would then match a cache that was
    // never filled.
    bool filled = false;
    std::vector<PropertyRow> rows;
};

// Hashes what the rows depend on and gathers them again only when the hash differs. Any further
// input that gatherProperties comes to read must be added here, or the grid shows stale rows. The
// returned reference is to the cache's own list, which the next gathering replaces.
const std::vector<PropertyRow>& cachedProperties(const Editor& ed) {
    Fnv64 h;
    h.u64(uint64_t(reinterpret_cast<uintptr_t>(&ed.doc)));
    h.u64(ed.documentStamp);
    h.u64(uint64_t(ed.revision));
    // The count goes in ahead of the ids so that the variable-length run cannot be confused with
    // the fields hashed after it.
    h.i64(int64_t(ed.selection.size()));
    for (int32_t id : ed.selection) h.i64(id);
    h.f64(ed.polarInc);
    h.f64(ed.snapX);
    h.f64(ed.gridUnit);
    h.i64(ed.coordDec);
    h.i64(ed.doc.entities.size());
    h.f64(ed.doc.labelTextHeight());
    h.i64(ed.doc.utmZone);
    h.i64(ed.doc.utmSouth ? 1 : 0);
    // The cache sits in the process state, not in the editor, so the document's address in the key
    // keeps the rows of two documents apart.
    PropertyRowsCache& c = processCache<PropertyRowsCache>(processState().propertyRows);
    if (!c.filled || c.key != h.value) {
        c.rows = gatherProperties(ed);
        c.key = h.value;
        c.filled = true;
    }
    return c.rows;
}

} // namespace

// The band at the panel's bottom that says more rows follow below it.
constexpr double kMoreBand = 22;

// Draws and measures in one pass: y runs down through all the rows, even those outside the clip,
// and its final value gives the scroll limit that the next frame starts from.
void drawPropertiesTab(Editor& ed, Painter& p, double x, double w, double yc) {
    const UiPalette& pal = uiPalette();
    const double bottom = ed.windowHeight - ed.layout.statusBarHeight;
    const double cx = x + 10, cw = w - 20;
    // Under the band of rows that follow nothing is clicked (the limits are the last frame's).
    const bool more = ed.layout.rightPanelScroll + 0.5 < ed.layout.rightPanelScrollLimit;
    // The paint clip and the hit clip describe the same area, one as a size and the other as
    // corners, and must be changed together.
    p.pushClip(x + 1, yc, w - 2, bottom - yc - (more ? kMoreBand : 0));
    ed.hitClip = {x + 1, yc, x + w - 1, bottom - (more ? kMoreBand : 0)};
    double y = yc + 10 - ed.layout.rightPanelScroll;
    double bx = cx;
    bool inButtons = false;
    for (const PropertyRow& r : cachedProperties(ed)) {
        // Buttons share a line and do not move y themselves, so the first row of another kind has
        // to close that line.
        if (inButtons && r.kind != PropertyRow::Button) {
            y += 36;
            inButtons = false;
        }
        switch (r.kind) {
        case PropertyRow::Section: drawSectionHeader(p, cx, y, cw, r.label); break;
        case PropertyRow::Row:
            drawRow(ed, p, r, cx, cw, y);
            y += 25;
            break;
        case PropertyRow::Hint:
            y += 6;
            // The hint's height follows from its wrapping: three lines take 6 + 3 * 15 = 51 px.
            for (const std::string& line : wrapText(p, r.label, cw - 10, 11.5)) {
                p.text(cx + 6, y + 12, line, 11.5, 0, pal.textDim);
                y += 15;
            }
            break;
        case PropertyRow::Button: {
            if (!inButtons) bx = cx;
            inButtons = true;
            // Drops a seven-character prefix to get the command name; a button's action must be at
            // least that long, as substr throws beyond the end.
            const std::string command = r.action.substr(7);
            const double bw = p.textWidth(r.label, 11.5) + 34;
            if (bx + bw > cx + cw) {
                y += 30;
                bx = cx;
            }
            const bool hot = inside(ed, bx, y, bw, 26);
            const bool danger = command == "APAGAR";
            if (pal.framedStyle) drawButtonFace(p, bx, y, bw, 26, hot, false, false);
            else
                fillRoundRect(p, bx, y, bw, 26, 5,
                              hot ? (danger ? paletteRgb(180, 70, 60) : pal.hoverFill) : paletteRgb(48, 55, 66));
            drawIcon(p, iconKeyFor(command), bx + 6, y + 5, pal.text, danger ? pal.alertRed : pal.accent);
            p.text(bx + 26, y + 17.5, r.label, 11.5, 0, pal.text);
            ed.addHit(bx, y, bw, 26, r.action, commandTooltip(command));
            bx += bw + 6;
            break;
        }
        case PropertyRow::ClearBar: {
            const bool hot = inside(ed, cx, y, cw, 26);
            fillRoundRect(p, cx, y, cw, 26, 5,
                          hot                   ? pal.hoverFill
                              : pal.framedStyle ? pal.headerFill
                                                : paletteRgb(40, 46, 56));
            p.text(cx + (cw - p.textWidth(r.label, 11.5)) / 2, y + 17.5, r.label, 11.5, 0, pal.textSecondary);
            ed.addHit(cx, y, cw, 26, r.action, "");
            y += 34;
            break;
        }
        }
    }
    // A list that ends in buttons has no later row to close their line; without this the limit
    // would come out 36 px short.
    if (inButtons) y += 36;
    // Scrolled to the end, the band is gone and the last row sits 10 px above the bottom.
    ed.layout.rightPanelScrollLimit = std::max(0.0, y + ed.layout.rightPanelScroll - bottom + 10);
    // Adding the scroll back makes the limit independent of the current position: y = 650 at
    // scroll 50 with bottom 600 gives 110. When the list gets shorter the scroll is pulled back
    // here, which shows on the next frame because the rows are already drawn.
    ed.layout.rightPanelScroll = std::min(ed.layout.rightPanelScrollLimit, ed.layout.rightPanelScroll);
    // The band lies in the strip the clip may have left out, so the clip has to be lifted before
    // it is drawn.
    p.popClip();
    ed.hitClip = Box{};
    // Rows cut by the panel's bottom: a band says that more follows and where it is brought up.
    if (ed.layout.rightPanelScroll + 0.5 < ed.layout.rightPanelScrollLimit) {
        const double top = bottom - kMoreBand;
        p.fillRect(x + 1, top, w - 2, kMoreBand, pal.panelHeaderFill);
        p.fillRect(x + 1, top, w - 2, 1, pal.rule);
        p.setPen(pal.textSecondary, 1.5, false);
        p.polyline({{cx + 4, top + 9}, {cx + 8, top + 13}, {cx + 12, top + 9}}, false);
        p.text(cx + 20, top + 15, "mais abaixo - role com o mouse", 10.5, 0, pal.textSecondary);
    }
}

} // namespace kz
