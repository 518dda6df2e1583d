#include "core/document/editor/surface_rebuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/host/process_state.h"

using namespace kz;

namespace {

struct SurfaceRebuild : ::testing::Test {
    void SetUp() override { resetProcessState(); }
    void TearDown() override { resetProcessState(); }
};

// A 5 x 5 grid of points numbered 1..25, 10 m apart, on the plane z = 100 + 0.1 x.
void addGridPoints(Document& d) {
    int32_t number = 1;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            double x = c * 10.0, y = r * 10.0;
            d.points.push_back({number++, x, y, 100 + 0.1 * x, "TN", 0});
        }
}

Surface pointSurface(const std::string& group = "") {
    Surface s;
    s.name = "TN";
    s.fromPoints = true;
    s.pointGroup = group;
    return s;
}

double heightAt(const Surface& s, Vec2 p) {
    double z = -1;
    return s.elevationAt(p, z) ? z : std::nan("");
}

} // namespace

TEST_F(SurfaceRebuild, TheTerrainIsTheFirstSurfaceNotMadeFromIt) {
    // A name ending in "-" has no triangles; a design surface is never the terrain.
    struct Case {
        std::vector<std::string> names;
        int expected;
    };
    const Case cases[] = {
        {{}, -1},
        {{"COR-EIXO1", "VOL-1", "TN"}, 2},
        {{"COR-A", "NIV-B", "TALUDE-C", "VOL-D"}, -1},
        {{"PLATO", "PLATO2"}, 1},
        {{"PLATO", "plato"}, 1},
        {{"TN+PROJ", "PLATO", "cor-x"}, 2},
        {{"TN+PROJ", "PLATO"}, -1},
        {{"TN-", "TN2"}, 1},
        {{"TN-"}, -1},
    };
    for (const Case& c : cases) {
        Editor ed;
        for (const std::string& n : c.names) {
            Surface s;
            s.name = n;
            if (n.empty() || n.back() != '-') {
                s.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
                s.triangles = {0, 1, 2};
            }
            ed.doc.surfaces.push_back(s);
        }
        EXPECT_EQ(terrainSurfaceIndex(ed), c.expected) << (c.names.empty() ? "none" : c.names[0]);
    }
}

TEST_F(SurfaceRebuild, TheStampFollowsTheSourcesOnly) {
    Editor ed;
    addGridPoints(ed.doc);
    PointGroup g;
    g.name = "ALGUNS";
    g.numberRanges = "1-10";
    ed.doc.pointGroups.push_back(g);
    Surface s = pointSurface("ALGUNS");
    const uint64_t base = ed.surfaceSourceStamp(s);
    EXPECT_NE(base, 0u);

    ed.doc.points[20].elevation += 1; // point 21, outside the group
    EXPECT_EQ(ed.surfaceSourceStamp(s), base);
    ed.doc.points[3].easting += 0.001; // point 4, in the group
    const uint64_t moved = ed.surfaceSourceStamp(s);
    EXPECT_NE(moved, base);

    struct Case {
        const char* what;
        void (*change)(Surface&);
        bool changes;
    };
    const Case cases[] = {
        {"contour interval", [](Surface& x) { x.minorInterval = 0.5; }, false},
        {"style", [](Surface& x) { x.styleName = "Outro"; }, false},
        {"display", [](Surface& x) { x.showTriangles = true; }, false},
        {"automatic flag", [](Surface& x) { x.autoRebuild = false; }, false},
        {"own vertices",
         [](Surface& x) {
             x.vertices.push_back({1, 2, 3});
         },
         false},
        {"breakline",
         [](Surface& x) {
             x.breaklines.push_back({{0, 0, 1}, {5, 5, 1}});
         },
         true},
        {"boundary",
         [](Surface& x) {
             x.boundaries.push_back({{0, 0}, {5, 0}, {5, 5}});
         },
         true},
        {"boundary kind", [](Surface& x) { x.boundaryKinds.push_back(1); }, true},
        {"longest edge", [](Surface& x) { x.maxEdge = 30; }, true},
        {"outlier factor", [](Surface& x) { x.outlierK = 3; }, true},
        {"points without a height asked for", [](Surface& x) { x.ignoreZeroElevation = false; }, true},
        {"border trimming", [](Surface& x) { x.trimFromBorderOnly = false; }, true},
        {"excluded descriptions", [](Surface& x) { x.excludeDescriptions = "ARV*"; }, true},
        {"highest accepted", [](Surface& x) { x.maxAcceptedZ = 500; }, true},
    };
    for (const Case& c : cases) {
        Surface t = s;
        c.change(t);
        EXPECT_EQ(ed.surfaceSourceStamp(t) != moved, c.changes) << c.what;
    }
    // No group, or a name no group bears: every point counts.
    for (const char* name : {"", "NENHUM"}) {
        Surface t = pointSurface(name);
        const uint64_t before = ed.surfaceSourceStamp(t);
        ed.doc.points[20].elevation += 1;
        EXPECT_NE(ed.surfaceSourceStamp(t), before) << name;
    }
}

