#include <gtest/gtest.h>

#include <cmath>

#include "core/design/platform/platform_axis.h"
#include "core/design/platform/platform_section.h"
#include "core/document/model/document.h"
#include "design/grading/terrain_fixtures.h"

using namespace kz;

namespace {

struct Built {
    Document doc;
    PlatformAxis axis;
    PlatformSectionInputs in;
};

// An axis along x from (50, 100) to (150, 100) over the terrain; fixed widths.
void build(Built& b, const Surface& terrain, const VolAxisParams& base) {
    Entity e = makeEntity(EntPolyline, "0");
    e.vertices = {{50, 100, 0}, {150, 100, 0}};
    VolAxisParams p = base;
    p.axis = b.doc.addEntity(e).id;
    std::string error;
    ASSERT_TRUE(buildPlatformAxis(b.doc, p, b.axis, error)) << error;
    b.in.terrain = &terrain;
    b.in.params = p;
    b.in.axis = &b.axis.alignment;
    b.in.axisLength = b.axis.length;
    b.in.stations = b.axis.stations;
}

} // namespace

TEST(PlatformSections, SquareSectionsWithCrossFalls) {
    const Surface t = kztest::flatTerrain(100);
    for (int cross : {0, 3, 4}) {
        VolAxisParams p;
        p.cross = cross;
        p.xs = 2;
        p.slope = 0;
        Built b;
        build(b, t, p);
        const std::vector<PlatformSection> s = buildPlatformSections(b.in, 101);
        ASSERT_EQ(s.size(), b.axis.stations.size());
        const PlatformSection& m = s[s.size() / 2];
        EXPECT_EQ(m.skewAlong, 0);
        EXPECT_EQ(m.skewNormal, 1);
        EXPECT_NEAR(m.dir.x, 0, 1e-12);
        EXPECT_NEAR(m.dir.y, 1, 1e-12); // left of an eastward axis is north
        const double edge = cross == 3 ? 100.8 : cross == 4 ? 101.2 : 101;
        EXPECT_NEAR(m.leftEdgeZ, edge, 1e-12);
        EXPECT_NEAR(m.rightEdgeZ, edge, 1e-12);
        // No slopes: the areas cover the platform only, 20 m wide, 1 m of fill at the axis.
        EXPECT_NEAR(m.fillArea, cross == 3 ? 18 : cross == 4 ? 22 : 20, 1e-9);
        EXPECT_EQ(m.cutArea, 0);
    }
}

TEST(PlatformSections, SidesAndFallAlongTheAxis) {
    const Surface t = kztest::flatTerrain(100);
    VolAxisParams p;
    p.side = 1;
    p.slope = -1; // rises 1 m per 100 m
    Built b;
    build(b, t, p);
    const std::vector<PlatformSection> s = buildPlatformSections(b.in, 100);
    EXPECT_EQ(s.front().rightWidth, 0);
    EXPECT_EQ(s.front().leftWidth, 10);
    EXPECT_NEAR(s.back().axisZ, 101, 1e-12);
}

// Daylight on analytic terrains: on the plane the fill slope meets it at (edge height) x ratio;
// on the inclined plane rising 5 % across the section the closed form is h / (1 / r -+ 0.05).
TEST(PlatformSections, DaylightClosedForms) {
    VolAxisParams p;
    p.talude = true;
    p.tCut = 1.5;
    p.tFill = 2;
    const Surface flat = kztest::flatTerrain(100);
    SlopeHit h = platformDaylight(flat, p, {100, 100}, {0, 1}, 103);
    EXPECT_NEAR(h.length, 6, 1e-6);
    EXPECT_NEAR(h.toeZ, 100, 1e-6);
    h = platformDaylight(flat, p, {100, 100}, {0, 1}, 97.5);
    EXPECT_NEAR(h.length, 3.75, 1e-6);
    EXPECT_NEAR(h.toeZ, 100, 1e-6);
    // Within 1e-4 of the terrain: no slope.
    EXPECT_EQ(platformDaylight(flat, p, {100, 100}, {0, 1}, 100.00005).length, 0);
    // Inclined terrain z = 100 + 0.05 x, the slope running east from x = 100 (terrain 105).
    const Surface inclined = kztest::inclinedTerrain();
    h = platformDaylight(inclined, p, {100, 100}, {1, 0}, 102); // cut... terrain above: rises 1/1.5
    EXPECT_NEAR(h.length, 3 / (1 / 1.5 - 0.05), 1e-3);
    EXPECT_NEAR(h.toeZ, 105 + 0.05 * h.length, 1e-3);
    h = platformDaylight(inclined, p, {100, 100}, {-1, 0}, 108); // fill toward the lower side
    EXPECT_NEAR(h.length, 3 / (0.5 - 0.05), 1e-3);
    // Terrain ending 50 m out on a fill that never meets it: the last step on the terrain.
    h = platformDaylight(flat, p, {190.1, 100}, {1, 0}, 200);
    EXPECT_NEAR(h.length, 9.75, 1e-9);
}

