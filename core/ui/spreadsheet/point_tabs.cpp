// Tabs 0 to 2: COGO points, point groups and point styles as spreadsheets.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/point_group_count.h"
#include "core/document/model/point_numbers.h"
#include "core/document/text/number_text.h"
#include "core/document/text/typed_values.h"
#include "core/geometry/base/coordinate_range.h"
#include "core/ui/spreadsheet/grid_cache.h"
#include "core/ui/spreadsheet/grid_tabs.h"

namespace kz {

namespace {

// The position in this table is the stored marker value, 0 to 7, for both showing and writing.
// Reordering the names would change what existing styles display.
const char* const kSymbolNames[] = {"Ponto",       "X",        "Cruz +",    "Circulo",
                                    "Circulo + X", "Quadrado", "Triangulo", "Circulo + cruz"};
// The position is the stored size unit. The setter of the size column compares with these words
// directly, so a changed word has to be changed there too.
const char* const kSizeModes[] = {"Pixels", "Anotativo", "Unidades"};

std::string checkText(bool on) { return on ? "1" : "0"; }

// The first group, in document order, that is not an all-points group and holds the point.
const PointGroup* ownGroupOf(const Document& d, const CogoPoint& p) {
    for (const PointGroup& g : d.pointGroups)
        if (!g.allPoints && g.contains(p)) return &g;
    return nullptr;
}

} // namespace

bool cellNumber(const std::string& text, double& out) { return parseNum(text, out); }

// Rows here are not point indexes: they pass through the filtered row list, which the cell and
// write functions share.
GridTab pointsTab(Editor& ed, const std::string& filter) {
    GridCache& cache = gridCache(ed);
    // The cache holds the list of one filter at a time, so a different filter replaces it even
    // though the document is unchanged. The separate flag tells an unfilled cache from one filled
    // for the empty filter.
    if (!cache.pointRowsKnown || cache.pointRowsFilter != filter) {
        cache.pointRows = std::make_shared<const std::vector<int32_t>>(pointRowsOfGroup(ed, filter));
        cache.pointRowsFilter = filter;
        cache.pointRowsKnown = true;
    }
    // The grid takes its own share of the list. Should the cache be emptied or refilled for
    // another filter while this grid is in use, its rows stay alive and unchanged.
    const std::shared_ptr<const std::vector<int32_t>> rows = cache.pointRows;
    // The all-points groups are left out, in line with ownGroupOf, which passes over them:
    // belonging to one is not a choice made for a single point.
    std::vector<std::string> groups{"(nenhum)"};
    for (const PointGroup& g : ed.doc.pointGroups)
        if (!g.allPoints) groups.push_back(g.name);

    GridTab t;
    t.columns = {{"N.", 64, kGridNumber, {}},       {"E (X)", 124, kGridNumber, {}},
                 {"N (Y)", 124, kGridNumber, {}},   {"Cota (Z)", 92, kGridNumber, {}},
                 {"Descricao", 150, kGridText, {}}, {"Grupo", 130, kGridChoice, groups},
                 {"Estilo", 120, kGridReadOnly, {}}};
    t.rows = int32_t(rows->size());
    Editor* e = &ed;
    t.cell = [e, rows](int32_t r, int32_t c) -> std::string {
        // Goes from row to point index: with a filter that leaves points 4 and 9, row 1 shows the
        // point at index 9.
        const CogoPoint& p = e->doc.points[size_t((*rows)[size_t(r)])];
        switch (c) {
        case 0: return std::to_string(p.number);
        case 1: return formatComma(p.easting, e->coordDec);
        case 2: return formatComma(p.northing, e->coordDec);
        case 3: return formatComma(p.elevation, e->coordDec);
        case 4: return p.description;
        case 5: {
            // A point can match several groups; the first in the list is shown, so reordering the
            // groups can change this text without the point being edited.
            const PointGroup* g = ownGroupOf(e->doc, p);
            return g ? g->name : "(nenhum)";
        }
        case 6: return e->doc.pointStyleOf(p).name;
        default: return {};
        }
    };
    t.setCell = [e, rows, groups](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t((*rows)[size_t(r)]);
        // The row list belongs to the time the grid was built, so the index is checked against the
        // points of now before it is used.
        if (i >= e->doc.points.size()) return {};
        const CogoPoint& p = e->doc.points[i];
        double v = 0;
        switch (c) {
        case 0: {
            if (!cellNumber(text, v)) return {};
            // Point numbers name points in group ranges, reports and stake-out: two points of one
            // number would put the other one into this one's groups.
            const std::string refused = pointNumberRefusal(e->doc.points, v, &p);
            if (!refused.empty()) {
                e->warn(refused);
                return {};
            }
            // The fraction is cut off, so 12.7 means 12. The comparison that follows catches a
            // text that differs from the cell's but gives the same number, and no undo step is
            // made for it.
            const int32_t n = int32_t(std::trunc(v));
            if (n == p.number) return {};
            return [e, i, n] { e->doc.points[i].number = n; };
        }
        case 1:
        case 2:
        case 3:
            if (!cellNumber(text, v) || !inCoordinateRange(v)) return {};
            // The column travels with the write and picks the coordinate when it runs: 1 easting,
            // 2 northing, 3 elevation. The point is looked up again by index, not held by
            // reference.
            return [e, i, c, v] {
                CogoPoint& q = e->doc.points[i];
                (c == 1 ? q.easting : c == 2 ? q.northing : q.elevation) = v;
            };
        case 4: return [e, i, text] { e->doc.points[i].description = text; };
        case 5:
            // The text must be one of the choices copied when the grid was built, which include
            // "(nenhum)".
            if (std::find(groups.begin(), groups.end(), text) == groups.end()) return {};
            return [e, i, text] {
                // The group move takes the point's number, not its index, and the number is read
                // when the write runs. "(nenhum)" is a display text and goes in as an empty group
                // name.
                e->doc.movePointToGroup(e->doc.points[i].number, text == "(nenhum)" ? std::string() : text);
            };
        default: return {};
        }
    };
    t.buttons = {
        {"+ Ponto", "tb:add"}, {"Excluir", "tb:del"}, {"Zoom", "tb:zoom"}, {"Selecionar no desenho", "tb:select"}};
    t.hint = filter.empty() ? "Clique numa celula para editar. Enter confirma, Tab vai para a proxima coluna."
                            : "Mostrando so o grupo " + filter + ".";
    return t;
}

GridTab groupsTab(Editor& ed) {
    // "(padrao)" is the display text of an empty style name. The cell turns empty into this word
    // and the setter turns it back, so the word itself does not reach the document.
    std::vector<std::string> styles{"(padrao)"};
    for (const PointStyle& s : ed.doc.pointStyles) styles.push_back(s.name);
    GridTab t;
    t.columns = {
        {"Nome", 140, kGridText, {}},       {"Todos", 54, kGridCheck, {}},     {"Numeros", 120, kGridText, {}},
        {"Descricoes", 120, kGridText, {}}, {"Excluir n.", 92, kGridText, {}}, {"Estilo", 130, kGridChoice, styles},
        {"Visivel", 58, kGridCheck, {}},    {"Rotulos", 60, kGridCheck, {}},   {"Pontos", 64, kGridReadOnly, {}}};
    t.rows = int32_t(ed.doc.pointGroups.size());
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const PointGroup& g = e->doc.pointGroups[size_t(r)];
        switch (c) {
        case 0: return g.name;
        case 1: return checkText(g.allPoints);
        case 2: return g.numberRanges;
        case 3: return g.descriptionPatterns;
        case 4: return g.excludedRanges;
        case 5: return g.styleName.empty() ? "(padrao)" : g.styleName;
        case 6: return checkText(g.visible);
        case 7: return checkText(g.showLabels);
        case 8: {
            GridCache& cache = gridCache(*e);
            // Counting goes through the points for a group, so it is done when a row is first
            // shown and then kept. -1 marks a group not yet counted, because 0 is a valid count.
            cache.groupCounts.resize(e->doc.pointGroups.size(), -1);
            int64_t& n = cache.groupCounts[size_t(r)];
            if (n < 0) n = int64_t(countGroupPoints(g, e->doc.points));
            return std::to_string(n);
        }
        default: return {};
        }
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        if (i >= e->doc.pointGroups.size()) return {};
        // Builds the write for any field: a pointer to member names the field and the value is
        // copied in. The group is found by index when the write runs, so no reference into the
        // vector is kept and the text may be gone by then.
        auto set = [e, i](auto member, auto value) -> CellWrite {
            return [e, i, member, value] { e->doc.pointGroups[i].*member = value; };
        };
        switch (c) {
        // An empty name is the one text refused in this tab's name column; CellWrite{} is an empty
        // function, which the caller reads as a refusal.
        case 0: return text.empty() ? CellWrite{} : set(&PointGroup::name, text);
        case 1: return set(&PointGroup::allPoints, text == "1");
        // Ranges and patterns are stored just as typed. They are interpreted when membership is
        // worked out, so this column does not refuse a text.
        case 2: return set(&PointGroup::numberRanges, text);
        case 3: return set(&PointGroup::descriptionPatterns, text);
        case 4: return set(&PointGroup::excludedRanges, text);
        case 5: return set(&PointGroup::styleName, text == "(padrao)" ? std::string() : text);
        case 6: return set(&PointGroup::visible, text == "1");
        case 7: return set(&PointGroup::showLabels, text == "1");
        default: return {};
        }
    };
    t.buttons = {{"+ Grupo", "tb:add"},
                 {"Excluir", "tb:del"},
                 {"Subir", "tb:up"},
                 {"Descer", "tb:down"},
                 {"Editar pontos do grupo", "tb:gpoints"},
                 {"Selecionar pontos", "tb:select"}};
    t.hint = "Numeros: 1-100,250  |  Descricoes: MARCO*;PV*  |  O primeiro grupo da lista que contem o ponto define "
             "estilo e visibilidade.";
    return t;
}

