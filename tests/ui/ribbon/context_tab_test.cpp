/*
 * Checks the ribbon tab that appears for the current selection or sheet view. buildContextTab
 * reads the editor, says whether there is such a tab, and fills in the tab and a key naming the
 * kind of context. The key separates kinds, not objects, so two different lines share one. Most
 * cases set ed->selection or ed->paperSpace and compare key and tab name through contextOf. One
 * case draws the strip repeatedly to follow how a change of kind brings the tab forward, which
 * depends on state kept in the editor between draws.
 */
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/records/sheet.h"
#include "core/paint/recording_painter.h"
#include "core/ui/ribbon/context_tab.h"
#include "core/ui/ribbon/ribbon_strip.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kz::test {
namespace {

// Adds an entity on layer "0" and returns its id for use in a selection. Types used here are 0
// line, 2 circle, 3 arc and 8 block; for a block the text is its name. A group other than 0 refers
// to an entry of doc.groups.
int32_t add(Editor& ed, int32_t type, const std::string& text = "", int32_t group = 0) {
    Entity e = makeEntity(type, "0");
    e.vertices = {{0, 0, 0}, {10, 0, 0}};
    e.text = text;
    e.group = group;
    return ed.doc.addEntity(e).id;
}

// The key gets broader as the selection gets less uniform: lines alone give LIN, a line with an
// arc LINES, a line with a circle MIX. Blocks sharing a name carry it in the key.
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
        // The id 987654 belongs to no entity, so a selection holding just that counts as empty.
        ed->selection = std::set<int32_t>(c.ids.begin(), c.ids.end());
        RibbonTab t;
        // The same key string is passed in each round, so the last case also shows that the
        // "BLK:B1" left by the one before is cleared.
        const bool has = buildContextTab(*ed, t, key);
        EXPECT_EQ(key, c.key);
        // An empty expected key stands for "no tab".
        EXPECT_EQ(has, *c.key != 0);
        if (has) {
            EXPECT_EQ(t.name, c.name);
            ASSERT_FALSE(t.groups.empty());
            EXPECT_EQ(t.groups.back().name, "Geral");
        }
    }
    ed->doc.groups[7] = "Corredor 1";
    // A line and an arc would give LINES, but their common group takes precedence and names the
    // context.
    const int32_t g1 = add(*ed, 0, "", 7), g2 = add(*ed, 3, "", 7);
    ed->selection = {g1, g2};
    RibbonTab grp;
    ASSERT_TRUE(buildContextTab(*ed, grp, key));
    EXPECT_EQ(key, "GRP:Corredor 1");
    ASSERT_EQ(grp.groups.size(), 2u);
    EXPECT_EQ(grp.groups[0].name, "Corredor");
    EXPECT_EQ(grp.groups[1].name, "Grupo");
}

// The strip remembers the last kind of context. A new kind selects the context tab once; after
// that the user's own choice of tab holds until the kind changes again.
TEST(ContextTab, ComesToTheFrontOncePerKindOfContext) {
    auto ed = panelEditor();
    ed->windowWidth = 2400;
    FixedMetric m;
    RecPainter p(m);
    const int32_t l1 = add(*ed, 0), l2 = add(*ed, 0), circle = add(*ed, 2);
    ed->selection = {l1};
    drawRibbonStrip(*ed, p);
    EXPECT_TRUE(ed->layout.ribbonContextSelected);
    // The fixed tabs are numbered 0 to 11, so the context tab gets 12.
    EXPECT_NE(findHit(*ed, "rib:tab:12"), nullptr);
    EXPECT_NE(findHit(*ed, "cmd:TALUDELR"), nullptr) << "the line's groups are shown";
    ed->uiAction("rib:tab:3");
    EXPECT_FALSE(ed->layout.ribbonContextSelected);
    ed->selection = {l2};
    // Drawn directly, not through a full paint, so old regions are dropped by hand to let findHit
    // see this draw alone.
    ed->hitRegions.clear();
    drawRibbonStrip(*ed, p);
    EXPECT_FALSE(ed->layout.ribbonContextSelected) << "another object of the same kind keeps the chosen tab";
    ed->selection = {circle};
    drawRibbonStrip(*ed, p);
    EXPECT_TRUE(ed->layout.ribbonContextSelected) << "another kind brings the tab forward";
    ed->selection.clear();
    // Without this, a region from an earlier draw could still answer for tab 12 in the last check.
    ed->hitRegions.clear();
    drawRibbonStrip(*ed, p);
    EXPECT_FALSE(ed->layout.ribbonContextSelected);
    EXPECT_EQ(findHit(*ed, "rib:tab:12"), nullptr);
}

