/*
 * Draws the right panel of an Editor into a recording painter, then checks the clickable regions
 * left in ed.hitRegions, the texts drawn and the state that clicks and actions change. Drawing
 * comes first, since the regions that findHit and uiClick look up are registered by it. Tests that
 * read regions after a second draw empty the list in between, so that old regions are not counted.
 * An action string such as "rp:opt:Distancia" is what ties a region to its effect, so some tests
 * pass it to uiAction without a click. The tests about row contents call gatherProperties and draw
 * nothing.
 */
#include "core/commands/api/key.h"
#include "core/commands/api/dialog.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/widgets/command_tooltip.h"
#include "core/ui/panels/right/prompt_options.h"
#include "core/ui/panels/right/property_rows.h"
#include "core/ui/palette/palette_state.h"
#include "core/ui/panels/right/right_panel_state.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kz::test {
namespace {

class RightPanelTest : public ::testing::Test {
protected:
    // The tests open palettes, start commands and begin inline edits, so each one hands a reset
    // process state to the next.
    void TearDown() override { resetProcessState(); }
};

// Keeps the order in which the regions were registered, so a test can check the sequence and not
// just that a region is there.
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
    // Equality with a one-element list proves that the collapsed panel registers nothing besides
    // the strip: no tab, search box or row can be hit.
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
    // Guards the range below, which would run past the end of a shorter list. Only the first six
    // regions are compared, so whatever the summary registers after them is left free.
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + std::ptrdiff_t(want.size())), want);
    EXPECT_NE(findText(p, "PRONTO"), nullptr);
    EXPECT_NE(findText(p, "COMANDOS RECENTES"), nullptr);
    EXPECT_NE(findText(p, "Passe o mouse sobre um comando."), nullptr);
    // Clicking the search box opens the palette, a tab click switches tabs.
    const HitRegion* search = findHit(*ed, "pal:open");
    EXPECT_TRUE(ed->uiClick(search->x + 5, search->y + 5));
    EXPECT_TRUE(ed->commandPalette->open);
    // Copied, not pointed to, because a click may change the list of regions while the coordinates
    // are still needed.
    const HitRegion tab = *findHit(*ed, "rp:tab:1");
    ed->uiClick(tab.x + 5, tab.y + 5);
    EXPECT_EQ(ed->layout.rightPanelTab, 1);
}

TEST_F(RightPanelTest, RunningCommandShowsChipsThatSendTheWholeKeyword) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    // The reference returned by startWaiting is kept as a pointer, to read later which answers
    // reached the command. Of the four options, "x=1" holds an equals sign and "a b" a space, and
    // such entries make no chip.
    WaitingCommand* raw = &startWaiting(*ed, "PLINHA", "Proximo ponto [Desfazer/Distancia/x=1/a b]:");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* d1 = findHit(*ed, "rp:opt:Desfazer");
    const HitRegion* d2 = findHit(*ed, "rp:opt:Distancia");
    ASSERT_NE(d1, nullptr);
    ASSERT_NE(d2, nullptr);
    // Both options begin with D, so the letter in the tooltip could not tell them apart. That is
    // why a chip sends the whole keyword.
    EXPECT_EQ(d1->tooltip, "Opcao Desfazer (digite D)");
    EXPECT_EQ(findHit(*ed, "rp:opt:x=1"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:enter"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:esc"), nullptr);
    EXPECT_NE(findText(p, "PLINHA"), nullptr);
    // Sends the chip's action straight to the editor, which then has to hand "Distancia" to the
    // waiting command as its answer.
    ed->uiAction("rp:opt:Distancia");
    ASSERT_FALSE(raw->answers.empty());
    EXPECT_EQ(raw->answers.back(), "Distancia");
}

// More options than one row of the card holds run on to a second row inside the card: none is
// dropped, each chip and the buttons stand inside the card and clear of each other.
TEST_F(RightPanelTest, EveryOptionOfAPromptIsAChipInsideTheCard) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    // The same six names as in the prompt, in the same order. The first one sets the height
    // against which a second row is recognised.
    const std::vector<std::string> options = {"Memorial", "Resumo", "Completo", "Arquivo", "Planilha", "VP"};
    startWaiting(*ed, "RELPOLIGONAL", "Relatorio [Memorial/Resumo/Completo/Arquivo/Planilha/VP]:");
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* first = findHit(*ed, "rp:opt:Memorial");
    const HitRegion* enter = findHit(*ed, "rp:enter");
    const HitRegion* esc = findHit(*ed, "rp:esc");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(enter, nullptr);
    ASSERT_NE(esc, nullptr);
    bool secondRow = false;
    for (const std::string& o : options) {
        const HitRegion* chip = findHit(*ed, "rp:opt:" + o);
        // Stops at the first option without a chip, because the lines below read through the
        // pointer.
        ASSERT_NE(chip, nullptr) << o;
        EXPECT_LE(chip->y + chip->h, enter->y) << o; // above the buttons
        EXPECT_LE(chip->x + chip->w, esc->x + esc->w + 4) << o; // inside the card's right border
        secondRow = secondRow || chip->y > first->y;
    }
    EXPECT_TRUE(secondRow);
}

