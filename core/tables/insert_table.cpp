#include "core/tables/insert_table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/extents.h"
#include "core/document/model/group_ids.h"
#include "core/document/view/drawn_boxes.h"
#include "core/geometry/base/free_place.h"
#include "core/document/text/accents.h"
#include "core/document/text/text_metrics.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/host/process_state.h"

namespace kz {

namespace {

struct TablePen {
    Document& doc;
    const std::string& layer;
    int32_t group;
    int32_t made = 0;

    void line(double x1, double y1, double x2, double y2) {
        Entity e = makeEntity(EntLine, layer);
        e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
        add(std::move(e));
    }
    void text(double x, double y, const std::string& s, double height) {
        Entity e = makeEntity(EntText, layer);
        e.vertices = {{x, y, 0}};
        e.text = s;
        e.height = height;
        add(std::move(e));
    }
    void add(Entity e) {
        e.group = group;
        doc.addEntity(std::move(e));
        ++made;
    }
};

std::string tableKey(int32_t tableId) { return std::string(kTableKeyPrefix) + std::to_string(tableId); }

std::string groupName(const std::string& title) {
    return "Tabela " + (title.empty() ? std::string("sem titulo") : title);
}

} // namespace

int32_t drawTableEntities(Editor& editor, const TableSpec& table, int32_t tableId) {
    Document& doc = editor.doc;
    const std::string layer = table.layer.empty() ? std::string("TABELAS") : table.layer;
    doc.ensureLayer(layer, 7);
    TablePen pen{doc, layer, tableId};
    const double h = table.textHeight, R = 2.2 * h;
    double width = 0;
    for (double w : table.widths) width += w * h;
    const double x0 = table.origin.x, y0 = table.origin.y;
    double top = y0;
    if (!table.title.empty()) {
        pen.text(x0 + 0.6 * h, y0 - 2.2 * h + 0.55 * h, table.title, 1.25 * h);
        pen.line(x0, y0, x0 + width, y0);
        top = y0 - 1.2 * R;
    }
    pen.line(x0, top, x0 + width, top);
    double y = top;
    auto drawRow = [&](const std::vector<std::string>& cells) {
        y -= R;
        double x = x0;
        for (size_t j = 0; j < cells.size() && j < table.widths.size(); ++j) {
            if (!cells[j].empty()) pen.text(x + 0.5 * h, y + 0.6 * h, cells[j], h);
            x += table.widths[j] * h;
        }
        pen.line(x0, y, x0 + width, y);
    };
    drawRow(table.headers);
    for (const std::vector<std::string>& row : table.rows) drawRow(row);
    pen.line(x0, y0, x0, y);
    double x = x0;
    for (double w : table.widths) {
        x += w * h;
        pen.line(x, top, x, y);
    }
    pen.line(x0 + width, y0, x0 + width, y);
    return pen.made;
}

Box tableBox(Vec2 origin, const std::vector<double>& widths, size_t rows, double h, bool titled) {
    double width = 0;
    for (double w : widths) width += w * h;
    const double R = 2.2 * h, height = (titled ? 1.2 * R : 0) + R * double(rows + 1);
    return {origin.x, origin.y - height, origin.x + width, origin.y};
}

Vec2 freeTableShift(Editor& editor, const Box& block, double gap, const std::vector<Box>& keepOff) {
    if (!block.valid()) return {0, 0};
    FreePlaceSearch search;
    search.gap = gap > 0 && std::isfinite(gap) ? gap : 0;
    const double side = std::max(block.xmax - block.xmin, block.ymax - block.ymin);
    search.step = search.gap > 0 ? search.gap / 3 : std::max(side / 50, 1e-6);
    DrawnQuery query;
    query.piece = search.step;
    const Box extents = drawingExtents(editor.doc);
    query.area = grownBox(block, search.gap);
    query.area.add(extents);
    std::vector<Box> taken = drawnBoxes(editor, query);
    taken.insert(taken.end(), keepOff.begin(), keepOff.end());
    return freePlaceShift(taken, block, search);
}

std::vector<std::vector<std::string>> ownWordsAccented(std::vector<std::vector<std::string>> rows,
                                                       std::initializer_list<size_t> columns) {
    for (std::vector<std::string>& row : rows)
        for (size_t column : columns)
            if (column < row.size()) row[column] = accentuate(row[column]);
    return rows;
}

std::vector<double> tableWidthsFitting(const std::string& title, const std::vector<std::string>& headers,
                                       const std::vector<std::vector<std::string>>& rows,
                                       const std::vector<double>& widths, double h) {
    std::vector<double> out = widths;
    if (!(h > 0) || !std::isfinite(h) || out.empty()) return out;
    // In text heights: the text's width and the 0.5 h margin on either side, up to the thousandth
    // the stored definition keeps.
    const auto up = [](double w) { return std::ceil(w * 1000 - 1e-6) / 1000; };
    const auto need = [h, &up](const std::string& text) { return text.empty() ? 0.0 : up(textWidth(text, h) / h + 1.0); };
    const auto widen = [&out, &need](const std::vector<std::string>& line) {
        for (size_t j = 0; j < line.size() && j < out.size(); ++j) out[j] = std::max(out[j], need(line[j]));
    };
    widen(headers);
    for (const std::vector<std::string>& row : rows) widen(row);
    if (!title.empty()) {
        double across = 0;
        for (double w : out) across += w;
        const double titled = textWidth(title, 1.25 * h) / h + 1.2;
        if (titled > across) out.back() = up(out.back() + titled - across);
    }
    return out;
}

namespace {

double tableTextHeight(double h) { return h > 0 && std::isfinite(h) ? h : kTableFallbackTextHeight; }

std::vector<std::string> accentedHeaders(const std::vector<std::string>& headers) {
    std::vector<std::string> out;
    out.reserve(headers.size());
    for (const std::string& h : headers) out.push_back(accentuate(h));
    return out;
}

} // namespace

int32_t insertTable(Editor& editor, Vec2 origin, const std::string& title, const std::vector<std::string>& headers,
                    const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
                    double textHeight, const std::string& layer) {
    TableSpec table;
    // A table made here is the program's: its title and headers in correct Portuguese (the user's
    // later edits of them are kept as typed); its cells are data and stay as given.
    table.title = accentuate(title);
    table.layer = layer;
    table.ownerKey = processState().tableOwnerKey;
    table.origin = origin;
    table.textHeight = tableTextHeight(textHeight);
    table.headers = accentedHeaders(headers);
    table.rows = rows;
    table.widths = tableWidthsFitting(table.title, table.headers, table.rows, widths, table.textHeight);
    const int32_t id = editor.doc.addGroup(groupName(title), true);
    drawTableEntities(editor, table, id);
    editor.doc.meta[tableKey(id)] = tableSpecToText(table);
    return id;
}

Box insertedTableBox(Vec2 origin, const std::string& title, const std::vector<std::string>& headers,
                     const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths, double h) {
    const double height = tableTextHeight(h);
    const std::string shown = accentuate(title);
    return tableBox(origin, tableWidthsFitting(shown, accentedHeaders(headers), rows, widths, height), rows.size(),
                    height, !shown.empty());
}

int32_t insertTableBeside(Editor& editor, Vec2 corner, const Box& beside, const std::string& title,
                          const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<double>& widths, double h, const std::string& layer) {
    const Box block = insertedTableBox(corner, title, headers, rows, widths, h);
    const Vec2 at = corner + freeTableShift(editor, block, 3 * tableTextHeight(h), {beside});
    return insertTable(editor, at, title, headers, rows, widths, h, layer);
}

std::map<int32_t, double> tableTextHeights(const Document& doc) {
    std::map<int32_t, double> out;
    for (auto it = doc.meta.lower_bound(std::string(kTableKeyPrefix));
         it != doc.meta.end() && it->first.compare(0, kTableKeyPrefix.size(), kTableKeyPrefix) == 0; ++it) {
        const int32_t id = groupIdOfText(std::string_view(it->first).substr(kTableKeyPrefix.size()));
        // The fifth field of tableSpecToText: after the title, layer, owner key and origin.
        const std::string& text = it->second;
        size_t from = 0;
        int fields = 0;
        for (; fields < 4; ++fields) {
            const size_t at = text.find('\x1E', from);
            if (at == std::string::npos) break;
            from = at + 1;
        }
        if (fields < 4 || id == 0) continue;
        const double h = std::strtod(text.c_str() + from, nullptr);
        if (h > 0 && std::isfinite(h)) out[id] = h;
    }
    return out;
}

TableRule tableRule(double pen, double row, double thinnest) {
    TableRule r;
    const double quarter = row / 4;
    r.readable = !(thinnest > quarter);
    r.pen = std::max(std::min(pen, quarter), thinnest);
    return r;
}

bool storedTable(const Editor& editor, int32_t tableId, TableSpec& table) {
    const auto it = editor.doc.meta.find(tableKey(tableId));
    if (it == editor.doc.meta.end()) return false;
    TableSpec read;
    if (!tableSpecFromText(it->second, read)) return false;
    table = std::move(read);
    return true;
}

bool updateTable(Editor& editor, int32_t tableId, const TableSpec* table) {
    TableSpec work;
    if (!storedTable(editor, tableId, work)) return false;
    if (table) work = *table;
    Document& doc = editor.doc;
    const Document& view = doc;
    Box lines;
    for (const Entity& e : view.entities)
        if (e.group == tableId && e.type == EntLine) lines.add(entityExtents(e));
    if (lines.valid()) work.origin = {lines.xmin, lines.ymax};
    auto& es = doc.entities;
    es.erase(std::remove_if(es.begin(), es.end(), [tableId](const Entity& e) { return e.group == tableId; }), es.end());
    if (!doc.groups.count(tableId)) doc.groups[tableId] = groupName(work.title);
    drawTableEntities(editor, work, tableId);
    doc.assignIds();
    doc.meta[tableKey(tableId)] = tableSpecToText(work);
    clearOutOfDate(doc, tableOwnerKey(tableId)); // drawn as its definition says again
    editor.markChanged();
    return true;
}

bool updateTableCells(Editor& editor, int32_t tableId, const TableSpec& stored,
                      const std::vector<std::vector<std::string>>& rows) {
    if (rows.size() != stored.rows.size()) return false;
    const size_t columns = stored.widths.size();
    auto drawn = [columns](const std::vector<std::string>& row, size_t j) {
        return j < row.size() && j < columns && !row[j].empty();
    };
    // The texts in the order drawTableEntities makes them: the title, the header, then the rows.
    std::vector<std::pair<size_t, size_t>> changed; // (row, column)
    std::vector<size_t> ordinals;
    size_t ordinal = (stored.title.empty() ? 0 : 1);
    for (size_t j = 0; j < stored.headers.size(); ++j) ordinal += drawn(stored.headers, j) ? 1 : 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t width = std::max(rows[i].size(), stored.rows[i].size());
        for (size_t j = 0; j < width && j < columns; ++j) {
            const bool was = drawn(stored.rows[i], j), is = drawn(rows[i], j);
            if (was != is) return false;
            if (!was) continue;
            if (rows[i][j] != stored.rows[i][j]) {
                changed.emplace_back(i, j);
                ordinals.push_back(ordinal);
            }
            ++ordinal;
        }
    }
    Document& doc = editor.doc;
    // Found through const access and reached for writing one by one, so that the next undo
    // checkpoint compares only the chunks of the texts rewritten.
    const Document& view = doc;
    std::vector<size_t> texts;
    texts.reserve(ordinal);
    for (size_t k = 0; k < view.entities.size(); ++k)
        if (view.entities[k].group == tableId && view.entities[k].type == EntText) texts.push_back(k);
    if (texts.size() != ordinal) return false;
    for (size_t k = 0; k < changed.size(); ++k)
        if (view.entities[texts[ordinals[k]]].text != stored.rows[changed[k].first][changed[k].second]) return false;
    for (size_t k = 0; k < changed.size(); ++k)
        doc.entities[texts[ordinals[k]]].text = rows[changed[k].first][changed[k].second];
    TableSpec work = stored;
    work.rows = rows;
    doc.meta[tableKey(tableId)] = tableSpecToText(work);
    if (!changed.empty()) editor.markChanged();
    return true;
}

