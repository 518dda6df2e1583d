// The view scale popup, the annotation-scale popup, VPTEXTO and VPTRAVAR: their items, what a
// pick does (one undo step each) and the picks that must do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/sheets/commands/scale_popups.h"
#include "core/sheets/commands/view_properties.h"
#include "support/editor_session.h"

namespace {

// Each test starts on sheet 0 of two equal sheets, each with two views, the first at 1:1000. Sheet
// 1 is there so that a pick aimed at a sheet not on screen can be tried.
class ScalePopups : public kztest::EditorSession {
protected:
    void SetUp() override {
        EditorSession::SetUp();
        ed->windowWidth = 1400;
        ed->windowHeight = 860;
        kz::Sheet s;
        s.views.resize(2);
        s.views[0].scale = 1000;
        ed->doc.sheets.push_back(s);
        ed->doc.sheets.push_back(s);
        ed->enterSpace(0);
        // Emptied after the setup so that history.back() in a test is a message of the command
        // under test.
        ed->history.clear();
    }
    // Refers into sheet 0 whatever sheet is current. Take a copy to compare before and after, as
    // the reference follows each change.
    kz::SheetView& view(size_t i) { return ed->doc.sheets[0].views[i]; }
    int32_t addLine(kz::Vec2 a, kz::Vec2 b) {
        kz::Entity e = kz::makeEntity(kz::EntLine, "0");
        e.vertices = {{a.x, a.y, 0}, {b.x, b.y, 0}};
        return ed->doc.addEntity(e).id;
    }
    // Null when no dialog is open or the top one is not of kind 3. The pointer is borrowed from
    // ed->dialogs and must not be used once that dialog is closed.
    const kz::Dialog* popup() const {
        return ed->dialogs.empty() || ed->dialogs.back()->kind != 3 ? nullptr : ed->dialogs.back().get();
    }
};

TEST_F(ScalePopups, ItemsOfTheDefaultList) {
    struct Case {
        int32_t scale;
        bool selection;
        size_t count;
        int32_t marked; // index of the "(atual)" item, -1 none
    };
    // With a selection one more item stands ahead of the scales, so the mark on 1:1000 moves from
    // 9 to 10. 1:750 is not in the list, so nothing is marked.
    const Case cases[] = {{1000, false, 15, 9}, {1000, true, 16, 10}, {750, false, 15, -1}};
    for (const Case& c : cases) {
        view(0).scale = c.scale;
        ed->selection.clear();
        if (c.selection) ed->selection.insert(addLine({0, 0}, {1, 1}));
        const kz::ScalePopupItems items = kz::scalePopupItems(*ed, 0);
        ASSERT_EQ(items.texts.size(), c.count) << c.scale;
        int32_t marked = -1;
        for (size_t i = 0; i < items.texts.size(); ++i)
            if (items.texts[i].find("   (atual)") != std::string::npos) marked = int32_t(i);
        EXPECT_EQ(marked, c.marked) << c.scale;
        if (c.marked >= 0) {
            EXPECT_EQ(items.texts[size_t(c.marked)], "1:1000   (atual)");
        }
    }
    // The sheet has two views; an index past them gives an empty list, not a failure.
    EXPECT_TRUE(kz::scalePopupItems(*ed, 5).texts.empty());
}

TEST_F(ScalePopups, VpescalaOpensThePopupAndAPickSetsTheScale) {
    ed->paperSpace.selectedView = 1;
    ed->runCommand("VPESCALA");
    const kz::Dialog* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->items.front(), "Enquadrar todo o desenho");
    const size_t undo = ed->undoStack.size();
    // The item's index in the list is what onPick takes, so the last one is size - 1.
    p->onPick(int(p->items.size()) - 1); // the last standard scale, 1:25000
    EXPECT_EQ(view(1).scale, 25000);
    EXPECT_EQ(ed->undoStack.size(), undo + 1);
    EXPECT_EQ(ed->history.back(), "Vista em 1:25000 (mesmo retangulo, mesmo centro).");
}

TEST_F(ScalePopups, FitRoundsUpAndAnotherSheetIgnoresThePick) {
    // A drawing 400 m wide and 100 m high into a 90 x 59 mm model rectangle (65 less the band).
    addLine({0, 0}, {400, 100});
    // The arguments are sheet, view and code. Code 0 fits the whole drawing, a positive code is
    // the scale itself, -1 asks for a custom scale and -3 centres on the selection.
    kz::applyScalePopupCode(*ed, 0, 0, 0);
    // The width decides: 400 * 1000 / 85.5 = 4678.4 against 100 * 1000 / 56.05 = 1784.1, so the
    // scale is 4679. Rounding down would let the drawing pass the 95 % margin.
    EXPECT_EQ(view(0).scale, int32_t(std::ceil(std::max(100 * 1000 / (0.95 * 59), 400 * 1000 / (0.95 * 90)))));
    EXPECT_EQ(view(0).center, (kz::Vec2{200, 50}));
    // A copy, since view(1) is on the current sheet 0: the pick for sheet 1 must not land on the
    // view with the same index here.
    const kz::SheetView before = view(1);
    kz::applyScalePopupCode(*ed, 1, 1, 500); // the popup was opened on sheet 1
    EXPECT_EQ(view(1).scale, before.scale);
    // Centring on a selection whose objects have no extent changes nothing.
    ed->selection.clear();
    const size_t undo = ed->undoStack.size();
    kz::applyScalePopupCode(*ed, 0, 1, -3);
    EXPECT_EQ(ed->undoStack.size(), undo);
}

