#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "core/commands/api/command.h"
#include "core/commands/api/step_machine.h"
#include "core/document/model/block_insert.h"
#include "core/host/clock.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/editor/doc_tab.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;
double gNow = 0;
double fakeClock() { return gNow; }

// Screen (x, y) shows drawing point (x - 530, 400 - y) at the start of every test.
class Mouse : public ::testing::Test {
protected:
    Mouse() {
        test::plainLayout(ed);
        ed.osnap = false;
        ed.polar = false;
        resetBlockCaches();
        gNow = 10000;
        setClockSource(fakeClock);
    }
    ~Mouse() override {
        setClockSource(nullptr);
        resetBlockCaches();
    }

    void click(double x, double y, bool shift = false) {
        ed.mouseDown(kz::MouseButton::Left, x, y, shift);
        ed.mouseUp(kz::MouseButton::Left, x, y);
    }
    void drag(kz::MouseButton button, Vec2 from, Vec2 to) {
        ed.mouseMove(from.x, from.y);
        ed.mouseDown(button, from.x, from.y, false);
        ed.mouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        ed.mouseMove(to.x, to.y);
        ed.mouseUp(button, to.x, to.y);
    }

    Editor ed;
};

} // namespace

TEST_F(Mouse, PressDragReleaseCompletesACrossingAtOnce) {
    int32_t line = ed.doc.addEntity(test::line({0, 0}, {115, 5})).id;
    drag(kz::MouseButton::Left, {650, 390}, {640, 400}); // from (120, 10) 10 pixels left and down
    EXPECT_FALSE(ed.mouseDrag.windowPending);
    EXPECT_EQ(ed.selection, (std::set<int32_t>{line}));
    EXPECT_EQ(ed.history.back(), "1 encontrado(s), 1 selecionado(s)");
}

TEST_F(Mouse, ClickAndClickMakesAWindowOrACrossing) {
    int32_t line = ed.doc.addEntity(test::line({0, 0}, {100, 0})).id;
    click(620, 410); // (90, -10): nothing there, the window waits
    EXPECT_TRUE(ed.mouseDrag.windowPending);
    EXPECT_FALSE(ed.mouseDrag.windowByDrag);
    click(650, 390); // to the right: a window, which the line does not fit in
    EXPECT_FALSE(ed.mouseDrag.windowPending);
    EXPECT_TRUE(ed.selection.empty());

    click(650, 390);
    click(620, 410); // to the left: a crossing
    EXPECT_EQ(ed.selection, (std::set<int32_t>{line}));
    // A release within 6 pixels of the press leaves the window pending.
    ed.selection.clear();
    drag(kz::MouseButton::Left, {650, 390}, {645, 393});
    EXPECT_TRUE(ed.mouseDrag.windowPending);
}

TEST_F(Mouse, ClicksPickAndShiftClickDropsTheWholeGroup) {
    int32_t g = ed.doc.addGroup("LOTE", true);
    Entity a = test::line({0, 0}, {50, 0});
    a.group = g;
    Entity b = test::line({0, 50}, {50, 50});
    b.group = g;
    Entity c = test::line({0, 80}, {50, 80});
    c.group = g;
    c.layer = "OCULTA";
    int32_t ia = ed.doc.addEntity(a).id, ib = ed.doc.addEntity(b).id, ic = ed.doc.addEntity(c).id;
    ed.doc.findLayer("OCULTA")->on = false;
    int32_t other = ed.doc.addEntity(test::line({200, 0}, {250, 0})).id;

    click(555, 400); // on a: the visible members come along
    EXPECT_EQ(ed.selection, (std::set<int32_t>{ia, ib}));
    ed.selection.insert(ic);
    click(755, 400);
    EXPECT_EQ(ed.selection, (std::set<int32_t>{ia, ib, ic, other}));
    click(555, 350, true); // Shift on b: every member leaves, the hidden one too
    EXPECT_EQ(ed.selection, (std::set<int32_t>{other}));
}

TEST_F(Mouse, PanDragsAndPanMode) {
    ed.viewScale = 2;
    drag(kz::MouseButton::Middle, {500, 400}, {540, 380}); // middle button: the drawing follows the cursor
    EXPECT_EQ(ed.viewCenter, (Vec2{-20, -10}));
    EXPECT_FALSE(ed.mouseDrag.panning);

    ed.mouseDrag.panMode = true;
    drag(kz::MouseButton::Left, {500, 400}, {480, 400});
    EXPECT_EQ(ed.viewCenter, (Vec2{-10, -10}));
    EXPECT_TRUE(ed.selection.empty());
    EXPECT_FALSE(ed.mouseDrag.windowPending);
    ed.mouseDown(kz::MouseButton::Right, 500, 400, false);
    EXPECT_FALSE(ed.mouseDrag.panMode);
    EXPECT_EQ(ed.history.back(), "PAN encerrado.");

    ed.planRotation = kPi / 2; // with the plan turned the drag still follows the cursor
    Vec2 under = ed.screenToWorld({500, 400});
    drag(kz::MouseButton::Middle, {500, 400}, {530, 420});
    Vec2 now = ed.screenToWorld({530, 420});
    EXPECT_NEAR(now.x, under.x, 1e-9);
    EXPECT_NEAR(now.y, under.y, 1e-9);
}

