#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/commands/api/dialog.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "core/ui/toolspace/toolspace_actions.h"
#include "core/ui/view3d/view_cube.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

class ViewCube : public ::testing::Test {
protected:
    ViewCube() { test::plainLayout(ed); }
    Editor ed;
    test::MeasurePainter measure;

    RecPainter draw() {
        RecPainter rec(measure);
        ed.hitRegions.clear();
        ed.drawViewCube(rec);
        return rec;
    }
    const HitRegion* region(const std::string& action) const {
        for (const HitRegion& h : ed.hitRegions)
            if (h.action == action) return &h;
        return nullptr;
    }
};

TEST_F(ViewCube, PlanShowsOnlyTheTopFaceAndTheRotationControls) {
    draw();
    // Centre: x = 1060 - 30 - 84 = 946, y = 100 + 88 = 188.
    const HitRegion* drag = region("vcrot:drag");
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->x, 946 - 62);
    EXPECT_EQ(drag->y, 188 - 62);
    EXPECT_TRUE(region("vc:TOPO"));
    for (const char* side : {"vc:N", "vc:S", "vc:L", "vc:O"}) EXPECT_FALSE(region(side)) << side;
    for (const char* a : {"vc:SO", "vc:SE", "vc:NE", "vc:NO", "ring:N", "ring:S", "ring:L", "ring:O", "vcrot:+",
                          "vcrot:-", "vcrot:0", "vc:HOME"})
        EXPECT_TRUE(region(a)) << a;
    EXPECT_EQ(region("ring:S")->tooltip, "Sul para cima");
    EXPECT_EQ(region("vcrot:0")->tooltip, "Norte para cima");
    EXPECT_EQ(region("vc:HOME")->x, 946 - 86);
    // The HOME button is registered last, so it wins over the drag square.
    EXPECT_EQ(ed.hitRegions.back().action, "vc:HOME");
}

TEST_F(ViewCube, ThreeDShowsSideFacesWithoutTheRotationControls) {
    ed.view3dActive = true;
    ed.cam3dYaw = kPi / 4;
    ed.cam3dPitch = 0.6154797086703873;
    draw();
    EXPECT_FALSE(region("vcrot:drag"));
    EXPECT_FALSE(region("vcrot:+"));
    // From the south-west the top, south and west faces face the eye.
    EXPECT_TRUE(region("vc:TOPO"));
    EXPECT_TRUE(region("vc:S"));
    EXPECT_TRUE(region("vc:O"));
    EXPECT_FALSE(region("vc:N"));
    EXPECT_FALSE(region("vc:L"));
    EXPECT_EQ(region("vc:S")->tooltip, "Vista de S");
    EXPECT_EQ(region("ring:N")->tooltip, "Norte");
    EXPECT_EQ(region("ring:L")->tooltip, "");
}

TEST_F(ViewCube, ReadoutOfARotatedPlan) {
    ed.planRotation = 0.04 * kPi / 180;
    RecPainter rec = draw();
    bool found = false;
    for (const RecPainter::Op& op : rec.ops())
        if (op.kind == RecPainter::kText && op.text == "0,0\xC2\xB0") found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(region("vcrot:0")->tooltip, "Giro da planta (clique: voltar o norte para cima)");
}

TEST_F(ViewCube, ActionsTurnTheView) {
    ed.planRotation = 40 * kPi / 180;
    ed.uiAction("vcrot:+");
    EXPECT_NEAR(ed.planRotation, 60 * kPi / 180, 1e-9);
    ed.planRotation = 40 * kPi / 180;
    ed.uiAction("vcrot:-");
    EXPECT_NEAR(ed.planRotation, 30 * kPi / 180, 1e-9);

    ed.uiAction("vc:SE");
    EXPECT_TRUE(ed.view3dActive);
    EXPECT_NEAR(ed.cam3dYaw, -kPi / 4, 1e-12);
    ed.uiAction("ring:L");
    EXPECT_NEAR(ed.cam3dYaw, kPi / 2, 1e-12);
    ed.cam3dScale = 123;
    ed.uiAction("vc:HOME"); // already in 3D: refits
    EXPECT_NEAR(ed.cam3dYaw, kPi / 4, 1e-12);
    EXPECT_NE(ed.cam3dScale, 123);
    ed.uiAction("vc:TOPO");
    EXPECT_FALSE(ed.view3dActive);
    EXPECT_EQ(ed.planRotation, 0);
}

