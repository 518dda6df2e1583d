#include "core/tables/insert_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/extents.h"
#include "core/geometry/base/free_place.h"
#include "core/host/process_state.h"
#include "support/table_cells.h"

namespace {

class Tables : public ::testing::Test {
protected:
    void SetUp() override { kz::resetProcessState(); }
    void TearDown() override { kz::resetProcessState(); }
    kz::Editor ed;

    std::vector<const kz::Entity*> ofType(int32_t type) const {
        std::vector<const kz::Entity*> out;
        for (const kz::Entity& e : std::as_const(ed.doc).entities)
            if (e.type == type) out.push_back(&e);
        return out;
    }
};

bool hasLine(const std::vector<const kz::Entity*>& lines, kz::Vec2 a, kz::Vec2 b) {
    auto near = [](kz::Vec3 p, kz::Vec2 q) { return std::abs(p.x - q.x) < 1e-9 && std::abs(p.y - q.y) < 1e-9; };
    return std::any_of(lines.begin(), lines.end(),
                       [&](const kz::Entity* e) { return near(e->vertices[0], a) && near(e->vertices[1], b); });
}

TEST_F(Tables, TitleHeaderAndOneRowAtTheirPlaces) {
    const int32_t id = kz::insertTable(ed, {0, 0}, "T", {"A", "B"}, {{"x", ""}}, {10, 5}, 1, "");
    const auto lines = ofType(kz::EntLine), texts = ofType(kz::EntText);
    EXPECT_EQ(lines.size() + texts.size(), ed.doc.entities.size());
    EXPECT_EQ(lines.size(), 8u); // four rules, two edges, two column lines
    for (double y : {0.0, -2.64, -4.84, -7.04}) EXPECT_TRUE(hasLine(lines, {0, y}, {15, y})) << y;
    EXPECT_TRUE(hasLine(lines, {0, 0}, {0, -7.04}));
    EXPECT_TRUE(hasLine(lines, {10, -2.64}, {10, -7.04}));
    EXPECT_TRUE(hasLine(lines, {15, -2.64}, {15, -7.04}));
    EXPECT_TRUE(hasLine(lines, {15, 0}, {15, -7.04}));
    ASSERT_EQ(texts.size(), 4u); // the empty cell makes no text
    const struct {
        const char* text;
        double x, y, height;
    } expected[] = {{"T", 0.6, -1.65, 1.25}, {"A", 0.5, -4.24, 1}, {"B", 10.5, -4.24, 1}, {"x", 0.5, -6.44, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i]->text, expected[i].text);
        EXPECT_NEAR(texts[i]->vertices[0].x, expected[i].x, 1e-9) << expected[i].text;
        EXPECT_NEAR(texts[i]->vertices[0].y, expected[i].y, 1e-9) << expected[i].text;
        EXPECT_DOUBLE_EQ(texts[i]->height, expected[i].height);
    }
    for (const kz::Entity& e : std::as_const(ed.doc).entities) {
        EXPECT_EQ(e.layer, "TABELAS");
        EXPECT_EQ(e.group, id);
    }
    EXPECT_EQ(ed.doc.groups.at(texts[0]->group), "Tabela T");
    const std::string key = "TABELA:" + std::to_string(texts[0]->group);
    ASSERT_TRUE(ed.doc.meta.count(key));
    EXPECT_EQ(ed.doc.meta.at(key),
              "T\x1e\x1e\x1e"
              "0.000000\x1f"
              "0.000000\x1e"
              "1.000000\x1e"
              "10.000\x1f"
              "5.000\x1e"
              "A\x1f"
              "B\x1e"
              "x\x1f");
}

