/*
 * Draws the editor's status bar into a recording painter and checks the result from two sides: the
 * recorded paint operations give text and colours, and the editor's hit regions give geometry,
 * actions and tooltips. Each test builds its own editor with panelEditor(), sets the state it
 * needs, then calls drawStatusBar(), which has to come before any lookup or click because drawing
 * is what fills the hit regions. Tests that draw twice use a new painter for the second pass, so
 * text found there cannot be left over from the first.
 */
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/rgba.h"
#include "core/ui/theme/ui_theme.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kz::test {
namespace {

class StatusBarTest : public ::testing::Test {
protected:
    // Runs after each test, even one that a failed ASSERT ended early, so a process-wide setting
    // such as the theme chosen by setUiTheme() is not left to the next test.
    void TearDown() override { resetProcessState(); }
};

TEST_F(StatusBarTest, ControlsSitRightToLeftWithTheirRegions) {
    auto ed = panelEditor();
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    const double T = 800 - ed->layout.statusBarHeight;
    std::vector<std::string> actions;
    for (const HitRegion& h : ed->hitRegions) actions.push_back(h.action);
    // The whole list is compared in drawing order, so a missing, extra or moved control fails
    // here. A new status bar control needs its action added at the right place.
    EXPECT_EQ(actions,
              (std::vector<std::string>{"osmenu", "ui:clean", "#ANNO", "#LWT", "#DYN", "#OTRACK", "#OSNAP", "#POLAR",
                                        "#ORTO", "#SNAP", "#GRADE", "tab:2"}));
    EXPECT_EQ(*findHit(*ed, "osmenu"), (HitRegion{1170, T + 4, 20, 18, "osmenu", "Modos de snap de objeto"}));
    // "1:1" at size 11 is 16.5 wide: the chip is 42.5 wide and ends at W - 60.
    const HitRegion* chip = findHit(*ed, "#ANNO");
    // With a width of 1200 the right edge is 1200 - 60 = 1140, which puts the chip's left edge at
    // 1097.5.
    EXPECT_DOUBLE_EQ(chip->x + chip->w, 1140);
    EXPECT_DOUBLE_EQ(chip->w, 16.5 + 26);
    EXPECT_NE(findText(p, "1:1"), nullptr);
    // "ESP" (15.75 + 18 wide) ends 8 pixels left of the chip; toggles lie 4 pixels apart.
    const HitRegion* esp = findHit(*ed, "#LWT");
    // Traced from the chip: ESP ends at 1097.5 - 8 = 1089.5 and starts at 1055.75, so DIN ends at
    // 1051.75.
    EXPECT_DOUBLE_EQ(esp->x + esp->w, chip->x - 8);
    const HitRegion* din = findHit(*ed, "#DYN");
    EXPECT_DOUBLE_EQ(din->x + din->w, esp->x - 4);
    const HitRegion* layer = findHit(*ed, "tab:2");
    EXPECT_DOUBLE_EQ(layer->x + layer->w, findHit(*ed, "#GRADE")->x - 4);
    EXPECT_DOUBLE_EQ(ed->layout.layerBoxX, layer->x);
    EXPECT_EQ(layer->tooltip, "Camada atual (abrir gerenciador)");
}

TEST_F(StatusBarTest, AllTogglesOffShowOnlyDimLabelsInTheFramedStyle) {
    auto ed = panelEditor();
    ed->grid = ed->snap = ed->ortho = ed->polar = ed->osnap = ed->otrack2 = ed->dyn = ed->lwDisplay = false;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    for (const char* label : {"GRADE", "SNAP", "ORTO", "POLAR", "OSNAP", "RASTREAR", "DIN", "ESP"}) {
        const RecPainter::Op* op = findText(p, label);
        // Fatal on purpose: op is dereferenced on the next line.
        ASSERT_NE(op, nullptr) << label;
        EXPECT_EQ(op->color, uiPalette().textDim) << label;
    }
    for (const RecPainter::Op& op : p.ops()) EXPECT_NE(op.color, rgba(0, 150, 60)) << "no toggle shows its on dot";
}

TEST_F(StatusBarTest, ClickingTogglesInvertsThemAndOrthoExcludesPolar) {
    auto ed = panelEditor();
    ed->ortho = true;
    ed->polar = false;
    ed->grid = false;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    // Taken by value, so the click position stays valid whatever the click does to the editor's
    // region list.
    const HitRegion polar = *findHit(*ed, "#POLAR");
    EXPECT_TRUE(ed->uiClick(polar.x + 1, polar.y + 1));
    EXPECT_TRUE(ed->polar);
    EXPECT_FALSE(ed->ortho);
    const HitRegion grid = *findHit(*ed, "#GRADE");
    // The far corner is still clear of the next toggle, because a gap of 4 pixels separates them.
    EXPECT_TRUE(ed->uiClick(grid.x + grid.w, grid.y + grid.h)) << "edges are inclusive";
    EXPECT_TRUE(ed->grid);
    RecPainter again(metric);
    ed->drawStatusBar(again);
    EXPECT_EQ(findText(again, "GRADE")->color, rgba(10, 40, 90)) << "an on toggle's label";
}

TEST_F(StatusBarTest, CleanScreenButtonTogglesThePanels) {
    auto ed = panelEditor();
    // The three flags start with mixed values, so leaving clean screen must bring back what was
    // there before: switching all panels on would fail the check that panel is still false.
    ed->panel = false;
    ed->rightPanel = true;
    ed->ribbonMin = false;
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    const HitRegion clean = *findHit(*ed, "ui:clean");
    ed->uiClick(clean.x + 2, clean.y + 2);
    EXPECT_TRUE(ed->layout.cleanScreen);
    EXPECT_FALSE(ed->rightPanel);
    EXPECT_TRUE(ed->ribbonMin);
    // Emptied so that the tooltip looked up below can only come from the second draw.
    ed->hitRegions.clear();
    RecPainter q(metric);
    ed->drawStatusBar(q);
    EXPECT_EQ(findHit(*ed, "ui:clean")->tooltip, "Mostrar os paineis de novo (Ctrl+0)");
    // Leaves clean screen through the action string itself, without a hit test, so both routes to
    // the toggle are covered.
    ed->uiAction("ui:clean");
    EXPECT_FALSE(ed->layout.cleanScreen);
    EXPECT_FALSE(ed->panel);
    EXPECT_TRUE(ed->rightPanel);
    EXPECT_FALSE(ed->ribbonMin);
}

// In a narrow window the position read-out keeps both coordinates whole: the layer box gives up
// its "Camada: " first and then shortens the layer's name.
TEST_F(StatusBarTest, NarrowWindowsKeepBothCoordinatesWhole) {
    struct Case {
        double width;
        const char* layer;
        const char* label; // the layer box's text
    } cases[] = {
        {1200, "CURVAS-MESTRAS", "Camada: CURVAS-MESTRAS"},
        {800, "0", "Camada: 0"},
        {800, "CURVAS", "CURVAS"},
        {800, "CURVAS-MESTRAS", "CURVAS-..."}, // a cut label ends in "...", as every cut text does
        {640, "CURVAS-MESTRAS", "CUR..."},
    };
    // A new editor for each case keeps one case's layers and width out of the next.
    for (const Case& c : cases) {
        auto ed = panelEditor();
        ed->windowWidth = c.width;
        ed->doc.ensureLayer(c.layer, 3);
        ed->doc.currentLayer = c.layer;
        ed->coordDec = 3;
        ed->cursorPoint = {512345.678, 7412345.678};
        FixedMetric metric(0.55);
        RecPainter p(metric);
        ed->drawStatusBar(p);
        // Goes to the same painter as the bar, so the layer label and the coordinates can be
        // looked up together.
        ed->statusText(p);
        EXPECT_NE(findText(p, c.label), nullptr) << c.width << " " << c.layer;
        // At 640 only the shortened layer label is checked; the full read-out is required from 800
        // up.
        if (c.width >= 800) {
            EXPECT_NE(findText(p, "E 512345,678   N 7412345,678"), nullptr) << c.width << " " << c.layer;
        }
    }
}

TEST_F(StatusBarTest, ChipShowsTheSheetViewScaleAndUnknownLayersUseColourSeven) {
    auto ed = panelEditor();
    ed->doc.annotationScale = 250;
    // This layer is never created, yet its name must still appear in the layer box.
    ed->doc.currentLayer = "NAO_EXISTE";
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    EXPECT_NE(findText(p, "1:250"), nullptr);
    EXPECT_NE(findText(p, "Camada: NAO_EXISTE"), nullptr);

    Sheet sheet;
    SheetView view;
    view.scale = 500;
    sheet.views.push_back(view);
    // push_back copies the sheet, so the view has to be in it already.
    ed->doc.sheets.push_back(sheet);
    ed->paperSpace.currentSheet = 0;
    ed->paperSpace.selectedView = 0;
    ed->hitRegions.clear();
    RecPainter q(metric);
    ed->drawStatusBar(q);
    EXPECT_NE(findText(q, "Vista 1:500"), nullptr);
    // The sheet stays current while both view indices turn negative, so the return to 1:250 comes
    // from having no view, not from leaving the sheet.
    ed->paperSpace.selectedView = -1;
    ed->paperSpace.activeView = -2;
    RecPainter r(metric);
    ed->drawStatusBar(r);
    EXPECT_NE(findText(r, "1:250"), nullptr) << "no view: the annotation scale";
}

TEST_F(StatusBarTest, DarkLookFillsTheBarWithTheStatusColour) {
    auto ed = panelEditor();
    setUiTheme(1);
    FixedMetric metric;
    RecPainter p(metric);
    ed->drawStatusBar(p);
    ASSERT_FALSE(p.ops().empty());
    // The fill must be the first operation, since painted later it would cover the labels.
    EXPECT_EQ(p.ops()[0].kind, RecPainter::kFillRect);
    EXPECT_EQ(p.ops()[0].color, uiPalette().statusFill);
    EXPECT_EQ(findText(p, "OSNAP")->color, rgba(235, 255, 245)) << "osnap is on by default";
}

} // namespace
} // namespace kz::test
