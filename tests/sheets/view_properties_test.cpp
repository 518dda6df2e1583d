/*
 * Runs sheet and annotation commands on an editor holding one sheet with two views, then checks
 * the fields they change, the last history line and the undo stack. The fixture enters the sheet;
 * a test then sets its target in paperSpace before it runs the command. The annotation scale test
 * leaves the sheet for space -1 first.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"
#include "support/editor_session.h"

namespace {

class ViewProperties : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        kz::Sheet s;
        s.views.resize(2);
        ed->doc.sheets.push_back(s);
        ed->enterSpace(0);
        // Emptied so that the line at the back comes from the command under test, not from the
        // setup.
        ed->history.clear();
    }
    // Looked up anew on each call, so the tests hold no sheet reference across undo().
    kz::Sheet& sheet() { return ed->doc.sheets[0]; }
};

TEST_F(ViewProperties, TitleAndFrameActOnViewsOnly) {
    // The main plan is no target for this command: it is refused and leaves no undo step.
    ed->paperSpace.mainViewSelected = true;
    ed->runCommand("VPTITULO");
    EXPECT_EQ(ed->history.back(), "Selecione uma vista (clique nela).");
    EXPECT_TRUE(ed->undoStack.empty());
    ed->paperSpace.selectedView = 1;
    ed->runCommand("VPTITULO");
    EXPECT_FALSE(sheet().views[1].titleVisible);
    EXPECT_EQ(ed->history.back(), "Titulo e escala da vista ocultos (a area do desenho ocupa a moldura toda).");
    sheet().views[1].decorated = false;
    ed->runCommand("VPMOLDURA");
    EXPECT_TRUE(sheet().views[1].decorated);
    EXPECT_TRUE(sheet().views[1].frameVisible);
    EXPECT_EQ(ed->history.back(), "Moldura da vista visivel.");
    ed->runCommand("VPMOLDURA");
    EXPECT_FALSE(sheet().views[1].frameVisible);
    ed->undo();
    EXPECT_TRUE(sheet().views[1].frameVisible);
}

TEST_F(ViewProperties, AnnotativeAndUnlockReachTheMainPlan) {
    ed->paperSpace.activeView = -1;
    ed->runCommand("VPANOT");
    EXPECT_FALSE(sheet().mainAnnotative);
    EXPECT_EQ(ed->history.back(), "Vista nao anotativa: textos e simbolos no tamanho do modelo.");
    ed->paperSpace.activeView = -2;
    ed->runCommand("VPDESTRAVAR");
    EXPECT_EQ(ed->history.back(), "Nenhuma vista travada nesta folha.");
    const size_t undo = ed->undoStack.size();
    sheet().views[0].frameLocked = true;
    sheet().mainLocked = true;
    // One undo step covers the view and the main plan together.
    ed->runCommand("VPDESTRAVAR");
    EXPECT_EQ(ed->history.back(), "Todas as vistas da folha destravadas.");
    EXPECT_FALSE(sheet().views[0].frameLocked);
    EXPECT_FALSE(sheet().mainLocked);
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
}

TEST_F(ViewProperties, AnnotationScaleRescalesAnnotativeSizes) {
    ed->enterSpace(-1);
    ed->doc.annotationScale = 1000;
    kz::DimStyle& d = ed->doc.currentDimStyle();
    d.annotative = true;
    d.textHeight = 2.5;
    const double label = ed->doc.labelHeight;
    ed->runCommand("-ESCALAANOT");
    // A refused value leaves the command waiting, so the next line is read as another answer.
    ed->submitLine("0");
    EXPECT_EQ(ed->history.back(), "Escala invalida.");
    ed->submitLine("1:500");
    EXPECT_EQ(ed->doc.annotationScale, 500);
    // Sizes follow the ratio 500/1000: 2.5 becomes 1.25, and 1.25 * 1000 / 500 is again 2,5 mm on
    // paper.
    EXPECT_DOUBLE_EQ(ed->doc.currentDimStyle().textHeight, 1.25);
    EXPECT_DOUBLE_EQ(ed->doc.labelHeight, label / 2);
    EXPECT_EQ(ed->history.back(), "Escala de anotacao 1:500 - rotulos e cotas ajustados (texto 2,5 mm no papel).");
    ed->runCommand("-ESCALAANOT");
    ed->submitLine("250");
    const std::vector<int32_t>& list = ed->doc.annotationScales;
    EXPECT_EQ(list.size(), 12u); // 250 is listed already
    ed->runCommand("-ESCALAANOT");
    ed->submitLine("750");
    EXPECT_EQ(list.size(), 13u);
    EXPECT_EQ(list[6], 750); // in ascending place: ... 500, 750, 1000 ...
    ed->setAnnotationScale(750);
    EXPECT_EQ(ed->history.back(), "Escala de anotacao 1:750.");
    d.annotative = false;
    ed->doc.currentDimStyle().textHeight = 2.5;
    // A style that is not annotative keeps its 2.5, which at 1:500 is 2.5 * 1000 / 500 = 5,0 mm.
    ed->setAnnotationScale(500);
    EXPECT_EQ(ed->history.back(), "Escala de anotacao 1:500 - rotulos e cotas ajustados (texto 5,0 mm no papel).");
}

} // namespace