TEST(PlatformSections, ToeRingHitAndSideLines) {
    const std::vector<Vec3> ring{{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
    SlopeHit h = toeRingHit(ring, {5, 5}, {1, 0}, 9);
    EXPECT_NEAR(h.length, 5, 1e-12);
    EXPECT_NEAR(h.toeZ, 2.5, 1e-12);
    h = toeRingHit({}, {5, 5}, {1, 0}, 9);
    EXPECT_EQ(h.length, 0);
    Entity line = makeEntity(EntPolyline, "0");
    line.vertices = {{0, 8, 0}, {100, 8, 0}};
    double o = 0;
    ASSERT_TRUE(sideLineOffset(line, {50, 0}, {0, 1}, o));
    EXPECT_NEAR(o, 8, 1e-9);
    // The section line misses a short side line: its nearest point counts.
    line.vertices = {{60, 8, 0}, {70, 8, 0}};
    ASSERT_TRUE(sideLineOffset(line, {50, 0}, {0, 1}, o));
    EXPECT_NEAR(o, 8, 1e-9);
}

TEST(PlatformSections, ContourWidthsWithTheAxisOutside) {
    const Surface t = kztest::flatTerrain(100);
    Built b;
    VolAxisParams p;
    p.contour = true;
    build(b, t, p);
    // A rectangle north of the axis: every section gets the nearer piece, one width negative.
    Entity outline = makeEntity(EntPolyline, "0");
    outline.vertices = {{40, 105, 0}, {160, 105, 0}, {160, 120, 0}, {40, 120, 0}};
    outline.closed = true;
    b.in.outline = &outline;
    std::vector<PlatformSection> s = buildPlatformSections(b.in, 101);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(s[3].leftWidth, 20, 1e-9);
    EXPECT_NEAR(s[3].rightWidth, -5, 1e-9);
    // A section line that only touches a vertex: the station gets no section.
    outline.vertices = {{100, 105, 0}, {120, 110, 0}, {120, 115, 0}};
    s = buildPlatformSections(b.in, 101);
    for (const PlatformSection& x : s) EXPECT_GT(std::fabs(x.station - 50), 1e-9);
}

TEST(PlatformSections, DesignZAcrossEdgesAndToes) {
    PlatformSection s;
    s.leftWidth = 10;
    s.rightWidth = 5;
    s.axisZ = 100;
    s.leftEdgeZ = 100;
    s.rightEdgeZ = 100;
    s.leftSlopeLength = 4;
    s.leftToeZ = 98;
    s.rightSlopeLength = 0;
    double z = 0;
    ASSERT_TRUE(s.designZ(12, z));
    EXPECT_NEAR(z, 99, 1e-12);
    EXPECT_FALSE(s.designZ(14.5, z));
    ASSERT_TRUE(s.designZ(-5, z));
    EXPECT_FALSE(s.designZ(-5.1, z));
    EXPECT_TRUE(s.isBreakOffset(10.0000001, 3, 4));
    EXPECT_FALSE(s.isBreakOffset(7, 3, 4));
}

// Side lines 8 m north and 6 m south of the axis, running past its ends: the widths come from
// them, whichever is given as left; the axis ends are moved onto the line joining the side
// lines' ends when that line crosses the axis close to its end.
TEST(PlatformSections, SideLineWidthsAndFittedEnds) {
    const Surface t = kztest::flatTerrain(100);
    Document doc;
    Entity axisLine = makeEntity(EntPolyline, "0");
    axisLine.vertices = {{50, 100, 0}, {150.4, 100, 0}};
    Entity north = makeEntity(EntPolyline, "0");
    north.vertices = {{50, 108, 0}, {150, 108, 0}};
    Entity south = makeEntity(EntPolyline, "0");
    south.vertices = {{50, 94, 0}, {150, 94, 0}};
    VolAxisParams p;
    p.axis = doc.addEntity(axisLine).id;
    p.left = doc.addEntity(south).id; // the order does not matter
    p.right = doc.addEntity(north).id;
    p.lines = true;
    PlatformAxis axis;
    std::string error;
    ASSERT_TRUE(buildPlatformAxis(doc, p, axis, error)) << error;
    EXPECT_TRUE(axis.endFixed[1]);
    EXPECT_NEAR(axis.points.back().x, 150, 1e-9); // moved 0.4 m back onto the ends' line
    EXPECT_NEAR(axis.length, 100, 1e-9);
    PlatformSectionInputs in;
    in.terrain = &t;
    in.params = p;
    in.axis = &axis.alignment;
    in.axisLength = axis.length;
    in.stations = axis.stations;
    in.leftLine = doc.findEntity(p.left);
    in.rightLine = doc.findEntity(p.right);
    for (int e = 0; e < 2; ++e) {
        in.endFixed[e] = axis.endFixed[e];
        in.endPointA[e] = axis.endPointA[e];
        in.endPointB[e] = axis.endPointB[e];
    }
    const std::vector<PlatformSection> s = buildPlatformSections(in, 101);
    ASSERT_EQ(s.size(), axis.stations.size());
    for (const PlatformSection& x : s) {
        EXPECT_NEAR(x.leftWidth, 8, 1e-9) << x.station;
        EXPECT_NEAR(x.rightWidth, 6, 1e-9) << x.station;
    }
    // A missing side line leaves every station without a section.
    in.rightLine = nullptr;
    EXPECT_TRUE(buildPlatformSections(in, 101).empty());
}

// A contour whose end edges lean the same way: the axis becomes the line between their midpoints
// and the end sections follow the edges, turning gradually in between.
TEST(PlatformSections, ContourEndsFitTheAxisAndTheSections) {
    const Surface t = kztest::flatTerrain(100);
    Document doc;
    Entity axisLine = makeEntity(EntPolyline, "0");
    axisLine.vertices = {{55, 100, 0}, {145, 100, 0}};
    Entity outline = makeEntity(EntPolyline, "0");
    outline.vertices = {{50, 90, 0}, {150, 90, 0}, {155, 110, 0}, {45, 110, 0}};
    outline.closed = true;
    VolAxisParams p;
    p.axis = doc.addEntity(axisLine).id;
    p.left = p.right = doc.addEntity(outline).id;
    p.contour = true;
    p.secFit = true;
    PlatformAxis axis;
    std::string error;
    ASSERT_TRUE(buildPlatformAxis(doc, p, axis, error)) << error;
    ASSERT_TRUE(axis.fitEnds);
    EXPECT_NEAR(axis.points.front().x, 47.5, 1e-9);
    EXPECT_NEAR(axis.points.back().x, 152.5, 1e-9);
    PlatformSectionInputs in;
    in.terrain = &t;
    in.params = p;
    in.axis = &axis.alignment;
    in.axisLength = axis.length;
    in.stations = axis.stations;
    in.outline = doc.findEntity(p.left);
    in.fitEnds = true;
    in.startDir = axis.startDir;
    in.endDir = axis.endDir;
    for (const Vec3& v : outline.vertices) in.outlineRing.push_back(v.xy());
    const std::vector<PlatformSection> s = buildPlatformSections(in, 101);
    ASSERT_GE(s.size(), 3u);
    // The first section runs along the west edge, the last along the east edge.
    EXPECT_NEAR(s.front().dir.x * 20 + s.front().dir.y * 5, 0, 1e-9 * 20);
    EXPECT_NEAR(s.back().skewAlong, -s.front().skewAlong, 1e-9);
    EXPECT_NEAR(s.front().leftWidth + s.front().rightWidth, std::hypot(5.0, 20.0), 1e-6);
}
