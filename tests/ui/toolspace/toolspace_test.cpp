/*
 * Drives the Toolspace panel without a window. drawToolspace paints into a recording painter and
 * registers hit regions in the editor; a test looks up a region by its action string, clicks it or
 * calls uiAction directly, and checks the document, the panel state, the history lines or the
 * dialog that opened. A change shows only in the next draw, so many tests draw, act, and draw
 * again with a new painter. They empty hitRegions in between, so that a region of the earlier
 * frame cannot answer for the new one.
 */
#include "core/commands/api/command_catalog.h"
#include "core/commands/api/dialog.h"
#include "core/document/model/document.h"
#include "core/document/model/drawn_footprint.h"
#include "core/document/model/owned_objects.h"
#include "core/host/process_state.h"
#include "core/document/editor/inline_edit_state.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/toolspace/property_row.h"
#include "core/ui/toolspace/tool_tree.h"
#include "core/ui/toolspace/toolspace_actions.h"
#include "core/ui/toolspace/toolspace_rows.h"
#include "core/ui/toolspace/toolspace_state.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace kz::test {
namespace {

// Resets process-wide state after each test, since the button contrast test changes the look and
// the next test would inherit it.
class ToolspaceTest : public ::testing::Test {
protected:
    void TearDown() override { resetProcessState(); }
};

// An editor with the Toolspace open and the pointer far from it.
std::unique_ptr<Editor> toolspaceEditor(int32_t tab) {
    auto ed = panelEditor();
    ed->panel = true;
    // Enables the tools tab; without it a request for tab 0 ends up on tab 1.
    ed->ferramentas = true;
    ed->layout.toolspaceTab = tab;
    // The pointer's place matters to drawing: over a button it changes the colours, over the
    // header it removes the content regions.
    ed->cursorScreen = {700, 500};
    return ed;
}

// Clicks the centre of the region through uiClick, so the hit lookup runs as for a real click.
// False means either that no region has the action or that the click was not taken. The
// coordinates are worked out before the call, so a click that alters the region list does no harm.
bool clickAction(Editor& ed, const std::string& action) {
    const HitRegion* h = findHit(ed, action);
    if (!h) return false;
    return ed.uiClick(h->x + h->w / 2, h->y + h->h / 2);
}

// Looks for the whole line, exactly, anywhere in the history, so a line printed earlier in the
// same test also counts.
bool printed(const Editor& ed, const std::string& line) {
    for (const std::string& h : ed.history)
        if (h == line) return true;
    return false;
}

TEST_F(ToolspaceTest, ToolTreeHoldsNineTabsThirtyNineGroupsAndItsRows) {
    const std::vector<ToolTab> tree = toolTree();
    ASSERT_EQ(tree.size(), 9u);
    // Totals over the whole tree: adding or removing a group or a row means updating the numbers
    // below.
    size_t groups = 0, rows = 0;
    for (const ToolTab& t : tree) {
        groups += t.groups.size();
        for (const ToolGroup& g : t.groups) rows += g.rows.size();
    }
    EXPECT_EQ(groups, 39u);
    EXPECT_EQ(rows, 211u);
    EXPECT_EQ(tree[0].name, "Desenho");
    // Packed as 0xAABBGGRR: f0 is blue 240, 96 green 150 and 46 red 70, opaque.
    EXPECT_EQ(tree[0].color, 0xfff09646u);
    EXPECT_EQ(tree[7].groups[0].name, "Rotinas");
    // This group has no rows of its own, yet it counts among the 39.
    EXPECT_TRUE(tree[7].groups[0].rows.empty());
}

TEST_F(ToolspaceTest, EveryToolRowRunsAKnownCommand) {
    // Routines of the Lisp library the program loads at start-up, not catalog commands.
    const std::set<std::string> lispLibrary = {"AZDIST",   "GIRA2P",  "NUMPT",    "POLIGONAL",
                                               "ROTCOORD", "ROTCOTA", "SOMACOMP", "SOMATXT"};
    for (const ToolTab& t : toolTree())
        for (const ToolGroup& g : t.groups)
            for (const ToolRow& r : g.rows) {
                const std::string line = r.command;
                // The command word ends at the first space. With no space find gives npos and
                // substr keeps the whole line.
                const std::string word = line.substr(0, line.find(' '));
                EXPECT_TRUE(findCatalogRow(word) != nullptr || lispLibrary.count(word)) << line;
                // Labels and commands must be plain ASCII. The cast is needed because a plain char
                // may be signed, and a byte from 0x80 up would then compare as negative and pass.
                for (const char* s : {r.label, r.command})
                    for (const char* c = s; *c; ++c) EXPECT_LT(static_cast<unsigned char>(*c), 0x80u) << s;
            }
}

TEST_F(ToolspaceTest, ToolsTabRegistersHeadersAndRowsAndCollapsesOnClick) {
    auto ed = toolspaceEditor(0);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    ASSERT_NE(findHit(*ed, "tog:Desenho"), nullptr);
    ASSERT_NE(findHit(*ed, "tog:Desenho/Desenhar"), nullptr);
    const HitRegion* line = findHit(*ed, "cmd:LINHA");
    ASSERT_NE(line, nullptr);
    // Content starts at T + 58 + 6: tab header 32, group header 24, then the first row.
    EXPECT_DOUBLE_EQ(line->y, ed->layout.topBandHeight + 64 + 32 + 24);
    EXPECT_DOUBLE_EQ(line->x, 22);
    // Starting at 22 and panelW - 30 wide, the row ends 8 short of the panel's width.
    EXPECT_DOUBLE_EQ(line->w, ed->panelW - 30);
    EXPECT_NE(findText(p, "DESENHAR"), nullptr);
    EXPECT_NE(findText(p, "Linha"), nullptr);
    EXPECT_TRUE(clickAction(*ed, "tog:Desenho"));
    // The set holds what is closed, so a tab or group that is absent from it is open, as in the
    // first draw.
    EXPECT_EQ(ed->toolspace->toolCollapsed.count("Desenho"), 1u);
    ed->hitRegions.clear();
    RecPainter again(metric);
    ed->drawToolspace(again);
    EXPECT_EQ(findHit(*ed, "cmd:LINHA"), nullptr);
    EXPECT_EQ(findHit(*ed, "tog:Desenho/Desenhar"), nullptr);
    // Another tab's header is still there, so the regions above are gone because of the collapse
    // and not because nothing was drawn.
    EXPECT_NE(findHit(*ed, "tog:Pontos e Superficie"), nullptr);
}

// The row of the running command is marked as its card names it: a stage by the command the user
// ran, a LISP turn by the routine it runs, never by the stage's own name.
TEST_F(ToolspaceTest, TheRunningCommandsRowIsTheOneTheUserRan) {
    // The row compared is always LINHA's. An empty shownName falls back to the command's own name,
    // except for LISP, which goes by lastCommand. The last case proves the limit: ETAPA with
    // lastCommand LINHA leaves the row unmarked.
    const struct {
        const char *name, *shownName, *lastCommand;
        bool marked;
    } cases[] = {
        {"LINHA", "", "LINHA", true},
        {"ETAPA", "LINHA", "ETAPA", true},
        {"LISP", "", "LINHA", true},
        {"ETAPA", "", "LINHA", false},
    };
    for (const auto& c : cases) {
        auto ed = toolspaceEditor(0);
        startWaiting(*ed, c.name, {}, c.shownName);
        // Set after startWaiting, so that the case's own value is the one the draw sees.
        ed->lastCommand = c.lastCommand;
        FixedMetric metric;
        RecPainter p(metric);
        ed->drawToolspace(p);
        const HitRegion* row = findHit(*ed, "cmd:LINHA");
        ASSERT_NE(row, nullptr);
        // The mark is a fill of the row's band, its top on the row's.
        const bool marked = std::any_of(p.ops().begin(), p.ops().end(), [row](const RecPainter::Op& op) {
            // The empty check comes first because front() is read next, which is undefined on an
            // empty list.
            if (op.kind != RecPainter::kFillPolygon || op.points.empty()) return false;
            // Finds the polygon's top left corner whatever point it starts from. Both coordinates
            // must match the row's, so a fill elsewhere in the panel does not count as the mark.
            double top = op.points.front().y, left = op.points.front().x;
            for (const Vec2& q : op.points) {
                top = std::min(top, q.y);
                left = std::min(left, q.x);
            }
            return std::fabs(top - row->y) < 1e-9 && std::fabs(left - row->x) < 1e-9;
        });
        EXPECT_EQ(marked, c.marked) << c.name << " / " << c.shownName;
    }
}

TEST_F(ToolspaceTest, WithoutToolsTabTheStripHasTwoTabsAndTabZeroBecomesOne) {
    auto ed = toolspaceEditor(0);
    ed->ferramentas = false;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    // The draw itself writes the corrected tab back to the layout, so the stored value is valid
    // afterwards.
    EXPECT_EQ(ed->layout.toolspaceTab, 1);
    EXPECT_EQ(findHit(*ed, "tab:0"), nullptr);
    const HitRegion* t1 = findHit(*ed, "tab:1");
    const HitRegion* t2 = findHit(*ed, "tab:2");
    ASSERT_TRUE(t1 && t2);
    // The two tabs share panelW - 1 equally, so the second starts where the first ends.
    EXPECT_DOUBLE_EQ(t1->w, (ed->panelW - 1) / 2);
    EXPECT_DOUBLE_EQ(t2->x, (ed->panelW - 1) / 2);
    // The content of tab 1 appears in the same frame that corrected the tab, with no second draw.
    EXPECT_NE(findHit(*ed, "pros:tog:pts"), nullptr);
}

TEST_F(ToolspaceTest, PointerOverTheHeaderTakesEveryContentRegionAway) {
    auto ed = toolspaceEditor(0);
    // The content starts 58 below the top band, so 40 below it lies in the header.
    ed->cursorScreen = {50, ed->layout.topBandHeight + 40};
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    // Only the panel's own button and the tabs may remain, so a click on the header cannot reach a
    // row scrolled beneath it.
    for (const HitRegion& h : ed->hitRegions)
        EXPECT_TRUE(h.action == "panel" || h.action.rfind("tab:", 0) == 0) << h.action;
}

TEST_F(ToolspaceTest, CollapsedPanelIsAStripThatReopens) {
    auto ed = toolspaceEditor(1);
    ed->panel = false;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    // Exactly one region: a collapsed panel leaves none of its content clickable. ASSERT, because
    // the next line reads the first element.
    ASSERT_EQ(ed->hitRegions.size(), 1u);
    EXPECT_EQ(ed->hitRegions[0], (HitRegion{0, ed->layout.topBandHeight, 30, 30, "panel", "Mostrar Toolspace"}));
    EXPECT_TRUE(clickAction(*ed, "panel"));
    EXPECT_TRUE(ed->panel);
}

// WCAG contrast of two colours 0xAABBGGRR (alpha ignored).
double contrast(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        // Undoes the sRGB curve of one channel: linear near black, a power law above the
        // threshold.
        auto channel = [](uint32_t v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        // Red is the low byte. The weights add up to 1, so white has luminance 1 and black 0.
        return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so the order of the arguments does not matter. Equal colours give 1;
    // black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The "Nova camada" label reads on its button, at rest and under the mouse, in every look.
TEST_F(ToolspaceTest, NewLayerButtonLabelReadsOnItsFill) {
    for (const int visual : {0, 1}) {
        for (const bool hovered : {false, true}) {
            setUiTheme(visual);
            auto ed = toolspaceEditor(2);
            FixedMetric metric;
            // This first draw only serves to find out where the button is.
            RecPainter first(metric);
            ed->drawToolspace(first);
            // Copied, not pointed to: the region list is cleared below while the button's position
            // is still being used for the pointer.
            const HitRegion button = *findHit(*ed, "cmd:CAMADA");
            ed->cursorScreen = hovered ? Vec2{button.x + 5, button.y + 5} : Vec2{700, 500};
            ed->hitRegions.clear();
            RecPainter p(metric);
            ed->drawToolspace(p);
            const RecPainter::Op* label = findText(p, "Nova camada");
            ASSERT_NE(label, nullptr);
            // The button's face: the rounded fill as wide as the button.
            uint32_t face = 0;
            for (const RecPainter::Op& op : p.ops()) {
                // The rounded face is recorded as a polygon of 20 points, which tells it from
                // plain fills.
                if (op.kind != RecPainter::kFillPolygon || op.points.size() != 20) continue;
                double x0 = 1e9, x1 = -1e9;
                for (const Vec2& q : op.points) {
                    x0 = std::min(x0, q.x);
                    x1 = std::max(x1, q.x);
                }
                // The button spans x from 12 to 132. The loop does not stop at a match, so the
                // last fill wins, the one painted on top and seen behind the label.
                if (std::abs(x0 - 12) < 0.5 && std::abs(x1 - 132) < 0.5) face = op.color;
            }
            EXPECT_GE(contrast(label->color, face), 3.0) << "look " << visual << (hovered ? " hovered" : " at rest");
        }
    }
}

TEST_F(ToolspaceTest, LayersTabSwitchesLayersAndMakesOneCurrent) {
    auto ed = toolspaceEditor(2);
    ed->doc.layers = {Layer{"0", 7, true}, Layer{"Vias", 1, true}};
    ed->doc.currentLayer = "0";
    Entity e;
    e.layer = "Vias";
    // Two objects on Vias give the "2" looked for in the painted text below.
    ed->doc.entities.push_back(e);
    ed->doc.entities.push_back(e);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    ASSERT_NE(findHit(*ed, "cmd:CAMADA"), nullptr);
    EXPECT_EQ(findHit(*ed, "cmd:CAMADA")->tooltip, "Nova camada: digite  N nome cor");
    EXPECT_EQ(findHit(*ed, "lay-cur:0")->tooltip, "Camada atual");
    EXPECT_EQ(findHit(*ed, "lay-cur:Vias")->tooltip, "Tornar atual");
    EXPECT_NE(findText(p, "2"), nullptr);
    const RecPainter::Op* caption = findText(p, "OBJETOS");
    ASSERT_NE(caption, nullptr);
    EXPECT_DOUBLE_EQ(caption->a, ed->panelW - 60);

    EXPECT_TRUE(clickAction(*ed, "lay-on:Vias"));
    EXPECT_FALSE(ed->doc.findLayer("Vias")->on);
    // Switching a layer on or off counts as a change to the drawing.
    EXPECT_TRUE(ed->modified);
    // Vias is off at this point and can still be made current.
    EXPECT_TRUE(clickAction(*ed, "lay-cur:Vias"));
    EXPECT_EQ(ed->doc.currentLayer, "Vias");
    EXPECT_TRUE(printed(*ed, "Camada atual: Vias"));

    ed->hitRegions.clear();
    RecPainter again(metric);
    ed->drawToolspace(again);
    // The tooltip names what a click would do next, so a layer that is off offers to be switched
    // on. Making it current did not switch it on.
    EXPECT_EQ(findHit(*ed, "lay-on:Vias")->tooltip, "Ligar camada");
}

// A drawing made from other objects that is marked out of date is listed under its own heading,
// with why in the tooltip and its command on the row; none while nothing is out of date.
TEST_F(ToolspaceTest, ObjectTreeListsTheDrawingsOutOfDate) {
    auto ed = toolspaceEditor(1);
    kz::Entity line;
    line.vertices = {{0, 0, 0}, {10, 0, 0}};
    const int32_t id = ed->doc.addEntity(line).id;
    // Owning objects is not enough to be listed: the first draw below must show no heading. The
    // key must be the same one markOutOfDate gets later.
    setOwnedObjectIds(ed->doc, "owner.TESTE.1", {id});
    FixedMetric metric;
    {
        RecPainter p(metric);
        ed->drawToolspace(p);
        EXPECT_EQ(findHit(*ed, "pros:tog:old"), nullptr);
        EXPECT_EQ(findText(p, "Desenhos desatualizados"), nullptr);
    }
    // Takes the key, the reason, the name shown and the command that redraws. The last three come
    // back in the row's tooltip.
    markOutOfDate(ed->doc, "owner.TESTE.1", "pontos de que foi feito mudaram", "quadro de lotes", "TABELALOTES");
    ed->hitRegions.clear();
    RecPainter p(metric);
    ed->drawToolspace(p);
    EXPECT_NE(findText(p, "Desenhos desatualizados"), nullptr);
    // The heading starts closed. The click opens it, but its rows get their regions only in the
    // next draw.
    ASSERT_TRUE(clickAction(*ed, "pros:tog:old"));
    ed->hitRegions.clear();
    RecPainter open(metric);
    ed->drawToolspace(open);
    EXPECT_NE(findText(open, "quadro de lotes"), nullptr);
    const HitRegion* row = findHit(*ed, "cmd:TABELALOTES");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->tooltip,
              "quadro de lotes (pontos de que foi feito mudaram; para desenhá-lo de novo: TABELALOTES)");
}

TEST_F(ToolspaceTest, ObjectTreeOfAnEmptyDrawingShowsItsSixNodes) {
    auto ed = toolspaceEditor(1);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    // A drawing without a name is shown under this title.
    EXPECT_NE(findText(p, "Sem titulo"), nullptr);
    for (const char* key : {"pts", "sup", "aln", "cfg", "gis", "lsp"})
        EXPECT_NE(findHit(*ed, std::string("pros:tog:") + key), nullptr) << key;
    EXPECT_TRUE(clickAction(*ed, "pros:tog:pts"));
    // The object tree remembers what is open, the reverse of the tools tab, which remembers what
    // is closed. Its nodes therefore start closed.
    EXPECT_EQ(ed->toolspace->objectTreeExpanded.count("pts"), 1u);
    ed->hitRegions.clear();
    RecPainter again(metric);
    ed->drawToolspace(again);
    EXPECT_NE(findHit(*ed, "cmd:IMPPONTOS"), nullptr);
    EXPECT_NE(findText(again, "Todos os pontos (0)"), nullptr);
    // With no groups yet, this adds one that takes all points. The region exists only because the
    // pts node was open in the second draw.
    EXPECT_TRUE(clickAction(*ed, "pros:gall"));
    ASSERT_EQ(ed->doc.pointGroups.size(), 1u);
    EXPECT_TRUE(ed->doc.pointGroups[0].allPoints);
}

TEST_F(ToolspaceTest, GroupActionsGoThroughTheDispatcher) {
    auto ed = toolspaceEditor(1);
    PointGroup g;
    g.name = "Divisas";
    ed->doc.pointGroups.push_back(g);
    // Opens the nodes directly instead of clicking. A group's node is keyed by its name, while its
    // actions below carry its index in the document.
    ed->toolspace->objectTreeExpanded = {"pts", "grp/Divisas"};
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    EXPECT_NE(findText(p, "Visivel: sim"), nullptr);
    EXPECT_TRUE(clickAction(*ed, "pros:gvis:0"));
    EXPECT_FALSE(ed->doc.pointGroups[0].visible);
    // A malformed index acts on nothing, not on the first group.
    EXPECT_TRUE(ed->uiAction("pros:glab:x"));
    EXPECT_TRUE(ed->doc.pointGroups[0].showLabels);
    EXPECT_TRUE(ed->uiAction("pros:gsel:0"));
    // An empty group is reported with a count of 0 and not passed over in silence.
    EXPECT_TRUE(printed(*ed, "0 ponto(s) do grupo Divisas."));
}

TEST_F(ToolspaceTest, DeletingAPointStyleInUseMovesItsGroupsToTheDefault) {
    auto ed = toolspaceEditor(1);
    Document& doc = ed->doc;
    // Drops the styles a new document may bring, so the counts below depend only on the two added
    // here.
    doc.pointStyles.clear();
    doc.addPointStyle("Padrao", 1, 7, 0, true, true, true, "");
    doc.addPointStyle("Marco", 3, 7, 1, true, true, true, "");
    doc.currentPointStyle = "Padrao";
    PointGroup g;
    g.name = "Marcos";
    g.styleName = "Marco";
    doc.pointGroups.push_back(g);
    EXPECT_TRUE(ed->uiAction("pros:psdel:Marco"));
    ASSERT_EQ(doc.pointStyles.size(), 1u);
    // The group's style name is emptied, not set to "Padrao". Unlike a surface style, a point
    // style in use can be deleted.
    EXPECT_EQ(doc.pointGroups[0].styleName, "");
    EXPECT_TRUE(printed(*ed, "Estilo de ponto Marco excluido."));
    // Padrao is now the only style left, so its deletion is refused with a message and the list
    // stays as it is.
    EXPECT_TRUE(ed->uiAction("pros:psdel:Padrao"));
    EXPECT_TRUE(printed(*ed, "Mantenha ao menos um estilo de ponto."));
    EXPECT_EQ(doc.pointStyles.size(), 1u);
}

TEST_F(ToolspaceTest, SurfaceStylesDuplicateAndRefuseDeletionInUse) {
    auto ed = toolspaceEditor(1);
    Document& doc = ed->doc;
    // The default-built style is the one called Padrao, which the actions below name.
    doc.surfaceStyles = {SurfaceStyle{}};
    Surface s;
    s.name = "TN";
    s.styleName = "Padrao";
    doc.surfaces.push_back(s);
    EXPECT_TRUE(ed->uiAction("pros:stdup:Padrao"));
    // The second copy finds "Padrao (2)" taken and goes on to the next free number, so no two
    // styles share a name.
    EXPECT_TRUE(ed->uiAction("pros:stdup:Padrao"));
    ASSERT_EQ(doc.surfaceStyles.size(), 3u);
    EXPECT_EQ(doc.surfaceStyles[1].name, "Padrao (2)");
    EXPECT_EQ(doc.surfaceStyles[2].name, "Padrao (3)");
    EXPECT_TRUE(ed->uiAction("pros:stdel:Padrao"));
    // The refusal names the surface that holds the style. The copy deleted next has no user, which
    // brings the count from 3 to 2.
    EXPECT_TRUE(printed(*ed, "Estilo em uso por TN."));
    EXPECT_TRUE(ed->uiAction("pros:stdel:Padrao (2)"));
    EXPECT_EQ(doc.surfaceStyles.size(), 2u);
}

TEST_F(ToolspaceTest, LayerPickListChangesTheSelectionOrTheCurrentLayer) {
    auto ed = toolspaceEditor(1);
    ed->doc.layers = {Layer{"0", 7, true}, Layer{"Vias", 1, true}};
    ASSERT_TRUE(ed->uiAction("rp:layer"));
    ASSERT_FALSE(ed->dialogs.empty());
    // Calls the dialog's callback as a click on the second entry would. Nothing is selected, so
    // the pick changes the current layer and not any object's.
    ed->dialogs.back()->onPick(1);
    EXPECT_EQ(ed->doc.currentLayer, "Vias");
    EXPECT_TRUE(printed(*ed, "Camada atual: Vias"));
}

TEST_F(ToolspaceTest, ChipsWrapOnLinesThatFitThePanel) {
    auto ed = toolspaceEditor(1);
    FixedMetric metric; // 11-point labels of 84 / 5.5 bytes give chips 100 wide
    RecPainter p(metric);
    ToolspaceRows rows{*ed, p, 300, 0, 0, 1000, true};
    std::vector<ToolspaceChip> chips(9, ToolspaceChip{std::string(size_t(84 / 5.5) + 1, 'a'), "x", ""});
    // Trims each label to its final length: 84 / 5.5 + 0.5 is about 15.8, cut to 15 bytes.
    for (ToolspaceChip& c : chips) c.label.resize(size_t((100 - 16) / 5.5 + 0.5));
    rows.chips(0, chips);
    // Nine chips at two to a line take five lines: four steps of 26, then 28 for the last, 132 in
    // all.
    EXPECT_NEAR(rows.y, 4 * 26 + 28, 1e-9);
}

TEST_F(ToolspaceTest, LabelsShortenAtCharacterBoundaries) {
    FixedMetric metric;
    const std::string name = "Estação área"; // multi-byte characters near the cut
    // Sweeps the width in small steps so that the cut falls at many different bytes, the accented
    // letters among them.
    for (double width = 10; width < 80; width += 3) {
        const std::string out = fitText(metric, name, 12, width, 4, "..");
        // Takes off the two-byte ".." of a shortened label. What is left must be an unchanged
        // start of the name.
        const std::string body = out.size() >= 2 && out != name ? out.substr(0, out.size() - 2) : out;
        EXPECT_EQ(name.compare(0, body.size(), body), 0);
        // No cut inside a character: the next byte of the original never continues one.
        if (body.size() < name.size()) {
            // UTF-8 continuation bytes have the form 10xxxxxx. The letter ç is C3 A7: a cut
            // between them would leave A7 next, and A7 & C0 is 80.
            EXPECT_NE(static_cast<unsigned char>(name[body.size()]) & 0xC0u, 0x80u) << out;
        }
    }
    // Even at width 1 a label this short comes back whole, with no ".." added.
    EXPECT_EQ(fitText(metric, "Ab", 12, 1, 4, ".."), "Ab");
}

TEST_F(ToolspaceTest, PropertyRowEditsInPlaceThroughItsRegion) {
    auto ed = toolspaceEditor(1);
    FixedMetric metric;
    RecPainter p(metric);
    // Returns the y for whatever follows: the row at 300 takes 25, which gives 325.
    EXPECT_DOUBLE_EQ(drawPropertyRow(*ed, p, 900, 300, 280, {"Camada", "Vias", "layer", "", 0}), 325);
    // The action carries both the field key and the present value; the click below starts the edit
    // with exactly these two.
    const HitRegion* h = findHit(*ed, "rp:prop:layer=Vias");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->tooltip, "Clique para editar");
    EXPECT_TRUE(ed->uiClick(h->x + 5, h->y + 5));
    EXPECT_EQ(ed->inlineEdit->mode, 2);
    EXPECT_EQ(ed->inlineEdit->field, "layer");
    EXPECT_EQ(ed->inlineEdit->text, "Vias");
    EXPECT_TRUE(ed->inlineEdit->replace);
    // While edited the row shows the edit text, not its value.
    ed->inlineEdit->text = "Lotes";
    RecPainter again(metric);
    drawPropertyRow(*ed, again, 900, 300, 280, {"Camada", "Vias", "layer", "", 0});
    EXPECT_NE(findText(again, "Lotes"), nullptr);
    EXPECT_EQ(findText(again, "Vias"), nullptr);
    // Neither key nor action: inert.
    ed->hitRegions.clear();
    RecPainter inert(metric);
    drawPropertyRow(*ed, inert, 900, 400, 280, {"Tipo", "Linha", "", "", 0});
    EXPECT_TRUE(ed->hitRegions.empty());
    EXPECT_EQ(findText(inert, "Linha")->color, uiPalette().textDim);
}

TEST_F(ToolspaceTest, PickListsIgnoreIndicesOutsideTheirListOrATargetGone) {
    auto ed = toolspaceEditor(1);
    Document& doc = ed->doc;
    doc.surfaceStyles = {SurfaceStyle{}};
    doc.surfaces.push_back(Surface{});
    ASSERT_TRUE(ed->uiAction("pros:sstyle:0"));
    ASSERT_FALSE(ed->dialogs.empty());
    // A copy of the callback, so it can be called after the surface it was opened for is gone.
    auto pick = ed->dialogs.back()->onPick;
    doc.surfaces.clear();
    // Index 0 is valid for the list, but its surface no longer exists; -1 is outside the list.
    // Neither may report a style as applied.
    pick(0);
    pick(-1);
    EXPECT_TRUE(ed->history.empty() || !printed(*ed, "Estilo Padrao aplicado."));
    // The lineweight list starts with ByLayer and the default; entry 2 is the first standard.
    Entity e;
    e.id = 77;
    doc.entities.push_back(e);
    // The selection holds object ids, not positions, hence 77 for the first entity.
    ed->selection = {77};
    ASSERT_TRUE(ed->uiAction("rp:lw"));
    // back() is the dialog just opened, whatever the earlier pick list left below it.
    ed->dialogs.back()->onPick(2);
    EXPECT_EQ(doc.entities[0].lineweight, 0);
}

TEST_F(ToolspaceTest, ScrollRangeFollowsTheContentAndRegionsStayInTheContentBand) {
    auto ed = toolspaceEditor(2);
    ed->doc.layers.clear();
    for (int32_t i = 0; i < 30; ++i) {
        std::string name = "L";
        name += std::to_string(i);
        ed->doc.layers.push_back(Layer{name, 7, true});
    }
    // Far past the end on purpose, so that the draw has to clamp it.
    ed->layout.leftPanelScroll = 1000;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawToolspace(p);
    // 6 top margin + button 36 + captions 12 + 30 rows of 27, less the 540-pixel band, plus 20.
    EXPECT_DOUBLE_EQ(ed->layout.leftPanelScrollLimit, 6 + 48 + 30 * 27 - 540 + 20);
    EXPECT_DOUBLE_EQ(ed->layout.leftPanelScroll, ed->layout.leftPanelScrollLimit);
    // Top of the content band, which ends at 800 - 26 = 774. A region reaching beyond either edge
    // would take clicks meant for the header or for what lies below the panel.
    const double C = ed->layout.topBandHeight + 58;
    for (const HitRegion& h : ed->hitRegions)
        if (h.action.rfind("lay-", 0) == 0) {
            EXPECT_GE(h.y, C) << h.action;
            EXPECT_LE(h.y + h.h, 800 - 26 + 1e-9) << h.action;
        }
    // The clamp takes effect on the next frame, which shows the end of the list.
    ed->hitRegions.clear();
    RecPainter again(metric);
    ed->drawToolspace(again);
    EXPECT_EQ(findHit(*ed, "cmd:CAMADA"), nullptr); // scrolled out of the band
    EXPECT_NE(findHit(*ed, "lay-cur:L29"), nullptr);
    // The clip must be lifted once the panel is drawn, or it would also cut regions registered
    // afterwards elsewhere in the window.
    EXPECT_FALSE(ed->hitClip.valid());
}

} // namespace
} // namespace kz::test