std::string tableChangedByUser(const Document& doc, int32_t tableId, const TableSpec& stored) {
    // The entities drawTableEntities makes of the definition: its texts and lines.
    const size_t columns = stored.widths.size();
    // The title's text and rule, the top, both edges and a line per column, a rule per row.
    size_t texts = stored.title.empty() ? 0 : 1, lines = (stored.title.empty() ? 0 : 1) + 3 + columns;
    auto row = [&](const std::vector<std::string>& cells) {
        for (size_t j = 0; j < cells.size() && j < columns; ++j) texts += cells[j].empty() ? 0 : 1;
        ++lines;
    };
    row(stored.headers);
    for (const std::vector<std::string>& cells : stored.rows) row(cells);
    double width = 0;
    for (double w : stored.widths) width += w * stored.textHeight;
    size_t textsNow = 0, linesNow = 0;
    const Entity* first = nullptr;
    for (const Entity& e : doc.entities.items()) {
        if (e.group != tableId) continue;
        if (e.type == EntText) ++textsNow;
        if (e.type != EntLine) continue;
        ++linesNow;
        if (!first) first = &e;
    }
    if (textsNow < texts || linesNow < lines) return "parte dos seus objetos foi apagada";
    // Its first line runs along its top from the corner, across its width.
    if (first && first->vertices.size() == 2) {
        const Vec2 d = first->vertices[1].xy() - first->vertices[0].xy();
        if (std::fabs(d.y) > 1e-6 * std::max(width, 1.0) || std::fabs(d.x - width) > 1e-6 * std::max(width, 1.0))
            return "o todo foi girado ou posto em escala";
    }
    return {};
}