TEST_F(ScalePopups, CustomScaleRefusesWhatNoViewCanShow) {
    kz::applyScalePopupCode(*ed, 0, 0, -1);
    ASSERT_FALSE(ed->dialogs.empty());
    // The same dialog takes every try below, so this reference holds only while ed->dialogs keeps
    // it.
    kz::Dialog& d = *ed->dialogs.back();
    EXPECT_EQ(d.title, "Escala da vista");
    EXPECT_EQ(d.fields[0].value, "1000");
    // Zero, a negative, a number far beyond int32_t and a word: each leaves the view at 1:1000.
    for (const char* bad : {"0", "-3", "1e300", "abc"}) {
        d.fields[0].value = bad;
        d.onOk(*ed, d);
        EXPECT_EQ(view(0).scale, 1000) << bad;
    }
    // A decimal comma is read, and 749.5 is rounded to the nearest whole scale, 750.
    d.fields[0].value = "749,5";
    d.onOk(*ed, d);
    EXPECT_EQ(view(0).scale, 750);
    EXPECT_EQ(ed->history.back(), "Vista em 1:750.");
}

TEST_F(ScalePopups, LockedViewHasNoPopup) {
    view(0).displayLocked = true;
    ed->vpScalePopup(0);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(ed->history.back(), "Exibicao da vista travada: destrave na aba Vista (Travar).");
    // No view 7 exists, so the message asks for a view instead of speaking of a lock.
    ed->vpScalePopup(7);
    EXPECT_EQ(ed->history.back(), "Selecione (clique) ou ative (duplo clique) uma vista.");
}

TEST_F(ScalePopups, AnnotationScalePopupAndTypedForm) {
    ed->doc.annotationScale = 1000;
    ed->chooseAnnoScale(1100, 800);
    const kz::Dialog* p = popup();
    ASSERT_NE(p, nullptr);
    // One item for each scale of the document, plus the custom entry at the end.
    ASSERT_EQ(p->items.size(), ed->doc.annotationScales.size() + 1);
    EXPECT_EQ(p->items[6], "* 1:1000");
    EXPECT_EQ(p->items.back(), "Personalizar...");
    // The popup is asked for at y = 800 in a window 860 high; wherever it is moved to fit, it must
    // not cover the top band.
    EXPECT_GE(p->y, ed->layout.topBandHeight);
    const size_t undo = ed->undoStack.size();
    // Item 6 is the scale already in force: the message still appears, but no undo step is made.
    p->onPick(6);
    EXPECT_EQ(ed->history.back(), "Escala de anotacao 1:1000.");
    EXPECT_EQ(ed->undoStack.size(), undo);
    ed->closeDialog();

    ed->runCommand("-ESCALAANOT");
    // A refused answer leaves the command waiting, which is why the next text can be entered
    // without running it again.
    for (const char* bad : {"0", "nan", "1:-5", ""}) {
        ed->commandText = bad;
        ed->enterLine();
        EXPECT_EQ(ed->history.back(), "Escala invalida.") << bad;
    }
    ed->commandText = "1:250";
    ed->enterLine();
    EXPECT_EQ(ed->doc.annotationScale, 250);
    const std::vector<int32_t>& list = ed->doc.annotationScales;
    // A typed scale must be in the document's list afterwards, and the list must still be in
    // ascending order.
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    EXPECT_NE(std::find(list.begin(), list.end(), 250), list.end());
}

TEST_F(ScalePopups, TextFactorPopup) {
    view(1).textScale = 1.5;
    // Off beforehand so that the pick can be seen to turn it on along with the new factor.
    view(1).annotative = false;
    ed->paperSpace.selectedView = 1;
    ed->runCommand("VPTEXTO");
    const kz::Dialog* p = popup();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->items.size(), 8u);
    EXPECT_EQ(p->items.front(), "Textos x0,50");
    EXPECT_EQ(p->items[4], "Textos x1,50   (atual)");
    p->onPick(5);
    EXPECT_DOUBLE_EQ(view(1).textScale, 2.0);
    EXPECT_TRUE(view(1).annotative);
    EXPECT_EQ(ed->history.back(), "Textos da vista x2,00 (vista anotativa: o tamanho no papel nao muda com a escala).");
}

TEST_F(ScalePopups, LockPopupItems) {
    view(0).displayLocked = true;
    // The arguments are sheet, view and item. Item 1 locks the rectangle and leaves the display
    // lock set above; item 3 releases both.
    kz::pickViewLock(*ed, 0, 0, 1);
    EXPECT_TRUE(view(0).displayLocked);
    EXPECT_TRUE(view(0).frameLocked);
    EXPECT_EQ(ed->history.back(), "Vista travada: retangulo.");
    kz::pickViewLock(*ed, 0, 0, 3);
    EXPECT_FALSE(view(0).displayLocked || view(0).frameLocked);
    EXPECT_EQ(ed->history.back(), "Vista destravada.");
    ed->paperSpace.activeView = 1;
    // Item 0 on the view being worked in also leaves that view: -2 means no view is active.
    kz::pickViewLock(*ed, 0, 1, 0);
    EXPECT_EQ(ed->paperSpace.activeView, -2);
    // View -1 stands for the sheet's main plan, whose lock is kept on the sheet and not in views.
    kz::pickViewLock(*ed, 0, -1, 2);
    EXPECT_TRUE(ed->doc.sheets[0].mainLocked);
    ed->paperSpace.selectedView = 0;
    ed->runCommand("VPTRAVAR");
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->items, kz::viewLockItems());
}

} // namespace