TEST_F(ViewCube, RotateButtonArcEndsInAnArrow) {
    RecPainter rec(measure);
    drawRotateButton(ed, rec, 100, 200, 22, true);
    ASSERT_GE(rec.ops().size(), 3u);
    const RecPainter::Op* arc = nullptr;
    for (const RecPainter::Op& op : rec.ops())
        if (op.kind == RecPainter::kPolyline) arc = &op;
    ASSERT_TRUE(arc);
    ASSERT_EQ(arc->points.size(), 17u);
    // First point at -30 degrees about (111, 212), radius 6.5.
    EXPECT_NEAR(arc->points[0].x, 111 + 6.5 * std::cos(-kPi / 6), 1e-9);
    EXPECT_NEAR(arc->points[0].y, 212 - 6.5 * std::sin(-kPi / 6), 1e-9);
    EXPECT_EQ(ed.hitRegions.back().action, "vcrot:+");
}

TEST_F(ViewCube, RingLettersTable) {
    struct Row {
        const char* action;
        double angle;
    } rows[] = {{"ring:N", 0}, {"ring:S", kPi}, {"ring:L", kPi / 2}, {"ring:O", -kPi / 2}};
    for (const Row& r : rows) {
        ed.setView("PLANTA");
        ed.planRotation = 0.25;
        ed.uiAction(r.action);
        EXPECT_NEAR(ed.planRotation, r.angle, 1e-12) << r.action; // in plan: the plan turns
        ed.setView("SO");
        ed.uiAction(r.action);
        EXPECT_NEAR(ed.cam3dYaw, r.angle, 1e-12) << r.action; // in 3D: the orbit turns
    }
    // Anything but the four letters changes nothing.
    ed.cam3dYaw = 0.5;
    EXPECT_TRUE(ed.uiAction("ring:X"));
    EXPECT_TRUE(ed.uiAction("ring:"));
    EXPECT_EQ(ed.cam3dYaw, 0.5);
    ed.setView("PLANTA");
    ed.planRotation = 0.25;
    ed.uiAction("ring:NE");
    EXPECT_EQ(ed.planRotation, 0.25);
}

TEST_F(ViewCube, FifteenDegreeStepsTable) {
    struct Row {
        double fromDeg;
        const char* action;
        double toDeg;
    } rows[] = {
        {0, "vcrot:+", 15},    {0, "vcrot:-", -15},     {40, "vcrot:+", 60},
        {40, "vcrot:-", 30},   {7.5, "vcrot:-", -15}, // -7.5 lies halfway: away from zero
        {150, "vcrot:+", 165}, {-150, "vcrot:-", -165}, {33, "vcrot:0", 0},
    };
    for (const Row& r : rows) {
        ed.planRotation = r.fromDeg * kPi / 180;
        ed.uiAction(r.action);
        EXPECT_NEAR(ed.planRotation, r.toDeg * kPi / 180, 1e-9) << r.fromDeg << " " << r.action;
    }
}