// Symbols and size units are shown as words but stored as table positions, while the color,
// decimals and size columns limit a typed number instead of refusing each one that is too large.
GridTab pointStylesTab(Editor& ed) {
    const std::vector<std::string> symbols(std::begin(kSymbolNames), std::end(kSymbolNames));
    const std::vector<std::string> modes(std::begin(kSizeModes), std::end(kSizeModes));
    GridTab t;
    t.columns = {{"Nome", 140, kGridText, {}},
                 {"Simbolo", 118, kGridChoice, symbols},
                 {"Tam.", 54, kGridNumber, {}},
                 {"Tamanho em", 110, kGridChoice, modes},
                 {"Cor", 54, kGridNumber, {}},
                 {"N.", 44, kGridCheck, {}},
                 {"Cota", 50, kGridCheck, {}},
                 {"Desc.", 50, kGridCheck, {}},
                 {"Casas", 54, kGridNumber, {}},
                 {"Alt. texto", 74, kGridNumber, {}},
                 {"Chave de descricao", 140, kGridText, {}}};
    t.rows = int32_t(ed.doc.pointStyles.size());
    Editor* e = &ed;
    t.cell = [e](int32_t r, int32_t c) -> std::string {
        const PointStyle& s = e->doc.pointStyles[size_t(r)];
        switch (c) {
        case 0: return s.name;
        // The clamp keeps a stored marker outside 0 to 7 from reading past the table: 12 shows as
        // the last name. The document's value is not altered by showing it.
        case 1: return kSymbolNames[std::clamp(s.marker, 0, 7)];
        case 2: return formatComma(s.size, 1);
        // Limited in the same way, so a stored unit of -1 shows as "Pixels" and one of 5 as
        // "Unidades".
        case 3: return kSizeModes[std::clamp(s.sizeUnit, 0, 2)];
        case 4: return std::to_string(s.markerColor);
        case 5: return checkText(s.showNumber);
        case 6: return checkText(s.showElevation);
        case 7: return checkText(s.showDescription);
        case 8: return std::to_string(s.elevationDecimals);
        case 9: return formatComma(s.textHeight, 2);
        case 10: return s.descriptionKeys;
        default: return {};
        }
    };
    t.setCell = [e](int32_t r, int32_t c, const std::string& text) -> CellWrite {
        const size_t i = size_t(r);
        Document& d = e->doc;
        if (i >= d.pointStyles.size()) return {};
        auto set = [e, i](auto member, auto value) -> CellWrite {
            return [e, i, member, value] { e->doc.pointStyles[i].*member = value; };
        };
        double v = 0;
        switch (c) {
        case 0: {
            // A name already taken by a style is refused, which includes the style's own present
            // name.
            if (text.empty() || d.findPointStyle(text)) return {};
            // Copied by value because the write needs the old name to find what refers to it,
            // whatever the order in which the names are replaced.
            const std::string old = d.pointStyles[i].name;
            return [e, i, old, text] {
                // Groups and the current style refer to a point style by name, so they are changed
                // in the same write; otherwise they would be left with a name no style has.
                for (PointGroup& g : e->doc.pointGroups)
                    if (g.styleName == old) g.styleName = text;
                if (e->doc.currentPointStyle == old) e->doc.currentPointStyle = text;
                e->doc.pointStyles[i].name = text;
            };
        }
        case 1:
            // Stores the position of the matching name, so "Quadrado" is written as 5. A text that
            // is not in the table is refused.
            for (int32_t k = 0; k < 8; ++k)
                if (text == kSymbolNames[k]) return set(&PointStyle::marker, k);
            return {};
        case 2:
            if (!cellNumber(text, v) || !(v > 0)) return {};
            // Zero and negative sizes are refused above, but a large one is cut to 400: typing
            // 1000 stores 400.
            return set(&PointStyle::size, std::min(v, 400.0));
        // Any text other than the two named units gives 0, the position of "Pixels".
        case 3: return set(&PointStyle::sizeUnit, text == "Anotativo" ? 1 : text == "Unidades" ? 2 : 0);
        case 4:
            if (!cellNumber(text, v)) return {};
            // Out-of-range colors are limited, not refused: 300 becomes 255 and -4 becomes 0.
            // Clamping comes before the conversion to int32_t, which could not hold a very large
            // double.
            return set(&PointStyle::markerColor, int32_t(std::clamp(std::trunc(v), 0.0, 255.0)));
        case 5: return set(&PointStyle::showNumber, text == "1");
        case 6: return set(&PointStyle::showElevation, text == "1");
        case 7: return set(&PointStyle::showDescription, text == "1");
        case 8:
            if (!cellNumber(text, v)) return {};
            // Decimals are limited likewise: 2.9 gives 2 and 9 gives 6.
            return set(&PointStyle::elevationDecimals, int32_t(std::clamp(std::trunc(v), 0.0, 6.0)));
        case 9:
            // Unlike the marker size, a text height of 0 is accepted; negative numbers, NaN and
            // values outside the coordinate range are refused.
            if (!cellNumber(text, v) || !(v >= 0) || !inCoordinateRange(v)) return {};
            return set(&PointStyle::textHeight, v);
        case 10: return set(&PointStyle::descriptionKeys, text);
        default: return {};
        }
    };
    t.buttons = {
        {"+ Estilo", "tb:add"}, {"Excluir", "tb:del"}, {"Tornar ativo", "tb:active"}, {"Editar...", "tb:edit"}};
    // The scale and the active style are copied into the text when the grid is built, so a later
    // change shows in the next grid. A scale of 500 reads as 1:500.
    t.hint = "Tamanho: pixels = fixo na tela; anotativo = mm no papel (acompanha a escala 1:" +
        std::to_string(ed.doc.annotationScale) + "); unidades = metros. Ativo: " + ed.doc.currentPointStyle;
    return t;
}

} // namespace kz