TEST(PromptOptions, TakesTheBracketedKeywords) {
    EXPECT_EQ(promptOptions("Ponto [Desfazer/Fechar]:"), (std::vector<std::string>{"Desfazer", "Fechar"}));
    // A closing bracket that stands before the opening one ends nothing, so the text counts as
    // unclosed and gives no options.
    EXPECT_TRUE(promptOptions("] antes [A/B").empty());
    EXPECT_TRUE(promptOptions("sem fim [A/B").empty());
    // The pieces are "A", an empty one, "B=2", "C D" and "E". The empty one and those with an
    // equals sign or a space are dropped, which leaves A and E.
    EXPECT_EQ(promptOptions("[A//B=2/C D/E]"), (std::vector<std::string>{"A", "E"}));
}

// Returns the first row with exactly this label, or null. The pointer leads into rows and must not
// outlive it. The helper of the same name in property_rows_test.cpp sits in that file's unnamed
// namespace and cannot be reached from here.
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
    // The list for an empty selection ends with a hint, so a row added for the drawing has to go
    // before it.
    EXPECT_EQ(rows.back().kind, PropertyRow::Hint);
    ed.doc.filePath = "C:\\obras\\lote.kzd";
    // Only the part after the last backslash is shown, not the folders.
    EXPECT_EQ(rowNamed(gatherProperties(ed), "Arquivo")->value, "lote.kzd");
}

