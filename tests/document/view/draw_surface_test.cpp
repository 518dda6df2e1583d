#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/document/view/draw_surface.h"
#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/paint/recording_painter.h"
#include "document/draw_test_support.h"

using namespace kz;
using kz::test::describe;

namespace {

class SurfaceDisplay : public ::testing::Test {
protected:
    SurfaceDisplay() {
        test::plainLayout(ed);
        resetBlockCaches();
        style().labelMajorContours = false;
    }
    ~SurfaceDisplay() override { resetBlockCaches(); }

    SurfaceStyle& style() { return *ed.doc.findSurfaceStyle("Padrao"); }

    // A bare surface over 0..100 x 0..100 that shows only what a test switches on.
    Surface& addSurface() {
        Surface s;
        s.vertices = {{0, 0, 10}, {100, 0, 11}, {100, 100, 12}, {0, 100, 13}};
        s.showElevationColours = false;
        s.showBorder = false;
        s.showContours = false;
        s.showTriangles = false;
        ed.doc.surfaces.push_back(s);
        return ed.doc.surfaces.back();
    }

    std::vector<std::string> scene() {
        RecPainter r(measure);
        ed.drawScene(r);
        return describe(r);
    }

    Editor ed;
    test::MeasurePainter measure;
};

Contour contour(double y, bool major) {
    Contour c;
    c.level = y;
    c.major = major;
    c.points = {{0, y}, {50, y}, {100, y}};
    return c;
}

} // namespace