using Context = std::pair<std::string, std::string>; // key and tab name

// Gives key and name as one comparable value. Without a tab the name is empty but the key is
// passed on, so a key wrongly left filled makes the comparison fail. In that case out is not
// touched and keeps its former content.
Context contextOf(const Editor& ed, RibbonTab* out = nullptr) {
    RibbonTab tab;
    std::string key;
    if (!buildContextTab(ed, tab, key)) return {key, ""};
    if (out) *out = tab;
    return {key, tab.name};
}

std::vector<std::string> groupNames(const RibbonTab& tab) {
    std::vector<std::string> out;
    for (const RibbonGroup& g : tab.groups) out.push_back(g.name);
    return out;
}

// Walks one editor through the view states in sequence, so each step builds on the values left by
// the one before.
TEST(ContextTab, SheetViewsByTheirTitlesAndLocks) {
    auto ed = panelEditor();
    Sheet sheet;
    sheet.views.resize(2);
    sheet.views[0].name = "PLANTA";
    sheet.views[1].name = "DETALHE";
    // The document holds a copy, so later changes must go to ed->doc.sheets[0], not to the local
    // sheet.
    ed->doc.sheets.push_back(sheet);
    ed->paperSpace.currentSheet = 0;
    // A line stays selected throughout, yet the first check finds no tab: with a sheet current,
    // its views decide.
    ed->selection = {add(*ed, 0)};
    // These three values together mean that no view is in use.
    ed->paperSpace.activeView = -2;
    ed->paperSpace.selectedView = -1;
    ed->paperSpace.mainViewSelected = false;
    EXPECT_EQ(contextOf(*ed), Context("", "")) << "no view in use, whatever is selected";
    ed->paperSpace.mainViewSelected = true;
    EXPECT_EQ(contextOf(*ed), Context("VISTA:PRINCIPAL", "Vista: PRINCIPAL"));
    ed->paperSpace.mainViewSelected = false;
    ed->paperSpace.selectedView = 1;
    RibbonTab tab;
    // Called for the tab's groups; the next line compares key and name.
    contextOf(*ed, &tab);
    EXPECT_EQ(contextOf(*ed), Context("VISTA:DETALHE", "Vista: DETALHE"));
    EXPECT_EQ(groupNames(tab),
              (std::vector<std::string>{"Vista", "Travar e moldura", "Orientacao", "Vistas da folha"}));
    EXPECT_EQ(tab.groups[1].buttons[0].command, "VPTRAVAR");
    EXPECT_TRUE(tab.groups[1].buttons[0].large);
    // Locking adds "*" to the key, so a locked view is a different context from the same view
    // unlocked, and the lock button turns into the unlock one.
    ed->doc.sheets[0].views[1].frameLocked = true;
    EXPECT_EQ(contextOf(*ed), Context("VISTA:DETALHE*", "Vista: DETALHE (travada)"));
    contextOf(*ed, &tab);
    EXPECT_EQ(tab.groups[1].buttons[0].command, "VPDESTRAVAR");
    EXPECT_EQ(tab.groups[1].buttons[1].label, "Travar (opcoes)");
    // The sheet has two views, so index 7 falls back to the main view.
    ed->paperSpace.selectedView = 7;
    EXPECT_EQ(contextOf(*ed), Context("VISTA:PRINCIPAL", "Vista: PRINCIPAL"));
    // With no view selected, the active one, index 0, is used.
    ed->paperSpace.selectedView = -1;
    ed->paperSpace.activeView = 0;
    EXPECT_EQ(contextOf(*ed), Context("VISTA:PLANTA", "Vista: PLANTA"));
    ed->paperSpace.currentSheet = 3;
    EXPECT_EQ(contextOf(*ed), Context("", "")) << "a sheet index past the sheets";
}