TEST_F(Mouse, WheelZoomsAboutTheCursor) {
    ed.viewCenter = {100, 200};
    ed.viewScale = 3;
    Vec2 cursor{700, 250};
    Vec2 before = ed.screenToWorld(cursor);
    ed.mouseWheel(1, cursor.x, cursor.y);
    EXPECT_NEAR(ed.viewScale, 3.6, 1e-12);
    Vec2 after = ed.screenToWorld(cursor);
    EXPECT_NEAR(after.x, before.x, 1e-9);
    EXPECT_NEAR(after.y, before.y, 1e-9);
    ed.mouseWheel(-2, cursor.x, cursor.y);
    EXPECT_NEAR(ed.viewScale, 3.6 / 1.44, 1e-12);
    ed.wheelInvert = true;
    ed.mouseWheel(-1, cursor.x, cursor.y);
    EXPECT_NEAR(ed.viewScale, 3.0, 1e-12);
    ed.mouseWheel(-400, cursor.x, cursor.y);
    EXPECT_EQ(ed.viewScale, 1e7);
    // Over the command line the history scrolls instead.
    for (int i = 0; i < 20; ++i) ed.print("linha");
    ed.mouseWheel(1, 500, 720);
    EXPECT_EQ(ed.historyScroll, 2);
    EXPECT_EQ(ed.viewScale, 1e7);
}

TEST_F(Mouse, ClicksFeedTheRunningCommand) {
    Vec2 got{-1, -1};
    int32_t picked = -1;
    auto w = std::make_unique<W>();
    w->addP("Ponto:", [&](Editor&, const Input& in) {
        got = in.point;
        return kNext;
    });
    w->addStep(
        kStepPick, [] { return std::string("Objeto:"); },
        [&](Editor&, const Input& in) {
            picked = in.objectId;
            return kFinish;
        });
    int32_t line = ed.doc.addEntity(test::line({0, 0}, {100, 0})).id;
    ed.activeCommand = std::move(w);
    ed.activeCommand->start(ed);
    click(630, 390);
    EXPECT_EQ(got, (Vec2{100, 10}));
    ASSERT_TRUE(ed.activeCommand);
    EXPECT_EQ(ed.activeCommand->kind, kStepPick);
    click(580, 401);
    EXPECT_EQ(picked, line);
    EXPECT_FALSE(ed.activeCommand);
    EXPECT_TRUE(ed.selection.empty()); // the clicks went to the command, not to picking
}

TEST_F(Mouse, GripOfTheSelectionStartsAStretch) {
    int32_t line = ed.doc.addEntity(test::line({0, 0}, {100, 0})).id;
    ed.selection.insert(line);
    click(632, 402); // within reach of the end at (630, 400)
    ASSERT_TRUE(ed.activeCommand);
    EXPECT_EQ(ed.activeCommand->name, "ESTICAR");
    size_t undo = ed.undoStack.size();
    click(650, 350);
    EXPECT_FALSE(ed.activeCommand);
    EXPECT_EQ(ed.doc.entities[0].vertices[1], (Vec3{120, 50, 0}));
    EXPECT_EQ(ed.undoStack.size(), undo + 1);
}

TEST_F(Mouse, RoseDragSnapsToQuarterTurns) {
    Box area = ed.drawingArea();
    Vec2 c{area.xmax - 84, ed.layout.topBandHeight + 88};
    ed.mouseDrag.planRotate = true;
    ed.mouseDrag.roseAngle = 0;
    ed.mouseDrag.roseTotal = 0;
    auto at = [&](double deg) {
        double a = deg * kPi / 180;
        return Vec2{c.x + 50 * std::cos(a), c.y - 50 * std::sin(a)};
    };
    Vec2 p = at(20);
    ed.mouseMove(p.x, p.y);
    EXPECT_NEAR(ed.planRotation, 20 * kPi / 180, 1e-9);
    EXPECT_EQ(ed.history.back(), "Giro da planta: 20,0 graus  (solte para fixar; N na rosa = norte para cima)");
    p = at(2);
    ed.mouseMove(p.x, p.y);
    EXPECT_EQ(ed.planRotation, 0); // within 2.5 degrees of north
    p = at(88);
    ed.mouseMove(p.x, p.y);
    EXPECT_NEAR(ed.planRotation, kPi / 2, 1e-12);
    ed.mouseUp(kz::MouseButton::Left, p.x, p.y);
    EXPECT_FALSE(ed.mouseDrag.planRotate);
    EXPECT_EQ(ed.history.back().substr(0, 20), "Planta girada 90,00 ");
}

