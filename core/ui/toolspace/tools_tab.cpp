// The Tools tab: the fixed command tree, tab headers and group headers that collapse, and rows
// that run their command line.
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/commands/shell/lisp_glue.h"
#include "core/document/editor/editor.h"
#include "core/document/text/accents.h"
#include "core/document/text/text.h"
#include "core/paint/painter.h"
#include "core/ui/icons/icons.h"
#include "core/ui/widgets/command_tooltip.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/tool_tree.h"
#include "core/ui/toolspace/toolspace_panel.h"
#include "core/ui/toolspace/toolspace_rows.h"
#include "core/ui/toolspace/toolspace_state.h"
#include "core/ui/widgets/widgets.h"

namespace kz {

namespace {

// Draws the fixed command table as collapsible tabs, groups and rows. drawToolsTab walks the flat
// table once and hands each piece to a helper that paints it and registers its click. Header
// clicks send "tog:" plus a key, and the same key is looked up in the shared toolCollapsed set to
// decide what is drawn; row clicks send "cmd:" plus the command line. The headers leave the
// vertical cursor to the caller, while a tool row advances it itself.
std::string firstWord(const std::string& line) { return line.substr(0, line.find(' ')); }

void drawTabHeader(ToolspaceRows& r, const ToolTabInfo& tab, bool collapsed) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    const double W = r.width, y = r.y;
    // Leaving early is harmless to the layout, because the caller adds the header's 32 whether or
    // not it was painted.
    if (!r.visible(30)) return;
    const bool hot = r.hovered(4, y, W - 9, 28);
    fillRoundRect(p, 6, y, W - 13, 28, 5, hot ? pal.headerHover : pal.headerFill);
    p.fillRect(6, y + 5, 3, 18, tab.color);
    p.setPen(pal.text, 1.5, false);
    if (collapsed) p.polyline({{19, y + 9}, {24, y + 14}, {19, y + 19}}, false);
    else p.polyline({{18, y + 11}, {22, y + 16}, {26, y + 11}}, false);
    p.setBold(true);
    p.text(34, y + 19, tab.name, 13, 0, pal.text);
    p.setBold(false);
    if (r.interactive) r.editor.addHit(6, y, W - 13, 28, std::string("tog:") + tab.name, "");
}

// The key is "tab/group", so groups of the same name under different tabs collapse separately.
void drawGroupHeader(ToolspaceRows& r, const std::string& key, const std::string& name, size_t count, bool collapsed) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    const double W = r.width, y = r.y;
    if (!r.visible(24)) return;
    if (r.hovered(14, y, W - 20, 22)) fillRoundRect(p, 14, y, W - 22, 22, 4, pal.rowHover);
    p.setPen(pal.textSecondary, 1.3, false);
    if (collapsed) p.polyline({{23, y + 7}, {27, y + 11}, {23, y + 15}}, false);
    else p.polyline({{22, y + 9}, {25.5, y + 13}, {29, y + 9}}, false);
    // Table texts are plain ASCII, so accents are put in first and the capitals are made from the
    // accented text.
    p.text(36, y + 15.5, upperUtf8(accentuate(name)), 10.5, 0, pal.panelLabel);
    const std::string n = std::to_string(count);
    p.text(W - 22 - p.textWidth(n, 10), y + 15.5, n, 10, 0, pal.textDim);
    if (r.interactive) r.editor.addHit(14, y, W - 22, 22, "tog:" + key, "");
}

void drawToolRow(ToolspaceRows& r, const ToolRow& row, uint32_t tabColor, bool lispRow) {
    const UiPalette& pal = uiPalette();
    Painter& p = r.painter;
    Editor& ed = r.editor;
    const double W = r.width, y = r.y;
    if (r.visible(26)) {
        const bool hot = r.hovered(22, y, W - 30, 25);
        const std::string command = row.command;
        // The row of the command the user sees running, as its card names it.
        const bool active = ed.activeCommand && firstWord(ed.runningCommandName()) == command;
        // The running command's fill takes precedence over the hover fill, though ink and label
        // still follow the mouse.
        if (active && pal.framedStyle) drawActiveFill(p, 22, y, W - 30, 25, 4);
        else if (active) fillRoundRect(p, 22, y, W - 30, 25, 4, 0xff78461eu);
        else if (hot) drawHoverFill(p, 22, y, W - 30, 25, 4);
        const uint32_t ink = hot ? pal.textOnAccent : pal.listIcon;
        drawIcon(p, lispRow ? "LISP" : iconKeyFor(command), 30, y + 4.5, ink, tabColor);
        const std::string label = fitText(p, row.label, 12.5, W - 66, 4, kCutMark);
        p.text(54, y + 17, label, 12.5, 0, hot ? pal.textOnAccent : pal.text);
        if (r.interactive) ed.addHit(22, y, W - 30, 25, "cmd:" + command, commandTooltip(command));
    }
    // Outside the visibility test, so rows scrolled out of view keep their height.
    r.y += 26;
}

} // namespace

// Relies on the table being ordered by tab and then by group, since i only moves forward. An open
// tab with one open group of three rows takes 32 + 24 + 78 + 4 + 4 = 142 units; a collapsed tab
// takes 32.
void drawToolsTab(ToolspaceRows& r) {
    const std::span<const ToolTabInfo> tabs = toolTabs();
    const std::span<const ToolTableRow> table = toolTableRows();
    const std::set<std::string>& collapsed = r.editor.toolspace->toolCollapsed;
    size_t i = 0;
    for (int32_t t = 0; t < int32_t(tabs.size()); ++t) {
        const ToolTabInfo& tab = tabs[size_t(t)];
        const bool tabCollapsed = collapsed.count(tab.name) != 0;
        drawTabHeader(r, tab, tabCollapsed);
        r.y += 32;
        while (i < table.size() && table[i].tab == t) {
            const std::string group = table[i].group;
            // The group's rows are the half-open range from i to end. Names are compared by
            // content, so equal texts at different addresses still form one group.
            size_t end = i;
            while (end < table.size() && table[end].tab == t && group == table[end].group) ++end;
            if (!tabCollapsed) {
                std::vector<ToolRow> rows;
                std::vector<std::string> routines;
                const bool lisp = std::string(tab.name) == "LISP" && group == "Rotinas";
                if (lisp) routines = lispCommandNames(r.editor);
                // Loaded routines replace the table's rows for this group. With none loaded the
                // fixed rows are used, and a placeholder with an empty command is dropped, so the
                // header can show 0.
                if (!routines.empty()) {
                    // ToolRow holds bare pointers into these strings, so routines must stay alive
                    // and unchanged until the rows are drawn.
                    for (const std::string& name : routines) rows.push_back({name.c_str(), name.c_str()});
                } else {
                    for (size_t k = i; k < end; ++k)
                        if (*table[k].row.command) rows.push_back(table[k].row);
                }
                const std::string key = std::string(tab.name) + "/" + group;
                const bool groupCollapsed = collapsed.count(key) != 0;
                drawGroupHeader(r, key, group, rows.size(), groupCollapsed);
                r.y += 24;
                if (!groupCollapsed) {
                    for (const ToolRow& row : rows) drawToolRow(r, row, tab.color, lisp);
                    r.y += 4;
                }
            }
            // Runs for a collapsed tab too: its groups are skipped rather than drawn, and without
            // this step the loop would not end.
            i = end;
        }
        if (!tabCollapsed) r.y += 4;
    }
}

} // namespace kz