TEST_F(RightPanelTest, MixedSelectionShowsMixedValuesAndTotals) {
    Editor ed;
    // The circle's layer is added to the document before an entity refers to it by name.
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
    // The kinds are not listed in the order of selection: Circulo comes first although the line
    // was added before it.
    EXPECT_EQ(rows[1].label, "  Circulo");
    EXPECT_EQ(rows[2].label, "  Linha");
    EXPECT_EQ(rowNamed(rows, "Camada")->value, "*VARIOS*");
    // Two layers have no single colour to show, so the mixed row has no swatch.
    EXPECT_EQ(rowNamed(rows, "Camada")->swatch, 0u);
    EXPECT_EQ(rowNamed(rows, "Cor")->value, "*VARIAS*");
    EXPECT_NE(rowNamed(rows, "Compr. total"), nullptr);
    EXPECT_NE(rowNamed(rows, "Area total"), nullptr);
    // Geometry belongs to a single object, so a selection of two shows totals in its place.
    EXPECT_EQ(rowNamed(rows, "Geometria"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Juntar"), nullptr);
}

// The grid shows a number as a Brazilian reads it and as it reads back when typed over: a decimal
// comma, and a whole number without decimals ("13200 m2", never "13200.000 m2", read as thousands).
TEST_F(RightPanelTest, NumbersWithTheDecimalCommaAndWholeNumbersBare) {
    Editor ed;
    Entity a = makeEntity(EntPolyline, "0");
    // The rectangle of 120 by 110 has 13200 m2 and the circle of radius 1.5 about 7.069 m2.
    // Together they read "13207,069 m2", with a comma for the decimals and no mark for the
    // thousands.
    a.vertices = {{0, 0, 0}, {120, 0, 0}, {120, 110, 0}, {0, 110, 0}};
    a.closed = true;
    Entity c = makeEntity(EntCircle, "0");
    c.vertices = {{1000.25, 2000, 0}};
    c.radius = 1.5;
    ed.selection.insert(ed.doc.addEntity(a).id);
    ed.selection.insert(ed.doc.addEntity(c).id);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    ASSERT_NE(rowNamed(rows, "Area total"), nullptr);
    EXPECT_EQ(rowNamed(rows, "Area total")->value, "13207,069 m2");
    ed.selection.clear();
    // The entities are stored in the order they were added, so front is the rectangle and back the
    // circle.
    ed.selection.insert(ed.doc.entities.items().front().id);
    const std::vector<PropertyRow> one = gatherProperties(ed);
    ASSERT_NE(rowNamed(one, "Area"), nullptr);
    EXPECT_EQ(rowNamed(one, "Area")->value, "13200 m2");
    ed.selection.clear();
    ed.selection.insert(ed.doc.entities.items().back().id);
    const std::vector<PropertyRow> circle = gatherProperties(ed);
    EXPECT_EQ(rowNamed(circle, "Raio")->value, "1,5");
    EXPECT_EQ(rowNamed(circle, "Centro X (E)")->value, "1000,25");
    EXPECT_EQ(rowNamed(circle, "Centro Y (N)")->value, "2000");
}

TEST_F(RightPanelTest, EditingARowThroughItsRegionChangesTheLine) {
    auto ed = panelEditor();
    ed->rightPanel = true;
    ed->layout.rightPanelTab = 1;
    ed->windowHeight = 1400; // room for every row down to the clear bar
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {3, 4, 0}};
    ed->selection.insert(ed->doc.addEntity(l).id);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    // The region's action carries the key and the current value. The line from (0,0) to (3,4) has
    // length 5, hence "len=5".
    const HitRegion* len = findHit(*ed, "rp:prop:len=5");
    ASSERT_NE(len, nullptr);
    EXPECT_EQ(len->tooltip, "Clique para editar");
    EXPECT_NE(findHit(*ed, "rp:run:APAGAR"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:selclear"), nullptr);
    EXPECT_NE(findText(p, "1"), nullptr); // the selection badge
    ed->uiClick(len->x + 5, len->y + 5);
    // The mode reads 2 while a property row is being edited and 0 once Enter has closed the edit.
    // Without an open edit the typed characters would not go to the row, so the test stops here.
    ASSERT_EQ(ed->inlineEdit->mode, 2);
    // Typing replaces the old value: the result is 10, not 510.
    ed->charTyped('1');
    ed->charTyped('0');
    ed->keyDown(Key::Enter);
    EXPECT_EQ(ed->inlineEdit->mode, 0);
    // The start stays at (0,0) and the direction is kept, so doubling the length from 5 to 10
    // moves the end from (3,4) to (6,8).
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].x, 6, 1e-12);
    EXPECT_NEAR(ed->doc.entities[0].vertices[1].y, 8, 1e-12);
    // One undo brings the old end back, so the whole edit counts as a single step.
    ed->undo();
    EXPECT_DOUBLE_EQ(ed->doc.entities[0].vertices[1].x, 3);
}

TEST_F(RightPanelTest, ClosedRowTogglesEverySelectedPolylineInOneStep) {
    Editor ed;
    for (int i = 0; i < 2; ++i) {
        Entity e = makeEntity(EntPolyline, "0");
        // The polylines are left open, so one toggle has to close them both.
        e.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        ed.selection.insert(ed.doc.addEntity(e).id);
    }
    const size_t before = ed.undoStack.size();
    EXPECT_TRUE(ed.uiAction("rp:closed"));
    EXPECT_TRUE(ed.doc.entities[0].closed);
    EXPECT_TRUE(ed.doc.entities[1].closed);
    // Two changed entities may add only one entry to the undo stack. With one entry each, the
    // single undo below would leave a polyline closed.
    EXPECT_EQ(ed.undoStack.size(), before + 1);
    ed.undo();
    EXPECT_FALSE(ed.doc.entities[0].closed);
    EXPECT_FALSE(ed.doc.entities[1].closed);
}

TEST_F(RightPanelTest, OneSurfaceShowsItsCountsAndPlanAreaSkippingBadIndices) {
    Editor ed;
    Surface sf;
    sf.vertices = {{0, 0, 1}, {4, 0, 2}, {0, 3, 5}};
    // Every three numbers make a triangle. The second one names vertex 9 where only 0 to 2 exist,
    // so it counts in "Triangulos" but adds no area. The first has legs of 4 and 3, which gives 6
    // m2. The list is set by hand and build is not called, so the bad index stays in.
    sf.triangles = {0, 1, 2, 0, 1, 9};
    ed.doc.surfaces.push_back(sf);
    ed.doc.assignIds();
    ed.selection.insert(ed.doc.surfaces[0].id);
    const std::vector<PropertyRow> rows = gatherProperties(ed);
    EXPECT_EQ(rows[0].label, "Superficie");
    EXPECT_EQ(rowNamed(rows, "Nome")->key, "sf:name");
    EXPECT_EQ(rowNamed(rows, "Triangulos")->value, "2");
    EXPECT_EQ(rowNamed(rows, "Cota maxima")->value, "5");
    EXPECT_EQ(rowNamed(rows, "Area 2D")->value, "6 m2");
    // The 0 at the end matches the surface's place in the document's list.
    EXPECT_EQ(rowNamed(rows, "Mais...")->action, "pros:sprops:0");
    EXPECT_NE(rowNamed(rows, "Apagar"), nullptr); // the object actions
}

TEST_F(RightPanelTest, LayerRowOpensAListOfTheLayers) {
    Editor ed;
    // The list opens even with nothing selected.
    EXPECT_TRUE(ed.uiAction("rp:layer"));
    EXPECT_FALSE(ed.dialogs.empty());
}

// Collects the regions whose action begins with prefix. The pointers lead into ed.hitRegions, so
// they must be used before the list is cleared or drawn into again.
std::vector<const HitRegion*> hitsStarting(const Editor& ed, const std::string& prefix) {
    std::vector<const HitRegion*> out;
    for (const HitRegion& h : ed.hitRegions)
        if (h.action.rfind(prefix, 0) == 0) out.push_back(&h);
    return out;
}

// Meant for text that is wrapped when drawn: a test can know its first words but not where the
// line breaks, so an exact match would not do.
bool drewTextStarting(const RecPainter& p, const std::string& prefix) {
    for (const RecPainter::Op& op : p.ops())
        if (op.kind == RecPainter::kText && op.text.rfind(prefix, 0) == 0) return true;
    return false;
}

std::unique_ptr<Editor> openPanel() {
    auto ed = panelEditor();
    ed->rightPanel = true;
    return ed;
}

TEST_F(RightPanelTest, SummaryOfAFormCommandHasTwoButtons) {
    auto ed = openPanel();
    // Setting lastCommand is enough for the summary to describe a command; nothing has to run.
    ed->lastCommand = "CAMADA";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* open = findHit(*ed, "rp:run:CAMADA");
    // The leading minus makes a command name of its own, which runs the same command without its
    // window.
    const HitRegion* typed = findHit(*ed, "rp:run:-CAMADA");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(open->tooltip, "Abre a janela do comando");
    EXPECT_EQ(typed->tooltip, "Executa sem janela (-CAMADA)");
    // The two buttons share the row in equal parts.
    EXPECT_NEAR(open->w, typed->w, 1e-9);
    EXPECT_NE(findText(p, "Abrir janela"), nullptr);
    EXPECT_NE(findText(p, "Linha de comando"), nullptr);
    EXPECT_NE(findText(p, "Enter ou botao direito repete: CAMADA"), nullptr);
}

TEST_F(RightPanelTest, SummaryOfAPlainCommandRunsItAndShowsItsHint) {
    auto ed = openPanel();
    ed->lastCommand = "LINHA";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    const HitRegion* run = findHit(*ed, "rp:run:LINHA");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->tooltip, "Executar LINHA");
    // A command without a window has no variant with a minus, so a single button is left.
    EXPECT_EQ(findHit(*ed, "rp:run:-LINHA"), nullptr);
    EXPECT_NE(findText(p, "Executar"), nullptr);
    // The usage hint follows the description, its first words on the first line.
    EXPECT_TRUE(drewTextStarting(p, "Clique o 1o ponto"));
}

