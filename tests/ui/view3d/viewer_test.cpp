#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/editor/undo_snapshot.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/host.h"
#include "core/host/process_state.h"
#include "core/paint/dark_painter.h"
#include "core/paint/recording_painter.h"
#include "core/ui/startscreen/start_screen_state.h"
#include "core/ui/theme/ui_theme.h"
#include "core/ui/view3d/viewer_stamp.h"
#include "core/document/view/viewer3d_state.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// A drawing area of x 30..1030, y 100..700; the viewer opens on the whole drawing at its first
// place: 500 x 372 at (514, 116).
// A surface on layer TERRENO and a 3D line on layer EIXOS; the id of the line.
int32_t fill(Editor& ed) {
    test::plainLayout(ed);
    Surface s;
    s.vertices = {{0, 0, 10}, {100, 0, 12}, {100, 100, 20}, {0, 100, 15}};
    s.triangles = {0, 1, 2, 0, 2, 3};
    s.layer = "TERRENO";
    s.buildBorder();
    ed.doc.surfaces.push_back(s);
    Entity e = test::line({10, 10}, {90, 80});
    e.vertices[0].z = 30;
    e.layer = "EIXOS";
    ed.doc.layers.push_back({"EIXOS"});
    const int32_t id = ed.doc.addEntity(e).id;
    ed.openViewer3d({}, true);
    return id;
}

uint64_t stampOf(const Editor& ed) { return viewerSceneStamp(ed, 515, 176, 498, 311, 1); }

class Viewer : public ::testing::Test {
protected:
    Viewer() {
        setUiTheme(0);
        lineId = fill(ed);
    }

    RecPainter frame() {
        RecPainter rec(measure);
        ed.hitRegions.clear();
        ed.draw3dViewer(rec);
        return rec;
    }
    uint64_t stamp() const { return stampOf(ed); }
    const HitRegion* region(const std::string& action) const {
        for (const HitRegion& h : ed.hitRegions)
            if (h.action == action) return &h;
        return nullptr;
    }
    bool mouse(ViewerMouseEvent ev, MouseButton b, double x, double y, bool shift = false, double wheel = 0) {
        return ed.viewer3dMouse(ev, b, x, y, shift, wheel);
    }

    Editor ed;
    test::MeasurePainter measure;
    int32_t lineId = 0;
};

TEST_F(Viewer, SceneStampFollowsEveryInputOfTheScene) {
    struct Case {
        const char* what;
        std::function<void(Editor&, int32_t)> change;
    };
    const std::vector<Case> cases = {
        {"a vertex moved in place", [](Editor& e, int32_t id) { e.doc.findEntity(id)->vertices[1].z = 44; }},
        {"the line's layer switched off", [](Editor& e, int32_t) { e.doc.findLayer("EIXOS")->on = false; }},
        {"the surface's layer created off",
         [](Editor& e, int32_t) {
             e.doc.layers.push_back({"TERRENO", 7, false});
         }},
        {"a layer recoloured", [](Editor& e, int32_t) { e.doc.findLayer("EIXOS")->color = 3; }},
        {"the line selected", [](Editor& e, int32_t id) { e.selection.insert(id); }},
        {"an undo step while the stack is full",
         [](Editor& e, int32_t) {
             // The depth is the same before and after: only the checkpoint count moves.
             e.revision += 1;
         }},
        {"a surface vertex raised by an edit",
         [](Editor& e, int32_t) {
             e.pushUndo();
             e.doc.surfaces[0].vertices[2].z = 50;
         }},
        {"triangles switched on", [](Editor& e, int32_t) { e.doc.surfaces[0].showTriangles = true; }},
        {"the viewer orbiting", [](Editor& e, int32_t) { e.viewer3d->dragMode = 3; }},
        {"the viewer turned", [](Editor& e, int32_t) { e.viewer3d->yaw += 0.01; }},
        {"2D drawings shown", [](Editor&, int32_t) { processState().show2dIn3d = !processState().show2dIn3d; }},
    };
    for (const Case& c : cases) {
        Editor e;
        const int32_t id = fill(e);
        const uint64_t before = stampOf(e);
        const bool show2d = processState().show2dIn3d;
        c.change(e, id);
        EXPECT_NE(stampOf(e), before) << c.what;
        processState().show2dIn3d = show2d;
    }
    // Things the scene does not show leave it alone.
    const uint64_t before = stamp();
    ed.cursorScreen = {600, 300};
    ed.viewScale *= 3;
    ed.hitRegions.clear();
    ed.viewer3d->dragMode = 1;
    EXPECT_EQ(stamp(), before);
}

