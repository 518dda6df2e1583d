/*
 * Drives the editor between model space and its sheets and checks what each move keeps, resets and
 * reports. The tests call enterSpace directly or go through spaceAction, whose "space:" strings
 * are the same ones the tabs register as hit regions. Both routes act on the state in
 * ed->paperSpace, and the tests read the result from there, from the last history lines, or from
 * the operations a recording painter collected. Sheets are numbered from 0, and -1 stands for
 * model space.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/commands/api/command.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "core/paint/null_painter.h"
#include "core/paint/recording_painter.h"
#include "core/paint/rgba.h"
#include "core/sheets/commands/space_actions.h"
#include "support/editor_session.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180;

// Every test starts with three sheets, at indices 0 to 2, that differ only in name. The expected
// paper size, scale and view texts below therefore rest on the defaults of kz::Sheet and
// kz::SheetView.
class SpaceSwitch : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        for (const char* name : {"Planta", "Detalhes", "Perfil"}) {
            kz::Sheet s;
            s.name = name;
            ed->doc.sheets.push_back(s);
        }
    }
};

TEST_F(SpaceSwitch, PlanRotationIsHeldAsideWhileSheetsAreShown) {
    ed->setPlanRotation(30 * kDeg, false);
    ed->enterSpace(0);
    EXPECT_EQ(ed->planRotation, 0);
    EXPECT_NEAR(ed->paperSpace.savedPlanRotation, 30 * kDeg, 1e-12);
    EXPECT_EQ(ed->history.back(), "Folha: Planta  (roda = zoom, botao do meio = mover o papel)");
    const size_t lines = ed->history.size();
    ed->enterSpace(0); // the sheet already shown: nothing at all
    EXPECT_EQ(ed->history.size(), lines);
    ed->enterSpace(1);
    // Going from sheet to sheet must not save the rotation again: planRotation is already 0 there,
    // and saving it would lose the 30 degrees.
    EXPECT_NEAR(ed->paperSpace.savedPlanRotation, 30 * kDeg, 1e-12);
    EXPECT_EQ(ed->history.back(), "Folha: Detalhes  (roda = zoom, botao do meio = mover o papel)");
    EXPECT_EQ(ed->paperSpace.lastSheet, 1);
    ed->enterSpace(7); // beyond the sheets: model space
    EXPECT_EQ(ed->paperSpace.currentSheet, -1);
    EXPECT_NEAR(ed->planRotation, 30 * kDeg, 1e-12);
    EXPECT_EQ(ed->history.back(), "Modelo.");
    // Leaving for model space keeps the last sheet shown, so lastSheet stays 1 and does not become
    // -1 or 7.
    EXPECT_EQ(ed->paperSpace.lastSheet, 1);
}

TEST_F(SpaceSwitch, EnteringASheetCancelsTheWaitingCommandAndClearsTheViewState) {
    ed->runCommand("LINHA");
    ASSERT_TRUE(ed->activeCommand);
    ed->selection = {1, 2};
    ed->view3dActive = true;
    ed->enterSpace(2);
    EXPECT_FALSE(ed->activeCommand);
    EXPECT_TRUE(ed->selection.empty());
    EXPECT_FALSE(ed->view3dActive);
    ed->paperSpace.activeView = 0;
    ed->paperSpace.selectedView = 0;
    ed->paperSpace.mainViewSelected = true;
    ed->enterSpace(1);
    // -2 means no active view, because -1 is taken by the main plan and 0 upwards are indices into
    // the sheet's views. The selection keeps its main plan in a separate flag, so there -1 means
    // none.
    EXPECT_EQ(ed->paperSpace.activeView, -2);
    EXPECT_EQ(ed->paperSpace.selectedView, -1);
    EXPECT_FALSE(ed->paperSpace.mainViewSelected);
}

TEST_F(SpaceSwitch, TheWholePaperIsFittedIntoTheDrawingArea) {
    ed->windowWidth = 1400;
    ed->windowHeight = 860;
    ed->panel = false;
    ed->rightPanel = false;
    ed->layout.topBandHeight = 100;
    ed->layout.bottomBandHeight = 60;
    ed->enterSpace(0); // A3 landscape
    // The height decides the fit: 860 less the bands of 100 and 60 and a margin of 60 leaves 640
    // pixels for 297 mm, about 2.155 pixels per mm. The width would allow (1400 - 60) / 420, about
    // 3.19, which would push the paper out of the height.
    EXPECT_NEAR(ed->paperSpace.paperZoom, (860.0 - 100 - 60 - 60) / 297, 1e-12);
    EXPECT_EQ(ed->paperSpace.paperCenter, (kz::Vec2{210, 148.5}));
    const kz::Vec2 centre{(30 + 1370) / 2.0, (100 + 800) / 2.0};
    EXPECT_EQ(ed->screenToPaper(centre), (kz::Vec2{210, 148.5}));
    ed->paperSpace.paperZoom = 0;
    EXPECT_TRUE(std::isfinite(ed->screenToPaper({0, 0}).x)); // the zoom is floored
}

TEST_F(SpaceSwitch, DeletingTheShownSheetReturnsToModelSpaceAndUndoBringsItBack) {
    ed->setPlanRotation(10 * kDeg, false);
    ed->enterSpace(1);
    EXPECT_TRUE(kz::spaceAction(*ed, "space:del"));
    ASSERT_EQ(ed->doc.sheets.size(), 2u);
    EXPECT_EQ(ed->doc.sheets[1].name, "Perfil");
    EXPECT_EQ(ed->paperSpace.currentSheet, -1);
    EXPECT_NEAR(ed->planRotation, 10 * kDeg, 1e-12);
    EXPECT_EQ(ed->history.back(), "Folha Detalhes excluida.");
    // Model space is entered before the deletion is reported, so its message comes second to last.
    EXPECT_EQ(ed->history[ed->history.size() - 2], "Modelo.");
    ed->undo();
    ASSERT_EQ(ed->doc.sheets.size(), 3u);
    EXPECT_EQ(ed->doc.sheets[1].name, "Detalhes");
    const size_t lines = ed->history.size();
    // Undo restores the sheet at its old index but does not show it again, so the delete action
    // finds no current sheet.
    kz::spaceAction(*ed, "space:del"); // in model space: nothing
    EXPECT_EQ(ed->doc.sheets.size(), 3u);
    EXPECT_EQ(ed->history.size(), lines);
    kz::spaceAction(*ed, "space:2");
    EXPECT_EQ(ed->paperSpace.currentSheet, 2);
    kz::spaceAction(*ed, "space:-1");
    EXPECT_EQ(ed->paperSpace.currentSheet, -1);
}

std::vector<std::string> actions(const kz::Editor& ed) {
    std::vector<std::string> out;
    for (const kz::HitRegion& r : ed.hitRegions) out.push_back(r.action);
    return out;
}

TEST_F(SpaceSwitch, TabsAndTheToolbarFollowTheSheets) {
    kz::NullPainter p;
    ed->hitRegions.clear();
    ed->hitClip = kz::Box{};
    ed->drawSpaceTabs(p);
    EXPECT_EQ(actions(*ed), (std::vector<std::string>{"space:-1", "space:0", "space:1", "space:2", "space:new"}));
    ed->enterSpace(0);
    auto toolbar = [&] {
        ed->hitRegions.clear();
        ed->drawSpaceTabs(p);
        std::vector<std::string> a = actions(*ed);
        // Skips the five tab regions: model space, three sheets and the new-sheet button. The
        // number must follow the sheets in SetUp, and fewer than five regions would make the range
        // invalid.
        return std::vector<std::string>(a.begin() + 5, a.end());
    };
    std::vector<std::string> bar = toolbar();
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:FOLHATEXTOS"), 0);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:FOLHABLOCO"), 0);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:VPMAX"), 0);
    EXPECT_EQ(bar.back(), "space:del");
    kz::Entity text;
    text.type = kz::EntText;
    ed->doc.sheets[0].paperEntities.push_back(text);
    bar = toolbar();
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:FOLHATEXTOS"), 1);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:FOLHABLOCO"), 0);
    ed->paperSpace.activeView = -1;
    bar = toolbar();
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:VPMAX"), 1);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), "rp:run:VPESCALA"), 1);
}

TEST_F(SpaceSwitch, PaperSpacePaintShowsTheActivePlanAndTheSelectedView) {
    kz::NullPainter measure;
    kz::RecPainter rec(measure);
    ed->paintPaperSpace(rec); // model space: only the background
    ASSERT_EQ(rec.ops().size(), 1u);
    EXPECT_EQ(rec.ops()[0].color, kz::rgba(64, 69, 78));
    kz::SheetView v;
    ed->doc.sheets[0].views.push_back(v);
    ed->enterSpace(0);
    // Set after enterSpace, which resets both the active and the selected view.
    ed->paperSpace.activeView = -1;
    ed->paperSpace.selectedView = 0;
    kz::RecPainter shown(measure);
    ed->paintPaperSpace(shown);
    bool hint = false, label = false;
    for (const kz::RecPainter::Op& op : shown.ops()) {
        // rfind from position 0 is a prefix test, so the rest of the hint may change freely, while
        // the label below must match whole.
        hint = hint || op.text.rfind("VISTA ATIVA  1:1000   roda = zoom", 0) == 0;
        label = label || op.text == "DETALHE  90 x 65 mm  1:5000";
    }
    EXPECT_TRUE(hint);
    EXPECT_TRUE(label);
    // activeView is still -1 here, so the hint has to depend on the sheet's mainPlan flag as well.
    ed->doc.sheets[0].mainPlan = false; // an active main plan needs one
    kz::RecPainter none(measure);
    ed->paintPaperSpace(none);
    for (const kz::RecPainter::Op& op : none.ops()) EXPECT_EQ(op.text.rfind("VISTA ATIVA", 0), std::string::npos);
}

} // namespace