// A column too narrow for its texts, or a title longer than the table, is widened until each
// text stands inside its cell; a column wide enough keeps its width.
TEST_F(Tables, EveryTextStandsInsideItsCell) {
    const int32_t id = kz::insertTable(ed, {0, 0}, "VOLUMES - EIXO / PLATO (area da secao em m2)",
                                       {"ESTACA", "A.ATERRO m2", "V.CORTE m3", "OBS"},
                                       {{"0+000", "1234,56", "98765,4", ""}}, {9, 6, 6, 20}, 2, "");
    kz::TableSpec t;
    ASSERT_TRUE(kz::storedTable(ed, id, t));
    EXPECT_EQ(kztest::textsPastTheirCells(t), std::vector<std::string>());
    ASSERT_EQ(t.widths.size(), 4u);
    EXPECT_DOUBLE_EQ(t.widths[0], 9); // "ESTACA" fits 9 heights
    EXPECT_GT(t.widths[1], 6);
    EXPECT_GT(t.widths[2], 6);
    // The drawn column lines follow the widened widths: the right edge where the widths end.
    double across = 0;
    for (double w : t.widths) across += w;
    EXPECT_TRUE(hasLine(ofType(kz::EntLine), {0, 0}, {across * 2, 0}));
}

// Texts at the edges of what a table holds, at survey coordinates and other text heights: every
// text inside its cell as stored, and the table's entities within the box insertedTableBox gives.
TEST_F(Tables, EdgeTextsStayInsideTheirCellsAndTheBox) {
    const std::string longCell(120, 'W');
    const struct {
        const char* title;
        std::vector<std::string> headers;
        std::vector<std::vector<std::string>> rows;
        std::vector<double> widths;
        double h;
    } cases[] = {
        {"SECAO TRANSVERSAL - DESCRICAO DA CONFORMACAO DO TERRENO", {"ESTACAO", "COTA"}, {{"E1", "1,000"}}, {2, 2}, 1},
        {"", {"N"}, {{longCell}}, {1}, 2.5},
        {"X", {"ID"}, {{"123456789012"}, {"-98765432109,123"}}, {1}, 0.25},
        {"AREA E PERIMETRO DA POLIGONAL (CONFERENCIA DE CALCULO)", {"A"}, {}, {3}, 7.3},
        {"T", {"ÁÉÍÓÚ ÇÃÕ", "MMMMMMMM"}, {{"ÂÊÔ", "WWWWWWWWWWWW"}}, {0.5, 0.5}, 1.8},
    };
    const kz::Vec2 at{500000.25, 7500000.75};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("title '") + c.title + "'");
        ed.doc = kz::Document();
        const int32_t id = kz::insertTable(ed, at, c.title, c.headers, c.rows, c.widths, c.h, "");
        kz::TableSpec t;
        ASSERT_TRUE(kz::storedTable(ed, id, t));
        EXPECT_EQ(kztest::textsPastTheirCells(t), std::vector<std::string>());
        const kz::Box box = kz::insertedTableBox(at, c.title, c.headers, c.rows, c.widths, c.h);
        kz::Box drawn;
        for (const kz::Entity& e : std::as_const(ed.doc).entities)
            if (e.type == kz::EntLine)
                for (const kz::Vec3& v : e.vertices) drawn.add(v.xy());
        EXPECT_NEAR(drawn.xmin, box.xmin, 1e-6);
        EXPECT_NEAR(drawn.xmax, box.xmax, 1e-6);
        EXPECT_NEAR(drawn.ymin, box.ymin, 1e-6);
        EXPECT_NEAR(drawn.ymax, box.ymax, 1e-6);
    }
}

TEST_F(Tables, EveryInsertGetsAGroupAndTextsAreCleanedInTheDefinition) {
    kz::insertTable(ed, {5, 5}, "", {"a|b"}, {{"1\n2"}, {"3"}}, {4}, 2, "VOL");
    kz::insertTable(ed, {50, 5}, "", {"c"}, {}, {4}, 2, "VOL");
    ASSERT_EQ(ed.doc.groups.size(), 2u);
    for (const auto& [id, name] : ed.doc.groups) EXPECT_EQ(name, "Tabela sem titulo");
    const std::string first = ed.doc.meta.at("TABELA:" + std::to_string(ed.doc.groups.begin()->first));
    EXPECT_NE(first.find("a/b\x1e"
                         "1/2\x1d"
                         "3"),
              std::string::npos);
    EXPECT_EQ(ofType(kz::EntText).size(), 4u); // no title: the header and body texts only
    EXPECT_TRUE(ed.doc.findLayer("VOL"));
}

} // namespace

