/*
 * Checks how an entity is flattened into straight segments, and the length and distance measured
 * from its shape. Two small builders make polylines and arcs; the tests set up the other kinds
 * inline, run them through tables and name the failing row. Arc angles are in radians, and equal
 * start and end angles mean a full circle throughout. The dimension tests also depend on
 * process-wide state, because the text size comes from the current editor, so the last test resets
 * that state around itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity.h"
#include "core/document/model/entity_segments.h"
#include "core/document/text/text_metrics.h"
#include "core/host/process_state.h"
#include "core/geometry/base/geom2d.h"

using namespace kz;

namespace {

Entity polyline(std::initializer_list<Vec3> pts, bool closed) {
    Entity e = makeEntity(EntPolyline, "0");
    e.vertices = pts;
    e.closed = closed;
    return e;
}

// The arc is centred on the origin, so expected points are simply r times the cosine and sine of
// an angle.
Entity arc(double r, double a1, double a2) {
    Entity e = makeEntity(EntArc, "0");
    e.vertices = {{0, 0, 0}};
    e.radius = r;
    e.angle1 = a1;
    e.angle2 = a2;
    return e;
}

// One degree in radians: 90 * kDeg is a quarter of kTwoPi.
constexpr double kDeg = kTwoPi / 360;

} // namespace

TEST(EntitySegments, SegmentCounts) {
    Entity circle = makeEntity(EntCircle, "0");
    circle.vertices = {{0, 0, 0}};
    circle.radius = 1;
    Entity hatch = makeEntity(EntHatch, "0");
    // Each ring closes on itself, even one of two points, which runs out and back: 3 + 0 + 2 = 5
    // segments. A closed polyline of two points gives 1 instead.
    hatch.loops = {{{0, 0}, {1, 0}, {1, 1}}, {}, {{5, 5}, {6, 5}}};
    Entity lonePoint = makeEntity(EntPoint, "0");
    lonePoint.vertices = {{1, 1, 0}};
    Entity dim = makeEntity(EntDimension, "0");
    dim.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Entity oneVertexLine = makeEntity(EntLine, "0");
    oneVertexLine.vertices = {{0, 0, 0}};

    // A full circle takes 72 chords and an arc its share of them, but not under 8: 180 degrees
    // gives 72 / 2 = 36, while 10 degrees would give 2 and is raised to 8.
    struct Case {
        const char* what;
        Entity e;
        size_t segments;
    } cases[] = {
        {"open polyline of three", polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false), 2},
        {"closed polyline of two", polyline({{0, 0, 0}, {1, 0, 0}}, true), 1},
        {"closed polyline of three", polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true), 3},
        {"line with one vertex", oneVertexLine, 0},
        {"circle", circle, 72},
        {"arc of 10 degrees", arc(1, 0, 10 * kDeg), 8},
        {"arc of 180 degrees", arc(1, 0, 180 * kDeg), 36},
        {"arc with equal ends", arc(1, 1, 1), 72},
        {"hatch rings", hatch, 5},
        {"point", lonePoint, 0},
        {"dimension", dim, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(entitySegments(c.e).size(), c.segments) << c.what;
}

TEST(EntitySegments, ArcChordsFollowTheSweep) {
    // The sweep must be taken as 20 degrees through zero, not as 10 - 350 = -340. Its share of 72
    // chords is 4, so the minimum of 8 applies.
    Entity a = arc(2, 350 * kDeg, 10 * kDeg); // crosses angle 0
    auto segs = entitySegments(a);
    ASSERT_EQ(segs.size(), 8u);
    EXPECT_NEAR(segs.front().a.x, 2 * std::cos(350 * kDeg), 1e-12);
    EXPECT_NEAR(segs.back().b.x, 2 * std::cos(10 * kDeg), 1e-12);
    EXPECT_NEAR(segs.back().b.y, 2 * std::sin(10 * kDeg), 1e-12);
}

TEST(EntityLength, PerType) {
    Entity circle = makeEntity(EntCircle, "0");
    circle.vertices = {{0, 0, 0}};
    circle.radius = 2;
    Entity ins = makeEntity(EntInsert, "0");
    ins.vertices = {{0, 0, 0}};
    Entity text = makeEntity(EntText, "0");
    text.vertices = {{0, 0, 0}};
    text.text = "ABC";
    text.height = 2; // box 5.7568 x 2: A, B and C of 667, 667 and 722 thousandths of a 2.8 em
    Entity hatch = makeEntity(EntHatch, "0");
    // The ring's closing side counts: 3 + 4 + 5 = 12.
    hatch.loops = {{{0, 0}, {3, 0}, {3, 4}}};

    // Lengths are measured in plan. The square's corners climb from z = 5 to 8, yet its length
    // stays 4.
    struct Case {
        const char* what;
        Entity e;
        double length;
    } cases[] = {
        {"circle", circle, kTwoPi * 2},
        {"arc with equal ends", arc(3, 2, 2), kTwoPi * 3},
        {"quarter arc", arc(2, 0, 90 * kDeg), kTwoPi / 2},
        {"closed square", polyline({{0, 0, 5}, {1, 0, 6}, {1, 1, 7}, {0, 1, 8}}, true), 4},
        {"insert", ins, 0},
        {"text: its box diagonal", text, std::hypot(kz::textWidth("ABC", 2), 2)},
        {"hatch perimeter", hatch, 12},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.e.length(), c.length, 1e-9) << c.what;
}

TEST(EntityDistance, PerType) {
    Entity circle = makeEntity(EntCircle, "0");
    circle.vertices = {{0, 0, 0}};
    circle.radius = 2;
    Entity point = makeEntity(EntPoint, "0");
    point.vertices = {{3, 4, 0}};
    Entity text = makeEntity(EntText, "0");
    text.vertices = {{0, 0, 0}};
    text.text = "ABC";
    text.height = 2;
    Entity empty = makeEntity(EntLine, "0");

    // Text counts as 0 inside its box, but outside it is measured to the centre, not the edge: the
    // box is 2 high with its centre at y = 1, so a point at y = 4 is 3 away. Beyond an arc's sweep
    // the nearer end decides: (2, -1) is 1 from the end at (2, 0). An entity with no geometry
    // answers 1e300, so it loses any nearest search.
    struct Case {
        const char* what;
        Entity e;
        Vec2 p;
        double d;
    } cases[] = {
        {"circle outside", circle, {5, 0}, 3},
        {"circle inside", circle, {0.5, 0}, 1.5},
        {"arc within sweep", arc(2, 0, 90 * kDeg), {3, 3}, std::hypot(3, 3) - 2},
        {"arc beyond sweep, nearer end", arc(2, 0, 90 * kDeg), {2, -1}, 1},
        {"arc with equal ends is a circle", arc(2, 1, 1), {0, -3}, 1},
        {"point", point, {0, 0}, 5},
        {"inside the text box", text, {0.1, 1.9}, 0},
        {"outside the text box: to its centre", text, {kz::textWidth("ABC", 2) / 2, 4}, 3},
        {"polyline", polyline({{0, 0, 0}, {10, 0, 0}}, false), {5, -2}, 2},
        {"past a polyline end", polyline({{0, 0, 0}, {10, 0, 0}}, false), {13, 4}, 5},
        {"line without vertices", empty, {0, 0}, 1e300},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.e.distanceTo(c.p), c.d, 1e-9) << c.what;
}

TEST(EntityDistance, DimensionUsesItsGeometry) {
    Entity dim = makeEntity(EntDimension, "0");
    dim.style = 1; // aligned
    dim.vertices = {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}};
    // The dimension line runs at y = 3 between x = 0 and 10.
    EXPECT_NEAR(dim.distanceTo({5, 3}), 0, 1e-9);
    EXPECT_LT(dim.distanceTo({5, 2.9}), 0.2);
    Entity bare = makeEntity(EntDimension, "0");
    // One point is too few to build the dimension's geometry, so the answer is the same 1e300 as
    // for a line without vertices.
    bare.vertices = {{0, 0, 0}};
    EXPECT_EQ(bare.distanceTo({0, 0}), 1e300);
}

TEST(EntityDistance, DimensionStyleOfTheCurrentEditor) {
    // An ordinate leader (0,0)-(10,0) with its text "N=0.00" beyond the end; the text's
    // size comes from the dimension style of the current editor's document.
    Entity dim = makeEntity(EntDimension, "0");
    dim.style = 6;
    dim.vertices = {{0, 0, 0}, {10, 0, 0}};
    // The text starts 0.4 past the leader's end at x = 10 and is 0.62 * 10 * 6 = 37.2 wide for six
    // characters, so its centre lies at 10.4 + 18.6 = 29.
    Vec2 probe{10 + 0.4 + 0.62 * 10 * 6 / 2, 0}; // centre of that text at height 10
    // Without this an editor left current by an earlier test could supply the style, and the
    // built-in one would not be measured.
    resetProcessState();
    EXPECT_GT(dim.distanceTo(probe), 10); // built-in style, text height 1.5
    {
        // Constructing the editor is enough to make its document the source of the style; the
        // entity itself is not touched between the two measurements.
        Editor ed;
        ed.doc.dimStyles[0].textHeight = 10;
        EXPECT_NEAR(dim.distanceTo(probe), 0, 1e-9);
    }
    resetProcessState();
}
