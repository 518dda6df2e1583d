#include "core/tables/insert_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_sources.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/entity.h"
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

// The part of a table's title, header and frame; each row's is its first cell (not the title,
// which may name the source a renamed source would no longer match).
const std::string kHeadPart = "\x1e";

// One object of a table as drawTableEntities lays it out: its place in the drawing order, the
// cell a text shows (row -1: the title, 0: the header, i + 1: rows[i]; -1 for a line) and the part
// it begins, when it begins one.
struct TableObject {
    size_t ordinal = 0;
    int32_t row = -1, column = -1;
};

// The layout of a table, object by object in drawing order: each is made only when `wanted` says
// so (a few of a long table are looked at without making the rest) and handed to `put`; `part`
// hears where each part begins (the title with the header and the frame, each row).
struct TableLayout {
    const TableSpec& table;
    std::function<bool(const TableObject&)> wanted;
    std::function<void(const TableObject&, Entity&&)> put;
    std::function<void(const std::string&)> part;
    size_t count = 0;
    size_t wantedLeft = SIZE_MAX; // objects still wanted: none left, the layout stops

    template <class Make> void object(int32_t row, int32_t column, const Make& make) {
        const TableObject o{count++, row, column};
        if (wantedLeft == 0 || (wanted && !wanted(o))) return;
        put(o, make());
        if (wanted) --wantedLeft;
    }
    void line(double x1, double y1, double x2, double y2) {
        object(-1, -1, [&] {
            Entity e = makeEntity(EntLine, layer());
            e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
            return e;
        });
    }
    void text(int32_t row, int32_t column, double x, double y, const std::string& s, double height) {
        object(row, column, [&] {
            Entity e = makeEntity(EntText, layer());
            e.vertices = {{x, y, 0}};
            e.text = s;
            e.height = height;
            return e;
        });
    }
    std::string layer() const { return table.layer.empty() ? std::string("TABELAS") : table.layer; }
    void begin(const std::string& name) {
        if (part) part(name);
    }

    void lay() {
        const double h = table.textHeight, R = 2.2 * h;
        double width = 0;
        for (double w : table.widths) width += w * h;
        const double x0 = table.origin.x, y0 = table.origin.y;
        double top = y0;
        begin(kHeadPart);
        if (!table.title.empty()) {
            text(-1, 0, x0 + 0.6 * h, y0 - 2.2 * h + 0.55 * h, table.title, 1.25 * h);
            line(x0, y0, x0 + width, y0);
            top = y0 - 1.2 * R;
        }
        line(x0, top, x0 + width, top);
        double y = top;
        auto drawRow = [&](int32_t r, const std::vector<std::string>& cells) {
            y -= R;
            double x = x0;
            for (size_t j = 0; j < cells.size() && j < table.widths.size(); ++j) {
                if (!cells[j].empty()) text(r, int32_t(j), x + 0.5 * h, y + 0.6 * h, cells[j], h);
                x += table.widths[j] * h;
            }
            line(x0, y, x0 + width, y);
        };
        drawRow(0, table.headers);
        for (size_t i = 0; i < table.rows.size() && wantedLeft != 0; ++i) {
            const std::vector<std::string>& row = table.rows[i];
            begin('\x1f' + (row.empty() ? std::string() : row.front()));
            drawRow(int32_t(i + 1), row);
        }
        // The frame's lines belong with the title and header.
        begin(kHeadPart);
        line(x0, y0, x0, y);
        double x = x0;
        for (double w : table.widths) {
            x += w * h;
            line(x, top, x, y);
        }
        line(x0 + width, y0, x0 + width, y);
    }
};

// How a table's objects were drawn: the id of the first (the rest follow it one by one), their
// number, the line weight the drawing gave them and the turn the user's work gave the whole, kept
// under "TABIDS:" + the table id as "first count lineweight scale angle".
struct TableDrawing {
    int32_t first = 0, count = 0, lineweight = -1;
    double scale = 1, angle = 0;
};

std::string tableDrawingKey(int32_t tableId) { return "TABIDS:" + std::to_string(tableId); }

void writeTableDrawing(Document& doc, int32_t tableId, const TableDrawing& d) {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %.17g %.17g", int(d.first), int(d.count), int(d.lineweight), d.scale,
                  d.angle);
    doc.meta[tableDrawingKey(tableId)] = text;
}

bool readTableDrawing(const Document& doc, int32_t tableId, TableDrawing& d) {
    const auto it = doc.meta.find(tableDrawingKey(tableId));
    if (it == doc.meta.end()) return false;
    int first = 0, count = 0, lineweight = 0;
    double scale = 0, angle = 0;
    if (std::sscanf(it->second.c_str(), "%d %d %d %lf %lf", &first, &count, &lineweight, &scale, &angle) != 5 ||
        first <= 0 || count < 0 || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle))
        return false;
    d = {first, count, lineweight, scale, angle};
    return true;
}