namespace {

class StoredTables : public Tables {
protected:
    int32_t table(kz::Vec2 at, const std::string& title) {
        return kz::insertTable(ed, at, title, {"A", "B"}, {{"1", "2"}, {"3", "4"}}, {10, 5}, 1, "");
    }
    size_t ofGroup(int32_t id) const {
        size_t n = 0;
        for (const kz::Entity& e : std::as_const(ed.doc).entities) n += e.group == id;
        return n;
    }
    std::vector<std::string> textsOf(int32_t id) const {
        std::vector<std::string> out;
        for (const kz::Entity& e : std::as_const(ed.doc).entities)
            if (e.group == id && e.type == kz::EntText) out.push_back(e.text);
        return out;
    }
};

TEST_F(StoredTables, InsertReturnsTheTableIdAndTakesTheOwnerKey) {
    kz::processState().tableOwnerKey = "VOLEIXO:7";
    const int32_t id = table({0, 0}, "T");
    EXPECT_TRUE(ed.doc.groups.count(id));
    kz::TableSpec stored;
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    EXPECT_EQ(stored.ownerKey, "VOLEIXO:7");
    EXPECT_EQ(kz::processState().tableOwnerKey, "VOLEIXO:7"); // left as the module set it
}

TEST_F(StoredTables, ATextHeightThatIsNotPositiveAndFiniteIsTheFallback) {
    for (double h : {0.0, -2.0, std::nan(""), HUGE_VAL}) {
        const int32_t id = kz::insertTable(ed, {0, 0}, "", {"A"}, {}, {4}, h, "");
        kz::TableSpec stored;
        ASSERT_TRUE(kz::storedTable(ed, id, stored));
        EXPECT_DOUBLE_EQ(stored.textHeight, kz::kTableFallbackTextHeight) << h;
    }
}

TEST_F(StoredTables, UpdateRedrawsWhereTheUserMovedTheTable) {
    const int32_t id = table({0, 0}, "T");
    for (kz::Entity& e : ed.doc.entities) e.move({100, 50});
    kz::TableSpec changed;
    ASSERT_TRUE(kz::storedTable(ed, id, changed));
    changed.rows[0][0] = "novo";
    changed.origin = {-999, -999}; // the lines decide where it stands
    const size_t before = ed.doc.entities.size();
    ed.modified = false;
    ASSERT_TRUE(kz::updateTable(ed, id, &changed));
    EXPECT_TRUE(ed.modified);
    EXPECT_EQ(ed.doc.entities.size(), before);
    kz::TableSpec stored;
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    EXPECT_DOUBLE_EQ(stored.origin.x, 100);
    EXPECT_DOUBLE_EQ(stored.origin.y, 50);
    EXPECT_EQ(textsOf(id), (std::vector<std::string>{"T", "A", "B", "novo", "2", "3", "4"}));
}

// A table the user scaled is drawn again at the size it was left at, its rows as high as they
// stood; a definition that asks for another text height gets it.
TEST_F(StoredTables, UpdateRedrawsAtTheSizeTheUserScaledTheTable) {
    const int32_t id = table({0, 0}, "T");
    auto extentsOf = [this](int32_t group) {
        kz::Box b;
        for (const kz::Entity& e : std::as_const(ed.doc).entities)
            if (e.group == group && e.type == kz::EntLine) b.add(kz::entityExtents(e));
        return b;
    };
    const kz::Box made = extentsOf(id);
    for (kz::Entity& e : ed.doc.entities) e.scale({0, 0}, 2);
    ASSERT_TRUE(kz::updateTable(ed, id, nullptr));
    // The user's scale is carried as the user's work, whatever height the definition keeps.
    kz::TableSpec stored;
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    const kz::Box again = extentsOf(id);
    EXPECT_NEAR(again.xmax - again.xmin, 2 * (made.xmax - made.xmin), 1e-9);
    EXPECT_NEAR(again.ymax - again.ymin, 2 * (made.ymax - made.ymin), 1e-9);
    EXPECT_NEAR(again.xmin, 0, 1e-9);
    EXPECT_NEAR(again.ymax, 0, 1e-9);
    for (const kz::Entity& e : std::as_const(ed.doc).entities) {
        if (e.group == id && e.type == kz::EntText && e.text == "1") {
            EXPECT_NEAR(e.height, 2, 1e-12);
        }
    }
    stored.textHeight = 3;
    ASSERT_TRUE(kz::updateTable(ed, id, &stored));
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    EXPECT_DOUBLE_EQ(stored.textHeight, 3);
}

TEST_F(StoredTables, UpdateWithoutADefinitionRedrawsAsStored) {
    const int32_t id = table({0, 0}, "T");
    const std::vector<std::string> texts = textsOf(id);
    // Every line erased and the texts left moved: drawn again as stored, where the user moved
    // what stands of it, its lines erased as the user erased them.
    auto& es = ed.doc.entities;
    es.erase(std::remove_if(es.begin(), es.end(), [](const kz::Entity& e) { return e.type == kz::EntLine; }), es.end());
    for (kz::Entity& e : ed.doc.entities) e.move({500, 500});
    ASSERT_TRUE(kz::updateTable(ed, id, nullptr));
    EXPECT_EQ(textsOf(id), texts);
    EXPECT_EQ(std::count_if(ed.doc.entities.begin(), ed.doc.entities.end(),
                            [](const kz::Entity& e) { return e.type == kz::EntLine; }),
              0);
    kz::TableSpec stored;
    ASSERT_TRUE(kz::storedTable(ed, id, stored));
    EXPECT_DOUBLE_EQ(stored.origin.x, 500);
}

TEST_F(StoredTables, UpdateRefusesAMissingOrUnreadableDefinitionAndChangesNothing) {
    const int32_t id = table({0, 0}, "T");
    const size_t before = ed.doc.entities.size();
    ed.modified = false;
    EXPECT_FALSE(kz::updateTable(ed, id + 100, nullptr));
    ed.doc.meta["TABELA:" + std::to_string(id)] = "broken";
    EXPECT_FALSE(kz::updateTable(ed, id, nullptr));
    EXPECT_EQ(ed.doc.entities.size(), before);
    EXPECT_FALSE(ed.modified);
}

TEST_F(StoredTables, UpdateEntersARemovedGroupAgain) {
    const int32_t id = table({0, 0}, "T");
    ed.doc.groups.erase(id);
    ASSERT_TRUE(kz::updateTable(ed, id, nullptr));
    EXPECT_EQ(ed.doc.groups.at(id), "Tabela T");
}

TEST_F(StoredTables, ListingFollowsKeyOrderAndSkipsErasedTables) {
    const int32_t a = table({0, 0}, ""), b = table({0, 100}, "Segunda"), c = table({0, 200}, "Apagada");
    auto& es = ed.doc.entities;
    es.erase(std::remove_if(es.begin(), es.end(), [c](const kz::Entity& e) { return e.group == c; }), es.end());
    // Ids 10 and 2 list as "TABELA:10" before "TABELA:2".
    ed.doc.meta["TABELA:10"] = ed.doc.meta.at("TABELA:" + std::to_string(b));
    for (kz::Entity& e : ed.doc.entities)
        if (e.group == b) e.group = 10;
    ed.doc.meta.erase("TABELA:" + std::to_string(b));
    ed.doc.meta["TABELA:2"] = ed.doc.meta.at("TABELA:" + std::to_string(a));
    ed.doc.meta.erase("TABELA:" + std::to_string(a));
    for (kz::Entity& e : ed.doc.entities)
        if (e.group == a) e.group = 2;
    const std::vector<kz::TableEntry> list = kz::listTables(ed);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 10);
    EXPECT_EQ(list[0].label, "Segunda");
    EXPECT_EQ(list[1].id, 2);
    EXPECT_EQ(list[1].label, "(sem titulo) 2");
}

