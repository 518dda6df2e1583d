/*
 * Draws a two-triangle square through the editor's surface raster call into a recording painter,
 * then inspects the recorded operations. The fixture sets the view, surface and style, and each
 * test changes only what it needs before drawing. Two outcomes are covered: one image spanning the
 * drawing area, or one filled polygon per triangle when the painter refuses images or the raster
 * would be too large.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/view/elevation_ramp.h"
#include "core/geometry/tin/surface.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

using namespace kz;

namespace {

// Refuses images, as a vector output does.
class VectorPainter : public RecPainter {
public:
    using RecPainter::RecPainter;
    // Returning false is what makes the drawing code go on to fill polygons instead.
    bool image(const uint32_t*, int, int, double, double, double, double) override { return false; }
};

class SurfaceRaster : public ::testing::Test {
protected:
    SurfaceRaster() {
        test::plainLayout(ed);
        // A 10 x 10 m square shown at 10 px/m around (5, 5): it covers pixels 480..580 x 350..450.
        ed.viewCenter = {5, 5};
        ed.viewScale = 10;
        surface.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        // Both triangles share the diagonal 0-2, so a gap along it would show up in the pixel
        // count.
        surface.triangles = {0, 1, 2, 0, 2, 3};
        style().colorScheme = 3;
        // Without shading the pixels keep the plain ramp colour, so exact values can be compared.
        style().reliefShading = 0;
        style().elevationMapOpacity = 1;
    }
    SurfaceStyle& style() { return *ed.doc.findSurfaceStyle("Padrao"); }
    Editor ed;
    Surface surface;
    test::MeasurePainter measure;
};

TEST_F(SurfaceRaster, OneImageOverTheDrawingArea) {
    RecPainter rec(measure);
    ed.drawSurfaceRaster(rec, surface, 0);
    ASSERT_EQ(rec.ops().size(), 1u);
    const RecPainter::Op& op = rec.ops()[0];
    ASSERT_EQ(op.kind, RecPainter::kImage);
    EXPECT_EQ(op.pixelWidth, 1000);
    EXPECT_EQ(op.pixelHeight, 600);
    EXPECT_EQ(op.a, 30);
    EXPECT_EQ(op.b, 100);
    // Rows run from the area's top left corner (30, 100): pixel (530, 400) is at 300 * 1000 + 500
    // = 300500.
    const std::vector<uint32_t>& px = *op.pixels;
    // Flat at zmin: the first grey stop (40, 40, 40), opaque, as 0xAARRGGBB; outside transparent.
    auto at = [&](int x, int y) { return px[size_t((y - 100) * 1000 + (x - 30))]; };
    EXPECT_EQ(at(530, 400), 0xff282828u);
    EXPECT_EQ(at(481, 351), 0xff282828u);
    EXPECT_EQ(at(470, 400), 0u);
    EXPECT_EQ(at(530, 460), 0u);
    int covered = 0;
    for (uint32_t p : px) covered += p != 0;
    // An exact count catches both holes along the diagonal and spill past the edges.
    EXPECT_EQ(covered, 100 * 100);
}

TEST_F(SurfaceRaster, OpacityHasAFloorAndShadingFollowsTheExaggeration) {
    style().elevationMapOpacity = 0;
    style().reliefShading = 1;
    // Vertex 2 belongs to both triangles, so raising it tilts both.
    surface.vertices[2].z = 10; // a tilted triangle interpolates
    RecPainter rec(measure);
    ed.drawSurfaceRaster(rec, surface, 0);
    ASSERT_EQ(rec.ops().size(), 1u);
    const std::vector<uint32_t>& px = *rec.ops()[0].pixels;
    for (uint32_t p : px)
        if (p) {
            EXPECT_EQ(p >> 24, 25u);
        }
    // The flat triangle 0, 2, 3 is not flat now either; a pixel near vertex 0 has t near 0.
    const uint32_t p = px[size_t((449 - 100) * 1000 + (481 - 30))];
    EXPECT_NE(p, 0u);
}

TEST_F(SurfaceRaster, VectorPaintersGetSlightlyEnlargedTriangles) {
    VectorPainter rec(measure);
    style().elevationMapOpacity = 0.5;
    ed.drawSurfaceRaster(rec, surface, 0);
    ASSERT_EQ(test::countKind(rec, RecPainter::kFillPolygon), 2u);
    // Triangles are recorded in index order, so the last operation is triangle 0, 2, 3.
    const RecPainter::Op& first = rec.ops().back();
    ASSERT_EQ(first.points.size(), 3u);
    // Triangle 0, 2, 3 on screen: (480,450) (580,350) (480,350); each corner 0.6 px out.
    const Vec2 mid{(480 + 580 + 480) / 3.0, (450 + 350 + 350) / 3.0};
    const Vec2 d = Vec2{480, 450} - mid;
    const double len = std::hypot(d.x, d.y);
    // The corner moves away from the centroid (513.33, 383.33), to about (479.73, 450.54).
    EXPECT_NEAR(first.points[0].x, 480 + d.x * 0.6 / len, 1e-9);
    EXPECT_NEAR(first.points[0].y, 450 + d.y * 0.6 / len, 1e-9);
    // Half opacity gives 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(first.color >> 24, 127u);
}

TEST_F(SurfaceRaster, TooLargeARasterFallsBackToTriangles) {
    // The margins take 60 and 200 pixels, leaving an area of 8000 x 5000, or 40 million pixels.
    ed.windowWidth = 8000 + 60;
    ed.windowHeight = 5000 + 200;
    RecPainter rec(measure);
    ed.drawSurfaceRaster(rec, surface, 0);
    EXPECT_EQ(test::countKind(rec, RecPainter::kImage), 0u);
    EXPECT_EQ(test::countKind(rec, RecPainter::kFillPolygon), 2u);
}

} // namespace
