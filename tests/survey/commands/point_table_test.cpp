#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/commands/shell/command_shell.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/survey/commands/point_table.h"
#include "core/tables/insert_table.h"
#include "core/tables/table_definition.h"
#include "tests/survey/commands/survey_session.h"

namespace kztest {
namespace {

class PointTable : public SurveySession {
protected:
    void point(int32_t number, double e, double n, double z, const std::string& d = {}) {
        kz::CogoPoint p;
        p.number = number;
        p.easting = e;
        p.northing = n;
        p.elevation = z;
        p.description = d;
        ed->doc.points.push_back(p);
    }
    std::string entryKey() const {
        for (const auto& [key, value] : ed->doc.meta)
            if (key.rfind("PTAB:", 0) == 0) return key;
        return {};
    }
    kz::TableSpec table() const {
        kz::TableSpec t;
        const std::string key = entryKey();
        if (!key.empty()) kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + key.substr(5)), t);
        return t;
    }
};

TEST_F(PointTable, RowsByNumberAndTheHash) {
    std::vector<std::vector<std::string>> rows;
    EXPECT_EQ(kz::pointTableRows(*ed, "", 2, rows), "14650fb0739d0383");
    point(3, 10, 20, 1.5, "MURO");
    point(1, 1.234, 2, 3);
    point(2, 5, 6, 7, "ARV");
    const std::string hash = kz::pointTableRows(*ed, "", 2, rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "1,23", "2,00", "3,00", ""}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"3", "10,00", "20,00", "1,50", "MURO"}));
    // FNV-1a from its own seed, 0xFF after every text.
    uint64_t h = 0x14650FB0739D0383ull;
    for (const auto& row : rows)
        for (const std::string& t : row) {
            for (unsigned char c : t) h = (h ^ c) * 0x100000001B3ull;
            h = (h ^ 0xFF) * 0x100000001B3ull;
        }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    EXPECT_EQ(hash, text);
    rows.clear();
    EXPECT_EQ(kz::pointTableRows(*ed, "NENHUM", 2, rows), "14650fb0739d0383");
    EXPECT_TRUE(rows.empty());
}

TEST_F(PointTable, CommandAndItsChecks) {
    line("TABPONTOS");
    EXPECT_EQ(lastLine(), "Nenhum ponto COGO no desenho.");
    EXPECT_FALSE(running());
    point(1, 100, 200, 10);
    point(2, 110, 200, 11, "ESTACA");
    kz::PointGroup g;
    g.name = "Divisa";
    g.numberRanges = "2";
    ed->doc.pointGroups.push_back(g);
    line("TABPONTOS");
    line("divisa");
    EXPECT_EQ(lastLine(), "Grupo nao encontrado.");
    answer({"Divisa", "0,0"});
    EXPECT_EQ(lastLine(),
              "Tabela de pontos inserida (1 pontos). Ela se atualiza sozinha quando os pontos mudam "
              "(planilha, mover, importar); pode ser movida a vontade.");
    const kz::TableSpec t = table();
    EXPECT_EQ(t.title, "TABELA DE PONTOS - Divisa");
    EXPECT_EQ(t.ownerKey, "PONTOS:Divisa");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][1], "110,000");
    EXPECT_EQ(ed->doc.meta[entryKey()].substr(0, 9), "Divisa|3|");
}