// Zoom extents keeps the drawing off the view cube the frame shows: a wide drawing that would pass
// under it is fitted beside it; one that stays clear of it, or any drawing while no frame has shown
// the cube, is fitted as before (0.92 of the area).
TEST_F(ViewCube, ZoomExtentsKeepsTheDrawingOffTheCube) {
    ed.doc.addEntity(test::line({0, 0}, {200, 100}));
    ed.hitRegions.clear();
    ed.zoomExtents(); // no frame drew the cube
    EXPECT_NEAR(ed.viewScale, 0.92 * 1000 / 200, 1e-9);
    draw();
    struct Case {
        Vec2 a, b;
        double scale; // 0: moved off the cube, at a smaller scale than the plain fit
    } cases[] = {
        {{0, 0}, {100, 100}, 0.92 * 600 / 100},
        {{0, 0}, {200, 100}, 0},
        {{-50, 0}, {50, 400}, 0.92 * 600 / 400},
    };
    for (const Case& c : cases) {
        ed.doc.entities.clear();
        ed.doc.addEntity(test::line(c.a, c.b));
        ed.zoomExtents();
        const Box cube = viewCubeBox(ed), area = ed.drawingArea();
        Box shown;
        shown.add(ed.worldToScreen(c.a));
        shown.add(ed.worldToScreen(c.b));
        EXPECT_FALSE(shown.intersects(cube)) << c.b.x;
        EXPECT_TRUE(shown.xmin >= area.xmin && shown.xmax <= area.xmax && shown.ymin >= area.ymin &&
                    shown.ymax <= area.ymax)
            << c.b.x;
        if (c.scale > 0) EXPECT_NEAR(ed.viewScale, c.scale, 1e-9) << c.b.x;
        else EXPECT_LT(ed.viewScale, 0.92 * 1000 / 200) << c.b.x;
    }
}

// Every other fit of a box into the view keeps off the cube as zoom extents does: a zoom window,
// the Toolspace's zoom to an alignment, the tables' zoom to a row, the zoom to a box of the 3D
// view's callers. A box the plain fit leaves clear of the cube (one point's) keeps the plain fit.
TEST_F(ViewCube, EveryZoomToABoxKeepsItOffTheCube) {
    Alignment axis;
    axis.name = "EIXO";
    axis.pis = {{0, 0}, {200, 100}};
    ed.doc.alignments.push_back(axis);
    CogoPoint p;
    p.number = 1;
    p.easting = 100;
    p.northing = 50;
    ed.doc.points.push_back(p);
    // The table window on a tab, its first row chosen, zoomed to.
    const auto tableZoom = [this](int32_t tab) {
        ed.openTableWindow(tab);
        ed.dialogs.back()->selected = 0;
        ed.tableAction("tb:zoom");
    };
    const struct Case {
        const char* what;
        std::function<void()> zoom;
        Box target; // what must be shown clear of the cube
    } cases[] = {
        {"window", [&] { ed.zoomWindow({0, 0}, {200, 100}); }, {0, 0, 200, 100}},
        {"Toolspace", [&] { toolspaceAction(ed, "zal:0"); }, {0, 0, 200, 100}},
        {"box", [&] { ed.zoomToBox(0, 0, 200, 100); }, {0, 0, 200, 100}},
        {"alignments table", [&] { tableZoom(4); }, {0, 0, 200, 100}},
        {"points table", [&] { tableZoom(0); }, {90, 40, 110, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ed.viewCenter = {0, 0};
        ed.viewScale = 1;
        ed.hitRegions.clear();
        c.zoom(); // no frame drew the cube: the plain fit
        const double plain = ed.viewScale;
        draw();
        c.zoom();
        ASSERT_TRUE(ed.dialogs.empty());
        const Box cube = viewCubeBox(ed), area = ed.drawingArea();
        Box shown;
        shown.add(ed.worldToScreen({c.target.xmin, c.target.ymin}));
        shown.add(ed.worldToScreen({c.target.xmax, c.target.ymax}));
        EXPECT_FALSE(shown.intersects(cube));
        EXPECT_TRUE(shown.xmin >= area.xmin && shown.xmax <= area.xmax && shown.ymin >= area.ymin &&
                    shown.ymax <= area.ymax);
        if (c.target.xmax - c.target.xmin > 100) EXPECT_LT(ed.viewScale, plain);
        else EXPECT_DOUBLE_EQ(ed.viewScale, plain);
    }
}

} // namespace
