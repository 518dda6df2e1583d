#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/paint/recording_painter.h"
#include "core/ui/ribbon/context_tab.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

int32_t add(Editor& ed, int32_t type, const std::string& text = "", int32_t group = 0) {
    Entity e = makeEntity(type, "0");
    e.vertices = {{0, 0, 0}, {10, 0, 0}};
    e.text = text;
    e.group = group;
    return ed.doc.addEntity(e).id;
}

TEST(ContextTab, KeysAndNamesBySelection) {
    auto ed = panelEditor();
    RibbonTab tab;
    std::string key;
    EXPECT_FALSE(buildContextTab(*ed, tab, key));
    const int32_t l1 = add(*ed, 0), l2 = add(*ed, 0), arc = add(*ed, 3), circle = add(*ed, 2);
    const int32_t b1 = add(*ed, 8, "B1"), b2 = add(*ed, 8, "B1");
    const struct {
        std::vector<int32_t> ids;
        const char* key;
        const char* name;
    } cases[] = {
        {{l1}, "LIN:", "Linha"},
        {{l1, l2}, "LIN:", "Linha (2)"},
        {{l1, arc}, "LINES:", "Linhas (2)"},
        {{l1, circle}, "MIX:", "Selecao (2)"},
        {{b1, b2}, "BLK:B1", "Bloco: B1 (2)"},
        {{987654}, "", ""},
    };
    for (const auto& c : cases) {
        ed->selection = std::set<int32_t>(c.ids.begin(), c.ids.end());
        RibbonTab t;
        const bool has = buildContextTab(*ed, t, key);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(has, *c.key != 0);
        if (has) {
            EXPECT_EQ(t.name, c.name);
            ASSERT_FALSE(t.groups.empty());
            EXPECT_EQ(t.groups.back().name, "Geral");
        }
    }
    ed->doc.groups[7] = "Corredor 1";
    const int32_t g1 = add(*ed, 0, "", 7), g2 = add(*ed, 3, "", 7);
    ed->selection = {g1, g2};
    RibbonTab grp;
    ASSERT_TRUE(buildContextTab(*ed, grp, key));
    EXPECT_EQ(key, "GRP:Corredor 1");
    ASSERT_EQ(grp.groups.size(), 2u);
    EXPECT_EQ(grp.groups[0].name, "Corredor");
    EXPECT_EQ(grp.groups[1].name, "Grupo");
}

TEST(ContextTab, ComesToTheFrontOncePerKindOfContext) {
    auto ed = panelEditor();
    ed->windowWidth = 2400;
    FixedMetric m;
    RecPainter p(m);
    const int32_t l1 = add(*ed, 0), l2 = add(*ed, 0), circle = add(*ed, 2);
    ed->selection = {l1};
    drawRibbonStrip(*ed, p);
    EXPECT_TRUE(ed->ribbonContextSelected);
    EXPECT_NE(findHit(*ed, "rib:tab:12"), nullptr);
    EXPECT_NE(findHit(*ed, "cmd:TALUDELR"), nullptr) << "the line's groups are shown";
    ed->uiAction("rib:tab:3");
    EXPECT_FALSE(ed->ribbonContextSelected);
    ed->selection = {l2};
    ed->hitRegions.clear();
    drawRibbonStrip(*ed, p);
    EXPECT_FALSE(ed->ribbonContextSelected) << "another object of the same kind keeps the chosen tab";
    ed->selection = {circle};
    drawRibbonStrip(*ed, p);
    EXPECT_TRUE(ed->ribbonContextSelected) << "another kind brings the tab forward";
    ed->selection.clear();
    ed->hitRegions.clear();
    drawRibbonStrip(*ed, p);
    EXPECT_FALSE(ed->ribbonContextSelected);
    EXPECT_EQ(findHit(*ed, "rib:tab:12"), nullptr);
}

} // namespace
} // namespace kz::test
