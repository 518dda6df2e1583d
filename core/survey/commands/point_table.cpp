// TABPONTOS and the live point tables: a drawn table of COGO points registered under "PTAB:" +
// its id, redrawn whenever the points it shows change.
#include "core/survey/commands/point_table.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/step_machine.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/text/number_text.h"
#include "core/host/process_state.h"
#include "core/survey/commands/survey_builders.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"

namespace kz {

namespace {

constexpr uint64_t kPrime = 0x100000001B3ull;

// What the last refresh saw: the drawing and its stamp, a fingerprint of every point and of the
// groups, and the points each live table showed (indices, ascending), so that an input that
// changed no point costs nothing and an edit of a few points redraws only the tables that hold
// them.
struct PointTableMemo {
    const Document* doc = nullptr;
    uint64_t stamp = 0;
    uint64_t groups = 0;
    std::vector<uint64_t> points;
    std::map<std::string, std::vector<int32_t>> members; // by "PTAB:" key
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

} // namespace

std::string pointTableRows(const Editor& editor, const std::string& group, int decimals,
                           std::vector<std::vector<std::string>>& rows) {
    const Document& doc = editor.doc;
    std::vector<const CogoPoint*> points;
    bool missing = false;
    const PointGroup* g = tableGroup(doc, group, missing);
    if (!missing)
        for (const CogoPoint& p : doc.points)
            if (!g || g->contains(p)) points.push_back(&p);
    std::stable_sort(points.begin(), points.end(),
                     [](const CogoPoint* a, const CogoPoint* b) { return a->number < b->number; });
    uint64_t h = 0x14650FB0739D0383ull;
    for (const CogoPoint* p : points) {
        std::vector<std::string> row = {std::to_string(p->number), formatFixed(p->easting, decimals),
                                        formatFixed(p->northing, decimals), formatFixed(p->elevation, decimals),
                                        p->description};
        for (const std::string& text : row) {
            h = mixBytes(h, text.data(), text.size());
            h = (h ^ 0xFF) * kPrime;
        }
        rows.push_back(std::move(row));
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

void refreshLivePointTables(Editor& editor) {
    Document& doc = editor.doc;
    auto first = doc.meta.lower_bound("PTAB:");
    if (first == doc.meta.end() || first->first.compare(0, 5, "PTAB:") != 0) return;
    PointTableMemo& memo = processCache<PointTableMemo>(processState().pointTableMemo);
    const bool sameDoc = memo.valid && memo.doc == &doc;
    if (sameDoc && memo.stamp == editor.documentStamp) return;

    // The points that changed since the last refresh; every point when the list or the groups did.
    std::vector<uint64_t> points(doc.points.size());
    for (size_t i = 0; i < points.size(); ++i) points[i] = pointFingerprint(doc.points[i]);
    const uint64_t groupsNow = groupsFingerprint(doc);
    const bool piecewise = sameDoc && memo.groups == groupsNow && memo.points.size() == points.size();
    std::vector<int32_t> changed;
    if (piecewise)
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i] != memo.points[i]) changed.push_back(int32_t(i));
    std::map<std::string, std::vector<int32_t>> members;
    if (piecewise) members.swap(memo.members);

    // Which live tables still have an entity: one pass over the drawing against the few table ids.
    std::vector<int32_t> groups;
    for (auto it = first; it != doc.meta.end() && it->first.compare(0, 5, "PTAB:") == 0; ++it)
        groups.push_back(std::atoi(it->first.c_str() + 5));
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    std::vector<char> drawn(groups.size(), 0);
    for (const Entity& e : doc.entities) {
        if (e.group == 0) continue;
        const auto g = std::lower_bound(groups.begin(), groups.end(), e.group);
        if (g != groups.end() && *g == e.group) drawn[size_t(g - groups.begin())] = 1;
    }
    auto hasEntity = [&](int32_t id) {
        const auto g = std::lower_bound(groups.begin(), groups.end(), id);
        return g != groups.end() && *g == id && drawn[size_t(g - groups.begin())];
    };
    std::vector<std::string> doomed;
    std::map<std::string, std::vector<int32_t>> kept;
    for (auto it = first; it != doc.meta.end() && it->first.compare(0, 5, "PTAB:") == 0; ++it) {
        const int32_t id = std::atoi(it->first.c_str() + 5);
        std::string group, stored;
        int decimals = 0;
        const bool tableThere = hasEntity(id) && doc.meta.count("TABELA:" + std::to_string(id));
        if (!parseEntry(it->second, group, decimals, stored) || !tableThere) {
            doomed.push_back(it->first);
            continue;
        }
        std::vector<int32_t>& shown = kept[it->first];
        auto before = members.find(it->first);
        if (piecewise && before != members.end()) {
            // A table none of whose points changed, and which gains none, keeps its rows.
            bool missing = false;
            const PointGroup* g = tableGroup(doc, group, missing);
            bool touched = false;
            for (int32_t i : changed)
                if (std::binary_search(before->second.begin(), before->second.end(), i) ||
                    (!missing && (!g || g->contains(doc.points[size_t(i)])))) {
                    touched = true;
                    break;
                }
            shown.swap(before->second);
            if (!touched) continue;
        }
        memberIndices(doc, group, shown);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = pointTableRows(editor, group, decimals, rows);
        if (hash == stored) continue;
        TableSpec definition;
        if (!tableSpecFromText(doc.meta["TABELA:" + std::to_string(id)], definition)) {
            doomed.push_back(it->first);
            continue;
        }
        // The redraw follows the points the user changed; it is no step of its own in the history.
        // Rows that keep their place change only their texts; any other change redraws the table.
        bool redrawn = updateTableCells(editor, id, definition, rows);
        if (!redrawn) {
            definition.rows = std::move(rows);
            redrawn = updateTable(editor, id, &definition);
        }
        if (redrawn) it->second = group + "|" + std::to_string(decimals) + "|" + hash;
    }
    for (const std::string& key : doomed) {
        doc.meta.erase(key);
        kept.erase(key);
    }
    memo.doc = &doc;
    memo.points.swap(points);
    memo.groups = groupsNow;
    memo.members.swap(kept);
    memo.stamp = editor.documentStamp;
    memo.valid = true;
}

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
        ed.print("Nenhum ponto COGO no desenho.");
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
            ed.print("Grupo nao encontrado.");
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
        insertTable(ed, in.point, "TABELA DE PONTOS" + (self->group.empty() ? std::string() : " - " + self->group),
                    {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows, {7, 13, 14, 10, 18},
                    ed.doc.labelHeight, "TABELAS");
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
