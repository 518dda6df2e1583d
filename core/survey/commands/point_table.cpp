// TABPONTOS and the live point tables: a drawn table of COGO points registered under "PTAB:" +
// its id, redrawn whenever the points it shows change.
#include "core/survey/commands/point_table.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/drawn_followers.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/group_ids.h"
#include "core/document/text/number_text.h"
#include "core/geometry/base/split_ranges.h"
#include "core/host/process_state.h"
#include "core/survey/commands/survey_builders.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"

namespace kz {

namespace {

constexpr uint64_t kPrime = 0x100000001B3ull;
constexpr size_t kColumns = 5;
constexpr size_t kPointsPerThread = 65536; // points fingerprinted, at least, per thread

// What the last refresh knew of one live table. members and rowOf always hold; when `known`,
// so do the rest: its definition with the rows as drawn, the text that stores it, and the ids of
// the text entities of its cells (0 for an empty cell), so that an edit of a few of its points
// rewrites a few texts without reading the definition or the drawing again.
struct LiveTable {
    std::vector<int32_t> members; // indices of the points shown, ascending
    std::vector<int32_t> rowOf;   // per member: its row
    bool known = false;
    std::string group, hash; // of the "PTAB:" entry the rest was learnt with
    int decimals = 0;
    TableSpec definition;
    std::string stored;            // the "TABELA:" text
    std::vector<size_t> rowStarts; // where each row's text starts in it
    std::vector<int32_t> cellIds;  // rows x kColumns
};

// What the last refresh saw: the drawing and its stamp, a fingerprint of every point and of the
// groups, and each live table (by "PTAB:" key), so that an input that changed no point costs
// nothing and an edit of a few points rewrites only the cells that show them.
struct PointTableMemo {
    const Document* doc = nullptr;
    uint64_t stamp = 0;
    uint64_t groups = 0;
    std::vector<uint64_t> points, spare; // spare: the buffer the next refresh fills
    std::map<std::string, LiveTable> tables;
    bool valid = false;
};

uint64_t mixBytes(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kPrime;
    return h;
}

// A word at a time: the refresh hashes every point after every change of the drawing.
uint64_t mixWord(uint64_t h, uint64_t w) { return (h ^ (w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * kPrime; }

uint64_t pointFingerprint(const CogoPoint& p) {
    uint64_t h = mixWord(0xcbf29ce484222325ull, uint64_t(uint32_t(p.number)));
    for (double v : {p.easting, p.northing, p.elevation}) {
        uint64_t w = 0;
        std::memcpy(&w, &v, sizeof w);
        h = mixWord(h, w);
    }
    return mixBytes(h, p.description.data(), p.description.size());
}

uint64_t groupsFingerprint(const Document& doc) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const PointGroup& g : doc.pointGroups) {
        for (const std::string* t : {&g.name, &g.numberRanges, &g.descriptionPatterns, &g.excludedRanges}) {
            h = mixBytes(h, t->data(), t->size());
            h = (h ^ 0xFF) * kPrime;
        }
        h = (h ^ (g.allPoints ? 1u : 2u)) * kPrime;
    }
    return h;
}

// The group a table shows (the last of that name; null for every point, or for a group that is
// gone, which `missing` tells apart).
const PointGroup* tableGroup(const Document& doc, const std::string& name, bool& missing) {
    const PointGroup* g = nullptr;
    for (const PointGroup& candidate : doc.pointGroups)
        if (candidate.name == name) g = &candidate;
    missing = !name.empty() && !g;
    return g;
}

void memberIndices(const Document& doc, const std::string& group, std::vector<int32_t>& out) {
    out.clear();
    bool missing = false;
    const PointGroup* g = tableGroup(doc, group, missing);
    if (missing) return;
    for (size_t i = 0; i < doc.points.size(); ++i)
        if (!g || g->contains(doc.points[i])) out.push_back(int32_t(i));
}

std::vector<std::string> pointRow(const CogoPoint& p, int decimals) {
    return {std::to_string(p.number), formatComma(p.easting, decimals), formatComma(p.northing, decimals),
            formatComma(p.elevation, decimals), p.description};
}

// FNV-1a from its own seed over every text of the rows, 0xFF after each, as "%016llx".
std::string rowsHash(std::vector<std::vector<std::string>>::const_iterator from,
                     std::vector<std::vector<std::string>>::const_iterator to) {
    uint64_t h = 0x14650FB0739D0383ull;
    for (auto row = from; row != to; ++row)
        for (const std::string& text : *row) {
            h = mixBytes(h, text.data(), text.size());
            h = (h ^ 0xFF) * kPrime;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

// The rows of the points at `members` by number (ties in drawing order), appended to rows, and
// the row of each member in rowOf when given; returns their change hash.
std::string memberRows(const Document& doc, const std::vector<int32_t>& members, int decimals,
                       std::vector<std::vector<std::string>>& rows, std::vector<int32_t>* rowOf) {
    std::vector<int32_t> order(members.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = int32_t(k);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return doc.points[size_t(members[size_t(a)])].number < doc.points[size_t(members[size_t(b)])].number;
    });
    if (rowOf) rowOf->assign(members.size(), 0);
    const size_t first = rows.size();
    rows.reserve(first + order.size());
    for (size_t r = 0; r < order.size(); ++r) {
        if (rowOf) (*rowOf)[size_t(order[r])] = int32_t(r);
        rows.push_back(pointRow(doc.points[size_t(members[size_t(order[r])])], decimals));
    }
    return rowsHash(rows.begin() + std::ptrdiff_t(first), rows.end());
}

bool parseEntry(const std::string& value, std::string& group, int& decimals, std::string& hash) {
    const size_t a = value.find('|');
    if (a == std::string::npos) return false;
    const size_t b = value.find('|', a + 1);
    if (b == std::string::npos) return false;
    group = value.substr(0, a);
    decimals = std::clamp(std::atoi(value.substr(a + 1, b - a - 1).c_str()), 0, 4);
    hash = value.substr(b + 1);
    return true;
}

// Learns a table that shows `rows` (as memberRows made them) and is stored as `stored`, its texts
// being the entities at `texts` (drawing order): known only when the definition with these rows
// writes back to exactly the stored text and every cell's text entity holds that cell.
void learnTable(const Document& doc, LiveTable& t, const std::string& stored,
                std::vector<std::vector<std::string>>&& rows, const std::vector<uint32_t>& texts) {
    t.known = false;
    // The seven fields before the rows are read alone: the rows are the ones given.
    size_t at = 0;
    for (int field = 0; field < 7 && at != std::string::npos; ++field) {
        at = stored.find('\x1e', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return;
    TableSpec definition;
    if (!tableSpecFromText(stored.substr(0, at), definition) || definition.widths.size() != kColumns) return;
    definition.rows = std::move(rows);
    if (tableSpecToText(definition) != stored) return;
    std::vector<size_t> starts = tableRowStarts(stored, definition.rows.size());
    if (starts.size() != definition.rows.size()) return;
    const auto drawn = [](const std::vector<std::string>& row, size_t j) { return j < row.size() && !row[j].empty(); };
    size_t k = definition.title.empty() ? 0 : 1;
    for (size_t j = 0; j < kColumns; ++j) k += drawn(definition.headers, j) ? 1 : 0;
    std::vector<int32_t> ids(definition.rows.size() * kColumns, 0);
    for (size_t i = 0; i < definition.rows.size(); ++i)
        for (size_t j = 0; j < kColumns; ++j) {
            if (!drawn(definition.rows[i], j)) continue;
            if (k >= texts.size()) return;
            const Entity& e = doc.entities[texts[k++]];
            if (e.text != definition.rows[i][j] || e.id == 0) return;
            ids[i * kColumns + j] = e.id;
        }
    if (k != texts.size()) return;
    t.definition = std::move(definition);
    t.stored = stored;
    t.rowStarts = std::move(starts);
    t.cellIds = std::move(ids);
    t.known = true;
}

// The first cell entity of a known table, when it is still there: proof the table is drawn.
bool stillDrawn(const Document& doc, const LiveTable& t, int32_t id) {
    if (!t.known) return false;
    for (int32_t cell : t.cellIds)
        if (cell != 0) {
            const Entity* e = doc.findEntity(cell);
            return e && e->group == id;
        }
    return false;
}

// An edit that keeps a known table's points and their order: the texts of the changed cells are
// rewritten, the definition stored again with its new rows and the entry's hash renewed. An undo
// or a redo brings back the table as it was stored with its points, cells, definition and entry:
// then the table is taken as it stands, nothing written, once its cells show the points and
// its definition and entry are what the rows give. False, nothing changed, when the edit
// changes which points the table shows or their numbers, empties or fills a cell, or the table
// is neither as it was learnt nor as its points give it; the caller then works it out afresh.
bool editKnownTable(Editor& editor, LiveTable& t, int32_t id, std::string& entry, const std::string& group,
                    int decimals, const std::string& hash, const std::vector<int32_t>& changed, const PointGroup* g,
                    bool missing) {
    Document& doc = editor.doc;
    const Document& view = doc;
    if (!t.known || t.group != group || t.decimals != decimals) return false;
    const auto definitionText = view.meta.find(std::string(kTableKeyPrefix) + std::to_string(id));
    if (definitionText == view.meta.end()) return false;
    // As learnt, the cells show the rows before the edit; brought back, they show the points.
    const bool asLearnt = t.hash == hash && definitionText->second == t.stored;
    struct Write {
        size_t row, column;
        std::string text;
    };
    std::vector<std::pair<size_t, std::vector<std::string>>> rows;
    std::vector<Write> writes;
    for (int32_t i : changed) {
        const CogoPoint& p = view.points[size_t(i)];
        const auto at = std::lower_bound(t.members.begin(), t.members.end(), i);
        const bool was = at != t.members.end() && *at == i, is = !missing && (!g || g->contains(p));
        if (was != is) return false;
        if (!was) continue;
        const size_t row = size_t(t.rowOf[size_t(at - t.members.begin())]);
        std::vector<std::string> now = pointRow(p, decimals);
        const std::vector<std::string>& before = t.definition.rows[row];
        if (now[0] != before[0]) return false; // a new number may move rows
        for (size_t j = 0; j < kColumns; ++j) {
            if (now[j] == before[j]) continue;
            if (now[j].empty() || before[j].empty()) return false;
            const Entity* e = view.findEntity(t.cellIds[row * kColumns + j]);
            if (!e || e->group != id || e->type != EntText || e->text != (asLearnt ? before[j] : now[j])) return false;
            writes.push_back({row, j, now[j]});
        }
        rows.emplace_back(row, std::move(now));
    }
    if (writes.empty() && asLearnt) return true; // the same texts: the entry's hash stays what it is
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the rows that changed are written again into the stored definition.
    std::vector<std::pair<size_t, std::string>> texts;
    texts.reserve(rows.size());
    for (const auto& [row, cells] : rows)
        if (cells != t.definition.rows[row]) texts.emplace_back(row, tableRowText(cells));
    if (!asLearnt) {
        // Brought back whole: the definition and the entry must be what these rows make.
        std::string stored = t.stored;
        std::vector<size_t> starts = t.rowStarts;
        replaceTableRows(stored, starts, texts);
        if (stored != definitionText->second) return false;
        std::vector<std::vector<std::string>> before;
        before.reserve(rows.size());
        for (auto& [row, cells] : rows) {
            before.push_back(std::move(t.definition.rows[row]));
            t.definition.rows[row] = std::move(cells);
        }
        const std::string rowsNow = rowsHash(t.definition.rows.begin(), t.definition.rows.end());
        if (rowsNow != hash) {
            for (size_t k = 0; k < rows.size(); ++k) t.definition.rows[rows[k].first] = std::move(before[k]);
            return false;
        }
        t.stored = std::move(stored);
        t.rowStarts = std::move(starts);
        t.hash = rowsNow;
        return true;
    }
    // Before anything is written: those texts and the table's far lines as the user left them.
    std::set<std::pair<int32_t, int32_t>> written;
    for (const Write& w : writes) written.insert({int32_t(w.row + 1), int32_t(w.column)});
    if (!tableCellsRefusal(doc, id, t.definition, written).empty()) return false;
    for (const Write& w : writes) doc.findEntity(t.cellIds[w.row * kColumns + w.column])->text = w.text;
    for (auto& [row, cells] : rows) t.definition.rows[row] = std::move(cells);
    replaceTableRows(t.stored, t.rowStarts, texts);
    doc.meta[definitionText->first] = t.stored;
    t.hash = rowsHash(t.definition.rows.begin(), t.definition.rows.end());
    entry = group + "|" + std::to_string(decimals) + "|" + t.hash;
    editor.markChanged();
    return true;
}

} // namespace

std::string pointTableRows(const Editor& editor, const std::string& group, int decimals,
                           std::vector<std::vector<std::string>>& rows) {
    std::vector<int32_t> members;
    memberIndices(editor.doc, group, members);
    return memberRows(editor.doc, members, decimals, rows, nullptr);
}

namespace {

void followPointTables(Editor& editor, bool learnOnly) {
    Document& doc = editor.doc;
    const Document& view = doc; // read through const access: the undo checkpoint compares only what was written
    auto first = doc.meta.lower_bound("PTAB:");
    if (first == doc.meta.end() || first->first.compare(0, 5, "PTAB:") != 0) return;
    PointTableMemo& memo = processCache<PointTableMemo>(processState().pointTableMemo);
    const bool sameDoc = memo.valid && memo.doc == &doc;
    if (!learnOnly && sameDoc && memo.stamp == editor.documentStamp) return;

    // The points that changed since the last refresh; every point when the list or the groups did.
    std::vector<uint64_t> points = std::move(memo.spare);
    points.resize(doc.points.size());
    splitRanges(points.size(), kPointsPerThread, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) points[i] = pointFingerprint(view.points[i]);
    });
    const uint64_t groupsNow = groupsFingerprint(doc);
    // What a drawing just opened holds is learnt afresh, whatever was learnt of this editor's last one.
    const bool piecewise = !learnOnly && sameDoc && memo.groups == groupsNow && memo.points.size() == points.size();
    std::vector<int32_t> changed;
    if (piecewise)
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i] != memo.points[i]) changed.push_back(int32_t(i));
    std::map<std::string, LiveTable> tables;
    if (piecewise) tables.swap(memo.tables);