TEST_F(Viewer, UndoAtTheCapStillRebuildsTheScene) {
    for (size_t i = 0; i <= kUndoMaxSnapshots; ++i) ed.pushUndo();
    const size_t depth = ed.undoStack.size();
    const uint64_t before = stamp();
    ed.pushUndo();
    ed.doc.findEntity(lineId)->vertices[0].x = 5;
    ASSERT_EQ(ed.undoStack.size(), depth) << "the stack sits at its cap";
    EXPECT_NE(stamp(), before);
}

TEST_F(Viewer, HoverReplaysTheRecordedSceneAndChangesRebuildIt) {
    frame();
    const RecPainter* first = ed.viewer3d->scene.get();
    ASSERT_NE(first, nullptr);
    const HitRegion* plus = region("v3:zplus");
    ASSERT_NE(plus, nullptr);
    ed.cursorScreen = {plus->x + 3, plus->y + 3};
    frame();
    EXPECT_EQ(ed.viewer3d->scene.get(), first) << "hovering a button only changes the chrome";
    ed.doc.findLayer("EIXOS")->on = false;
    frame();
    EXPECT_NE(ed.viewer3d->scene.get(), first);
    // The main 3D view's state is back after the viewer drew with its own.
    EXPECT_FALSE(ed.projAnchored);
    EXPECT_EQ(ed.cam3dPitch, 1.5707963267948966);
}

TEST_F(Viewer, PanelIsPinnedToTheDrawingAreaAndKeepsItsLeastSize) {
    ed.viewer3d->pos = {2000, 2000};
    frame();
    EXPECT_EQ(ed.viewer3d->pos.x, 1030 - 500);
    EXPECT_EQ(ed.viewer3d->pos.y, 700 - 372);
    ed.viewer3d->width = 5000;
    ed.viewer3d->height = 100;
    frame();
    EXPECT_EQ(ed.viewer3d->width, 1000);
    EXPECT_EQ(ed.viewer3d->height, 220);
    EXPECT_EQ(ed.viewer3d->pos.x, 30);
    ed.windowWidth = 200; // an area narrower than the panel: pinned to its left edge
    frame();
    EXPECT_EQ(ed.viewer3d->width, 300);
    EXPECT_EQ(ed.viewer3d->pos.x, 30);
}