class SheetMouse : public Mouse {
protected:
    SheetMouse() {
        Sheet sheet;
        SheetView v; // paper 30..120 x 20..85 mm, on screen 560..650 x 420..485 at zoom 1
        v.name = "PLANTA";
        v.center = {1000, 2000};
        v.scale = 1000;
        sheet.views.push_back(v);
        ed.doc.sheets.push_back(sheet);
        ed.paperSpace.currentSheet = 0;
    }
    SheetView& view() { return ed.doc.sheets[0].views[0]; }
};

// A plain click inside the active view records nothing; only a real drag of its model does.
TEST_F(SheetMouse, ClickInActiveViewLeavesUndoAndModifiedAlone) {
    click(600, 450);
    gNow += 100;
    click(600, 450); // double click: activate
    EXPECT_EQ(ed.paperSpace.activeView, 0);
    EXPECT_EQ(ed.history.back(),
              "Vista ativa (1:1000): roda = zoom, arrastar = mover o modelo, VPMAX abre no "
              "modelo; duplo clique fora sai.");

    ed.pushUndo();
    ed.undo(); // one step to redo
    ed.modified = false;
    ASSERT_EQ(ed.redoStack.size(), 1u);
    size_t undo = ed.undoStack.size();
    gNow += 1000;
    click(600, 450);
    EXPECT_EQ(ed.undoStack.size(), undo);
    EXPECT_EQ(ed.redoStack.size(), 1u);
    EXPECT_FALSE(ed.modified);
    EXPECT_EQ(view().center, (Vec2{1000, 2000}));

    gNow += 1000;
    drag(kz::MouseButton::Left, {600, 450}, {610, 450}); // 10 mm right: the model follows, 10 m at 1:1000
    EXPECT_EQ(ed.undoStack.size(), undo + 1);
    EXPECT_TRUE(ed.redoStack.empty());
    EXPECT_TRUE(ed.modified);
    EXPECT_NEAR(view().center.x, 990, 1e-9);
    EXPECT_NEAR(view().center.y, 2000, 1e-9);

    gNow += 1000;
    click(600, 450);
    gNow += 100;
    click(600, 450); // double click on the active view: off again
    EXPECT_EQ(ed.paperSpace.activeView, -2);
    EXPECT_EQ(ed.history.back(), "Vista desativada.");
    size_t lines = ed.history.size();
    ed.doc.sheets[0].mainPlan = false; // else the main plan lies under the point
    gNow += 1000;
    click(900, 650);
    gNow += 100;
    click(900, 650); // outside every view with none active: silent
    EXPECT_EQ(ed.history.size(), lines);
}

TEST_F(SheetMouse, FrameEditsMoveAndResizeTheSelectedView) {
    click(600, 450); // selects the view and arms a move
    EXPECT_EQ(ed.paperSpace.selectedView, 0);
    EXPECT_EQ(ed.history.back(),
              "Vista \"PLANTA\": arraste para mover, alcas dos cantos redimensionam, Delete exclui, "
              "Enter edita.");
    EXPECT_TRUE(ed.undoStack.empty()); // a press that moves nothing records nothing

    gNow += 1000;
    drag(kz::MouseButton::Left, {600, 450}, {612.4, 447.6});
    EXPECT_EQ(view().x, 42);
    EXPECT_EQ(view().y, 18);
    EXPECT_EQ(ed.undoStack.size(), 1u);

    // The corner at (x + w, y + h) dragged past its opposite corner: 15 mm each way.
    gNow += 1000;
    Vec2 corner{530 + 42 + 90, 400 + 18 + 65};
    drag(kz::MouseButton::Left, corner, {corner.x - 200, corner.y - 200});
    EXPECT_EQ(view().width, 15);
    EXPECT_EQ(view().height, 15);
    EXPECT_EQ(ed.undoStack.size(), 2u);

    view().frameLocked = true;
    gNow += 1000;
    click(530 + view().x + 5, 400 + view().y + 5);
    EXPECT_EQ(ed.history.back(), "Vista \"PLANTA\" com o retangulo travado (aba Vista > Travar).");
    EXPECT_EQ(ed.mouseDrag.viewFrame, 0);
}
