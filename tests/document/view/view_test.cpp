/*
 * Checks how the editor maps world coordinates to the screen and which changes alter its view
 * state. A fixture lays out a fresh Editor for each test, giving a 1000 x 600 drawing area centred
 * at pixel (530, 400). The tests set fields such as viewCenter, viewScale and planRotation
 * directly, call one operation, then read those fields or the command history back. Several of
 * them go on from the state left by the step before, so the order of statements inside a test
 * matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/document/model/block_insert.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/view.h"
#include "core/host/process_state.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

class View : public ::testing::Test {
protected:
    // Block caches are cleared both before and after each test, so nothing cached by another test
    // leaks in and nothing built here outlives the fixture.
    View() {
        test::plainLayout(ed);
        resetBlockCaches();
    }
    ~View() override { resetBlockCaches(); }

    Editor ed;
};

// The tolerance applies to x and y separately, not to the distance. EXPECT lets the test go on, so
// a miss on both axes is reported in full.
void expectNear(Vec2 a, Vec2 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

} // namespace

TEST_F(View, DrawingAreaAndRoundTrips) {
    Box a = ed.drawingArea();
    EXPECT_EQ(a, (Box{30, 100, 1030, 700}));
    ed.panel = true;
    ed.panelW = 264;
    ed.rightPanel = true;
    ed.layout.rightPanelWidth = 300;
    // With both panels open the left edge moves from 30 to the panel's width, 264, and the right
    // edge from 1030 to 760; the top and bottom stay.
    EXPECT_EQ(ed.drawingArea(), (Box{264, 100, 760, 700}));
    // The panel's border column, x = 264, does not count as canvas; the first canvas pixel is 265.
    EXPECT_FALSE(ed.overCanvas({264, 400}));
    EXPECT_TRUE(ed.overCanvas({265, 400}));
    test::plainLayout(ed);

    ed.viewCenter = {1000, 2000};
    ed.viewScale = 3.5;
    // Screen and world must stay exact inverses for each rotation combined with no anchor, a view
    // anchor or a projection anchor. An anchor used in only one direction would show here as an
    // offset.
    for (double r : {0.0, 0.3, -2.5}) {
        ed.planRotation = r;
        for (int anchor = 0; anchor < 3; ++anchor) {
            ed.viewAnchored = anchor == 1;
            ed.projAnchored = anchor == 2;
            ed.viewAnchor = {100, 50};
            ed.projAnchor = {-20, 900};
            Vec2 p{1234.5, 1987.25};
            expectNear(ed.screenToWorld(ed.worldToScreen(p)), p, 1e-9);
        }
    }
    ed.viewAnchored = ed.projAnchored = false;
    ed.viewCenter = {0, 0};
    ed.viewScale = 1;
    ed.planRotation = kPi / 2; // east of the centre is drawn above it
    expectNear(ed.worldToScreen({10, 0}), {530, 390});
    EXPECT_EQ(rotateIfPlan(ed, {1, 0}).y, std::sin(kPi / 2));
}

TEST_F(View, InDrawingAreaNeedsFreeModelSpace) {
    Vec2 s{500, 400};
    EXPECT_TRUE(ed.inDrawingArea(s));
    // The probe (500, 400) is the corner of this rectangle.
    ed.dialogRects = {Box{400, 300, 500, 400}}; // edges count as inside
    EXPECT_FALSE(ed.inDrawingArea(s));
    ed.dialogRects.clear();
    ed.mouseDrag.panMode = true;
    EXPECT_FALSE(ed.inDrawingArea(s));
    ed.mouseDrag.panMode = false;
    // Index 0 is already a sheet, so code that tests for model space must not treat 0 as none.
    ed.paperSpace.currentSheet = 0;
    EXPECT_FALSE(ed.inDrawingArea(s));
}

TEST_F(View, ViewRectSpansTheWindowHeight) {
    ed.viewScale = 2;
    // Half the width is 1000 / 2 / 2 = 250, from the drawing area. Half the height is 200, which
    // at scale 2 means 800 pixels: more than the 600 of the drawing area.
    EXPECT_EQ(ed.viewRect(), (Box{-250, -200, 250, 200}));
    ed.viewAnchored = true;
    ed.anchoredViewBox = {1, 2, 3, 4};
    ed.viewScale = 99;
    // When anchored, the stored box comes back as it is; the scale of 99 must have no effect.
    EXPECT_EQ(ed.viewRect(), (Box{1, 2, 3, 4}));
    ed.viewAnchored = false;
    ed.viewScale = 1;
    ed.planRotation = kPi / 2;
    Box r = ed.viewRect();
    // A quarter turn swaps the sides: the 1000 x 800 view covers 800 across and 1000 up in world
    // units.
    EXPECT_NEAR(r.xmax - r.xmin, 800, 1e-9);
    EXPECT_NEAR(r.ymax - r.ymin, 1000, 1e-9);
}

TEST_F(View, ZoomWindowKeepsAnEightPercentMargin) {
    ed.windowWidth = 1060;
    ed.layout.topBandHeight = 100;
    ed.layout.bottomBandHeight = 200; // a 1000 x 500 area
    ed.zoomWindow({10, 20}, {110, 70});
    // The window is 100 x 50, so both axes fit at 1000 / 100 = 500 / 50 = 10, and 0.92 of that is
    // 9.2.
    EXPECT_NEAR(ed.viewScale, 9.2, 1e-12);
    expectNear(ed.viewCenter, {60, 45});
    // A window of no size would divide by zero; the scale stops at 1e7 instead.
    ed.zoomWindow({5, 5}, {5, 5});
    EXPECT_EQ(ed.viewScale, 1e7);
    expectNear(ed.viewCenter, {5, 5});
    ed.planRotation = kPi / 2; // the long side now runs up the screen
    ed.zoomWindow({10, 20}, {110, 70});
    EXPECT_NEAR(ed.viewScale, 0.92 * 500 / 100, 1e-9);
    expectNear(ed.viewCenter, {60, 45}, 1e-9);
}

TEST_F(View, ZoomExtents) {
    ed.viewCenter = {7, 7};
    ed.viewScale = 77;
    // With nothing drawn there are no extents, so the view falls back to the origin at scale 5,
    // whatever it was before.
    ed.zoomExtents();
    EXPECT_EQ(ed.viewCenter, (Vec2{0, 0}));
    EXPECT_EQ(ed.viewScale, 5);
    ed.doc.points.push_back({1, 40, 30, 0, "", 0});
    ed.viewScale = 3;
    ed.zoomExtents(); // a single point: centred, scale kept
    EXPECT_EQ(ed.viewCenter, (Vec2{40, 30}));
    EXPECT_EQ(ed.viewScale, 3);
    // The extents are now 100 wide and 0 high. The flat side must not take part in the fit, so the
    // width alone sets the scale.
    ed.doc.addEntity(test::line({-60, 30}, {40, 30}));
    ed.zoomExtents();
    EXPECT_NEAR(ed.viewScale, 0.92 * 1000 / 100, 1e-9);
}

TEST_F(View, PlanRotationRangeAndMessages) {
    struct Case {
        double in, stored;
    } cases[] = {{3 * kPi / 2, -kPi / 2}, {-kPi, kPi}, {1e-10, 0}, {5 * kPi / 2, kPi / 2}, {0.5, 0.5}};
    for (const Case& c : cases) {
        ed.setPlanRotation(c.in, false);
        EXPECT_NEAR(ed.planRotation, c.stored, 1e-12) << c.in;
    }
    ed.setPlanRotation(1e-10, true);
    EXPECT_EQ(ed.planRotation, 0);
    EXPECT_EQ(ed.history.back(), "Planta com o norte para cima.");
    ed.setPlanRotation(kPi / 4, true);
    EXPECT_EQ(ed.history.back(),
              "Planta girada 45,00 graus (anti-horario). Clique no N da rosa dos ventos ou "
              "GIRARPLANTA N para voltar o norte para cima.");
    double before = ed.planRotation;
    ed.setPlanRotation(std::nan(""), true); // not an angle: nothing changes
    ed.setPlanRotation(INFINITY, true);
    EXPECT_EQ(ed.planRotation, before);

    size_t lines = ed.history.size();
    ed.paperSpace.currentSheet = 0;
    // On a sheet the angle goes to the saved model-space view. The live rotation stays as it was,
    // and no message appears although one was asked for.
    ed.setPlanRotation(-kPi / 2, true);
    EXPECT_EQ(ed.history.size(), lines);
    EXPECT_EQ(ed.planRotation, before);
    EXPECT_NEAR(ed.paperSpace.savedPlanRotation, -kPi / 2, 1e-15);
}

TEST_F(View, ViewHashFollowsWhatTheImageShows) {
    uint64_t h = ed.viewHash();
    EXPECT_EQ(ed.viewHash(), h);
    ed.selection.insert(5);
    uint64_t withSelection = ed.viewHash();
    EXPECT_NE(withSelection, h);
    // Starting from 0, adding and then taking away 1e-9 gives exactly 0 again, so the earlier hash
    // can be compared below.
    ed.viewCenter.x += 1e-9;
    EXPECT_NE(ed.viewHash(), withSelection);
    ed.viewCenter.x -= 1e-9;
    ed.cam3dYaw = 1; // the 3D camera counts only while the 3D view is shown
    EXPECT_EQ(ed.viewHash(), withSelection);
    ed.view3dActive = true;
    uint64_t in3d = ed.viewHash();
    ed.cam3dYaw = 2;
    EXPECT_NE(ed.viewHash(), in3d);
    ed.view3dActive = false;
    // A printed line shows nowhere in the view; a change of the drawing after it still does.
    const uint64_t beforePrint = ed.viewHash();
    ed.print("Comando: CONFIGURAR");
    EXPECT_EQ(ed.viewHash(), beforePrint);
    ed.markChanged();
    EXPECT_NE(ed.viewHash(), beforePrint);
}

TEST_F(View, MainRegionLeavesOutFewFarObjects) {
    // Integer division makes y run from 0 to 99 in steps of 1, like x, so the points fill a 99 x
    // 99 block.
    for (int i = 0; i < 5000; ++i) ed.doc.points.push_back({i, double(i % 100), double(i / 50), 0, "", 0});
    ed.doc.addEntity(test::line({10000, 0}, {10001, 0}));
    ed.zoomExtents();
    double extentsScale = ed.viewScale;
    ed.zoomMainRegion(false);
    EXPECT_EQ(ed.history.back(),
              "Alguns objetos estao muito longe do resto do desenho; a vista mostra a regiao "
              "principal (ZOOM E mostra tudo).");
    // The 99 x 99 m block with 3 % margins.
    double m = 0.03 * 99;
    EXPECT_NEAR(ed.viewScale, 0.92 * 600 / (99 + 2 * m), 1e-9);
    expectNear(ed.viewCenter, {49.5, 49.5}, 1e-9);
    // The far line stretches the extents to 10001, a scale of about 0.092; the main region gives
    // about 5.26, some 57 times more.
    EXPECT_GT(ed.viewScale, 50 * extentsScale);

    Editor few;
    test::plainLayout(few);
    for (int i = 0; i < 18; ++i) few.doc.points.push_back({i, double(i), 0, 0, "", 0});
    few.doc.addEntity(test::line({10000, 0}, {10001, 0})); // 19 samples: never narrowed
    few.zoomExtents();
    Vec2 c = few.viewCenter;
    double s = few.viewScale;
    few.zoomMainRegion(true);
    EXPECT_EQ(few.viewCenter, c);
    EXPECT_EQ(few.viewScale, s);
    // The local editor is destroyed at the end of this body while the fixture's lives on, so the
    // process-wide pointer is left on the fixture's.
    processState().currentEditor = &ed;
}

TEST(FnvMix, MixesTheEightBytesOfTheValue) {
    uint64_t h = 1469598103934665603ull;
    fnvMix(h, 0.0);
    uint64_t expected = 1469598103934665603ull;
    // The value 0.0 is eight zero bytes, so each XOR changes nothing and only the eight
    // multiplications remain, wrapping modulo 2^64.
    for (int i = 0; i < 8; ++i) expected = (expected ^ 0) * 1099511628211ull;
    EXPECT_EQ(h, expected);
}