std::string tableKey(int32_t tableId) { return std::string(kTableKeyPrefix) + std::to_string(tableId); }

std::string groupName(const std::string& title) {
    return "Tabela " + (title.empty() ? std::string("sem titulo") : title);
}

} // namespace

int32_t drawTableEntities(Editor& editor, const TableSpec& table, int32_t tableId, DrawnParts* parts) {
    Document& doc = editor.doc;
    TableLayout layout{table, {}, {}, {}};
    doc.ensureLayer(layout.layer(), 7);
    TableDrawing drawn;
    drawn.first = doc.nextId;
    drawn.lineweight = doc.currentLineweight;
    layout.put = [&](const TableObject&, Entity&& e) {
        e.group = tableId;
        doc.addEntity(std::move(e));
    };
    if (parts) layout.part = [&](const std::string& name) { parts->begin(doc, name); };
    layout.lay();
    drawn.count = int32_t(layout.count);
    writeTableDrawing(doc, tableId, drawn);
    return drawn.count;
}

Box tableBox(Vec2 origin, const std::vector<double>& widths, size_t rows, double h, bool titled) {
    double width = 0;
    for (double w : widths) width += w * h;
    const double R = 2.2 * h, height = (titled ? 1.2 * R : 0) + R * double(rows + 1);
    return {origin.x, origin.y - height, origin.x + width, origin.y};
}

Vec2 freeTableShift(Editor& editor, const Box& block, double gap, const std::vector<Box>& keepOff) {
    if (!block.valid()) return {0, 0};
    // Where a table is put looks at everything drawn, the surfaces' extents included: that is no
    // source of the drawing the table belongs to.
    const ReadingPaused placing(editor.doc);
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

std::vector<std::string> shownHeaders(const TableHeaders& headers) {
    std::vector<std::string> out;
    out.reserve(headers.shown.size());
    for (const OwnText& h : headers.shown) out.push_back(h.shown());
    return out;
}

} // namespace

int32_t insertTable(Editor& editor, Vec2 origin, const OwnText& title, const TableHeaders& headers,
                    const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths,
                    double textHeight, const std::string& layer, DrawnParts* parts) {
    TableSpec table;
    // A table made here is the program's: its title and headers in correct Portuguese, the names
    // they quote as given (the user's later edits of them are kept as typed); its cells are data
    // and stay as given.
    table.title = title.shown();
    table.layer = layer;
    table.ownerKey = processState().tableOwnerKey;
    table.origin = origin;
    table.textHeight = tableTextHeight(textHeight);
    table.headers = shownHeaders(headers);
    table.rows = rows;
    table.widths = tableWidthsFitting(table.title, table.headers, table.rows, widths, table.textHeight);
    const int32_t id = editor.doc.addGroup(groupName(title.words()), true);
    drawTableEntities(editor, table, id, parts);
    editor.doc.meta[tableKey(id)] = tableSpecToText(table);
    return id;
}

Box insertedTableBox(Vec2 origin, const OwnText& title, const TableHeaders& headers,
                     const std::vector<std::vector<std::string>>& rows, const std::vector<double>& widths, double h) {
    const double height = tableTextHeight(h);
    const std::string& shown = title.shown();
    return tableBox(origin, tableWidthsFitting(shown, shownHeaders(headers), rows, widths, height), rows.size(),
                    height, !shown.empty());
}

int32_t insertTableBeside(Editor& editor, Vec2 corner, const Box& beside, const OwnText& title,
                          const TableHeaders& headers, const std::vector<std::vector<std::string>>& rows,
                          const std::vector<double>& widths, double h, const std::string& layer) {
    const Box block = insertedTableBox(corner, title, headers, rows, widths, h);
    const Vec2 at = corner + freeTableShift(editor, block, 3 * tableTextHeight(h), {beside});
    return insertTable(editor, at, title, headers, rows, widths, h, layer);
}

