/*
 * Records the 3D scene as a list of painter operations and checks their number, order, colours and
 * coordinates, so no window or pixels are needed. The fixture holds one editor, which the tests
 * fill with surfaces, entities or points before drawing it again. Colour is painter state, so a
 * shape's colour is found by replaying the pen operations that come before it. Expected positions
 * come from the editor's own projection, which ties the checks to the view in force when the scene
 * was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/geometry/tin/surface.h"
#include "core/host/process_state.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

constexpr uint32_t kGridPen = 0x5a8e7c6eu;

class Scene3d : public ::testing::Test {
protected:
    Scene3d() {
        test::plainLayout(ed);
        ed.setView("SO");
    }
    // The rectangle starts at 30, 100 rather than at the origin, so a scene that ignored its
    // offset would fail the image's position check. A null isolation draws without isolating
    // anything.
    RecPainter draw(const std::set<int32_t>* isolation = nullptr) {
        RecPainter rec(measure);
        ed.build3dScene(rec, 30, 100, 1000, 600, isolation);
        return rec;
    }
    // Ops drawn with the pen of the given colour (the pen op itself left out).
    static size_t withPen(const RecPainter& r, uint32_t pen, int32_t kind) {
        // An operation recorded before any pen is set counts under colour 0.
        uint32_t current = 0;
        size_t n = 0;
        for (const RecPainter::Op& op : r.ops()) {
            if (op.kind == RecPainter::kSetPen) current = op.color;
            else if (op.kind == kind && current == pen) ++n;
        }
        return n;
    }
    // The square is cut along the diagonal from corner 0 to corner 2, which both triangles share.
    // The border is built before the surface is copied into the document, so the copy carries it.
    // The reference returned points into the document's vector and may dangle once another surface
    // is added.
    Surface& addSurface() {
        Surface s;
        s.id = ed.doc.nextId++;
        s.vertices = {{0, 0, 10}, {100, 0, 12}, {100, 100, 20}, {0, 100, 15}};
        s.triangles = {0, 1, 2, 0, 2, 3};
        s.showContours = false;
        s.buildBorder();
        ed.doc.surfaces.push_back(s);
        return ed.doc.surfaces.back();
    }
    Editor ed;
    test::MeasurePainter measure;
};

TEST_F(Scene3d, EmptyDrawingHasTheBackgroundAndAGridFromMinus10To110) {
    const RecPainter r = draw();
    EXPECT_EQ(test::countKind(r, RecPainter::kFillRect), 32u);
    // Operation 0 is the clip, so the first background strip is operation 1. Red sits in the
    // lowest byte: 0x18, 0x1e, 0x28 are 24, 30, 40.
    EXPECT_EQ(r.ops()[1].color, 0xff281e18u) << "RGB 24, 30, 40 at the top";
    EXPECT_EQ(test::countKind(r, RecPainter::kImage), 0u);
    // From -10 to 110 in steps of 10 there are 13 positions, and two directions make 26 lines.
    EXPECT_EQ(withPen(r, kGridPen, RecPainter::kLine), 26u) << "13 lines each way, step 10";
    // The first line runs along x = -10 from y = -10 to y = 110 at z = 0.
    for (const RecPainter::Op& op : r.ops()) {
        if (op.kind != RecPainter::kLine) continue;
        const Vec2 a = ed.project3d({-10, -10, 0}), b = ed.project3d({-10, 110, 0});
        EXPECT_NEAR(op.a, a.x, 1e-9);
        EXPECT_NEAR(op.b, a.y, 1e-9);
        EXPECT_NEAR(op.c, b.x, 1e-9);
        EXPECT_NEAR(op.d, b.y, 1e-9);
        break;
    }
    EXPECT_EQ(r.ops().front().kind, RecPainter::kPushClip);
    EXPECT_EQ(r.ops().back().kind, RecPainter::kPopClip);
}

TEST_F(Scene3d, SurfacesGoIntoOneImageOrBackToFrontPolygons) {
    Surface& s = addSurface();
    s.showElevationColours = false;
    s.showTriangles = false;
    const RecPainter plain = draw();
    EXPECT_EQ(test::countKind(plain, RecPainter::kImage), 0u) << "neither switch on: not filled";
    // Four sides of the square; the diagonal belongs to both triangles and so is no border.
    EXPECT_EQ(withPen(plain, 0xc8f0ebebu, RecPainter::kLine), 4u) << "the border still shows";

    ed.doc.surfaces[0].showElevationColours = true;
    const RecPainter r = draw();
    ASSERT_EQ(test::countKind(r, RecPainter::kImage), 1u);
    for (const RecPainter::Op& op : r.ops())
        if (op.kind == RecPainter::kImage) {
            EXPECT_EQ(op.pixelWidth, 1000);
            EXPECT_EQ(op.pixelHeight, 600);
            EXPECT_EQ(op.a, 30);
            EXPECT_EQ(op.b, 100);
        }

    // While a sheet view is drawn there is no raster: triangles are filled farthest first.
    ed.viewAnchored = true;
    // The middle of the drawn rectangle: 30 + 1000 / 2 and 100 + 600 / 2.
    ed.viewAnchor = {530, 400};
    const RecPainter polygons = draw();
    EXPECT_EQ(test::countKind(polygons, RecPainter::kImage), 0u);
    EXPECT_EQ(test::countKind(polygons, RecPainter::kFillPolygon), 2u);
    // Sums the depths of each triangle's three corners, which ranks the two as their means would.
    // The smaller sum is the farther triangle.
    double depth[2] = {0, 0};
    for (int t = 0; t < 2; ++t)
        for (int k = 0; k < 3; ++k) {
            double d = 0;
            ed.project3d(ed.doc.surfaces[0].vertices[size_t(ed.doc.surfaces[0].triangles[size_t(3 * t + k)])], &d);
            depth[t] += d;
        }
    // The corner that the other triangle lacks: (100, 0) belongs to triangle 0 alone and (0, 100)
    // to triangle 1 alone. Finding it in the first polygon therefore tells which triangle was
    // filled first.
    const Vec2 far = depth[0] < depth[1] ? ed.project3d({100, 0, 12}) : ed.project3d({0, 100, 15});
    for (const RecPainter::Op& op : polygons.ops())
        if (op.kind == RecPainter::kFillPolygon) {
            bool holds = false;
            for (Vec2 q : op.points) holds = holds || (std::fabs(q.x - far.x) < 1e-6 && std::fabs(q.y - far.y) < 1e-6);
            EXPECT_TRUE(holds) << "the first triangle filled is the farther";
            break;
        }
}

TEST_F(Scene3d, SelectionColourOnlyWithoutIsolationAndFlatLinesDrawnWithNoSurface) {
    Entity e = test::line({0, 0}, {50, 50});
    const int32_t id = ed.doc.addEntity(e).id;
    ed.selection.insert(id);
    const uint32_t selected = processState().uiPalette.grip;
    EXPECT_EQ(withPen(draw(), selected, RecPainter::kPolyline), 1u);
    const std::set<int32_t> only{id};
    const RecPainter isolated = draw(&only);
    EXPECT_EQ(withPen(isolated, selected, RecPainter::kPolyline), 0u);
    // The line is still drawn when isolated, just not in the selection colour.
    EXPECT_EQ(test::countKind(isolated, RecPainter::kPolyline), 1u);

    // With a surface, flat drawings stay out unless they are asked for.
    addSurface();
    EXPECT_EQ(withPen(draw(), selected, RecPainter::kPolyline), 0u);
    processState().show2dIn3d = true;
    EXPECT_EQ(withPen(draw(), selected, RecPainter::kPolyline), 1u);
    // The switch belongs to the process, not to this fixture's editor, so left on it would carry
    // into later tests.
    processState().show2dIn3d = false;
}

TEST_F(Scene3d, TextsBelowFivePixelsAreLeftOutAndLargeOnesHeldAtSixty) {
    Entity t = makeEntity(EntText, "0");
    t.vertices = {{10, 10, 0}};
    t.text = "MARCO";
    ed.doc.addEntity(t);
    ed.cam3dScale = 1;
    t.height = 4;
    ed.doc.entities[0].height = 4;
    EXPECT_EQ(test::countKind(draw(), RecPainter::kText), 0u);
    ed.doc.entities[0].height = 500;
    const RecPainter r = draw();
    ASSERT_EQ(test::countKind(r, RecPainter::kText), 1u);
    for (const RecPainter::Op& op : r.ops())
        if (op.kind == RecPainter::kText) {
            // At scale 1 a height of 500 would pass the limit many times over, so the recorded
            // height is the limit itself.
            EXPECT_EQ(op.c, 60);
        }
}

TEST_F(Scene3d, MoreThan400PointsBecomeSquares) {
    for (int i = 0; i < 400; ++i) ed.doc.points.push_back({i, double(i), 0, 5, "", 0});
    const size_t rects = test::countKind(draw(), RecPainter::kFillRect);
    EXPECT_EQ(rects, 32u) << "400 points keep their symbols";
    ed.doc.points.push_back({401, 1, 1, 5, "", 0});
    // The 401st point turns all the points into squares, not just itself: 32 background strips and
    // 401 squares make 433.
    EXPECT_EQ(test::countKind(draw(), RecPainter::kFillRect), 32u + 401u);
}

} // namespace