TEST_F(SurfaceDisplay, TrianglesAreCulledByTheirVertices) {
    Surface& s = addSurface();
    s.vertices = {{-1000, -1000, 0}, {1000, -1000, 0}, {0, 1000, 0}, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    s.triangles = {0, 1, 2, 3, 4, 5};
    s.showTriangles = true;
    // The large triangle covers the whole view but has no vertex in it.
    EXPECT_EQ(scene(), (std::vector<std::string>{"pen FF5F5046 1", "closed 530,400 540,400 530,390"}));
}

TEST_F(SurfaceDisplay, MinorContoursFadeOutAndPensAlternate) {
    Surface& s = addSurface();
    s.showContours = true;
    s.minorInterval = 1;
    // Normal contours one metre apart in plan: at one pixel a metre they would be a smudge.
    s.contours = {contour(50, true)};
    for (int y = 0; y < 100; ++y)
        if (y != 50) s.contours.push_back(contour(y, false));
    const auto opens = [](const std::vector<std::string>& drawn) {
        return size_t(std::count_if(drawn.begin(), drawn.end(), [](const std::string& d) { return d.rfind("open", 0) == 0; }));
    };
    EXPECT_EQ(scene(), (std::vector<std::string>{"pen FF3F85CD 1.5", "open 530,350 580,350 630,350"}));
    ed.viewScale = 3; // 3 pixels between minor lines
    ed.viewCenter = {50, 50};
    const std::vector<std::string> close = scene();
    EXPECT_EQ(opens(close), 100u);
    EXPECT_NE(std::find(close.begin(), close.end(), "pen FF465F78 0.77"), close.end());
    EXPECT_NE(std::find(close.begin(), close.end(), "pen FF3F85CD 1.5"), close.end());
    // Normal contours far apart in plan (gentle ground) are drawn although their interval is
    // less than a pixel: what counts is how far apart they lie on screen.
    s.contours = {contour(50, true), contour(20, false)};
    ed.viewScale = 1;
    EXPECT_EQ(opens(scene()), 2u);
    // The boxes of contours that came without them are filled in.
    EXPECT_EQ(ed.doc.surfaces[0].contours[1].chunkBoxes.size(), 1u);
    EXPECT_EQ(ed.doc.surfaces[0].contours[1].maxX, 100);
}

// Over the elevation map a style's contour colour is drawn 40 % toward black, so that a mid grey
// (colour 8, the NBR presets' normal contours) stands out from the map instead of vanishing.
TEST_F(SurfaceDisplay, AStylesContourColourStandsOutOverTheElevationMap) {
    Surface& s = addSurface();
    s.showContours = true;
    s.minorInterval = 1;
    s.contours = {contour(50, true), contour(20, false)};
    style().minorColor = 8;  // 808080
    style().majorColor = 32; // the NBR presets' masters
    const std::vector<std::string> plain = scene();
    EXPECT_NE(std::find(plain.begin(), plain.end(), "pen FF808080 0.77"), plain.end());
    s.showElevationColours = true;
    const std::vector<std::string> mapped = scene();
    EXPECT_NE(std::find(mapped.begin(), mapped.end(), "pen FF4C4C4C 0.77"), mapped.end());
    EXPECT_EQ(std::find(mapped.begin(), mapped.end(), "pen FF808080 0.77"), mapped.end());
}

TEST_F(SurfaceDisplay, LabelsCutGapsInTheirContours) {
    Surface& s = addSurface();
    s.showContours = true;
    s.minorInterval = 1;
    s.majorInterval = 5;
    s.contours = {contour(50, true)};
    ContourLabel on{50, 50, 100, 0, 0, 50};
    ContourLabel loose{20, 70, 105, 0, -1, 0}; // tied to no contour: drawn, cuts nothing
    s.contourLabels = {on, loose};
    style().labelMajorContours = true;
    ed.doc.labelHeight = 10;
    // "100" is 16.68 pixels wide as text_metrics.h measures it: the gap is (8.34 + 4.5) / scale =
    // 12.84 units each side of 50.
    EXPECT_EQ(scene(), (std::vector<std::string>{"pen FF3F85CD 1.5", "open 530,350 567.16,350", "open 592.84,350 630,350",
                                                 "text 571.66,345 '100' 10 0 FF64AAE6",
                                                 "text 541.66,325 '105' 10 0 FF64AAE6"}));
    // A sheet view's annotation factor widens the gaps but not the drawn labels.
    ed.paperSpace.annotationFactor = 2;
    std::vector<std::string> wide = scene();
    ASSERT_GE(wide.size(), 3u);
    EXPECT_EQ(wide[1], "open 530,350 554.32,350");
    EXPECT_EQ(wide[3], "text 571.66,345 '100' 10 0 FF64AAE6");
    // Texts of the drawing, drawn as wide as the gaps they were cut by.
    RecPainter r(measure);
    ed.drawScene(r);
    for (const RecPainter::Op& op : r.ops())
        if (op.kind == RecPainter::kText) {
            EXPECT_TRUE(op.flag) << op.text;
        }
}

// A labelled contour running far past the view is drawn, like a plain one, only where its chunks
// meet the view; the gap at its label is cut as before.
TEST_F(SurfaceDisplay, ALabelledContourIsCulledLikeAPlainOne) {
    Surface& s = addSurface();
    s.showContours = true;
    s.minorInterval = 1;
    s.majorInterval = 5;
    Contour c;
    c.level = 50;
    c.major = true;
    for (int x = -20000; x <= 20000; ++x) c.points.push_back({double(x), 50});
    s.contours = {c};
    s.contourLabels = {ContourLabel{50, 50, 100, 0, 0, 20050}};
    style().labelMajorContours = true;
    ed.doc.labelHeight = 10;
    RecPainter r(measure);
    ed.drawScene(r);
    size_t points = 0;
    double left = 1e300, right = -1e300;
    for (const RecPainter::Op& op : r.ops())
        if (op.kind == RecPainter::kPolyline) {
            points += op.points.size();
            for (const Vec2& q : op.points) {
                left = std::min(left, q.x);
                right = std::max(right, q.x);
            }
        }
    // The view is about 1060 units wide; its chunks of 128 segments reach a chunk past each side.
    EXPECT_LT(points, 1600u);
    EXPECT_GT(left, -1000);
    EXPECT_LT(right, 2200);
    // The gap: 12.84 units each side of the label's 50, as for a short contour.
    bool gapLeft = false, gapRight = false;
    for (const std::string& d : describe(r)) {
        gapLeft = gapLeft || d.find(" 567.16,350") != std::string::npos;
        gapRight = gapRight || d.rfind("open 592.84,350", 0) == 0;
    }
    EXPECT_TRUE(gapLeft);
    EXPECT_TRUE(gapRight);
}

TEST_F(SurfaceDisplay, HiddenLayerStillShowsTheStylesPointsUpToTheLabelCap) {
    Surface& s = addSurface();
    s.vertices.clear();
    for (int i = 0; i < 10000; ++i) s.vertices.push_back({double(i % 100) * 4 - 200, double(i / 100) * 4 - 200, 1});
    s.showContours = s.showBorder = s.showTriangles = true;
    s.triangles = {0, 1, 100};
    ed.doc.ensureLayer("C-TOPO", 7).on = false;
    style().showVertexElevations = true;
    style().vertexElevationDecimals = 1;
    ed.doc.labelHeight = 10; // 8-pixel elevations
    RecPainter r(measure);
    ed.drawScene(r);
    // The main view's marks go as one image of the window, the labels over them.
    ASSERT_EQ(test::countKind(r, RecPainter::kImage), 1u);
    EXPECT_EQ(test::countKind(r, RecPainter::kFillRect), 0u);
    EXPECT_EQ(test::countKind(r, RecPainter::kText), 5999u);
    EXPECT_EQ(test::countKind(r, RecPainter::kPolyline), 0u);
    const RecPainter::Op& marks = r.ops()[0];
    ASSERT_EQ(marks.kind, RecPainter::kImage);
    EXPECT_EQ(describe(r.ops()[1]), "text 333,591 '1,0' 8 0 FF96E1FF");
    // Each vertex in the window a 3 x 3 mark of its own (the vertices stand 4 units apart).
    const int32_t w = marks.pixelWidth, h = marks.pixelHeight;
    size_t inWindow = 0, marked = 0;
    bool whole = true;
    for (const Vec3& v : s.vertices) {
        const Vec2 q = ed.worldToScreen(v.xy());
        const int32_t x0 = int32_t(std::ceil(q.x - 2)), y0 = int32_t(std::ceil(q.y - 2));
        if (x0 < 0 || y0 < 0 || x0 + 3 > w || y0 + 3 > h) continue;
        ++inWindow;
        for (int32_t y = y0; y < y0 + 3; ++y)
            for (int32_t x = x0; x < x0 + 3; ++x) whole = whole && (*marks.pixels)[size_t(y) * w + x] == 0xFFFFC83Cu;
    }
    for (uint32_t px : *marks.pixels) marked += px != 0;
    EXPECT_GT(inWindow, 5999u);
    EXPECT_TRUE(whole);
    EXPECT_EQ(marked, inWindow * 9);
}

TEST(ContourBoxes, ChunksShareTheirEndPoints) {
    Contour c;
    for (int i = 0; i < 300; ++i) c.points.push_back({double(i), double(i % 7)});
    ensureContourBoxes(c);
    ASSERT_EQ(c.chunkBoxes.size(), 3u); // 299 segments: 128 + 128 + 43
    EXPECT_EQ(c.chunkBoxes[0].xmax, 128);
    EXPECT_EQ(c.chunkBoxes[1].xmin, 128);
    EXPECT_EQ(c.chunkBoxes[2].xmax, 299);
    EXPECT_EQ(c.minX, 0);
    EXPECT_EQ(c.maxY, 6);
}
