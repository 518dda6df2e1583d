/*
 * Checks the plan geometry behind the editing commands: intersecting, measuring along a polyline,
 * trimming, extending, offsetting and exploding. Small helpers build the entities, and
 * table-driven tests run them through the functions and compare vertices, angles and flags with
 * answers found by hand. Trimming and exploding return new lists of entities, offsetting fills an
 * output entity, and extending changes its argument, so the tests differ in what they copy
 * beforehand. Ids count in the trim and extend cases, where an entity must not act as its own
 * edge. One test swaps the process-wide block table and has to put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/document/model/block_insert.h"
#include "core/geometry/edit/edit_geometry.h"
#include "core/geometry/edit/explode_entity.h"
#include "core/geometry/edit/intersect.h"
#include "core/geometry/edit/offset_entity.h"
#include "core/geometry/edit/trim_extend.h"
#include "core/host/process_state.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Trim and extend rows give the subject and its edges different ids, except where a row means the
// entity itself. The default 0 serves the tests in which identity plays no part.
kz::Entity line(double x1, double y1, double x2, double y2, int id = 0) {
    kz::Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {{x1, y1, 0}, {x2, y2, 0}};
    e.id = id;
    return e;
}

kz::Entity polyline(std::vector<kz::Vec3> v, bool closed, int id = 0) {
    kz::Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = std::move(v);
    e.closed = closed;
    e.id = id;
    return e;
}

kz::Entity circle(double x, double y, double r, int id = 0) {
    kz::Entity e = kz::makeEntity(kz::EntCircle, "0");
    e.vertices = {{x, y, 0}};
    e.radius = r;
    e.id = id;
    return e;
}

// Angles are in radians and the arc runs counter-clockwise from a1 to a2, so 0 to kPi is the upper
// half.
kz::Entity arc(double x, double y, double r, double a1, double a2, int id = 0) {
    kz::Entity e = circle(x, y, r, id);
    e.type = kz::EntArc;
    e.angle1 = a1;
    e.angle2 = a2;
    return e;
}

// Points are compared by position in the list, so the order in which crossings are reported is
// part of what is tested. The size check is fatal because the loop indexes both lists, but it ends
// this helper alone and the calling test goes on.
void expectPoints(const std::vector<kz::Vec2>& got, const std::vector<kz::Vec2>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " point " << i;
    }
}

TEST(Intersect, SimpleShapesWithKnownAnswers) {
    struct Case {
        const char* what;
        kz::Entity a, b;
        // Prolongs the first entity alone. The rows with (0,0)-(1,1) show this: as first argument
        // it reaches (5,5), as second argument it stays short and gives nothing.
        bool extendFirst;
        std::vector<kz::Vec2> want;
    };
    // Two circles of radius 2 with centres 2 apart cross halfway at x = 1, at heights of plus and
    // minus sqrt(2 * 2 - 1 * 1).
    const double h = std::sqrt(3.0);
    // Expected points follow the order of the search. The closed square reports (4,2) before
    // (0,2), although the line reaches x = 0 first, because the right side of the square comes
    // before the left one in its vertex list.
    const Case cases[] = {
        {"crossing lines", line(0, 0, 10, 10), line(0, 10, 10, 0), false, {{5, 5}}},
        {"short first line prolonged", line(0, 0, 1, 1), line(0, 10, 10, 0), true, {{5, 5}}},
        {"short first line bounded", line(0, 0, 1, 1), line(0, 10, 10, 0), false, {}},
        {"second line never prolonged", line(0, 10, 10, 0), line(0, 0, 1, 1), true, {}},
        {"parallel lines", line(0, 0, 10, 0), line(0, 1, 10, 1), true, {}},
        {"line through circle", line(-10, 0, 10, 0), circle(0, 0, 5), false, {{-5, 0}, {5, 0}}},
        {"line tangent to circle", line(-10, 5, 10, 5), circle(0, 0, 5), false, {{0, 5}}},
        {"circle then line", circle(0, 0, 5), line(0, -10, 0, 10), false, {{0, -5}, {0, 5}}},
        {"line reaching circle when prolonged", line(-10, 0, -8, 0), circle(0, 0, 5), true, {{-5, 0}, {5, 0}}},
        {"line crossing an upper arc once", line(-10, 0, 10, 0), arc(0, 0, 5, 0, kPi / 2), false, {{5, 0}}},
        {"arc prolonged into its circle", arc(0, 0, 5, 0, kPi / 2), line(-10, 0, 10, 0), true, {{-5, 0}, {5, 0}}},
        {"two circles", circle(0, 0, 2), circle(2, 0, 2), false, {{1, h}, {1, -h}}},
        {"tangent circles", circle(0, 0, 2), circle(4, 0, 2), false, {{2, 0}}},
        {"inner tangent circles", circle(0, 0, 4), circle(2, 0, 2), false, {{4, 0}}},
        {"separate circles", circle(0, 0, 1), circle(5, 0, 1), false, {}},
        {"concentric circles", circle(0, 0, 1), circle(0, 0, 2), false, {}},
        {"arc and circle in the arc's sweep", arc(0, 0, 2, 0, kPi), circle(2, 0, 2), false, {{1, h}}},
        {"arc and circle, arc prolonged", arc(0, 0, 2, 0, kPi), circle(2, 0, 2), true, {{1, h}, {1, -h}}},
        // A polyline vertex on the other line: both segments report it.
        {"polyline vertex on a line",
         polyline({{-5, 5, 0}, {0, 0, 0}, {5, 5, 0}}, false),
         line(-10, 0, 10, 0),
         false,
         {{0, 0}, {0, 0}}},
        {"closed square and a line",
         polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true),
         line(-1, 2, 5, 2),
         false,
         {{4, 2}, {0, 2}}},
    };
    for (const Case& c : cases) expectPoints(kz::intersectEntities(c.a, c.b, c.extendFirst), c.want, c.what);
}

TEST(Intersect, ArcSweepTestAndTextsGiveNothing) {
    kz::EditCurve c;
    c.isArc = true;
    c.startAngle = 3 * kPi / 2;
    c.endAngle = kPi / 2; // through angle 0
    c.radius = 1;
    // The argument is a pair of coordinates and not an angle. The sweep runs from 270 degrees
    // through 0 to 90, so (1,0) lies inside it, (0,1) sits on its included end and (-1,0), at 180
    // degrees, lies outside.
    EXPECT_TRUE(c.containsAngle({1, 0}));
    EXPECT_TRUE(c.containsAngle({0, 1}));
    EXPECT_FALSE(c.containsAngle({-1, 0}));
    c.endAngle = c.startAngle; // no sweep: the whole circle
    EXPECT_TRUE(c.containsAngle({-1, 0}));

    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.vertices = {{0, 0, 0}};
    text.text = "ABC";
    EXPECT_TRUE(kz::entityCurves(text).empty());
    // An entity without curves has nothing to cross, so the result is empty even though the line
    // passes through the insertion point of the text.
    EXPECT_TRUE(kz::intersectEntities(text, line(-10, 0, 10, 0), false).empty());
}

TEST(Intersect, InsertsIntersectThroughTheirContent) {
    std::vector<kz::BlockDef> blocks(1);
    blocks[0].name = "QUADRO";
    blocks[0].entities = {line(0, 0, 2, 0), line(2, 0, 2, 2)};
    // The block table is reached through a process-wide pointer, set here to a local vector. The
    // old value must return before that vector dies, or later code would follow a dangling
    // pointer; this is why the checks in between do not leave the test early.
    const std::vector<kz::BlockDef>* saved = kz::processState().currentBlocks;
    kz::processState().currentBlocks = &blocks;
    kz::Entity ins = kz::makeEntity(kz::EntInsert, "0");
    ins.text = "QUADRO";
    ins.vertices = {{10, 10, 0}};
    ins.height = 1;
    EXPECT_EQ(kz::entityCurves(ins).size(), 2u);
    // Inserted at (10,10), the block line (0,0)-(2,0) becomes (10,10)-(12,10), which x = 11
    // crosses at (11,10). The other block line lands on x = 12 and is missed.
    expectPoints(kz::intersectEntities(line(11, 5, 11, 15), ins, false), {{11, 10}}, "insert");
    kz::processState().currentBlocks = saved;
}

TEST(PolylineMeasure, PositionAndRange) {
    const std::vector<kz::Vec3> v = {{0, 0, 0}, {10, 0, 10}, {10, 10, 20}};
    EXPECT_DOUBLE_EQ(kz::polylinePositionOf(v, {4, -3}), 4);
    // The position is the plan length up to the nearest point of the polyline. (13,6) projects to
    // (10,6) on the second segment, so it measures 10 + 6 = 16; the climb of the first segment
    // adds nothing.
    EXPECT_DOUBLE_EQ(kz::polylinePositionOf(v, {13, 6}), 16);
    EXPECT_DOUBLE_EQ(kz::polylinePositionOf(v, {10, 0}), 10); // the first segment wins the tie
    // A point before the start is held at 0 and does not give a negative position.
    EXPECT_DOUBLE_EQ(kz::polylinePositionOf(v, {-5, -5}), 0);

    // Cuts at 5 and 15 fall halfway along the two segments, so their elevations are interpolated
    // to 5 and 15, and the vertex between them is kept.
    const std::vector<kz::Vec3> r = kz::polylineRange(v, 5, 15);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (kz::Vec3{5, 0, 5}));
    EXPECT_EQ(r[1], (kz::Vec3{10, 0, 10}));
    EXPECT_EQ(r[2], (kz::Vec3{10, 5, 15}));
    EXPECT_EQ(kz::polylineRange(v, 0, 20).size(), 3u);
    EXPECT_EQ(kz::polylineRange(v, 2, 3).size(), 2u);
    // Ends on a vertex do not repeat it.
    EXPECT_EQ(kz::polylineRange(v, 0, 10).size(), 2u);
    EXPECT_EQ(kz::polylineRange(v, 10, 20).size(), 2u);
    // A range of no length still gives its one point, whereas a polyline of a single vertex has no
    // segment to measure and gives an empty list.
    EXPECT_EQ(kz::polylineRange(v, 10, 10).size(), 1u);
    EXPECT_TRUE(kz::polylineRange({{1, 1, 1}}, 0, 1).empty());
}

struct TrimCase {
    const char* what;
    kz::Entity e;
    std::vector<kz::Entity> edges;
    kz::Vec2 pick;
    // False means that the trim found nothing to remove; the expected pieces then hold the entity
    // unaltered.
    bool changed;
    std::vector<std::vector<kz::Vec2>> pieces; // plan vertices of each remaining piece
};

TEST(Trim, LinesAndPolylines) {
    const kz::Entity wall1 = line(3, -5, 3, 5, 2), wall2 = line(7, -5, 7, 5, 3);
    const kz::Entity subject = line(0, 0, 10, 0, 1);
    // The pick names the part to remove, bounded by the nearest cuts on either side or by an end.
    // An empty list with changed true, as in "both ends on cuts", means that nothing of the entity
    // remains. A closed polyline opens into one piece that runs from the cut after the pick, past
    // the closing vertex, to the cut before it: cuts at x = 3 and 7 give a piece starting at (7,0)
    // and ending at (3,0).
    const TrimCase cases[] = {
        {"middle between two edges", subject, {wall1, wall2}, {5, 0}, true, {{{0, 0}, {3, 0}}, {{7, 0}, {10, 0}}}},
        {"end part past the last cut", subject, {wall1, wall2}, {9, 0}, true, {{{0, 0}, {7, 0}}}},
        {"start part before the first cut", subject, {wall1}, {1, 0}, true, {{{3, 0}, {10, 0}}}},
        {"both ends on cuts", line(3, 0, 7, 0, 1), {wall1, wall2}, {5, 0}, true, {}},
        {"no cut", subject, {line(0, 3, 10, 3, 4)}, {5, 0}, false, {{{0, 0}, {10, 0}}}},
        {"the entity itself is no edge", subject, {subject}, {5, 0}, false, {{{0, 0}, {10, 0}}}},
        // The only cut lies at the picked point: there is nothing between two cuts to cut off.
        {"every cut at the pick", subject, {line(5, -5, 5, 5, 5)}, {5, 0}, false, {{{0, 0}, {10, 0}}}},
        {"open polyline across a vertex",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 1),
         {line(5, -1, 5, 1, 2), line(9, 5, 11, 5, 3)},
         {10, 1},
         true,
         {{{0, 0}, {5, 0}}, {{10, 5}, {10, 10}}}},
        // A polyline vertex on an edge cuts there twice; duplicates change nothing.
        {"edge through a polyline vertex",
         polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false, 1),
         {line(5, -1, 5, 1, 2)},
         {8, 0},
         true,
         {{{0, 0}, {5, 0}}}},
        {"closed polyline between two cuts",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 1),
         {line(3, -1, 3, 1, 2), line(7, -1, 7, 1, 3)},
         {5, 0},
         true,
         {{{7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 0}}}},
        {"closed polyline, pick across the closing vertex",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 1),
         {line(3, -1, 3, 1, 2), line(-1, 5, 1, 5, 3)},
         {0, 1},
         true,
         {{{3, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}}},
        {"closed polyline, every cut at the pick",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 1),
         {line(5, -1, 5, 1, 2)},
         {5, 0},
         false,
         {{{0, 0}, {10, 0}, {10, 10}}}},
        // One cut place cannot open a loop into a piece.
        {"closed polyline, single cut",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 1),
         {line(5, -1, 5, 1, 2)},
         {10, 5},
         false,
         {{{0, 0}, {10, 0}, {10, 10}}}},
    };
    for (const TrimCase& c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes the flag fails
        // the row.
        bool changed = !c.changed;
        const std::vector<kz::Entity> out = kz::trimEntity(c.e, c.edges, c.pick, changed);
        EXPECT_EQ(changed, c.changed) << c.what;
        ASSERT_EQ(out.size(), c.pieces.size()) << c.what;
        for (size_t i = 0; i < out.size(); ++i) {
            // Pieces of a line stay lines, while pieces of a polyline are polylines even when two
            // vertices are left.
            EXPECT_EQ(out[i].type, c.e.type == kz::EntLine ? kz::EntLine : kz::EntPolyline) << c.what;
            // An untouched closed polyline is returned still closed, so openness can be required
            // of trimmed pieces alone.
            if (changed) {
                EXPECT_FALSE(out[i].closed) << c.what;
            }
            ASSERT_EQ(out[i].vertices.size(), c.pieces[i].size()) << c.what << " piece " << i;
            for (size_t k = 0; k < c.pieces[i].size(); ++k) {
                EXPECT_NEAR(out[i].vertices[k].x, c.pieces[i][k].x, 1e-9) << c.what << " piece " << i;
                EXPECT_NEAR(out[i].vertices[k].y, c.pieces[i][k].y, 1e-9) << c.what << " piece " << i;
            }
        }
    }
}

TEST(Trim, PiecesKeepAttributesAndElevations) {
    kz::Entity e = polyline({{0, 0, 100}, {10, 0, 110}}, false, 1);
    e.layer = "CERCA";
    e.color = 3;
    e.linetype = "TRACEJADA";
    bool changed = false;
    // The cut at x = 4 lies 0.4 of the way up a climb of 10, so the new end must take elevation
    // 100 + 4 = 104. The pick at x = 8 removes the upper part, and the piece left keeps the id as
    // well as the look.
    const std::vector<kz::Entity> out = kz::trimEntity(e, {line(4, -1, 4, 1, 2)}, {8, 0}, changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].layer, "CERCA");
    EXPECT_EQ(out[0].color, 3);
    EXPECT_EQ(out[0].linetype, "TRACEJADA");
    EXPECT_EQ(out[0].id, 1);
    ASSERT_EQ(out[0].vertices.size(), 2u);
    EXPECT_NEAR(out[0].vertices[1].z, 104, 1e-12);
}

TEST(Trim, CirclesAndArcs) {
    bool changed = false;
    // Tangent line: one cut, the circle stays.
    std::vector<kz::Entity> out = kz::trimEntity(circle(0, 0, 5, 1), {line(-10, 5, 10, 5, 2)}, {0, -5}, changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(changed);
    EXPECT_EQ(out[0].type, kz::EntCircle);

    // A vertical line crossing twice, picked on the right: the left part remains.
    out = kz::trimEntity(circle(0, 0, 5, 1), {line(3, -10, 3, 10, 2)}, {5, 0}, changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(changed);
    EXPECT_EQ(out[0].type, kz::EntArc);
    // The line x = 3 meets the circle at (3,4) and (3,-4). The arc that remains starts at the
    // upper point and turns counter-clockwise through 180 degrees to the lower one, hence the end
    // at a full turn minus a.
    const double a = std::atan2(4.0, 3.0);
    EXPECT_NEAR(out[0].angle1, a, 1e-12);
    EXPECT_NEAR(out[0].angle2, 2 * kPi - a, 1e-12);

    // Two segments meeting on the circle cut at one place only: it stays a circle.
    out = kz::trimEntity(circle(0, 0, 5, 1), {polyline({{-5, 10, 0}, {0, 5, 0}, {5, 10, 0}}, false, 2)}, {0, -5},
                         changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(changed);
    EXPECT_EQ(out[0].type, kz::EntCircle);

    // Upper half arc cut at 60 and 120 degrees, picked at the top: two arcs remain.
    const kz::Entity upper = arc(0, 0, 2, 0, kPi, 1);
    // At x = 1 and x = -1 the circle of radius 2 is crossed at 60 and 120 degrees. Both lines also
    // pass its lower half, but those points are off the arc and must not count as cuts.
    out = kz::trimEntity(upper, {line(1, -3, 1, 3, 2), line(-1, -3, -1, 3, 3)}, {0, 2}, changed);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(changed);
    EXPECT_NEAR(out[0].angle1, 0, 1e-12);
    EXPECT_NEAR(out[0].angle2, kPi / 3, 1e-12);
    EXPECT_NEAR(out[1].angle1, 2 * kPi / 3, 1e-12);
    EXPECT_NEAR(out[1].angle2, kPi, 1e-12);
    // Picked near its start: only the part after the first cut remains.
    out = kz::trimEntity(upper, {line(1, -3, 1, 3, 2)}, {2, 0.1}, changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].angle1, kPi / 3, 1e-12);
    EXPECT_NEAR(out[0].angle2, kPi, 1e-12);
    // Only cut at the pick itself: the arc stays.
    out = kz::trimEntity(upper, {line(0, -3, 0, 3, 2)}, {0, 2}, changed);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(changed);
    // Compared exactly, because an arc that is not trimmed should come back with its angles
    // untouched.
    EXPECT_EQ(out[0].angle2, kPi);
}

TEST(Extend, Table) {
    struct Case {
        const char* what;
        kz::Entity e;
        std::vector<kz::Entity> boundaries;
        kz::Vec2 pick;
        bool ok;
        std::vector<kz::Vec2> vertices;
    };
    const kz::Entity wallNear = line(12, -5, 12, 5, 2), wallFar = line(15, -5, 15, 5, 3);
    const kz::Entity wallBehind = line(-3, -5, -3, 5, 4);
    // The end nearer the pick moves, and it moves outward to the closest crossing whatever the
    // order of the boundaries: the wall at 15 is listed first, yet the end stops at 12. Boundaries
    // themselves are not prolonged, so the one at x = 20 that starts at y = 1 is missed. A circle
    // about (20,0) of radius 4 stops the line at its near side, 16, and not at 24.
    const Case cases[] = {
        {"end nearer the pick, nearest boundary",
         line(0, 0, 10, 0, 1),
         {wallFar, wallNear},
         {9, 0},
         true,
         {{0, 0}, {12, 0}}},
        {"start nearer the pick", line(0, 0, 10, 0, 1), {wallBehind, wallNear}, {1, 0}, true, {{-3, 0}, {10, 0}}},
        {"boundary behind the end is never used", line(0, 0, 10, 0, 1), {wallBehind}, {9, 0}, false, {{0, 0}, {10, 0}}},
        {"boundary hit only when prolonged",
         line(0, 0, 10, 0, 1),
         {line(20, 1, 20, 5, 2)},
         {9, 0},
         false,
         {{0, 0}, {10, 0}}},
        {"circle boundary: first crossing ahead",
         line(0, 0, 10, 0, 1),
         {circle(20, 0, 4, 2)},
         {9, 0},
         true,
         {{0, 0}, {16, 0}}},
        {"open polyline, last segment",
         polyline({{0, 0, 5}, {10, 0, 6}, {10, 10, 7}}, false, 1),
         {line(0, 14, 20, 14, 2)},
         {10, 9},
         true,
         {{0, 0}, {10, 0}, {10, 14}}},
        {"closed polyline is not extended",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 1),
         {wallNear},
         {9, 0},
         false,
         {{0, 0}, {10, 0}, {10, 10}}},
        {"no boundaries", line(0, 0, 10, 0, 1), {}, {9, 0}, false, {{0, 0}, {10, 0}}},
        {"itself as boundary", line(0, 0, 10, 0, 1), {line(0, 0, 10, 0, 1)}, {9, 0}, false, {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        // extendEntity changes its argument, so a copy goes in and the row keeps the original for
        // the elevation check below.
        kz::Entity e = c.e;
        EXPECT_EQ(kz::extendEntity(e, c.boundaries, c.pick), c.ok) << c.what;
        ASSERT_EQ(e.vertices.size(), c.vertices.size()) << c.what;
        for (size_t i = 0; i < e.vertices.size(); ++i) {
            EXPECT_NEAR(e.vertices[i].x, c.vertices[i].x, 1e-9) << c.what;
            EXPECT_NEAR(e.vertices[i].y, c.vertices[i].y, 1e-9) << c.what;
            // The moved end keeps its own elevation. The polyline end at 7 stays 7 after growing
            // by 4, where following the slope of its segment would give 7.4.
            EXPECT_EQ(e.vertices[i].z, c.e.vertices[i].z) << c.what;
        }
    }
    kz::Entity a = arc(0, 0, 5, 0, 1, 1);
    EXPECT_FALSE(kz::extendEntity(a, {line(-10, 7, 10, 7, 2)}, {5, 0}));
}

TEST(Offset, CirclesLinesAndPolylines) {
    kz::Entity out;
    // The point picks the side and not the distance: (10,0) lies outside the circle, so the radius
    // grows to 5 + 2, and a point inside makes it shrink.
    ASSERT_TRUE(kz::offsetEntity(circle(0, 0, 5, 9), 2, {10, 0}, out));
    EXPECT_DOUBLE_EQ(out.radius, 7);
    // The result is a new entity, so it must not carry over the 9 of its source.
    EXPECT_EQ(out.id, 0);
    ASSERT_TRUE(kz::offsetEntity(arc(0, 0, 5, 0, 1), 2, {1, 0}, out));
    EXPECT_DOUBLE_EQ(out.radius, 3);
    EXPECT_FALSE(kz::offsetEntity(circle(0, 0, 5), 6, {1, 0}, out));
    // Shrinking by the full radius would leave a circle of radius 0, which is refused just like
    // the negative radius above.
    EXPECT_FALSE(kz::offsetEntity(circle(0, 0, 5), 5, {1, 0}, out));

    // The side point is 1 below the line, yet the copy lies 3 below it, because the distance comes
    // from the argument.
    ASSERT_TRUE(kz::offsetEntity(line(0, 0, 10, 0), 3, {5, -1}, out));
    EXPECT_EQ(out.vertices[0], (kz::Vec3{0, -3, 0}));
    EXPECT_EQ(out.vertices[1], (kz::Vec3{10, -3, 0}));

    // Closed rectangle outward: four vertices, mitred corners, elevations kept.
    kz::Entity rect = polyline({{0, 0, 1}, {10, 0, 2}, {10, 5, 3}, {0, 5, 4}}, true);
    ASSERT_TRUE(kz::offsetEntity(rect, 1, {5, -3}, out));
    ASSERT_EQ(out.vertices.size(), 4u);
    // Both edges at a corner move out by 1 and are joined where they meet, so (0,0) becomes
    // (-1,-1) and not a point 1 away. Elevations are carried over vertex by vertex.
    const kz::Vec3 want[] = {{-1, -1, 1}, {11, -1, 2}, {11, 6, 3}, {-1, 6, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.vertices[i].x, want[i].x, 1e-12) << i;
        EXPECT_NEAR(out.vertices[i].y, want[i].y, 1e-12) << i;
        EXPECT_EQ(out.vertices[i].z, want[i].z) << i;
    }
    EXPECT_TRUE(out.closed);
    // Inward by 1 from a point inside.
    ASSERT_TRUE(kz::offsetEntity(rect, 1, {5, 2.5}, out));
    EXPECT_NEAR(out.vertices[0].x, 1, 1e-12);
    EXPECT_NEAR(out.vertices[0].y, 1, 1e-12);

    // Open polyline with a collinear vertex: the parallel case keeps the moved start.
    ASSERT_TRUE(kz::offsetEntity(polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false), 2, {5, 5}, out));
    // The point (5,5) lies above the horizontal part and left of the vertical one, so these move
    // to y = 2 and x = 8 and meet at (8,2). The two free ends shift square to their own segments.
    const kz::Vec2 open[] = {{0, 2}, {5, 2}, {8, 2}, {8, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.vertices[i].x, open[i].x, 1e-12) << i;
        EXPECT_NEAR(out.vertices[i].y, open[i].y, 1e-12) << i;
    }

    kz::Entity single = polyline({{1, 1, 0}}, false);
    // One vertex gives no direction to offset along, and a text has no outline here, so both calls
    // must report failure.
    EXPECT_FALSE(kz::offsetEntity(single, 1, {0, 0}, out));
    kz::Entity text = kz::makeEntity(kz::EntText, "0");
    text.vertices = {{0, 0, 0}};
    EXPECT_FALSE(kz::offsetEntity(text, 1, {0, 0}, out));
}

TEST(Explode, PolylineIntoLines) {
    kz::Entity p = polyline({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}}, true, 7);
    p.layer = "LOTE";
    p.color = 5;
    p.lineweight = 50;
    p.group = 3;
    p.linetype = "TRACEJADA";
    p.linetypeScale = 2;
    p.text = "not carried";
    const std::vector<kz::Entity> lines = kz::explodeEntity(p);
    // Three vertices give three lines because the polyline is closed; the extra one is the closing
    // segment, checked below to run from the last vertex back to the first with both elevations.
    ASSERT_EQ(lines.size(), 3u);
    for (const kz::Entity& l : lines) {
        EXPECT_EQ(l.type, kz::EntLine);
        EXPECT_EQ(l.layer, "LOTE");
        EXPECT_EQ(l.color, 5);
        EXPECT_EQ(l.lineweight, 50) << "the pieces keep the look of the polyline";
        EXPECT_EQ(l.group, 3);
        EXPECT_EQ(l.linetype, "TRACEJADA");
        EXPECT_EQ(l.linetypeScale, 2);
        EXPECT_TRUE(l.text.empty());
        // One polyline turns into several lines, so none of them may claim its id of 7.
        EXPECT_EQ(l.id, 0);
    }
    EXPECT_EQ(lines[2].vertices[0], (kz::Vec3{10, 10, 3}));
    EXPECT_EQ(lines[2].vertices[1], (kz::Vec3{0, 0, 1}));
    // A line has no smaller parts, and the empty list tells the caller that there is nothing to
    // replace it with.
    EXPECT_TRUE(kz::explodeEntity(line(0, 0, 1, 1)).empty());
}

} // namespace