    // Which live tables still have an entity: a known table shows it by one of its cells; the
    // others are found in one pass over the drawing against their few ids, which also notes
    // their texts in drawing order.
    std::vector<int32_t> unproven;
    for (auto it = first; it != doc.meta.end() && it->first.compare(0, 5, "PTAB:") == 0; ++it) {
        const int32_t id = std::atoi(it->first.c_str() + 5);
        const auto t = tables.find(it->first);
        if (t == tables.end() || !stillDrawn(view, t->second, id)) unproven.push_back(id);
    }
    std::sort(unproven.begin(), unproven.end());
    unproven.erase(std::unique(unproven.begin(), unproven.end()), unproven.end());
    std::vector<char> drawn(unproven.size(), 0);
    std::vector<std::vector<uint32_t>> texts(unproven.size());
    if (!unproven.empty())
        for (size_t k = 0; k < view.entities.size(); ++k) {
            const Entity& e = view.entities[k];
            if (e.group == 0) continue;
            const auto g = std::lower_bound(unproven.begin(), unproven.end(), e.group);
            if (g == unproven.end() || *g != e.group) continue;
            const size_t slot = size_t(g - unproven.begin());
            drawn[slot] = 1;
            if (e.type == EntText) texts[slot].push_back(uint32_t(k));
        }
    auto slotOf = [&](int32_t id) -> const std::vector<uint32_t>* {
        const auto g = std::lower_bound(unproven.begin(), unproven.end(), id);
        return g != unproven.end() && *g == id ? &texts[size_t(g - unproven.begin())] : nullptr;
    };
    auto hasEntity = [&](int32_t id) {
        const auto g = std::lower_bound(unproven.begin(), unproven.end(), id);
        if (g == unproven.end() || *g != id) return true; // proven by its cell
        return drawn[size_t(g - unproven.begin())] != 0;
    };
    std::vector<std::string> doomed;
    std::map<std::string, LiveTable> kept;
    for (auto it = first; it != doc.meta.end() && it->first.compare(0, 5, "PTAB:") == 0; ++it) {
        const int32_t id = std::atoi(it->first.c_str() + 5);
        std::string group, stored;
        int decimals = 0;
        const std::string definitionKey = std::string(kTableKeyPrefix) + std::to_string(id);
        const bool tableThere = hasEntity(id) && view.meta.count(definitionKey);
        if (!parseEntry(it->second, group, decimals, stored) || !tableThere) {
            if (!learnOnly) doomed.push_back(it->first);
            continue;
        }
        LiveTable& t = kept[it->first];
        auto before = tables.find(it->first);
        bool missing = false;
        const PointGroup* g = tableGroup(doc, group, missing);
        if (piecewise && before != tables.end()) {
            // A table none of whose points changed, and which gains none, keeps its rows.
            bool touched = false;
            for (int32_t i : changed)
                if (std::binary_search(before->second.members.begin(), before->second.members.end(), i) ||
                    (!missing && (!g || g->contains(view.points[size_t(i)])))) {
                    touched = true;
                    break;
                }
            t = std::move(before->second);
            if (!touched) continue;
            if (editKnownTable(editor, t, id, it->second, group, decimals, stored, changed, g, missing)) continue;
        }
        t.known = false;
        memberIndices(doc, group, t.members);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = memberRows(doc, t.members, decimals, rows, &t.rowOf);
        const std::vector<uint32_t>* cells = slotOf(id);
        bool learnable = cells != nullptr; // the texts noted above are still where they were
        if (hash != stored && learnOnly) {
            kept.erase(it->first);
            continue;
        }
        if (hash != stored) {
            TableSpec definition;
            if (!tableSpecFromText(view.meta.at(definitionKey), definition)) {
                doomed.push_back(it->first);
                continue;
            }
            // The redraw follows the points the user changed; it is no step of its own in the history.
            // Rows that keep their place change only their texts; any other change redraws the table.
            const bool outOfDate = isOutOfDate(view, tableOwnerKey(id));
            std::string why;
            const CellsWritten written =
                outOfDate ? CellsWritten::Refused : updateTableCells(editor, id, definition, rows, &why);
            bool redrawn = written == CellsWritten::Written;
            if (!redrawn && !outOfDate) {
                learnable = false;
                // Drawn anew as the user left it; otherwise left as it is, said once.
                definition.rows = rows;
                redrawn = written == CellsWritten::Reshaped && updateTable(editor, id, &definition, &why);
                if (!redrawn) sayOutOfDate(editor, tableOwnerKey(id), "tabela de pontos", why, "TABPONTOS");
            }
            if (!redrawn) continue;
            it->second = group + "|" + std::to_string(decimals) + "|" + hash;
        }
        if (!learnable) continue;
        t.group = group;
        t.decimals = decimals;
        t.hash = hash;
        learnTable(view, t, view.meta.at(definitionKey), std::move(rows), *cells);
    }
    for (const std::string& key : doomed) {
        doc.meta.erase(key);
        kept.erase(key);
    }
    memo.doc = &doc;
    memo.points.swap(points);
    memo.spare = std::move(points);
    memo.groups = groupsNow;
    memo.tables.swap(kept);
    memo.stamp = editor.documentStamp;
    memo.valid = true;
}

} // namespace