// Names decide the kind of surface: a COR- name is a corridor surface, PLATO a design surface and
// VOL-A a cut and fill map. PLATOX shows that merely beginning with PLATO is not enough.
TEST(ContextTab, SurfacesAlignmentsPointsAndBlocks) {
    auto ed = panelEditor();
    // The id exists only after assignIds, so it is read from the stored record. An id also stays
    // usable when later insertions move the records.
    const auto surface = [&](const char* name) {
        Surface s;
        s.name = name;
        ed->doc.surfaces.push_back(s);
        ed->doc.assignIds();
        return ed->doc.surfaces.back().id;
    };
    const auto alignment = [&](const char* name) {
        Alignment a;
        a.name = name;
        ed->doc.alignments.push_back(a);
        ed->doc.assignIds();
        return ed->doc.alignments.back().id;
    };
    const auto point = [&] {
        ed->doc.points.push_back(CogoPoint{});
        ed->doc.assignIds();
        return ed->doc.points.back().id;
    };
    const int32_t tn = surface("TN"), tn2 = surface("TN2"), cor = surface("COR-EIXO"), plato = surface("PLATO");
    const int32_t platox = surface("PLATOX"), vol = surface("VOL-A");
    // Both alignments are named E on purpose: the tab then reads "Alinhamento: E" with no count,
    // whereas two surfaces or blocks with different names drop the name and show "(2)".
    const int32_t e1 = alignment("E"), e2 = alignment("E"), p1 = point(), p2 = point();
    const int32_t b1 = add(*ed, 8, "B1"), b2 = add(*ed, 8, "B2");
    const struct {
        std::set<int32_t> ids;
        const char* key;
        const char* name;
    } cases[] = {
        {{tn}, "SUP:TN", "Superficie: TN"},
        {{cor}, "COR:COR-EIXO", "Superficie do corredor: COR-EIXO"},
        {{plato}, "SUPP:PLATO", "Superficie de projeto: PLATO"},
        {{platox}, "SUP:PLATOX", "Superficie: PLATOX"},
        {{vol}, "SUPV:VOL-A", "Mapa de corte/aterro: VOL-A"},
        {{tn, tn2}, "SUP:", "Superficie (2)"},
        {{e1, e2}, "ALN:E", "Alinhamento: E"},
        {{p1}, "PTO:", "Pontos"},
        {{p1, p2}, "PTO:", "Pontos (2)"},
        {{b1, b2}, "BLK:", "Bloco (2)"},
    };
    for (const auto& c : cases) {
        ed->selection = c.ids;
        EXPECT_EQ(contextOf(*ed), Context(c.key, c.name));
    }
}