TEST_F(RightPanelTest, RecentListShowsTenRowsAndFewerInALowWindow) {
    auto ed = openPanel();
    ed->windowHeight = 1000;
    // Twelve commands are on offer, two more than the list shows even with room to spare. CMD0 to
    // CMD9 appear, and CMD10 is the first left out.
    for (int i = 0; i < 12; ++i) ed->recentCommands.push_back("CMD" + std::to_string(i));
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    EXPECT_EQ(hitsStarting(*ed, "rp:run:CMD").size(), 10u);
    EXPECT_EQ(findHit(*ed, "rp:run:CMD10"), nullptr);
    ed->windowHeight = 700;
    // The regions of the tall window would otherwise be counted along with those of the low one.
    ed->hitRegions.clear();
    RecPainter low(metric);
    ed->drawRightPanel(low);
    const size_t shown = hitsStarting(*ed, "rp:run:CMD").size();
    EXPECT_GT(shown, 0u);
    EXPECT_LT(shown, 10u);
    // Every row shown lies above the summary block.
    const double summaryTop = ed->windowHeight - ed->layout.statusBarHeight - 178;
    // The summary begins 178 px above the status bar, and the rows have to end at least 8 px
    // higher still. Both figures repeat the panel's layout and have to follow it when it changes.
    for (const HitRegion* h : hitsStarting(*ed, "rp:run:CMD")) EXPECT_LE(h->y + h->h, summaryTop - 8 + 1e-9);
}

