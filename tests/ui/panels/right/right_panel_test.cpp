#include "core/commands/api/key.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/ui/panels/right/prompt_options.h"
#include "core/ui/panels/right/property_rows.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

class RightPanelTest : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

std::vector<std::string> actions(const Editor& ed) {
    std::vector<std::string> out;
    for (const HitRegion& h : ed.hitRegions) out.push_back(h.action);
    return out;
}

TEST_F(RightPanelTest, CollapsedPanelIsOnlyTheStrip) {
    auto ed = panelEditor();
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    EXPECT_EQ(actions(*ed), std::vector<std::string>{"rp:panel"});
    EXPECT_EQ(findHit(*ed, "rp:panel")->tooltip, "Mostrar painel de comandos e propriedades");
    EXPECT_NE(findText(p, "P"), nullptr);
    EXPECT_EQ(findText(p, "Comando"), nullptr);
}

TEST_F(RightPanelTest, IdleCommandTabRegistersTabsSearchAndRecentRows) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    ed->recentCommands = {"LINHA", "CIRCULO"};
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const std::vector<std::string> got = actions(*ed);
    const std::vector<std::string> want = {"rp:panel", "rp:tab:0",     "rp:tab:1",
                                           "pal:open", "rp:run:LINHA", "rp:run:CIRCULO"};
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + std::ptrdiff_t(want.size())), want);
    EXPECT_NE(findText(p, "PRONTO"), nullptr);
    EXPECT_NE(findText(p, "COMANDOS RECENTES"), nullptr);
    EXPECT_NE(findText(p, "Passe o mouse sobre um comando."), nullptr);
    // Clicking the search box opens the palette, a tab click switches tabs.
    const HitRegion* search = findHit(*ed, "pal:open");
    EXPECT_TRUE(ed->uiClick(search->x + 5, search->y + 5));
    EXPECT_TRUE(ed->paletteOpen);
    const HitRegion tab = *findHit(*ed, "rp:tab:1");
    ed->uiClick(tab.x + 5, tab.y + 5);
    EXPECT_EQ(ed->rightPanelTab, 1);
}

TEST_F(RightPanelTest, RunningCommandShowsChipsThatSendTheWholeKeyword) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    auto cmd = std::make_unique<WaitingCommand>();
    WaitingCommand* raw = cmd.get();
    cmd->name = "PLINHA";
    cmd->prompt = "Proximo ponto [Desfazer/Distancia/x=1/a b]:";
    ed->activeCommand = std::move(cmd);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* d1 = findHit(*ed, "rp:opt:Desfazer");
    const HitRegion* d2 = findHit(*ed, "rp:opt:Distancia");
    ASSERT_NE(d1, nullptr);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d1->tooltip, "Opcao Desfazer (digite D)");
    EXPECT_EQ(findHit(*ed, "rp:opt:x=1"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:enter"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:esc"), nullptr);
    EXPECT_NE(findText(p, "PLINHA"), nullptr);
    ed->uiAction("rp:opt:Distancia");
    ASSERT_FALSE(raw->answers.empty());
    EXPECT_EQ(raw->answers.back(), "Distancia");
}

TEST(PromptOptions, TakesTheBracketedKeywords) {
    EXPECT_EQ(promptOptions("Ponto [Desfazer/Fechar]:"), (std::vector<std::string>{"Desfazer", "Fechar"}));
    EXPECT_TRUE(promptOptions("] antes [A/B").empty());
    EXPECT_TRUE(promptOptions("sem fim [A/B").empty());
    EXPECT_EQ(promptOptions("[A//B=2/C D/E]"), (std::vector<std::string>{"A", "E"}));
}

const PropertyRow* rowNamed(const std::vector<PropertyRow>& rows, const std::string& label) {
    for (const PropertyRow& r : rows)
        if (r.label == label) return &r;
    return nullptr;
}

TEST_F(RightPanelTest, NothingSelectedShowsTheDrawingAndSettings) {
    Editor ed;
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rowNamed(rows, "Arquivo")->value, "Sem titulo");
    EXPECT_EQ(rowNamed(rows, "Altura dos rotulos")->key, "labelH");
    EXPECT_EQ(rows.back().kind, PropertyRow::Hint);
    ed.doc.filePath = "C:\\obras\\lote.kzd";
    EXPECT_EQ(rowNamed(gatherProperties(ed), "Arquivo")->value, "lote.kzd");
}

