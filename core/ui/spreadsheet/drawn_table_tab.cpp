// Tab 10 "Tabela": one drawn table as a grid (its title line, header line and body rows), every
// write stored in its definition and the table redrawn at once; and the tab's toolbar.
#include <algorithm>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/document/text/number_text.h"
#include "core/document/text/text_metrics.h"
#include "core/paint/rgba.h"
#include "core/tables/insert_table.h"
#include "core/tables/window/table_window_state.h"
#include "core/ui/spreadsheet/design_toolbar.h"
#include "core/ui/spreadsheet/grid_cache.h"
#include "core/ui/spreadsheet/grid_tabs.h"
#include "core/ui/spreadsheet/table_toolbar.h"
#include "core/ui/theme/ui_theme.h"

namespace kz {

namespace {

bool chosenTable(const Editor& ed, TableSpec& table) { return storedTable(ed, ed.tableWindow->chosenTableId, table); }

// The table drawn again with the change, where the user put it and as the user left it; one that
// cannot be is left as it was, and so is its definition, and the user is told why.
void redrawTable(Editor& ed, int32_t id, const TableSpec& t) {
    std::string why;
    if (!updateTable(ed, id, &t, &why) && !why.empty())
        ed.warn("Tabela não alterada, ficou como estava: " + why + ".");
}

// The chosen table as the cells read it: parsed once for a state of the document, so that a
// paint reads the stored text once and not once per cell. Null when it does not read.
const TableSpec* chosenTableRead(Editor& ed) {
    GridCache& cache = gridCache(ed);
    const int32_t id = ed.tableWindow->chosenTableId;
    if (!cache.tableKnown || cache.tableId != id) {
        cache.tableKnown = true;
        cache.tableId = id;
        cache.tableRead = storedTable(ed, id, cache.table);
    }
    return cache.tableRead ? &cache.table : nullptr;
}

// A header or body text may need a wider column: as wide as it is drawn, in text heights, and a
// margin.
void widen(TableSpec& t, size_t col, const std::string& text) {
    t.widths[col] = std::max(t.widths[col], textWidth(text, 1) + 1.2);
}

// The change to the chosen table, stored and redrawn; empty when the text changes nothing.
CellWrite tableWrite(Editor& ed, int32_t row, int32_t col, const std::string& text) {
    TableSpec t;
    if (!chosenTable(ed, t) || col < 0 || size_t(col) >= t.widths.size()) return {};
    const size_t c = size_t(col);
    if (row == 0 && col == 0) {
        t.title = text;
    } else if (row == 0 && col == 1) {
        double h = 0;
        if (!cellNumber(text, h) || !(h > 0) || h > kTableMaxTextHeight) return {};
        t.textHeight = h;
    } else if (row == 1) {
        t.headers.resize(t.widths.size());
        t.headers[c] = text;
        widen(t, c, text);
    } else if (row >= 2 && size_t(row - 2) < t.rows.size()) {
        std::vector<std::string>& cells = t.rows[size_t(row - 2)];
        cells.resize(t.widths.size());
        cells[c] = text;
        widen(t, c, text);
    } else {
        return {};
    }
    if (t.widths[c] > kTableMaxWidth) return {}; // the stored table would not read back
    Editor* e = &ed;
    const int32_t id = ed.tableWindow->chosenTableId;
    return [e, id, t] { redrawTable(*e, id, t); };
}

void pickTable(Editor& ed, Dialog& d) {
    const std::vector<TableEntry> tables = listTables(ed);
    if (tables.empty()) {
        ed.warn("Nenhuma tabela no desenho.");
        return;
    }
    std::vector<std::string> labels;
    std::vector<int32_t> ids;
    for (const TableEntry& t : tables) {
        labels.push_back(t.label);
        ids.push_back(t.id);
    }
    const Dialog* window = &d;
    ed.openListPopup(
        std::min(ed.windowWidth - 260, ed.cursorScreen.x - 20), ed.cursorScreen.y + 8, 250, labels,
        [window, ids](Editor& e, int32_t i) {
            Dialog* held = tableWindowOf(e, window);
            if (!held || i < 0 || size_t(i) >= ids.size()) return;
            e.tableWindow->chosenTableId = ids[size_t(i)];
            held->selected = -1;
            held->scroll = 0;
        },
        -1);
}

} // namespace

GridTab drawnTableTab(Editor& ed) {
    GridTab t;
    TableSpec table;
    if (!chosenTable(ed, table)) {
        t.hint = "Nenhuma tabela escolhida (NOVATABELA cria uma)";
    } else {
        for (size_t i = 0; i < table.widths.size(); ++i)
            t.columns.push_back({"Coluna " + std::to_string(i + 1), 120, kGridText, {}});
        t.rows = int32_t(table.rows.size()) + 2;
        t.hint = "linha 1: titulo | altura do texto; linha 2: cabecalho";
    }
    Editor* e = &ed;
    // The cells read the stored table as it is now: a redraw in between is seen at once.
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const TableSpec* read = chosenTableRead(*e);
        if (!read || c < 0) return {};
        const TableSpec& s = *read;
        const size_t col = size_t(c);
        if (r == 0) return c == 0 ? s.title : c == 1 ? formatComma(s.textHeight, 2) : std::string();
        if (r == 1) return col < s.headers.size() ? s.headers[col] : std::string();
        const size_t body = size_t(r - 2);
        return body < s.rows.size() && col < s.rows[body].size() ? s.rows[body][col] : std::string();
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) { return tableWrite(*e, r, c, text); };
    t.cellColor = [](int32_t r, int32_t) -> uint32_t {
        const bool framed = uiPalette().framedStyle;
        if (r == 0) return framed ? rgba(170, 100, 0) : rgba(255, 200, 90);
        if (r == 1) return framed ? rgba(20, 90, 180) : rgba(120, 190, 255);
        return 0;
    };
    t.buttons = {
        {"Escolher tabela", "tb:tpick"}, {"+ Linha", "tb:add"}, {"Excluir linha", "tb:del"}, {"+ Coluna", "tb:tcol+"},
        {"- Coluna", "tb:tcol-"},        {"Subir", "tb:up"},    {"Descer", "tb:down"},       {"Texto +", "tb:tth+"},
        {"Texto -", "tb:tth-"},          {"Zoom", "tb:zoom"}};
    return t;
}