TEST_F(RightPanelTest, HoveredRecentRowIsDescribedAfterTheMouseLeaves) {
    auto ed = openPanel();
    ed->recentCommands = {"LINHA", "CIRCULO"};
    FixedMetric metric;
    RecPainter first(metric);
    ed->drawRightPanel(first);
    // The first draw only serves to find where the row lies. The region is copied, since the list
    // is cleared before its coordinates are used for the last time.
    const HitRegion row = *findHit(*ed, "rp:run:CIRCULO");
    ed->cursorScreen = {row.x + 5, row.y + 5};
    ed->hitRegions.clear();
    RecPainter hovered(metric);
    // The hovered command is noted while the panel is drawn, so moving the cursor has no effect
    // until this draw.
    ed->drawRightPanel(hovered);
    EXPECT_EQ(ed->rightPanelState->hoverCommand, "CIRCULO");
    ed->cursorScreen = {10, 10};
    ed->hitRegions.clear();
    RecPainter left(metric);
    ed->drawRightPanel(left);
    // The cursor is now away from the row, yet the name stays, so the summary goes on describing
    // CIRCULO and its button can still be reached.
    EXPECT_EQ(ed->rightPanelState->hoverCommand, "CIRCULO");
    EXPECT_EQ(findHit(*ed, "rp:run:CIRCULO")->tooltip, commandTooltip("CIRCULO"));
    EXPECT_NE(findText(left, "Executar"), nullptr);
}

TEST_F(RightPanelTest, ALispRoutineAskingShowsTheCommandItRuns) {
    auto ed = openPanel();
    startWaiting(*ed, "LISP", "Ponto:");
    // The waiting command is called LISP, which says little to the user. The card has to show the
    // routine kept in lastCommand in its place.
    ed->lastCommand = "MEUTRECHO";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    EXPECT_EQ(findText(p, "LISP"), nullptr);
    EXPECT_NE(findText(p, "MEUTRECHO"), nullptr);
    EXPECT_NE(findText(p, "EM EXECUÇÃO"), nullptr);
    EXPECT_NE(findHit(*ed, "rp:run:MEUTRECHO"), nullptr);
}

// The running command's card on a 1366 x 768 screen, with and without option chips: the two
// buttons lie inside the card clear of its border, and each label inside its button.
TEST_F(RightPanelTest, TheRunningCardHoldsItsButtonsAndTheirLabels) {
    for (const char* prompt : {"Primeiro ponto", "Proximo ponto [Fechar/Desfazer]"}) {
        auto ed = openPanel();
        ed->windowWidth = 1366;
        ed->windowHeight = 768;
        ed->fitCommandRows();
        startWaiting(*ed, "PLINE", prompt);
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawRightPanel(p);
        const RecPainter::Op* head = findText(p, "EM EXECUÇÃO");
        ASSERT_NE(head, nullptr);
        // The card itself has no label to search for, so its top left corner is worked out from
        // the heading: 24 px to the left of the text and 19 px above it. A heading moved inside
        // the card needs new figures here.
        const double cardX = head->a - 24, cardTop = head->b - 19;
        Box card;
        // Each filled polygon is reduced to its bounding box, and the card is the one whose corner
        // lies within 1 px of the expected spot. The height of more than 60 px keeps out smaller
        // shapes that start at the same corner. If none fits, card stays empty and the check after
        // the loop stops the test.
        for (const RecPainter::Op& op : p.ops()) {
            if (op.kind != RecPainter::kFillPolygon || op.points.empty()) continue;
            Box b;
            for (Vec2 q : op.points) b.add(q);
            if (std::abs(b.xmin - cardX) < 1 && std::abs(b.ymin - cardTop) < 1 && b.ymax - b.ymin > 60) card = b;
        }
        ASSERT_TRUE(card.valid()) << prompt;
        for (const char* action : {"rp:enter", "rp:esc"}) {
            const HitRegion* button = findHit(*ed, action);
            ASSERT_NE(button, nullptr);
            EXPECT_GE(button->x, card.xmin + 4) << prompt;
            EXPECT_LE(button->x + button->w, card.xmax - 4) << prompt;
            EXPECT_LE(button->y + button->h, card.ymax - 4) << prompt << " " << action;
            bool labelInside = false;
            // A label belongs to the button in whose width it starts, and its end is found by
            // measuring the text at size 12. That size has to match the one the panel draws with.
            // If no label starts inside the button, labelInside stays false and the check fails
            // too.
            for (const RecPainter::Op& op : p.ops())
                if (op.kind == RecPainter::kText && (op.text.rfind("Confirmar", 0) == 0 || op.text.rfind("Cancelar", 0) == 0) &&
                    op.a >= button->x && op.a <= button->x + button->w)
                    labelInside = op.a + metric.textWidth(op.text, 12) <= button->x + button->w;
            EXPECT_TRUE(labelInside) << prompt << " " << action;
        }
    }
}