TEST_F(SurfaceRebuild, BuildsFromTheFilteredPointsOfItsGroup) {
    Editor ed;
    addGridPoints(ed.doc);
    ed.doc.points[12].description = "ARVORE"; // the centre point
    ed.doc.points[0].elevation = 0;
    PointGroup first, last;
    first.name = last.name = "G";
    first.numberRanges = "1-5";
    last.allPoints = true; // the last group bearing the name decides
    ed.doc.pointGroups = {first, last};

    Surface s = pointSurface("G");
    s.id = 77;
    s.minorInterval = 0.25;
    s.excludeDescriptions = "ARV*";
    s.maxAcceptedZ = 103.5; // drops the column at x = 40
    s.excludedByFilters = 99;
    s.ignoreZeroElevation = false; // the user asked for the points without a height
    EXPECT_TRUE(ed.rebuildSurface(s));
    EXPECT_EQ(s.id, 77);
    EXPECT_EQ(s.minorInterval, 0.25);
    EXPECT_EQ(s.excludedByFilters, 1 + 5);
    EXPECT_EQ(s.vertices.size(), 25u - 6u);
    EXPECT_FALSE(s.triangles.empty());
    EXPECT_EQ(s.sourceStamp, ed.surfaceSourceStamp(s));
    EXPECT_NEAR(heightAt(s, {15, 15}), 101.5, 1e-9);
    EXPECT_NEAR(heightAt(s, {0, 0}), 0, 1e-9); // an elevation of exactly 0 stays

    s.ignoreZeroElevation = true;
    ed.rebuildSurface(s);
    EXPECT_EQ(s.excludedByFilters, 1 + 5 + 1);
    EXPECT_EQ(s.withoutHeight, 1);
    EXPECT_TRUE(std::isnan(heightAt(s, {0.5, 0.2})));

    // A surface with its own vertices is never rebuilt here.
    Surface fixed;
    fixed.vertices = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    fixed.excludedByFilters = 4;
    EXPECT_FALSE(ed.rebuildSurface(fixed));
    EXPECT_EQ(fixed.vertices.size(), 3u);
    EXPECT_EQ(fixed.excludedByFilters, 4);
}

TEST_F(SurfaceRebuild, TooFewPointsEmptyTheSurfaceButKeepItsOptions) {
    Editor ed;
    ed.doc.points.push_back({1, 0, 0, 5, "", 0});
    ed.doc.points.push_back({2, 10, 0, 5, "", 0});
    Surface s = pointSurface();
    s.vertices = {{0, 0, 1}, {10, 0, 1}, {0, 10, 1}};
    s.build({}, 0);
    ASSERT_FALSE(std::isnan(heightAt(s, {1, 1})));
    s.maxEdge = 12;
    s.mergedDuplicates = 3;
    EXPECT_TRUE(ed.rebuildSurface(s));
    EXPECT_TRUE(s.vertices.empty());
    EXPECT_TRUE(s.triangles.empty());
    EXPECT_TRUE(s.contours.empty());
    EXPECT_TRUE(std::isnan(heightAt(s, {1, 1})));
    EXPECT_EQ(s.maxEdge, 12);
    EXPECT_EQ(s.mergedDuplicates, 3);
    EXPECT_EQ(s.sourceStamp, ed.surfaceSourceStamp(s));

    // A breakline makes up the count: two points and a two-vertex breakline build.
    s.breaklines = {{{0, 10, 5}, {10, 10, 5}}};
    EXPECT_TRUE(ed.rebuildSurface(s));
    EXPECT_NEAR(heightAt(s, {5, 5}), 5, 1e-9);
}

