#include "core/tables/insert_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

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
    const int32_t made = kz::insertTable(ed, {0, 0}, "T", {"A", "B"}, {{"x", ""}}, {10, 5}, 1, "");
    const auto lines = ofType(kz::EntLine), texts = ofType(kz::EntText);
    EXPECT_EQ(made, int32_t(lines.size() + texts.size()));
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
        EXPECT_EQ(e.group, texts[0]->group);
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