std::map<int32_t, double> tableTextHeights(const Document& doc) {
    std::map<int32_t, double> out;
    std::map<int32_t, double> made; // the longest rule of each table as its definition draws it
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
        if (!(h > 0 && std::isfinite(h))) continue;
        out[id] = h;
        TableSpec table;
        if (!tableSpecFromText(text, table)) continue;
        const Box b = tableBox(table.origin, table.widths, table.rows.size(), h, !table.title.empty());
        const double longest = std::max(b.xmax - b.xmin, b.ymax - b.ymin);
        if (longest > 0 && std::isfinite(longest)) made[id] = longest;
    }
    if (made.empty()) return out;
    // A table the user scaled stands in the drawing at another size than it was made: its rows
    // are as high as its rules, drawn, say. The longest rule (the outer one) tells the factor,
    // whatever the table was turned by.
    std::map<int32_t, double> drawn;
    for (const Entity& e : doc.entities) {
        if (e.type != EntLine || e.group == 0 || e.vertices.size() < 2 || !made.count(e.group)) continue;
        const double length = std::hypot(e.vertices[1].x - e.vertices[0].x, e.vertices[1].y - e.vertices[0].y);
        if (std::isfinite(length)) drawn[e.group] = std::max(drawn[e.group], length);
    }
    // A table at its own size keeps its height to the bit (the rounding of survey coordinates
    // aside), so that drawing it again changes nothing.
    for (const auto& [id, length] : drawn)
        if (const double f = length / made[id]; f > 0 && std::isfinite(f) && std::fabs(f - 1) > 1e-8) out[id] *= f;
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

namespace {

// The objects of a stored table that `wanted` takes (all without it; the layout stops once
// wantedCount are found) as its definition draws them, with their ids, from the record of its
// drawing, or, for a table drawn before that record, its group's objects in drawing order when they
// are as many as it draws; with the cell each shows. False, with why, when they cannot be told.
bool objectsAsDrawn(const Document& doc, int32_t tableId, const TableSpec& stored,
                    const std::function<bool(const TableObject&)>& wanted, size_t wantedCount,
                    std::vector<AsDrawn>& out, std::vector<TableObject>& cells, TableDrawing& drawing,
                    std::string& why) {
    out.clear();
    cells.clear();
    std::vector<int32_t> group; // a drawing of before the record: its objects in drawing order
    const bool recorded = readTableDrawing(doc, tableId, drawing);
    if (!recorded) {
        drawing = TableDrawing();
        for (const Entity& e : doc.entities.items())
            if (e.group == tableId) group.push_back(e.id);
    }
    uint32_t part = 0;
    TableLayout layout{stored, wanted, {}, {}};
    layout.part = [&part](const std::string& name) { part = drawnPartOf(name); };
    layout.put = [&](const TableObject& o, Entity&& e) {
        if (e.lineweight == -1 && drawing.lineweight != -1) e.lineweight = drawing.lineweight;
        const int32_t id = recorded    ? drawing.first + int32_t(o.ordinal)
            : o.ordinal < group.size() ? group[o.ordinal]
                                       : 0;
        out.push_back({id, std::move(e), part});
        cells.push_back(o);
    };
    layout.wantedLeft = wantedCount;
    layout.lay();
    // Laid out whole, the definition draws as many objects as were drawn.
    const bool whole = layout.wantedLeft != 0 || !wanted;
    if (whole && (recorded ? size_t(drawing.count) != layout.count : group.size() != layout.count)) {
        why = recorded ? kEditedApart : kTablePartErased;
        return false;
    }
    return true;
}

// What the user did to a stored table, against the objects `wanted` takes (all without it).
UserWork tableUserWork(const Document& doc, int32_t tableId, const TableSpec& stored,
                       const std::function<bool(const TableObject&)>& wanted, size_t wantedCount,
                       std::vector<AsDrawn>& objects, std::vector<TableObject>& cells, TableDrawing& drawing) {
    UserWork work;
    if (!objectsAsDrawn(doc, tableId, stored, wanted, wantedCount, objects, cells, drawing, work.why)) {
        work.standing = true;
        work.carried = false;
        return work;
    }
    return readUserWork(doc, objects, stored.origin, drawing.scale, drawing.angle);
}

// What the user did to the texts of these cells (row + 1, column) and to the table's first two
// lines, as the definition drew them: written in place, each keeps the place a fresh table put
// where the user put this one gives it, but in a mirror of the whole (a mirrored text stands where
// its own length puts it). Two lines, since one line alone is its own mirror about itself: the
// first two run across the table at two heights, drawn before any row, so that the layout is
// followed only as far as the last of the objects asked for.
UserWork cellsUserWork(const Document& doc, int32_t tableId, const TableSpec& stored,
                       const std::set<std::pair<int32_t, int32_t>>& texts, std::vector<AsDrawn>& objects,
                       std::vector<TableObject>& cells) {
    size_t lines = 0;
    TableDrawing drawing;
    return tableUserWork(
        doc, tableId, stored,
        [&](const TableObject& o) {
            if (o.row < 0 && o.column < 0) return lines++ < 2;
            return texts.count({o.row, o.column}) != 0;
        },
        texts.size() + 2, objects, cells, drawing);
}

} // namespace