TEST_F(PointTable, RedrawsWhenItsPointsChangeAndGoesWithItsTable) {
    point(1, 100, 200, 10);
    point(2, 110, 200, 11);
    ed->coordDec = 6; // tables keep to 4 decimals
    answer({"TABPONTOS", "", "0,0"});
    ASSERT_EQ(table().rows.size(), 2u);
    EXPECT_EQ(table().rows[1][3], "11,0000");
    const std::string before = ed->doc.meta[entryKey()];
    // An input that changed no point leaves the table as it is.
    const size_t undo = ed->undoStack.size();
    kz::refreshPointTables(*ed);
    EXPECT_EQ(ed->doc.meta[entryKey()], before);
    // An elevation edited (as the spreadsheet does): the next refresh redraws, no undo step of its own.
    ed->doc.points[1].elevation = 12.5;
    ed->markChanged();
    kz::refreshPointTables(*ed);
    EXPECT_EQ(table().rows[1][3], "12,5000");
    EXPECT_NE(ed->doc.meta[entryKey()], before);
    EXPECT_EQ(ed->undoStack.size(), undo);
    // Erasing the table drops its entry at the next refresh.
    const std::string key = entryKey();
    const int32_t id = std::atoi(key.c_str() + 5);
    auto& ents = ed->doc.entities;
    ents.erase(std::remove_if(ents.begin(), ents.end(), [id](const kz::Entity& e) { return e.group == id; }),
               ents.end());
    ed->markChanged();
    kz::refreshPointTables(*ed);
    EXPECT_EQ(entryKey(), "");
}

// Three tables of five points each: an edit of one point rewrites the text of its cell and
// nothing else; every other entity of the drawing, in its table and in the other two, keeps its
// id. An edit that moves a row (a new number) redraws that table alone.
TEST_F(PointTable, AnEditTouchesOnlyTheCellsOfItsPoint) {
    for (int32_t i = 1; i <= 15; ++i) point(i, 100 + i, 200, 10 + i);
    for (int32_t t = 0; t < 3; ++t) {
        kz::PointGroup g;
        g.name = "G" + std::to_string(t);
        g.numberRanges = std::to_string(5 * t + 1) + "-" + std::to_string(5 * t + 5);
        ed->doc.pointGroups.push_back(g);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = kz::pointTableRows(*ed, g.name, 3, rows);
        const int32_t id = kz::insertTable(*ed, {0.0, -100.0 * t}, "TABELA DE PONTOS - " + g.name,
                                           {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows,
                                           {7, 13, 14, 10, 18}, 1.5, "TABELAS");
        ed->doc.meta["PTAB:" + std::to_string(id)] = g.name + "|3|" + hash;
    }
    ed->doc.assignIds();
    kz::refreshLivePointTables(*ed);
    auto ids = [this] {
        std::vector<std::pair<int32_t, int32_t>> out; // (table, entity id)
        for (const kz::Entity& e : ed->doc.entities) out.emplace_back(e.group, e.id);
        return out;
    };
    auto textsOf = [this](const std::string& s) {
        int32_t n = 0;
        for (const kz::Entity& e : ed->doc.entities) n += e.type == kz::EntText && e.text == s;
        return n;
    };
    const auto before = ids();
    ASSERT_EQ(textsOf("17,000"), 1);
    ed->doc.points[6].elevation = 99.5; // point 7, in G1
    ed->markChanged();
    kz::refreshLivePointTables(*ed);
    EXPECT_EQ(ids(), before);
    EXPECT_EQ(textsOf("17.000"), 0);
    EXPECT_EQ(textsOf("99,500"), 1);
    int32_t g1 = 0;
    for (const auto& [key, value] : ed->doc.meta)
        if (key.rfind("PTAB:", 0) == 0 && value.rfind("G1|", 0) == 0) g1 = std::atoi(key.c_str() + 5);
    kz::TableSpec stored;
    ASSERT_TRUE(kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + std::to_string(g1)), stored));
    ASSERT_EQ(stored.rows.size(), 5u);
    EXPECT_EQ(stored.rows[1][3], "99,500");
    // Points 7 and 10 trade numbers: their rows trade texts, still in place.
    ed->doc.points[6].number = 10;
    ed->doc.points[9].number = 7;
    ed->markChanged();
    kz::refreshLivePointTables(*ed);
    EXPECT_EQ(ids(), before);
    ASSERT_TRUE(kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + std::to_string(g1)), stored));
    EXPECT_EQ(stored.rows[1][3], "20,000"); // number 7 is now the old point 10
    EXPECT_EQ(stored.rows[4][3], "99,500");
    // A point leaving G1 shortens that table: it alone is redrawn, the others keep their ids.
    ed->doc.points[6].number = 50;
    ed->markChanged();
    kz::refreshLivePointTables(*ed);
    ASSERT_TRUE(kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + std::to_string(g1)), stored));
    EXPECT_EQ(stored.rows.size(), 4u);
    EXPECT_EQ(textsOf("99.500"), 0);
    const auto after = ids();
    auto others = [g1](const std::vector<std::pair<int32_t, int32_t>>& list) {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const auto& entry : list)
            if (entry.first != g1) out.push_back(entry);
        return out;
    };
    EXPECT_EQ(others(after), others(before));
}