TEST_F(StoredTables, TheSelectedTableIsThatOfTheSmallestSelectedId) {
    const int32_t a = table({0, 0}, "A"), b = table({0, 100}, "B");
    EXPECT_EQ(ed.selectedTableId(), 0);
    int32_t firstOfB = 0, lastOfA = 0;
    for (const kz::Entity& e : std::as_const(ed.doc).entities) {
        if (e.group == a) lastOfA = e.id;
        if (e.group == b && !firstOfB) firstOfB = e.id;
    }
    ed.selection = {firstOfB, lastOfA};
    EXPECT_EQ(ed.selectedTableId(), a);
    ed.selection = {firstOfB};
    EXPECT_EQ(ed.selectedTableId(), b);
}

} // namespace

namespace {

// The box a table takes is the one its entities fill.
TEST_F(Tables, TableBoxIsWhereItsEntitiesLie) {
    for (const bool titled : {true, false}) {
        ed.doc.entities.clear();
        const int32_t id =
            kz::insertTable(ed, {10, 50}, titled ? "T" : "", {"A", "B"}, {{"x", "y"}, {"z", "w"}}, {10, 5}, 1, "");
        kz::Box lines;
        for (const kz::Entity& e : std::as_const(ed.doc).entities)
            if (e.group == id && e.type == kz::EntLine)
                for (const kz::Vec3& v : e.vertices) lines.add(v.xy());
        const kz::Box b = kz::tableBox({10, 50}, {10, 5}, 2, 1, titled);
        EXPECT_NEAR(b.xmin, lines.xmin, 1e-9) << titled;
        EXPECT_NEAR(b.xmax, lines.xmax, 1e-9) << titled;
        EXPECT_NEAR(b.ymin, lines.ymin, 1e-9) << titled;
        EXPECT_NEAR(b.ymax, lines.ymax, 1e-9) << titled;
    }
}

// A table the program places by itself goes to the nearest place where it covers no drawn table,
// the gap off it, and stays where it was asked when nothing is there. (It went below every
// table it covered; it now takes the nearest free place, of two as near the lower.)
TEST_F(Tables, FreeTableShiftGoesToTheNearestPlaceOffTheTables) {
    const kz::Box block{0, -20, 30, 0};
    EXPECT_EQ(kz::freeTableShift(ed, block, 2).y, 0); // no table at all
    kz::insertTable(ed, {100, 0}, "LONGE", {"A"}, {{"1"}}, {10}, 1, "");
    EXPECT_EQ(kz::freeTableShift(ed, block, 2).y, 0); // a table elsewhere
    const kz::Box first = kz::tableBox({5, 0}, {10}, 3, 1, true);
    kz::insertTable(ed, {5, 0}, "PRIMEIRA", {"A"}, {{"1"}, {"2"}, {"3"}}, {10}, 1, "");
    kz::Vec2 shift = kz::freeTableShift(ed, block, 2);
    EXPECT_EQ(shift.x, 0); // below it is the nearest way out
    EXPECT_LE(block.ymax + shift.y, first.ymin - 2 + 1e-9);
    EXPECT_GE(block.ymax + shift.y, first.ymin - 2 - 4.0 / 3 - 1e-9); // a cell or two of a step past it
    // A second table just below the first: the way down is longer than the way right now.
    const kz::Box second = kz::tableBox({5, first.ymin - 1}, {10}, 1, 1, true);
    kz::insertTable(ed, {5, first.ymin - 1}, "SEGUNDA", {"A"}, {{"1"}}, {10}, 1, "");
    shift = kz::freeTableShift(ed, block, 2);
    const kz::Box moved = kz::grownBox(kz::movedBox(block, shift), 2 - 1e-9);
    EXPECT_FALSE(moved.intersects(first));
    EXPECT_FALSE(moved.intersects(second));
    EXPECT_EQ(shift.y, 0);
    EXPECT_NEAR(block.xmin + shift.x, first.xmax + 2, 4.0 / 3 + 1e-9);
}

} // namespace