TEST_F(Viewer, RegionsAndTitle) {
    RecPainter rec = frame();
    const std::vector<std::string> order = {"v3:body", "v3:title", "v3:close", "v3:view:TOPO"};
    ASSERT_GE(ed.hitRegions.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(ed.hitRegions[i].action, order[i]);
    EXPECT_EQ(ed.hitRegions.back().action, "v3:resize");
    EXPECT_EQ(region("v3:close")->x, 514 + 500 - 38);
    bool title = false;
    for (const RecPainter::Op& op : rec.ops()) title = title || op.text == "Visualizador 3D  -  desenho inteiro";
    EXPECT_TRUE(title);
    // A narrow panel leaves out the buttons that do not fit.
    ed.viewer3d->width = 300;
    frame();
    EXPECT_EQ(region("v3:all"), nullptr);
    EXPECT_NE(region("v3:view:TOPO"), nullptr);
}

TEST_F(Viewer, MouseSessions) {
    frame();
    // Orbit with the left button on the scene; moves outside the panel carry on.
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 700, 400));
    EXPECT_EQ(ed.viewer3d->dragMode, 3);
    const double yaw = ed.viewer3d->yaw, pitch = ed.viewer3d->pitch;
    EXPECT_TRUE(mouse(ViewerMouseEvent::Move, MouseButton::None, 710, 405));
    EXPECT_DOUBLE_EQ(ed.viewer3d->yaw, yaw - 0.1);
    EXPECT_DOUBLE_EQ(ed.viewer3d->pitch, pitch + 0.05);
    EXPECT_TRUE(mouse(ViewerMouseEvent::Move, MouseButton::None, 10, 2000));
    EXPECT_EQ(ed.viewer3d->pitch, kHalfPi);
    EXPECT_TRUE(mouse(ViewerMouseEvent::Move, MouseButton::None, 10, -9000));
    EXPECT_EQ(ed.viewer3d->pitch, 0);
    EXPECT_TRUE(mouse(ViewerMouseEvent::Up, MouseButton::Left, 10, -9000)) << "the drag ends anywhere";
    EXPECT_EQ(ed.viewer3d->dragMode, 0);
    EXPECT_FALSE(mouse(ViewerMouseEvent::Move, MouseButton::None, 700, 400));

    // Shift pans, the middle button pans, the right button is swallowed.
    const Vec3 target = ed.viewer3d->target;
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 700, 400, true));
    EXPECT_EQ(ed.viewer3d->dragMode, 4);
    mouse(ViewerMouseEvent::Move, MouseButton::None, 720, 400);
    EXPECT_NE(ed.viewer3d->target.x, target.x);
    mouse(ViewerMouseEvent::Up, MouseButton::Left, 720, 400);
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Middle, 700, 400));
    EXPECT_EQ(ed.viewer3d->dragMode, 4);
    mouse(ViewerMouseEvent::Up, MouseButton::Middle, 700, 400);
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Right, 700, 400));
    EXPECT_EQ(ed.viewer3d->dragMode, 0);

    // The title bar moves the panel, the grip resizes it down to 300 x 220.
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 600, 130));
    EXPECT_EQ(ed.viewer3d->dragMode, 1);
    mouse(ViewerMouseEvent::Move, MouseButton::None, 580, 150);
    EXPECT_EQ(ed.viewer3d->pos.x, 494);
    EXPECT_EQ(ed.viewer3d->pos.y, 136);
    mouse(ViewerMouseEvent::Up, MouseButton::Left, 580, 150);
    frame();
    const HitRegion grip = *region("v3:resize");
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Left, grip.x + 8, grip.y + 8));
    EXPECT_EQ(ed.viewer3d->dragMode, 2);
    mouse(ViewerMouseEvent::Move, MouseButton::None, grip.x - 900, grip.y - 900);
    EXPECT_EQ(ed.viewer3d->width, 300);
    EXPECT_EQ(ed.viewer3d->height, 220);
    mouse(ViewerMouseEvent::Up, MouseButton::Left, 0, 0);

    // The wheel zooms the viewer over the panel only.
    frame();
    const double scale = ed.viewer3d->scale, plan = ed.viewScale;
    EXPECT_TRUE(
        mouse(ViewerMouseEvent::Wheel, MouseButton::None, ed.viewer3d->pos.x + 150, ed.viewer3d->pos.y + 150, false, 1));
    EXPECT_DOUBLE_EQ(ed.viewer3d->scale, scale * 1.2);
    EXPECT_FALSE(mouse(ViewerMouseEvent::Wheel, MouseButton::None, 40, 650, false, 1));
    EXPECT_DOUBLE_EQ(ed.viewer3d->scale, scale * 1.2);
    EXPECT_EQ(ed.viewScale, plan);
    EXPECT_FALSE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 40, 650));

    // A button runs its action.
    const HitRegion plus = *region("v3:zplus");
    EXPECT_TRUE(mouse(ViewerMouseEvent::Down, MouseButton::Left, plus.x + 2, plus.y + 2));
    EXPECT_DOUBLE_EQ(ed.viewer3d->exaggeration, 1.5);
    EXPECT_EQ(ed.viewer3d->dragMode, 0);

    // Under an open dialog, or closed, the viewer takes nothing and a release ends its drag.
    ed.viewer3d->dragMode = 3;
    ed.dialogs.push_back(std::make_unique<Dialog>());
    EXPECT_FALSE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 700, 400));
    EXPECT_FALSE(mouse(ViewerMouseEvent::Up, MouseButton::Left, 700, 400));
    EXPECT_EQ(ed.viewer3d->dragMode, 0);
    ed.dialogs.clear();
    ed.uiAction("v3:close");
    EXPECT_FALSE(mouse(ViewerMouseEvent::Down, MouseButton::Left, 700, 400));
}