void drawnTableAction(Editor& ed, Dialog& d, const std::string& action) {
    if (action == "tb:tpick") {
        pickTable(ed, d);
        return;
    }
    TableSpec t;
    if (!chosenTable(ed, t)) {
        ed.print("Escolha uma tabela (botao Escolher tabela).");
        return;
    }
    const int32_t id = ed.tableWindow->chosenTableId;
    if (action == "tb:zoom") {
        Box box;
        for (const Entity& e : std::as_const(ed.doc).entities)
            if (e.group == id) box.add(entityExtents(e));
        if (!box.valid()) return;
        const double m = 0.1 * std::max(box.xmax - box.xmin, box.ymax - box.ymin);
        ed.closeDialog();
        ed.enterSpace(-1);
        ed.zoomWindow({box.xmin - m, box.ymin - m}, {box.xmax + m, box.ymax + m});
        return;
    }
    const int32_t body = int32_t(t.rows.size());
    const int32_t row = d.selected - 2;
    const bool valid = row >= 0 && row < body;
    const size_t n = t.widths.size();
    int32_t select = d.selected;
    if (action == "tb:add") {
        const int32_t at = valid ? row + 1 : body;
        t.rows.insert(t.rows.begin() + at, std::vector<std::string>(n));
        select = at + 2;
    } else if (action == "tb:del") {
        if (!valid) {
            ed.print("Selecione uma linha de dados (clique no numero da linha).");
            return;
        }
        t.rows.erase(t.rows.begin() + row);
        select = -1;
    } else if (action == "tb:tcol+") {
        t.widths.push_back(10);
        t.headers.resize(n);
        t.headers.push_back("COLUNA " + std::to_string(n + 1));
        for (std::vector<std::string>& cells : t.rows) cells.resize(n + 1);
    } else if (action == "tb:tcol-") {
        if (n < 2) return;
        t.widths.pop_back();
        t.headers.resize(n - 1);
        for (std::vector<std::string>& cells : t.rows) cells.resize(n - 1);
    } else if (action == "tb:up") {
        if (!valid || row < 1) return;
        std::swap(t.rows[size_t(row)], t.rows[size_t(row - 1)]);
        select = row - 1 + 2;
    } else if (action == "tb:down") {
        if (!valid || row + 1 >= body) return;
        std::swap(t.rows[size_t(row)], t.rows[size_t(row + 1)]);
        select = row + 1 + 2;
    } else if (action == "tb:tth+" || action == "tb:tth-") {
        const double h = action == "tb:tth+" ? t.textHeight * 1.2 : t.textHeight / 1.2;
        if (!(h > 0) || h > kTableMaxTextHeight) return;
        t.textHeight = h;
    } else {
        return;
    }
    ed.pushUndo();
    redrawTable(ed, id, t);
    d.selected = select;
    if (action == "tb:add") d.scroll = std::max(0.0, 24.0 * select - 200);
}

} // namespace kz
