/*
 * Checks the editor's 3D view from model to screen: the box around the drawing, the fit that turns
 * it into a camera target and scale, the named presets, and the projection to pixels. The fixture
 * fills a plain editor with small surfaces and lines; tests then set the camera directly or
 * through setView, and compare project3d results or the last history message with values worked
 * out by hand. Fitting reads the extents, so the model must be filled before the view is entered.
 * Two free functions are checked apart from any camera: the lift of a point onto a surface, and
 * the orbit readout text.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_flat.h"
#include "core/document/view/view3d.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

class View3d : public ::testing::Test {
protected:
    // The numeric expectations below rest on this layout: a drawing area 1000 x 600 pixels whose
    // low corner is at (30, 100).
    View3d() { test::plainLayout(ed); }
    Editor ed;

    // Adds a 10 x 10 square of two triangles sharing the diagonal from (0, 0) to (10, 10), its
    // corners rising from zlow to zlow + 3. The reference points into the document's vector, so
    // adding another surface may invalidate it.
    Surface& addSurface(double zlow) {
        Surface s;
        s.vertices = {{0, 0, zlow}, {10, 0, zlow + 1}, {10, 10, zlow + 2}, {0, 10, zlow + 3}};
        s.triangles = {0, 1, 2, 0, 2, 3};
        s.buildBorder();
        ed.doc.surfaces.push_back(s);
        return ed.doc.surfaces.back();
    }
    void addLine(Vec3 a, Vec3 b, const std::string& layer = "0") {
        Entity e = test::line(a.xy(), b.xy());
        // The helper takes plan points only, so the vertices are replaced to bring the heights in.
        e.vertices = {a, b};
        e.layer = layer;
        ed.doc.entities.push_back(e);
    }
    // Needs at least one message in the history: back() on an empty container is undefined.
    const std::string& lastLine() const { return ed.history.back(); }
};

TEST_F(View3d, EmptyDrawingFitsTheDefaultBox) {
    Box3 b = ed.extents3d();
    EXPECT_EQ(b.lo, (Vec3{0, 0, 0}));
    EXPECT_EQ(b.hi, (Vec3{100, 100, 0}));
}

TEST_F(View3d, ExtentsTable) {
    // Lines alone give the box; beside a surface flat lines count only with desenhos2d3d, at the
    // surface's lowest height; profile, section and volume layers never count.
    addLine({-50, -5, 0}, {20, 30, 0});
    addLine({500, 500, 0}, {600, 600, 0}, "PRF-1");
    addLine({-500, 500, 0}, {-600, 600, 0}, "SEC-A");
    addLine({-500, -500, 0}, {-600, -600, 0}, "VOL-X");
    Box3 b = ed.extents3d();
    EXPECT_EQ(b.lo, (Vec3{-50, -5, 0}));
    EXPECT_EQ(b.hi, (Vec3{20, 30, 0}));

    addSurface(100);
    b = ed.extents3d();
    // The flat line from (-50, -5) to (20, 30) has dropped out, leaving the square alone with
    // heights 100 to 100 + 3.
    EXPECT_EQ(b.lo, (Vec3{0, 0, 100}));
    EXPECT_EQ(b.hi, (Vec3{10, 10, 103}));

    // This flag belongs to the process, not to the fixture's editor, so it is put back by hand at
    // the end or it would carry over into later tests.
    processState().show2dIn3d = true;
    b = ed.extents3d();
    EXPECT_EQ(b.lo, (Vec3{-50, -5, 100}));
    EXPECT_EQ(b.hi, (Vec3{20, 30, 103}));
    processState().show2dIn3d = false;
}

TEST_F(View3d, CirclesCountByWhatIsDrawnNotTheirCentre) {
    // A circle's only vertex is its centre: the fit must still hold the whole circle.
    Entity c = makeEntity(EntCircle, "0");
    c.vertices = {{100, 100, 0}};
    c.radius = 50;
    ed.doc.entities.push_back(c);
    addLine({0, 0, 0}, {80, 40, 0});
    Box3 b = ed.extents3d();
    // The low corner comes from the line and the high one from the circle: 100 + 50 = 150.
    // Counting only the centre would give 100.
    EXPECT_NEAR(b.lo.x, 0, 1e-9);
    EXPECT_NEAR(b.lo.y, 0, 1e-9);
    EXPECT_NEAR(b.hi.x, 150, 1e-9);
    EXPECT_NEAR(b.hi.y, 150, 1e-9);

    ed.setView("SO");
    const Box area = ed.drawingArea();
    for (Vec3 p : {Vec3{100, 150, 0}, Vec3{150, 100, 0}, Vec3{50, 100, 0}, Vec3{100, 50, 0}}) {
        const Vec2 s = ed.project3d(p, nullptr);
        EXPECT_TRUE(s.x > area.xmin && s.x < area.xmax && s.y > area.ymin && s.y < area.ymax) << p.x << " " << p.y;
    }
}

TEST_F(View3d, FlatnessTable) {
    // For an insert with vertices the first one decides: {0, 9} is flat, {2} is not. Text,
    // dimensions and hatches are flat at any height, and a line tolerates rounding such as 1e-13.
    struct Row {
        int32_t type;
        std::vector<Vec3> vertices;
        bool flat;
    } rows[] = {
        {EntText, {{0, 0, 5}}, true},
        {EntDimension, {{0, 0, 5}}, true},
        {EntHatch, {{1, 1, 3}}, true},
        {EntInsert, {}, true},
        {EntInsert, {{0, 0, 0}, {0, 0, 9}}, true},
        {EntInsert, {{0, 0, 2}}, false},
        {EntLine, {}, true},
        {EntLine, {{0, 0, 0}, {1, 1, 1e-13}}, true},
        {EntPolyline, {{0, 0, 0}, {1, 1, 0.5}}, false},
    };
    for (const Row& r : rows) {
        Entity e;
        e.type = r.type;
        e.vertices = r.vertices;
        EXPECT_EQ(isFlat(e), r.flat) << r.type;
    }
}

TEST_F(View3d, FitCentresTheBoxAndFillsEightyTwoPercent) {
    addSurface(0);
    ed.cam3dYaw = 0;
    ed.cam3dPitch = kPi / 2;
    ed.fit3dView();
    EXPECT_NEAR(ed.cam3dTarget.x, 5, 1e-12);
    EXPECT_NEAR(ed.cam3dTarget.y, 5, 1e-12);
    EXPECT_NEAR(ed.cam3dTarget.z, 1.5, 1e-12);
    // Straight down the 10 x 10 box spans 10 units both ways; the area is 1000 x 600.
    EXPECT_NEAR(ed.cam3dScale, 0.82 * 600 / 10, 1e-9);
    // The box's centre must land on the area's centre, (530, 400) in pixels.
    Vec2 c = ed.project3d({5, 5, 1.5});
    EXPECT_NEAR(c.x, 30 + 1000 / 2.0, 1e-9);
    EXPECT_NEAR(c.y, 100 + 600 / 2.0, 1e-9);
}

TEST_F(View3d, DegenerateBoxKeepsAFiniteScale) {
    ed.doc.points.push_back({});
    ed.doc.points.back().easting = 7;
    // A single point spans nothing, so no scale can be derived from it: a positive one stays as it
    // was, and a negative one becomes 1.
    ed.cam3dScale = 4;
    ed.fit3dView();
    EXPECT_EQ(ed.cam3dScale, 4);
    ed.cam3dScale = -1;
    ed.fit3dView();
    EXPECT_EQ(ed.cam3dScale, 1);
}

TEST_F(View3d, PresetsEnterKeepAndLeave) {
    addSurface(0);
    ed.setView("so");
    EXPECT_TRUE(ed.view3dActive);
    EXPECT_NEAR(ed.cam3dYaw, kPi / 4, 1e-12);
    EXPECT_NEAR(ed.cam3dPitch, 0.6154797086703873, 1e-12);
    EXPECT_EQ(lastLine(), "Vista 3D SO.");
    // Changed by hand so that a second fit would show: only the step from plan into 3D fits the
    // view.
    const double fitted = ed.cam3dScale;
    ed.cam3dScale = fitted * 3;
    ed.cam3dTarget = {1, 2, 3};
    ed.setView("NE"); // already in 3D: target and scale stay
    EXPECT_EQ(ed.cam3dScale, fitted * 3);
    EXPECT_EQ(ed.cam3dTarget, (Vec3{1, 2, 3}));
    EXPECT_NEAR(ed.cam3dYaw, -135 * kPi / 180, 1e-12);

    ed.planRotation = 0.5;
    ed.setView("P");
    EXPECT_FALSE(ed.view3dActive);
    // Plan takes over the camera target's x and y and its scale, so the user stays at the same
    // place, while the plan rotation of 0.5 is dropped.
    EXPECT_EQ(ed.viewCenter, (Vec2{1, 2}));
    EXPECT_EQ(ed.viewScale, fitted * 3);
    EXPECT_EQ(ed.planRotation, 0);
    EXPECT_EQ(lastLine(), "Vista: planta (Norte para cima).");
}

TEST_F(View3d, UnknownNameChangesNothing) {
    for (const char* name : {"", "XYZ", "sudoeste"}) {
        ed.setView(name);
        EXPECT_FALSE(ed.view3dActive);
        EXPECT_EQ(ed.cam3dYaw, 0);
        EXPECT_EQ(lastLine(), "Vista desconhecida. Use PLANTA, SO, SE, NE, NO, N, S, L, O ou TOPO.");
    }
}

TEST_F(View3d, ZoomToBoxLeavesThe3dViewWithAMargin) {
    ed.setView("SE");
    ed.zoomToBox(0, 0, 100, 50);
    EXPECT_FALSE(ed.view3dActive);
    // Margin 1 + 0.08 x 100 = 9 on each side: a 118 x 68 box in the 1000 x 600 area.
    EXPECT_NEAR(ed.viewCenter.x, 50, 1e-9);
    EXPECT_NEAR(ed.viewCenter.y, 25, 1e-9);
    const double before = ed.viewScale;
    // xmin 10 lies beyond xmax 5.
    ed.zoomToBox(10, 10, 5, 20); // inverted: nothing
    EXPECT_EQ(ed.viewScale, before);
}

TEST_F(View3d, FitTableOverThePresets) {
    // Entering 3D from plan fits: the box's projected corners fill 82 % of the limiting side of
    // the 1000 x 600 area, centred on it, whatever the preset.
    addSurface(0);
    ed.doc.surfaces.back().vertices[2].z = 40; // a tall corner makes the side views differ
    const Box3 b = ed.extents3d();
    for (const char* name : {"SO", "SE", "NE", "NO", "N", "S", "L", "O", "TOPO"}) {
        // Back to plan first, because a change between presets within 3D would keep the previous
        // scale and skip the fit being measured.
        ed.setView("PLANTA");
        ed.setView(name);
        ASSERT_TRUE(ed.view3dActive) << name;
        Box range;
        // The three low bits of i choose low or high for x, y and z, giving the box's eight
        // corners.
        for (int i = 0; i < 8; ++i)
            range.add(ed.project3d({(i & 1) ? b.hi.x : b.lo.x, (i & 2) ? b.hi.y : b.lo.y, (i & 4) ? b.hi.z : b.lo.z}));
        const double fx = (range.xmax - range.xmin) / 1000, fy = (range.ymax - range.ymin) / 600;
        EXPECT_NEAR(std::max(fx, fy), 0.82, 1e-9) << name;
        EXPECT_NEAR((range.xmin + range.xmax) / 2, 30 + 500, 1e-6) << name;
        EXPECT_NEAR((range.ymin + range.ymax) / 2, 100 + 300, 1e-6) << name;
    }
}

TEST_F(View3d, IsometricPresetSeesTheThreeAxesAlike) {
    // At the true isometric elevation the unit axes project to equal lengths.
    ed.setView("SO");
    ed.cam3dTarget = {0, 0, 0};
    ed.cam3dScale = 100;
    // Any other exaggeration would stretch the z axis alone and break the equality.
    ed.cam3dExaggeration = 1;
    const Vec2 o = ed.project3d({0, 0, 0});
    double lengths[3];
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        const Vec2 p = ed.project3d(axes[k]);
        lengths[k] = std::hypot(p.x - o.x, p.y - o.y);
    }
    EXPECT_NEAR(lengths[0], lengths[1], 1e-9);
    EXPECT_NEAR(lengths[0], lengths[2], 1e-9);
    EXPECT_NEAR(lengths[0], 100 * std::sqrt(2.0 / 3.0), 1e-9);
}

TEST_F(View3d, LiftToTerrain) {
    addSurface(10);
    Vec3 inside{5, 5, 0}, off{50, 50, 0}, raised{5, 5, 4};
    // The point lies on the shared diagonal, halfway between heights 10 and 12, so it is lifted to
    // about 11.
    EXPECT_GT(liftToTerrain(ed.doc.surfaces, 0, -7, inside).z, 10);
    // Outside the surface the fallback height -7 is taken; a point that already has a height, like
    // the next one, keeps it.
    EXPECT_EQ(liftToTerrain(ed.doc.surfaces, 0, -7, off).z, -7);
    EXPECT_EQ(liftToTerrain(ed.doc.surfaces, 0, -7, raised).z, 4);
    Vec3 none{5, 5, 0};
    // With an index outside the list, below or above, the point keeps its 0 and does not even get
    // the fallback.
    EXPECT_EQ(liftToTerrain(ed.doc.surfaces, -1, -7, none).z, 0);
    EXPECT_EQ(liftToTerrain(ed.doc.surfaces, 3, -7, none).z, 0);
}

} // namespace

namespace {

TEST(OrbitReadout, YawWithinAFullTurn) {
    // A yaw of -45 degrees is shown as 360 - 45 = 315, the pitch of about 35.26 degrees as 35, and
    // the exaggeration with a decimal comma.
    EXPECT_EQ(orbitReadout(-3.14159265358979323846 / 4, 0.6154797086703873, 2),
              "Vista 3D   giro 315   elevacao 35   exagero vertical 2,0x    |  arraste = orbitar, botao do meio = pan, "
              "roda = zoom");
    EXPECT_EQ(orbitReadout(0, 1.5707963267948966, 1).substr(0, 33), "Vista 3D   giro 0   elevacao 90  ");
}

} // namespace