TEST_F(RightPanelTest, MixedSelectionShowsMixedValuesAndTotals) {
    Editor ed;
    ed.doc.layers.push_back({"A"});
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {3, 4, 0}};
    l.color = 1;
    Entity c = makeEntity(EntCircle, "A");
    c.vertices = {{0, 0, 0}};
    c.radius = 1;
    c.color = 2;
    ed.selection.insert(ed.doc.addEntity(l).id);
    ed.selection.insert(ed.doc.addEntity(c).id);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "2 objetos");
    EXPECT_EQ(rows[1].label, "  Circulo");
    EXPECT_EQ(rows[2].label, "  Linha");
    EXPECT_EQ(rowNamed(rows, "Camada")->value, "*VARIOS*");
    EXPECT_EQ(rowNamed(rows, "Camada")->swatch, 0u);
    EXPECT_EQ(rowNamed(rows, "Cor")->value, "*VARIAS*");
    EXPECT_NE(rowNamed(rows, "Compr. total"), nullptr);
    EXPECT_NE(rowNamed(rows, "Area total"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Geometria"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Juntar"), nullptr);
}

TEST_F(RightPanelTest, EditingARowThroughItsRegionChangesTheLine) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    ed->rightPanelTab = 1;
    ed->windowHeight = 1400; // room for every row down to the clear bar
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {3, 4, 0}};
    ed->selection.insert(ed->doc.addEntity(l).id);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* len = findHit(*ed, "rp:prop:len=5.000");
    ASSERT_NE(len, nullptr);
    EXPECT_EQ(len->tooltip, "Clique para editar");
    EXPECT_NE(findHit(*ed, "rp:run:APAGAR"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:selclear"), nullptr);
    EXPECT_NE(findText(p, "1"), nullptr); // the selection badge
    ed->uiClick(len->x + 5, len->y + 5);
    ASSERT_EQ(ed->editMode, 2);
    ed->charTyped('1');
    ed->charTyped('0');
    ed->keyDown(Key::Enter);
    EXPECT_EQ(ed->editMode, 0);
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].x, 6, 1e-12);
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].y, 8, 1e-12);
    ed->undo();
    EXPECT_DOUBLE_EQ(ed->doc.entities[0].vertices[1].x, 3);
}

TEST_F(RightPanelTest, ClosedRowTogglesEverySelectedPolylineInOneStep) {
    Editor ed;
    for (int i = 0; i < 2; ++i) {
        Entity e = makeEntity(EntPolyline, "0");
        e.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        ed.selection.insert(ed.doc.addEntity(e).id);
    }
    const size_t before = ed.undoStack.size();
    EXPECT_TRUE(ed.uiAction("rp:closed"));
    EXPECT_TRUE(ed.doc.entities[0].closed);
    EXPECT_TRUE(ed.doc.entities[1].closed);
    EXPECT_EQ(ed.undoStack.size(), before + 1);
    ed.undo();
    EXPECT_FALSE(ed.doc.entities[0].closed);
    EXPECT_FALSE(ed.doc.entities[1].closed);
}

TEST_F(RightPanelTest, OneSurfaceShowsItsCountsAndPlanAreaSkippingBadIndices) {
    Editor ed;
    Surface sf;
    sf.vertices = {{0, 0, 1}, {4, 0, 2}, {0, 3, 5}};
    sf.triangles = {0, 1, 2, 0, 1, 9};
    ed.doc.surfaces.push_back(sf);
    ed.doc.assignIds();
    ed.selection.insert(ed.doc.surfaces[0].id);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "Superficie");
    EXPECT_EQ(rowNamed(rows, "Nome")->key, "sf:name");
    EXPECT_EQ(rowNamed(rows, "Triangulos")->value, "2");
    EXPECT_EQ(rowNamed(rows, "Cota maxima")->value, "5.000");
    EXPECT_EQ(rowNamed(rows, "Area 2D")->value, "6.00 m2");
    EXPECT_EQ(rowNamed(rows, "Mais...")->action, "pros:sprops:0");
    EXPECT_NE(rowNamed(rows, "Apagar"), nullptr); // the object actions
}

TEST_F(RightPanelTest, LayerRowOpensAListOfTheLayers) {
    Editor ed;
    EXPECT_TRUE(ed.uiAction("rp:layer"));
    EXPECT_FALSE(ed.dialogs.empty());
}

} // namespace
} // namespace kz::test