// With the 3D main view on, the viewer panel over it still takes the mouse: it orbits, moves
// and zooms, and the main view under it does not.
TEST_F(Viewer, ThePanelTakesTheMouseOverThe3dMainViewToo) {
    ed.view3dActive = true;
    frame();
    const double yaw = ed.viewer3d->yaw, mainYaw = ed.cam3dYaw;
    ed.mouseMove(700, 400);
    ed.mouseDown(MouseButton::Left, 700, 400, false);
    EXPECT_EQ(ed.viewer3d->dragMode, 3);
    ed.mouseMove(710, 400);
    ed.mouseUp(MouseButton::Left, 710, 400);
    EXPECT_DOUBLE_EQ(ed.viewer3d->yaw, yaw - 0.1);
    EXPECT_EQ(ed.cam3dYaw, mainYaw);
    // The title bar moves it.
    ed.mouseDown(MouseButton::Left, 600, 130, false);
    ed.mouseMove(580, 150);
    ed.mouseUp(MouseButton::Left, 580, 150);
    EXPECT_EQ(ed.viewer3d->pos.x, 494);
    EXPECT_EQ(ed.viewer3d->pos.y, 136);
    // The wheel over it zooms the viewer, not the main view.
    frame();
    const double scale = ed.viewer3d->scale, mainScale = ed.cam3dScale;
    ed.mouseWheel(1, ed.viewer3d->pos.x + 150, ed.viewer3d->pos.y + 150);
    EXPECT_DOUBLE_EQ(ed.viewer3d->scale, scale * 1.2);
    EXPECT_EQ(ed.cam3dScale, mainScale);
}

TEST_F(Viewer, OwnWindowDrawsNothingHotWithoutTheMouseAndTakesItsClicks) {
    frame();
    const HitRegion close = *region("v3:close");
    const std::vector<HitRegion> mainHits = {{1, 2, 3, 4, "main", ""}};
    ed.hitRegions = mainHits;
    // The pointer is over where the close button is, but in the main window.
    ed.cursorScreen = {close.x + 20, close.y + 8};
    ed.viewer3d->mouseInWindow = false;
    const auto hotFill = [](const RecPainter& r) {
        for (const RecPainter::Op& op : r.ops())
            if (op.kind == RecPainter::kFillRect && (op.color == 0xff96aafau || op.color == 0xff1432d2u)) return true;
        return false;
    };
    {
        RecPainter rec(measure);
        ed.paintViewer3dWindow(rec, 0);
        EXPECT_FALSE(hotFill(rec));
        // The window's origin is the panel's corner.
        ASSERT_FALSE(rec.ops().empty());
        EXPECT_EQ(rec.ops()[0].kind, RecPainter::kFillRect);
        EXPECT_EQ(rec.ops()[0].a, 0);
    }
    EXPECT_EQ(ed.hitRegions, mainHits) << "the main window's regions are back";
    ASSERT_FALSE(ed.viewer3d->windowHits.empty());
    EXPECT_EQ(ed.viewer3d->windowHits.front().action, "v3:body");
    EXPECT_EQ(ed.cursorScreen.x, close.x + 20);

    ed.viewer3d->mouseInWindow = true;
    RecPainter hot(measure);
    ed.paintViewer3dWindow(hot, 0);
    EXPECT_TRUE(hotFill(hot));

    // A click in the window lands on the panel's button at the same place.
    const Vec2 origin{std::round(ed.viewer3d->pos.x), std::round(ed.viewer3d->pos.y)};
    HitRegion plus;
    for (const HitRegion& h : ed.viewer3d->windowHits)
        if (h.action == "v3:zplus") plus = h;
    ed.viewer3dWindowMouse(ViewerMouseEvent::Down, MouseButton::Left, plus.x - origin.x + 2, plus.y - origin.y + 2,
                           false, 0);
    EXPECT_DOUBLE_EQ(ed.viewer3d->exaggeration, 1.5);
    EXPECT_EQ(ed.hitRegions, mainHits);
    ed.viewer3dWindowMouse(ViewerMouseEvent::Leave, MouseButton::None, 0, 0, false, 0);
    EXPECT_FALSE(ed.viewer3d->mouseInWindow);
}