void refreshLivePointTables(Editor& editor) { followPointTables(editor, false); }

void learnLivePointTables(Editor& editor) { followPointTables(editor, true); }

void installPointTableRefresh() { processState().pointTablesRefresh = refreshLivePointTables; }

namespace survey {

std::unique_ptr<Command> cPointTable() {
    struct C : W {
        std::string group;
    };
    auto c = std::make_unique<C>();
    C* self = c.get();
    c->onStart = [](Editor& ed) {
        if (!ed.doc.points.empty()) return true;
        ed.warn("Nenhum ponto COGO no desenho.");
        return false;
    };
    c->addStep(
        kStepText, [] { return std::string("Grupo de pontos (Enter = todos os pontos)"); },
        [self](Editor& ed, const Input& in) -> int32_t {
            if (in.kind != kInputText || in.text.empty()) {
                self->group.clear();
                return kNext;
            }
            for (const PointGroup& g : ed.doc.pointGroups)
                if (g.name == in.text) {
                    self->group = in.text;
                    return kNext;
                }
            ed.warn("Grupo nao encontrado.");
            return kStay;
        });
    c->addP("Canto superior esquerdo da tabela", [self](Editor& ed, const Input& in) -> int32_t {
        if (in.kind != kInputPoint) return kFinish;
        const int decimals = std::clamp(int(ed.coordDec), 0, 4);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = pointTableRows(ed, self->group, decimals, rows);
        ed.pushUndo();
        ed.doc.ensureLayer("TABELAS", 7);
        std::string& owner = processState().tableOwnerKey;
        const std::string before = owner;
        owner = "PONTOS:" + self->group;
        const size_t count = rows.size();
        insertTable(ed, in.point, self->group.empty() ? OwnText("TABELA DE PONTOS") : OwnText("TABELA DE PONTOS - {}", {self->group}),
                    {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows, {7, 13, 14, 10, 18}, ed.doc.labelTextHeight(),
                    "TABELAS");
        owner = before;
        ed.doc.assignIds();
        const int32_t id = ed.doc.entities.empty() ? 0 : ed.doc.entities.back().group;
        ed.doc.meta["PTAB:" + std::to_string(id)] = self->group + "|" + std::to_string(decimals) + "|" + hash;
        ed.markChanged();
        installPointTableRefresh();
        ed.print("Tabela de pontos inserida (" + std::to_string(count) +
                 " pontos). Ela se atualiza sozinha quando os pontos mudam (planilha, mover, importar); pode ser "
                 "movida a vontade.");
        return kFinish;
    });
    return c;
}

} // namespace survey

} // namespace kz