TEST_F(RightPanelTest, ChipsThatDoNotFitRunOnToARowOfTheirOwnAboveTheButtons) {
    // Draws the panel for one prompt, counts the chips into its second argument and returns the
    // top of the confirm button. Each call builds an editor of its own, so the three heights
    // differ only through the prompt.
    const auto confirmTop = [](const std::string& prompt, size_t& chips) {
        auto ed = openPanel();
        startWaiting(*ed, "X", prompt);
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawRightPanel(p);
        chips = hitsStarting(*ed, "rp:opt:").size();
        // No chip may come closer than 18 px to the window's right edge; one that does not fit has
        // to move to the next row.
        for (const HitRegion* h : hitsStarting(*ed, "rp:opt:")) EXPECT_LE(h->x + h->w, ed->windowWidth - 18 + 1e-9);
        return findHit(*ed, "rp:enter")->y;
    };
    size_t few = 0, many = 0, none = 0;
    // Prompts of one length, so that they wrap alike.
    const double yFew = confirmTop("Opcao [Aa/Bb/x=1111111111111111111111111111111]:", few);
    // The first prompt has two usable options and a filler with an equals sign, the second has
    // five options, and the third has its brackets reversed and so has none.
    const double yMany = confirmTop("Opcao [Primeira/Segunda/Terceira/Quarta/Quinta]:", many);
    const double yNone = confirmTop("Opcao ]Aa/Bb/x=1111111111111111111111111111111[:", none);
    EXPECT_EQ(few, 2u);
    EXPECT_EQ(many, 5u); // none dropped
    EXPECT_EQ(none, 0u);
    // The heights add up from the prompt without chips: the first row of chips lowers the buttons
    // by 34 px and each further row, here one, by 30. The five chips therefore stand 64 px deep.
    EXPECT_DOUBLE_EQ(yMany - yFew, 30); // one more row of chips
    EXPECT_DOUBLE_EQ(yFew - yNone, 34);
}

TEST_F(RightPanelTest, PropertiesOfADimensionRegisterItsStyleRows) {
    auto ed = openPanel();
    ed->layout.rightPanelTab = 1;
    // Tall enough for all the rows down to the clear bar, since a row outside the visible part
    // might register no region.
    ed->windowHeight = 1400;
    Entity d = makeEntity(EntDimension, "0");
    d.vertices = {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}};
    ed->selection.insert(ed->doc.addEntity(d).id);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    for (const char* action : {"rp:layer", "rp:color", "rp:lw", "rp:dimstyle", "rp:dimstyleedit", "rp:selclear"})
        EXPECT_NE(findHit(*ed, action), nullptr) << action;
    EXPECT_EQ(findHit(*ed, "rp:dimstyle")->tooltip, "");
    // The dimension has no text of its own, so only the beginning "txt=" is matched. The row has
    // to be there even so, as it is where a text is typed in.
    EXPECT_EQ(hitsStarting(*ed, "rp:prop:txt=").size(), 1u);
    EXPECT_NE(findText(p, "Cota linear"), nullptr);
    EXPECT_EQ(findHit(*ed, "rp:run:APAGAR")->tooltip, commandTooltip("APAGAR"));
}