// The viewer's own window is drawn through the interface painter, as the panel in the main
// window is: the same texts (accents restored) and, in the black look, the mapped colours.
TEST_F(Viewer, OwnWindowDrawsTheTextsAndColoursOfTheMainWindow) {
    setUiTheme(2);
    ed.viewer3d->mouseInWindow = false;
    ed.cursorScreen = {-1e6, -1e6};
    RecPainter inMain(measure);
    DarkPainter chrome(inMain, uiPalette().blackChrome);
    ed.draw3dViewer(chrome);
    RecPainter inWindow(measure);
    ed.paintViewer3dWindow(inWindow, 0);
    std::vector<std::string> mainTexts, windowTexts;
    std::vector<uint32_t> mainFills, windowFills;
    for (const RecPainter::Op& op : inMain.ops()) {
        if (op.kind == RecPainter::kText) mainTexts.push_back(op.text);
        if (op.kind == RecPainter::kFillRect) mainFills.push_back(op.color);
    }
    for (const RecPainter::Op& op : inWindow.ops()) {
        if (op.kind == RecPainter::kText) windowTexts.push_back(op.text);
        if (op.kind == RecPainter::kFillRect) windowFills.push_back(op.color);
    }
    EXPECT_FALSE(mainTexts.empty());
    EXPECT_EQ(windowTexts, mainTexts);
    ASSERT_FALSE(windowFills.empty());
    // The window's own background comes first, then the panel's fills, mapped alike.
    EXPECT_EQ(std::vector<uint32_t>(windowFills.begin() + 1, windowFills.end()), mainFills);
    setUiTheme(0);
}

// The main window shows no tooltip of its own controls under the viewer's window while the
// pointer is in that window.
TEST_F(Viewer, MainWindowHoversNothingWhileThePointerIsInTheViewersWindow) {
    class ToolWindows : public Host {
    public:
        bool supportsToolWindows() override { return true; }
    } host;
    ed.host = &host;
    ed.startScreen->dismissed = true;
    ed.paint(measure);
    const HitRegion* under = nullptr;
    for (const HitRegion& h : ed.hitRegions)
        if (!h.tooltip.empty()) under = &h;
    ASSERT_NE(under, nullptr);
    const Vec2 at{under->x + under->w / 2, under->y + under->h / 2};
    const Vec2 origin{std::round(ed.viewer3d->pos.x), std::round(ed.viewer3d->pos.y)};
    ed.viewer3dWindowMouse(ViewerMouseEvent::Move, MouseButton::None, at.x - origin.x, at.y - origin.y, false, 0);
    ed.paint(measure);
    EXPECT_EQ(ed.hoveredHit, -1);
    ed.viewer3dWindowMouse(ViewerMouseEvent::Leave, MouseButton::None, 0, 0, false, 0);
    ed.paint(measure);
    EXPECT_GE(ed.hoveredHit, 0) << "back in the main window at the same place";
    ed.host = nullptr;
}

} // namespace