TEST_F(SurfaceRebuild, OutliersAgainstTheirNeighboursMedian) {
    Editor ed;
    addGridPoints(ed.doc);
    for (CogoPoint& p : ed.doc.points)
        p.elevation = 100;              // flat: on a slope the corners' one-sided
                                        // neighbourhoods would stand out too
    ed.doc.points[12].elevation = 140;  // a spike in the middle
    ed.doc.points[0].elevation = 100.3; // within the least difference
    Surface s = pointSurface();
    s.outlierK = 3;
    s.outlierMinDiff = 0.5;
    ed.rebuildSurface(s);
    EXPECT_EQ(s.outliersDiscarded, 1);
    ASSERT_EQ(s.discardedPointNumbers.size(), 1u);
    EXPECT_EQ(s.discardedPointNumbers[0], 12); // its position in the point list
    EXPECT_EQ(s.vertices.size(), 24u);
    EXPECT_NEAR(heightAt(s, {20, 20}), 100, 1e-9);

    s.outlierK = 0;
    ed.rebuildSurface(s);
    EXPECT_EQ(s.outliersDiscarded, 0);
    EXPECT_EQ(s.vertices.size(), 25u);

    // Seven gathered points: the filter does not run.
    ed.doc.points.resize(7);
    ed.doc.points[3].elevation = 500;
    s.outlierK = 3;
    ed.rebuildSurface(s);
    EXPECT_EQ(s.outliersDiscarded, 0);
    EXPECT_EQ(s.vertices.size(), 7u);

    // The median of an even count takes the upper middle element: neighbours 0, 0, 10, 10 give
    // the median 10, so a point at 10 is no outlier whatever the factor.
    std::vector<Vec3> square{{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}, {5, 5, 10}};
    for (int i = 0; i < 3; ++i) square.push_back({100.0 + i, 100.0 + 7 * i, 0});
    for (int32_t i : elevationOutliers(square, 1, 0)) EXPECT_NE(i, 4);
}

// Moving a COGO point makes the next paint's refresh rebuild the surface; undoing the move
// brings back the surface recorded with the points, so nothing is rebuilt again.
TEST_F(SurfaceRebuild, MovingAPointRebuildsOnTheNextRefresh) {
    Editor ed;
    addGridPoints(ed.doc);
    Surface s = pointSurface();
    s.minorInterval = 1;
    ed.doc.surfaces.push_back(s);
    Surface manual = pointSurface();
    manual.name = "MANUAL";
    manual.autoRebuild = false;
    ed.doc.surfaces.push_back(manual);
    ed.doc.assignIds();

    EXPECT_EQ(ed.refreshSurfaces(), 0); // never stamped: stamped only
    EXPECT_TRUE(ed.doc.surfaces[0].vertices.empty());
    EXPECT_NE(ed.doc.surfaces[0].sourceStamp, 0u);
    ed.rebuildSurface(ed.doc.surfaces[0]);
    EXPECT_EQ(ed.refreshSurfaces(), 0);
    EXPECT_NEAR(heightAt(ed.doc.surfaces[0], {20, 20}), 102, 1e-9);
    const size_t lines = ed.history.size();

    ed.pushUndo();
    ed.doc.points[12].elevation = 110;
    EXPECT_EQ(ed.refreshSurfaces(), 1);
    EXPECT_NEAR(heightAt(ed.doc.surfaces[0], {20, 20}), 110, 1e-9);
    EXPECT_FALSE(ed.doc.surfaces[0].contours.empty());
    EXPECT_TRUE(ed.doc.surfaces[1].vertices.empty()); // not automatic
    ASSERT_EQ(ed.history.size(), lines + 1);
    EXPECT_EQ(ed.history.back(), "1 superficie(s) atualizada(s) automaticamente.");
    EXPECT_EQ(ed.refreshSurfaces(), 0);

    ed.undo();
    EXPECT_NEAR(heightAt(ed.doc.surfaces[0], {20, 20}), 102, 1e-9);
    EXPECT_EQ(ed.refreshSurfaces(), 0);
    ed.redo();
    EXPECT_NEAR(heightAt(ed.doc.surfaces[0], {20, 20}), 110, 1e-9);
    EXPECT_EQ(ed.refreshSurfaces(), 0);
}