std::string tableCellsRefusal(const Document& doc, int32_t tableId, const TableSpec& drawn,
                              const std::set<std::pair<int32_t, int32_t>>& texts) {
    std::vector<AsDrawn> objects;
    std::vector<TableObject> cells;
    const UserWork user = cellsUserWork(doc, tableId, drawn, texts, objects, cells);
    return user.carried ? std::string() : user.why;
}

bool updateTable(Editor& editor, int32_t tableId, const TableSpec* table, std::string* why) {
    TableSpec stored;
    if (!storedTable(editor, tableId, stored)) return false;
    TableSpec work = table ? *table : stored;
    Document& doc = editor.doc;
    // What the user did to it, read before anything is written.
    std::vector<AsDrawn> objects;
    std::vector<TableObject> cells;
    TableDrawing before;
    const UserWork user = tableUserWork(doc, tableId, stored, {}, SIZE_MAX, objects, cells, before);
    if (!user.carried) {
        if (why) *why = user.why;
        return false;
    }
    // Drawn where the user moved it, turned as the user turned it, the user's erasures kept.
    if (user.standing) work.origin = user.base;
    std::vector<int32_t> old;
    for (const Entity& e : std::as_const(doc).entities.items())
        if (e.group == tableId) old.push_back(e.id);
    const bool recorded = doc.meta.count(tableDrawingKey(tableId)) != 0;
    if (!doc.groups.count(tableId)) doc.groups[tableId] = groupName(work.title);
    const int32_t first = doc.nextId;
    DrawnParts parts;
    drawTableEntities(editor, work, tableId, &parts);
    std::vector<int32_t> fresh;
    for (const Entity& e : std::as_const(doc).entities.items())
        if (e.id >= first) fresh.push_back(e.id);
    std::vector<DrawnPlace> places;
    if (user.standing && user.recorded && !carryUserWork(doc, user, fresh, parts, places)) {
        if (recorded) writeTableDrawing(doc, tableId, before);
        else doc.meta.erase(tableDrawingKey(tableId));
        if (why) *why = kErasedFromChanged;
        return false;
    }
    doc.eraseObjects(old);
    TableDrawing drawn;
    if (readTableDrawing(doc, tableId, drawn) && user.standing) {
        drawn.scale = user.scale;
        drawn.angle = user.angle;
        writeTableDrawing(doc, tableId, drawn);
    }
    doc.assignIds();
    doc.meta[tableKey(tableId)] = tableSpecToText(work);
    clearOutOfDate(doc, tableOwnerKey(tableId)); // drawn as its definition says again
    editor.markChanged();
    return true;
}

CellsWritten updateTableCells(Editor& editor, int32_t tableId, const TableSpec& stored,
                              const std::vector<std::vector<std::string>>& rows, std::string* why) {
    if (rows.size() != stored.rows.size()) return CellsWritten::Reshaped;
    const size_t columns = stored.widths.size();
    auto drawn = [columns](const std::vector<std::string>& row, size_t j) {
        return j < row.size() && j < columns && !row[j].empty();
    };
    std::set<std::pair<int32_t, int32_t>> changed; // (row + 1, column), as TableObject names a cell
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t width = std::max(rows[i].size(), stored.rows[i].size());
        for (size_t j = 0; j < width && j < columns; ++j) {
            const bool was = drawn(stored.rows[i], j), is = drawn(rows[i], j);
            if (was != is) return CellsWritten::Reshaped;
            if (was && rows[i][j] != stored.rows[i][j]) changed.insert({int32_t(i + 1), int32_t(j)});
        }
    }
    Document& doc = editor.doc;
    TableSpec work = stored;
    work.rows = rows;
    if (changed.empty()) {
        doc.meta[tableKey(tableId)] = tableSpecToText(work);
        return CellsWritten::Written;
    }
    std::vector<AsDrawn> objects;
    std::vector<TableObject> cells;
    const UserWork user = cellsUserWork(doc, tableId, stored, changed, objects, cells);
    if (!user.carried) {
        if (why) *why = user.why;
        return CellsWritten::Refused;
    }
    // Found through const access and reached for writing one by one, so that the next undo
    // checkpoint compares only the chunks of the texts rewritten; a text the user erased stays so.
    bool wrote = false;
    for (size_t k = 0; k < objects.size(); ++k) {
        if (!changed.count({cells[k].row, cells[k].column}) || !std::as_const(doc).findEntity(objects[k].id)) continue;
        doc.findEntity(objects[k].id)->text = rows[size_t(cells[k].row - 1)][size_t(cells[k].column)];
        wrote = true;
    }
    doc.meta[tableKey(tableId)] = tableSpecToText(work);
    if (wrote) editor.markChanged();
    return CellsWritten::Written;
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
    doc.meta.erase(tableDrawingKey(tableId));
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