TEST_F(RightPanelTest, TallContentScrollsAndAnOversizedOffsetIsReducedInTheSameFrame) {
    auto ed = openPanel();
    ed->layout.rightPanelTab = 1;
    Entity pl = makeEntity(EntPolyline, "0");
    for (int i = 0; i < 15; ++i) pl.vertices.push_back({double(i), double(i % 2), 0});
    ed->selection.insert(ed->doc.addEntity(pl).id);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawRightPanel(p);
    // The first draw measures the content and leaves behind how far it can scroll. A limit above 0
    // shows that the fifteen vertices do not fit, which the rest of the test needs.
    const double limit = ed->layout.rightPanelScrollLimit;
    ASSERT_GT(limit, 0);
    // Rows cut by the bottom: the next frame says that more follows, below the last row shown.
    ed->hitRegions.clear();
    RecPainter cut(metric);
    ed->drawRightPanel(cut);
    const RecPainter::Op* more = findText(cut, "mais abaixo - role com o mouse");
    ASSERT_NE(more, nullptr);
    // The message stands in the lowest 22 px above the status bar, and the loop below checks that
    // no panel region starts inside that band.
    EXPECT_GT(more->b, ed->windowHeight - ed->layout.statusBarHeight - 22);
    for (const HitRegion& h : ed->hitRegions)
        if (h.action.rfind("rp:", 0) == 0) {
            EXPECT_LE(h.y, ed->windowHeight - ed->layout.statusBarHeight - 22) << h.action;
        }
    // The bottom of the content lies 10 px above the status bar once scrolled to the end, where
    // nothing more follows.
    ed->layout.rightPanelScroll = limit + 500;
    ed->hitRegions.clear();
    RecPainter scrolled(metric);
    ed->drawRightPanel(scrolled);
    // The offset was set 500 px too far and is already corrected after one draw, so the panel does
    // not first show an empty frame.
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, limit);
    ed->hitRegions.clear();
    RecPainter atEnd(metric);
    ed->drawRightPanel(atEnd);
    EXPECT_EQ(findText(atEnd, "mais abaixo - role com o mouse"), nullptr);
    const HitRegion* clear = findHit(*ed, "rp:selclear");
    ASSERT_NE(clear, nullptr);
    // From the top of the clear bar to the status bar there are 26 + 8 + 10 = 44 px.
    EXPECT_NEAR(clear->y + 26 + 8 + 10, ed->windowHeight - ed->layout.statusBarHeight, 1e-9);
    // No region reaches above the tab strip's bottom: they are clipped to the content.
    const double contentTop = ed->layout.topBandHeight + 58;
    for (const HitRegion& h : ed->hitRegions)
        if (h.action.rfind("rp:prop:", 0) == 0 || h.action.rfind("rp:run:", 0) == 0) {
            // The content begins 58 px below the top band. After scrolling, rows that lie partly
            // above that edge must not take clicks meant for the tabs.
            EXPECT_GE(h.y, contentTop - 1e-9);
        }
    // Drawing the Comando tab resets the scroll.
    ed->layout.rightPanelTab = 0;
    RecPainter command(metric);
    ed->drawRightPanel(command);
    // Content that was scrolled on one tab must not leave the other shifted, so both the offset
    // and its limit go back to 0.
    EXPECT_EQ(ed->layout.rightPanelScroll, 0);
    EXPECT_EQ(ed->layout.rightPanelScrollLimit, 0);
}

TEST_F(RightPanelTest, TheWheelOverThePanelScrollsItWithinItsLimit) {
    auto ed = openPanel();
    // Set by hand, because nothing is drawn here that would measure the content.
    ed->layout.rightPanelScrollLimit = 100;
    const double x = ed->windowWidth - 100, y = 300;
    ed->mouseWheel(-1, x, y);
    // One notch moves the content by 48 px, and a negative turn scrolls down.
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, 48);
    ed->mouseWheel(-3, x, y);
    // Three more notches would reach 48 + 144 = 192, which is cut to the limit of 100. Turning
    // back five would reach 100 - 240 = -140, which is cut to 0.
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, 100);
    ed->mouseWheel(5, x, y);
    EXPECT_DOUBLE_EQ(ed->layout.rightPanelScroll, 0);
}

TEST_F(RightPanelTest, SearchActionOpensThePaletteWithThePanelsText) {
    auto ed = openPanel();
    ed->rightPanelState->search = "curvas";
    EXPECT_TRUE(ed->uiAction("rp:search"));
    EXPECT_TRUE(ed->commandPalette->open);
    // The text typed in the panel's box goes along to the palette, so the search carries on where
    // it began.
    EXPECT_EQ(ed->commandPalette->text, "curvas");
}

TEST_F(RightPanelTest, ATabIndexOutsideTheTwoTabsShowsComando) {
    Editor ed;
    ed.uiAction("rp:tab:1");
    EXPECT_EQ(ed.layout.rightPanelTab, 1);
    // This number is too large for 32 bits. It has to count as outside the tabs and give tab 0,
    // not whatever remains after the high bits are cut off.
    ed.uiAction("rp:tab:99999999999");
    EXPECT_EQ(ed.layout.rightPanelTab, 0);
    ed.uiAction("rp:tab:1");
    // Cut to 32 bits, -4294967295 becomes 1, a valid tab. The expected 0 shows that the range is
    // checked on the full value. Tab 1 is chosen again beforehand, so that a 0 cannot be left over
    // from the earlier step.
    ed.uiAction("rp:tab:-4294967295");
    EXPECT_EQ(ed.layout.rightPanelTab, 0);
}