// Edits of every kind, one after another, over three tables of five points: after each, every
// table stores and draws exactly the rows worked out afresh from the points, the rows of the
// changed table that differ are exactly the rows of the points edited, and a table none of whose
// points changed keeps every entity and its stored text as they were.
TEST_F(PointTable, EachEditChangesExactlyItsRowsAndLeavesTheOtherTablesAlone) {
    for (int32_t i = 1; i <= 15; ++i) point(i, 100 + i, 200, 10 + i, i % 2 ? "TN" : "");
    std::vector<int32_t> ids;
    for (int32_t t = 0; t < 3; ++t) {
        kz::PointGroup g;
        g.name = "G" + std::to_string(t);
        g.numberRanges = std::to_string(5 * t + 1) + "-" + std::to_string(5 * t + 5);
        ed->doc.pointGroups.push_back(g);
        std::vector<std::vector<std::string>> rows;
        const std::string hash = kz::pointTableRows(*ed, g.name, 3, rows);
        ids.push_back(kz::insertTable(*ed, {0.0, -100.0 * t}, "TABELA DE PONTOS - " + g.name,
                                      {"Ponto", "E (m)", "N (m)", "Cota (m)", "Descricao"}, rows, {7, 13, 14, 10, 18},
                                      1.5, "TABELAS"));
        ed->doc.meta["PTAB:" + std::to_string(ids.back())] = g.name + "|3|" + hash;
    }
    ed->doc.assignIds();
    kz::refreshLivePointTables(*ed);
    auto entitiesOf = [this](int32_t id) {
        std::vector<kz::Entity> out;
        for (const kz::Entity& e : ed->doc.entities)
            if (e.group == id) out.push_back(e);
        return out;
    };
    auto storedRows = [this](int32_t id) {
        kz::TableSpec t;
        EXPECT_TRUE(kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + std::to_string(id)), t));
        return t.rows;
    };
    // What a table of group G<t> shows, worked out afresh, against what it stores and draws.
    auto expectFollowsItsPoints = [&](size_t t) {
        const int32_t id = ids[t];
        std::vector<std::vector<std::string>> rows;
        const std::string hash = kz::pointTableRows(*ed, "G" + std::to_string(t), 3, rows);
        EXPECT_EQ(ed->doc.meta.at("PTAB:" + std::to_string(id)), "G" + std::to_string(t) + "|3|" + hash);
        kz::TableSpec stored;
        ASSERT_TRUE(kz::tableSpecFromText(ed->doc.meta.at("TABELA:" + std::to_string(id)), stored));
        EXPECT_EQ(stored.rows, rows) << "table " << t;
        std::vector<std::string> drawn, expected = {stored.title};
        for (const std::string& h : stored.headers) expected.push_back(h);
        for (const auto& row : rows)
            for (const std::string& cell : row)
                if (!cell.empty()) expected.push_back(cell);
        for (const kz::Entity& e : entitiesOf(id))
            if (e.type == kz::EntText) drawn.push_back(e.text);
        EXPECT_EQ(drawn, expected) << "table " << t;
    };
    struct Case {
        const char* what;
        void (*edit)(kz::Document&);
        std::vector<std::vector<size_t>> rowsChanged; // per table
    };
    const Case cases[] = {
        {"an elevation", [](kz::Document& d) { d.points[6].elevation = 99.5; }, {{}, {1}, {}}},
        {"an easting", [](kz::Document& d) { d.points[2].easting = 1234.5678; }, {{2}, {}, {}}},
        {"the same elevation again", [](kz::Document& d) { d.points[6].elevation = 99.5; }, {{}, {}, {}}},
        {"below the shown decimals", [](kz::Document& d) { d.points[6].elevation = 99.5001; }, {{}, {}, {}}},
        {"two points of two tables",
         [](kz::Document& d) {
             d.points[0].northing = 250;
             d.points[14].elevation = 7;
         },
         {{0}, {}, {4}}},
        {"a description", [](kz::Document& d) { d.points[10].description = "MURO"; }, {{}, {}, {0}}},
        {"a description filled", [](kz::Document& d) { d.points[11].description = "ARV"; }, {{}, {}, {1}}},
        {"a description emptied", [](kz::Document& d) { d.points[4].description.clear(); }, {{4}, {}, {}}},
        {"the same point twice", [](kz::Document& d) { d.points[7].elevation = 1; }, {{}, {2}, {}}},
        {"the same point again", [](kz::Document& d) { d.points[7].elevation = 2; }, {{}, {2}, {}}},
        {"numbers traded",
         [](kz::Document& d) {
             d.points[5].number = 10;
             d.points[9].number = 6;
         },
         {{}, {0, 4}, {}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<kz::Entity>> entities;
        std::vector<std::string> definitions;
        std::vector<std::vector<std::vector<std::string>>> rows;
        for (int32_t id : ids) {
            entities.push_back(entitiesOf(id));
            definitions.push_back(ed->doc.meta.at("TABELA:" + std::to_string(id)));
            rows.push_back(storedRows(id));
        }
        c.edit(ed->doc);
        ed->markChanged();
        kz::refreshLivePointTables(*ed);
        for (size_t t = 0; t < ids.size(); ++t) {
            SCOPED_TRACE(std::string(c.what) + ", table " + std::to_string(t));
            expectFollowsItsPoints(t);
            const auto now = storedRows(ids[t]);
            std::vector<size_t> differ;
            for (size_t r = 0; r < now.size() && r < rows[t].size(); ++r)
                if (now[r] != rows[t][r]) differ.push_back(r);
            EXPECT_EQ(now.size(), rows[t].size());
            EXPECT_EQ(differ, c.rowsChanged[t]);
            if (c.rowsChanged[t].empty()) {
                EXPECT_EQ(entitiesOf(ids[t]), entities[t]);
                EXPECT_EQ(ed->doc.meta.at("TABELA:" + std::to_string(ids[t])), definitions[t]);
            }
        }
    }
    // A cell text changed by hand is not what the table last drew: the user's text is not written
    // over, the table is left as it was and marked out of date, said once; the others follow.
    for (kz::Entity& e : ed->doc.entities)
        if (e.group == ids[1] && e.text == "2,000") e.text = "a mao";
    const std::vector<kz::Entity> edited = entitiesOf(ids[1]);
    ed->history.clear();
    ed->doc.points[7].elevation = 3;
    ed->markChanged();
    kz::refreshLivePointTables(*ed);
    for (size_t t = 0; t < ids.size(); ++t)
        if (t != 1) expectFollowsItsPoints(t);
    EXPECT_EQ(entitiesOf(ids[1]), edited);
    EXPECT_EQ(std::count_if(ed->history.begin(), ed->history.end(),
                            [](const std::string& l) {
                                return l.find("Desenho desatualizado: tabela de pontos (objetos seus foram editados "
                                              "ou movidos em separado)") != std::string::npos;
                            }),
              1);
    // A table moved by the user keeps following its points where it now stands.
    for (kz::Entity& e : ed->doc.entities)
        if (e.group == ids[0]) e.move({50, 0});
    ed->doc.points[1].elevation = 44;
    ed->markChanged();
    kz::refreshLivePointTables(*ed);
    for (size_t t = 0; t < ids.size(); ++t)
        if (t != 1) expectFollowsItsPoints(t);
    bool moved = false;
    for (const kz::Entity& e : ed->doc.entities)
        moved = moved || (e.group == ids[0] && e.type == kz::EntText && e.text == "44,000" && e.vertices[0].x > 100);
    EXPECT_TRUE(moved);
}

} // namespace
} // namespace kztest