// Goes from plain polylines to lines tied to a platform, which is recognised by layer name and by
// an entry in doc.meta.
TEST(ContextTab, PolylinesFeatureLinesAndPlatforms) {
    auto ed = panelEditor();
    const auto polyline = [&](std::vector<Vec3> vertices, int32_t style, const std::string& layer, int32_t group) {
        Entity e = makeEntity(1, layer);
        e.vertices = std::move(vertices);
        e.style = style;
        e.group = group;
        return ed->doc.addEntity(e).id;
    };
    const int32_t ring = polyline({{0, 0, 0}, {0, 0, 0}}, 0, "0", 0);
    // The ends differ in height, 0 against 3, but agree in x and y, which is what counts as
    // closed.
    const int32_t tri = polyline({{0, 0, 0}, {5, 0, 0}, {0, 0, 3}}, 0, "0", 0); // back to the start in plan
    // Style 1 is what makes a polyline a feature line.
    const int32_t feature = polyline({{0, 0, 0}, {5, 0, 0}}, 1, "0", 0);
    ed->selection = {ring};
    EXPECT_EQ(contextOf(*ed), Context("PL:", "Polilinha")) << "two vertices on one spot are still open";
    ed->selection = {tri};
    EXPECT_EQ(contextOf(*ed), Context("PLF:", "Polilinha fechada"));
    ed->selection = {feature};
    RibbonTab tab;
    contextOf(*ed, &tab);
    EXPECT_EQ(contextOf(*ed), Context("LR:", "Linha de recurso"));
    ASSERT_EQ(tab.groups.size(), 5u);
    EXPECT_EQ(tab.groups[3].buttons[1].command, "DIVIDIR") << "a feature line is divided, not converted";
    ed->selection = {feature, tri};
    EXPECT_EQ(contextOf(*ed), Context("LINES:", "Linhas (2)"));

    // Declares platform 12 with E1 as an alignment. The layer ending in PLATO-12 matches the
    // number, and PRF-E1-TERRENO matches the alignment; both add ":PL12" to the key, so "PL:"
    // becomes "PL::PL12".
    ed->doc.meta["VOLEIXO:12"] = "axis=0;an0=E1;an1=;an2=";
    const int32_t profileLine = polyline({{0, 0, 0}, {5, 0, 0}}, 0, "PRF-EIXO-PLATO-12", 0);
    ed->selection = {profileLine};
    contextOf(*ed, &tab);
    EXPECT_EQ(contextOf(*ed), Context("PL::PL12", "Polilinha"));
    ASSERT_GE(tab.groups.size(), 2u);
    EXPECT_EQ(tab.groups[0].name, "Plataforma");
    EXPECT_EQ(tab.groups[1].name, "Secoes do plato");
    const int32_t onAxis = polyline({{0, 0, 0}, {5, 0, 0}}, 0, "PRF-E1-TERRENO", 0);
    ed->selection = {onAxis};
    EXPECT_EQ(contextOf(*ed), Context("PL::PL12", "Polilinha")) << "a layer named for the platform's alignment";
    // Members on the platform's layer tie this group to it, so the tab is called "Plataforma".
    // Group 8 below has its member on layer "0", gets no suffix and keeps its own name.
    ed->doc.groups[7] = "Plato e taludes X";
    const int32_t g1 = polyline({{0, 0, 0}, {5, 0, 0}}, 0, "PRF-EIXO-PLATO-12", 7);
    const int32_t g2 = polyline({{0, 0, 0}, {5, 0, 0}}, 0, "PRF-EIXO-PLATO-12", 7);
    ed->selection = {g1, g2};
    EXPECT_EQ(contextOf(*ed), Context("GRP:Plato e taludes X:PL12", "Plataforma"));
    ed->doc.groups[8] = "Plato com taludes 3";
    const int32_t g3 = polyline({{0, 0, 0}, {5, 0, 0}}, 0, "0", 8);
    ed->selection = {g3};
    contextOf(*ed, &tab);
    EXPECT_EQ(contextOf(*ed), Context("GRP:Plato com taludes 3", "Plato com taludes 3"));
    EXPECT_EQ(groupNames(tab), (std::vector<std::string>{"Plato", "Terraplenagem", "Grupo"}));
    // The layer name alone does not make a platform: once the entry is gone, the same line is an
    // ordinary polyline again.
    ed->doc.meta.clear();
    ed->selection = {profileLine};
    EXPECT_EQ(contextOf(*ed), Context("PL:", "Polilinha")) << "no platform in the drawing";
}

// The selection is an ordered set, so objects are read by rising id and reading ends at the
// 4001st. The circle is added after the lines and must have the highest id for the cases below.
TEST(ContextTab, CountsStopAfter4001Objects) {
    auto ed = panelEditor();
    std::vector<int32_t> lines;
    for (int i = 0; i < 4005; ++i) lines.push_back(add(*ed, 0));
    ed->selection = std::set<int32_t>(lines.begin(), lines.end());
    EXPECT_EQ(contextOf(*ed), Context("LIN:", "Linha (4001)"));
    const int32_t circle = add(*ed, 2);
    // 4000 lines put the circle in place 4001, the last one read, so the kind becomes mixed.
    ed->selection = std::set<int32_t>(lines.begin(), lines.begin() + 4000);
    ed->selection.insert(circle);
    EXPECT_EQ(contextOf(*ed), Context("MIX:", "Selecao (4001)"));
    // One more line moves the circle to place 4002, where it is no longer read, and the selection
    // counts as lines.
    ed->selection = std::set<int32_t>(lines.begin(), lines.begin() + 4001);
    ed->selection.insert(circle);
    EXPECT_EQ(contextOf(*ed), Context("LIN:", "Linha (4001)"));
}

} // namespace
} // namespace kz::test