TEST_F(RightPanelTest, DimensionStyleEditRowIsAnswered) {
    Editor ed;
    Entity d = makeEntity(EntDimension, "0");
    ed.selection.insert(ed.doc.addEntity(d).id);
    const size_t before = ed.undoStack.size();
    EXPECT_TRUE(ed.uiAction("rp:dimstyleedit"));
    // Opening the style window changes nothing in the drawing, so there must be nothing to undo.
    EXPECT_EQ(ed.undoStack.size(), before);
}

// A stored view that is valid, and panels that always draw.
class PanelsDrawn : public RecPainter {
public:
    using RecPainter::RecPainter;
    // Answering false says that no stored picture can be reused, so paint draws the panels on
    // every call. The checks on the tab rely on that.
    bool beginSlotCache(int, uint64_t, double, double, double, double) override { return false; }
};

TEST_F(RightPanelTest, ASelectionMadeOutsideACommandBringsThePropertiesForward) {
    auto ed = openPanel();
    FixedMetric metric;
    PanelsDrawn p(metric);
    // A first paint with nothing selected gives the later ones a state to compare with. The tab
    // changes when a paint finds a new selection, not at the moment of the insert.
    ed->paint(p);
    EXPECT_EQ(ed->layout.rightPanelTab, 0);
    Entity l = makeEntity(EntLine, "0");
    l.vertices = {{0, 0, 0}, {1, 1, 0}};
    ed->selection.insert(ed->doc.addEntity(l).id);
    ed->paint(p);
    EXPECT_EQ(ed->layout.rightPanelTab, 1);
    // Going back to Comando while the selection stays keeps Comando.
    ed->uiAction("rp:tab:0");
    // The selection is the same as at the last paint, so the user's choice of tab stands.
    ed->paint(p);
    EXPECT_EQ(ed->layout.rightPanelTab, 0);
    // Not while a command runs.
    ed->selection.clear();
    // This paint takes note of the empty selection. Without it the line chosen again below would
    // be no change, and the test would pass even if the running command were ignored.
    ed->paint(p);
    ed->activeCommand = std::make_unique<WaitingCommand>();
    ed->selection.insert(ed->doc.entities[0].id);
    ed->paint(p);
    EXPECT_EQ(ed->layout.rightPanelTab, 0);
}

} // namespace
} // namespace kz::test

namespace kz::test {
namespace {

// The summary card names a command's aliases only when it has some: QUADROCORREDOR, which has
// none, and a Lisp routine show no empty "atalhos:".
TEST(RightPanelSummary, ShortcutsOnlyForCommandsThatHaveThem) {
    // GIRA2P stands for the Lisp routine, and QUADROCORREDOR for a command that has no aliases.
    const struct {
        const char* command;
        const char* shortcuts; // empty: no "atalhos:" at all
    } cases[] = {{"LINHA", "atalhos: L LINE"}, {"QUADROCORREDOR", ""}, {"GIRA2P", ""}};
    for (const auto& c : cases) {
        auto ed = panelEditor();
        ed->rightPanel = true;
        ed->lastCommand = c.command;
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawRightPanel(p);
        bool any = false, named = false;
        for (const RecPainter::Op& op : p.ops()) {
            if (op.kind != RecPainter::kText) continue;
            // The two flags tell different failures apart: any reports that some alias line was
            // drawn, named that its text is exactly the expected one.
            any = any || op.text.rfind("atalhos:", 0) == 0;
            named = named || (*c.shortcuts && op.text == c.shortcuts);
        }
        EXPECT_EQ(any, *c.shortcuts != 0) << c.command;
        if (*c.shortcuts) {
            EXPECT_TRUE(named) << c.command;
        }
    }
    // The tooltip puts aliases in brackets, so a command with none must not end up with an empty
    // pair.
    EXPECT_EQ(commandTooltip("QUADROCORREDOR").find("()"), std::string::npos);
    // Only the command's name counts; the coordinates typed after it are ignored.
    EXPECT_EQ(commandAliases("LINHA 0,0"), "L LINE");
    EXPECT_EQ(commandAliases("GIRA2P"), "");
}

} // namespace
} // namespace kz::test