std::string tableOwnerKey(int32_t tableId) { return tableKey(tableId); }

uint64_t tableDefinitionStamp(const Document& doc, int32_t tableId) {
    const auto it = doc.meta.find(tableKey(tableId));
    Fnv64 h;
    if (it != doc.meta.end()) h.str(it->second);
    return h.value;
}

bool tableAsDrawn(const Document& doc, int32_t tableId, uint64_t stamp, const std::vector<int32_t>& drawn) {
    if (tableDefinitionStamp(doc, tableId) != stamp) return false;
    std::vector<int32_t> sorted = drawn;
    std::sort(sorted.begin(), sorted.end());
    for (const Entity& e : doc.entities.items())
        if (e.group == tableId && !std::binary_search(sorted.begin(), sorted.end(), e.id)) return false;
    return true;
}

void dropTable(Document& doc, int32_t tableId) {
    doc.meta.erase(tableKey(tableId));
    doc.groups.erase(tableId);
}

std::vector<TableEntry> listTables(const Editor& editor) {
    const Document& doc = editor.doc;
    std::set<int32_t> drawn;
    for (const Entity& e : doc.entities)
        if (e.group != 0) drawn.insert(e.group);
    std::vector<TableEntry> out;
    const std::string prefix(kTableKeyPrefix);
    for (auto it = doc.meta.lower_bound(prefix); it != doc.meta.end() && it->first.rfind(prefix, 0) == 0; ++it) {
        const int32_t id = int32_t(std::atoi(it->first.c_str() + prefix.size()));
        if (!drawn.count(id)) continue;
        TableSpec table;
        if (!tableSpecFromText(it->second, table)) continue;
        out.push_back({id, table.title.empty() ? "(sem titulo) " + std::to_string(id) : table.title});
    }
    return out;
}

int32_t Editor::selectedTableId() const {
    for (int32_t id : selection) {
        const Entity* e = doc.findEntity(id);
        if (!e || e->group == 0) continue;
        if (doc.meta.count(tableKey(e->group))) return e->group;
    }
    return 0;
}

} // namespace kz
