/*
 * Checks fillets and chamfers on small drawings whose answers can be worked out by hand. The
 * helpers build entities and options, and the tests hand these to cornerBetween for two objects or
 * to cornerWithinPolyline for two picked segments of one polyline; both report through a
 * CornerResult that lists replaced entities apart from added ones. cornerAtVertex and
 * cornerAllVertices instead edit the polyline they are given, so those tests pass copies or
 * throwaway entities. Failures come back as a false return with a message, and the tests compare
 * that message word for word. The tests share helpers but no variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/edit/corner.h"

namespace {

using kz::CornerOptions;
using kz::CornerResult;
using kz::Entity;
using kz::Vec2;
using kz::Vec3;

constexpr double kPi = 3.141592653589793;

// The id matters in the tests of two objects: cornerBetween names a replaced entity by it, so the
// two lines of a case carry different ids.
Entity line(Vec3 a, Vec3 b, int32_t id) {
    Entity e = kz::makeEntity(kz::EntLine, "0");
    e.vertices = {a, b};
    e.id = id;
    return e;
}

Entity polyline(std::vector<Vec3> v, bool closed, int32_t id = 1) {
    Entity e = kz::makeEntity(kz::EntPolyline, "0");
    e.vertices = std::move(v);
    e.closed = closed;
    e.id = id;
    return e;
}

// A radius of 0 asks for a sharp corner: both ends move to the meeting point and no arc is added.
// The chamfer flag stays at its default, which has to be false for the worked table to reach its
// arc branch.
CornerOptions fillet(double r, bool trim = true) {
    CornerOptions o;
    o.radius = r;
    o.trim = trim;
    return o;
}

CornerOptions chamfer(double d1, double d2) {
    CornerOptions o;
    o.chamfer = true;
    o.dist1 = d1;
    o.dist2 = d2;
    return o;
}

// The length runs along the first object and the angle, in radians, is measured from that object.
// Length 1 at kPi / 4 on a right-angled corner cuts 1 * tan(45 degrees) = 1 off the second object,
// the same segment as chamfer(1, 1).
CornerOptions chamferByAngle(double length, double angle) {
    CornerOptions o = chamfer(0, 0);
    o.byAngle = true;
    o.length = length;
    o.angle = angle;
    return o;
}

// Compares in plan and includes the tolerance itself; elevations need a check of their own, since
// callers drop z through xy().
bool near(Vec2 a, Vec2 b, double tol = 1e-9) { return kz::distance(a, b) <= tol; }

// Independent check of a fillet arc: tangent to both kept lines at its ends, of the asked radius.
void expectTangentArc(const Entity& arc, Vec2 z, Vec2 dir1, Vec2 dir2, double r) {
    // A fatal assertion leaves this helper but not the test that called it. It has to come first,
    // because the lines below read a centre, a radius and angles that mean nothing for another
    // type.
    ASSERT_EQ(arc.type, kz::EntArc);
    const Vec2 c = arc.vertices[0].xy();
    EXPECT_NEAR(arc.radius, r, 1e-12);
    // Both directions must have length 1, or the cross product is no longer a distance. For the
    // fillet of 1, c - z is (11,1) - (12,0) = (-1,1), and its cross product with (-1,0) is -1,
    // whose absolute value is the radius.
    for (Vec2 dir : {dir1, dir2}) {
        // Distance from the centre to the infinite line through z along dir is the radius.
        EXPECT_NEAR(std::fabs(kz::cross(dir, c - z)), r, 1e-9);
    }
    const Vec2 s = c + Vec2{std::cos(arc.angle1), std::sin(arc.angle1)} * r;
    const Vec2 e = c + Vec2{std::cos(arc.angle2), std::sin(arc.angle2)} * r;
    // Each end touches one of the lines, and the sweep is the smaller one.
    const bool onLines = (std::fabs(kz::cross(dir1, s - z)) < 1e-9 && std::fabs(kz::cross(dir2, e - z)) < 1e-9) ||
        (std::fabs(kz::cross(dir2, s - z)) < 1e-9 && std::fabs(kz::cross(dir1, e - z)) < 1e-9);
    // Either pairing of ends and lines is accepted, because an arc runs counter-clockwise from
    // angle1 to angle2 and so may start on the second line.
    EXPECT_TRUE(onLines);
    // Adding two full turns keeps the argument of fmod positive when the arc passes angle 0. From
    // 3 * kPi / 2 to 0 the difference is -3 * kPi / 2, which becomes 5 * kPi / 2 and then a sweep
    // of kPi / 2.
    double sweep = std::fmod(arc.angle2 - arc.angle1 + 4 * kPi, 2 * kPi);
    EXPECT_LE(sweep, kPi);
}

// The worked examples of a horizontal line (0,0)-(10,0) and a vertical one (12,2)-(12,10).
TEST(CornerBetween, WorkedExamplesOfTwoLines) {
    struct Case {
        const char* what;
        CornerOptions options;
        bool ok;
        std::string error;
        Vec2 end1, end2; // the moved ends (trim on)
        Vec2 segA, segB; // the chamfer segment, when one
    };
    // The prolonged lines meet at (12,0), which leaves 12 units to the far end of the first and 10
    // to the far end of the second. In a right angle a fillet takes its radius off both, so 10
    // just fits and 11 overruns the second line; a chamfer distance of 13 overruns the first.
    const Case cases[] = {
        {"fillet 1", fillet(1), true, "", {11, 0}, {12, 1}, {}, {}},
        {"fillet 10 fits", fillet(10), true, "", {2, 0}, {12, 10}, {}, {}},
        {"fillet 11 too large", fillet(11), false, "raio grande demais para os objetos", {}, {}, {}, {}},
        {"sharp", fillet(0), true, "", {12, 0}, {12, 0}, {}, {}},
        {"chamfer 1 3", chamfer(1, 3), true, "", {11, 0}, {12, 3}, {11, 0}, {12, 3}},
        {"chamfer by angle", chamferByAngle(1, kPi / 4), true, "", {11, 0}, {12, 1}, {11, 0}, {12, 1}},
        {"chamfer too long", chamfer(13, 1), false, "distancia do chanfro maior que o objeto", {}, {}, {}, {}},
        // A chamfer leaving at 120 degrees from the first object would cross it behind the corner.
        {"angle past the corner",
         chamferByAngle(1, 2 * kPi / 3),
         false,
         "o angulo do chanfro nao encontra o segundo objeto",
         {},
         {},
         {},
         {}},
    };
    // The lines do not touch: the corner lies 2 past the end of one and 2 below the start of the
    // other. An end may therefore be lengthened as well as cut, as with fillet 1, which moves
    // (10,0) out to (11,0).
    const Entity a = line({0, 0, 0}, {10, 0, 0}, 1), b = line({12, 2, 0}, {12, 10, 0}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CornerResult r;
        std::string error;
        ASSERT_EQ(kz::cornerBetween(a, {5, 0}, b, {12, 6}, c.options, r, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
            // A refused corner must leave the result empty, so that a caller applying it
            // regardless changes nothing.
            EXPECT_TRUE(r.changed.empty() && r.added.empty());
            continue;
        }
        // Replacements come in argument order as pairs of id and entity. Fatal, since the indexing
        // below needs both of them.
        ASSERT_EQ(r.changed.size(), 2u);
        EXPECT_EQ(r.changed[0].first, 1);
        EXPECT_TRUE(near(r.changed[0].second.vertices[1].xy(), c.end1));
        // The far end must stay put; checking the moved end alone would let a shifted line
        // through.
        EXPECT_TRUE(near(r.changed[0].second.vertices[0].xy(), {0, 0}));
        EXPECT_TRUE(near(r.changed[1].second.vertices[0].xy(), c.end2));
        if (c.options.chamfer) {
            ASSERT_EQ(r.added.size(), 1u);
            EXPECT_TRUE(near(r.added[0].vertices[0].xy(), c.segA));
            EXPECT_TRUE(near(r.added[0].vertices[1].xy(), c.segB));
        } else if (c.options.radius > 0) {
            ASSERT_EQ(r.added.size(), 1u);
            // The directions point away from the corner along the kept parts: left on the first
            // line, up on the second.
            expectTangentArc(r.added[0], {12, 0}, {-1, 0}, {0, 1}, c.options.radius);
        } else {
            EXPECT_TRUE(r.added.empty());
        }
    }
}

TEST(CornerBetween, FilletOfOneHasItsDocumentedArc) {
    // The centre is the corner (12,0) moved by the radius along both kept directions, giving
    // (11,1). From there the tangent point (11,0) lies straight down at 3 * kPi / 2 and (12,1)
    // lies at angle 0.
    const Entity a = line({0, 0, 0}, {10, 0, 0}, 1), b = line({12, 2, 0}, {12, 10, 0}, 2);
    CornerResult r;
    std::string error;
    ASSERT_TRUE(kz::cornerBetween(a, {5, 0}, b, {12, 6}, fillet(1), r, error));
    const Entity& arc = r.added.at(0);
    EXPECT_TRUE(near(arc.vertices[0].xy(), {11, 1}));
    EXPECT_NEAR(arc.angle1, 3 * kPi / 2, 1e-9);
    // Shifting by half a turn before and after fmod folds the angle around zero, so an end angle
    // given as 0 or as 2 * kPi passes alike.
    EXPECT_NEAR(std::fmod(arc.angle2 + kPi, 2 * kPi) - kPi, 0, 1e-9);

    CornerResult kept;
    ASSERT_TRUE(kz::cornerBetween(a, {5, 0}, b, {12, 6}, fillet(1, false), kept, error));
    EXPECT_TRUE(kept.changed.empty()) << "trim off leaves both lines";
    EXPECT_EQ(kept.added.size(), 1u);
}

TEST(CornerBetween, CrossingLinesKeepThePickedArms) {
    const Entity a = line({-10, 0, 0}, {10, 0, 0}, 1), b = line({0, -10, 0}, {0, 10, 0}, 2);
    for (double sx : {-1.0, 1.0}) {
        for (double sy : {-1.0, 1.0}) {
            CornerResult r;
            std::string error;
            // The pick tells which arm survives where the lines cross. With sx = 1 the pick (5,0)
            // keeps the right arm, so vertex 0 moves from (-10,0) to (1,0); with sx = -1 vertex 1
            // moves to (-1,0) instead.
            ASSERT_TRUE(kz::cornerBetween(a, {5 * sx, 0}, b, {0, 5 * sy}, fillet(1), r, error));
            EXPECT_TRUE(near(r.changed[0].second.vertices[sx > 0 ? 0 : 1].xy(), {sx, 0}));
            EXPECT_TRUE(near(r.changed[1].second.vertices[sy > 0 ? 0 : 1].xy(), {0, sy}));
            EXPECT_TRUE(near(r.added[0].vertices[0].xy(), {sx, sy}));
            expectTangentArc(r.added[0], {0, 0}, {sx, 0}, {0, sy}, 1);
        }
    }
}

TEST(CornerBetween, FailuresNameTheirReason) {
    struct Case {
        const char* what;
        Entity first, second;
        Vec2 pick1, pick2;
        std::string error;
    };
    // Most rows differ from a valid corner in one respect. In "behind the inner vertex" the line x
    // = 20 meets the prolonged first segment at (20,0), beyond vertex 1 and away from the free end
    // at (0,0). In the last row the pick asks for the part beyond (12,0), which the first line,
    // ending at x = 10, does not have.
    const Case cases[] = {
        {"parallel",
         line({0, 0, 0}, {10, 0, 0}, 1),
         line({0, 2, 0}, {10, 2, 0}, 2),
         {5, 0},
         {5, 2},
         "linhas paralelas"},
        {"collinear",
         line({0, 0, 0}, {10, 0, 0}, 1),
         line({5, 0, 0}, {20, 0, 0}, 2),
         {2, 0},
         {15, 0},
         "linhas paralelas"},
        {"closed",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true, 1),
         line({5, -5, 0}, {5, 5, 0}, 2),
         {5, 0},
         {5, 3},
         "polilinha fechada: clique dois segmentos vizinhos da mesma polilinha"},
        {"middle segment",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, false, 1),
         line({5, -5, 0}, {15, 20, 0}, 2),
         {10, 5},
         {5, -5},
         "clique o primeiro ou o ultimo segmento da polilinha (ou dois segmentos vizinhos dela)"},
        {"behind the inner vertex",
         polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 1),
         line({20, -5, 0}, {20, 5, 0}, 2),
         {5, 0},
         {20, 3},
         "a intersecao cai dentro do resto da polilinha"},
        {"picked side ends before the corner",
         line({0, 0, 0}, {10, 0, 0}, 1),
         line({12, 2, 0}, {12, 10, 0}, 2),
         {20, 0},
         {12, 6},
         "o lado clicado nao passa do canto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CornerResult r;
        std::string error;
        EXPECT_FALSE(kz::cornerBetween(c.first, c.pick1, c.second, c.pick2, fillet(1), r, error));
        EXPECT_EQ(error, c.error);
        // Guards the table itself: a row with an empty expected message would otherwise pass
        // against a failure that gives no reason.
        EXPECT_FALSE(error.empty());
    }
}

TEST(CornerBetween, PolylineEndSegmentMovesItsEndVertex) {
    const Entity pl = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, 1);
    const Entity x5 = line({5, -5, 0}, {5, 5, 0}, 2);
    CornerResult r;
    std::string error;
    // The pick at x = 7 keeps the part to the right of the crossing at (5,0). The free end, vertex
    // 0, therefore moves forward to 5 + 1 = 6, while the inner vertex stays where it is.
    ASSERT_TRUE(kz::cornerBetween(pl, {7, 0}, x5, {5, 3}, chamfer(1, 1), r, error)) << error;
    const Entity& moved = r.changed[0].second;
    EXPECT_TRUE(near(moved.vertices[0].xy(), {6, 0}));
    EXPECT_TRUE(near(moved.vertices[1].xy(), {10, 0}));
}

TEST(CornerBetween, ExtendedEndTakesTheSlopesElevation) {
    const Entity a = line({0, 0, 0}, {10, 0, 10}, 1), b = line({12, 2, 0}, {12, 10, 0}, 2);
    CornerResult r;
    std::string error;
    ASSERT_TRUE(kz::cornerBetween(a, {5, 0}, b, {12, 6}, fillet(0), r, error));
    // The first line climbs 1 per unit, so prolonging it from x = 10 to x = 12 must raise its end
    // from 10 to 12 rather than keep the old elevation.
    EXPECT_NEAR(r.changed[0].second.vertices[1].z, 12, 1e-9);
    EXPECT_NEAR(kz::elevationAlong({0, 0, 0}, {10, 0, 10}, {12, 0}), 12, 1e-12);
}

TEST(CornerWithinPolyline, NeighbouringSegmentsAndTheirFailures) {
    const Entity pl = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false);
    CornerResult r;
    std::string error;
    // Both picks fall on the first segment here; in the next call they fall on the first and the
    // third, which share no vertex.
    EXPECT_FALSE(kz::cornerWithinPolyline(pl, {5, 0}, {6, 0}, fillet(1), r, error));
    EXPECT_EQ(error, "clique dois segmentos diferentes");
    EXPECT_FALSE(kz::cornerWithinPolyline(pl, {5, 0}, {5, 10}, fillet(1), r, error));
    EXPECT_EQ(error, "os segmentos nao sao vizinhos");
    ASSERT_TRUE(kz::cornerWithinPolyline(pl, {5, 10}, {10, 5}, chamfer(1, 3), r, error));
    // The first pick lies on the segment after vertex 2, so its distance runs along it.
    const std::vector<Vec3>& v = r.changed.at(0).second.vertices;
    // The shared vertex (10,10) gives way to the two chamfer ends, so four vertices become five.
    // They are stored in polyline order, which puts the end of the second pick, 3 back at (10,7),
    // before the one at (9,10).
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(near(v[2].xy(), {10, 7}));
    EXPECT_TRUE(near(v[3].xy(), {9, 10}));
}

TEST(CornerAtVertex, FilletAndChamferOfTheWorkedPolyline) {
    const Entity pl = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false);
    std::string error;
    Entity f = pl;
    ASSERT_TRUE(kz::cornerAtVertex(f, 1, fillet(2), true, error));
    // Points from (8,0) to (10,2) on the circle about (8,2), turning counter-clockwise.
    ASSERT_GE(f.vertices.size(), 6u);
    EXPECT_TRUE(near(f.vertices[1].xy(), {8, 0}));
    // The fillet replaces one vertex by m + 1 arc points, so four vertices become 4 + m. The arc
    // then occupies indices 1 to 1 + m.
    const size_t m = f.vertices.size() - 4;
    EXPECT_TRUE(near(f.vertices[1 + m].xy(), {10, 2}));
    EXPECT_EQ(m, 18u) << "a quarter turn in chords of at most 5 degrees";
    for (size_t j = 1; j <= 1 + m; ++j) EXPECT_NEAR(kz::distance(f.vertices[j].xy(), {8, 2}), 2, 1e-9);
    // A positive cross product of successive spokes means that the points advance
    // counter-clockwise, without doubling back.
    for (size_t j = 1; j < 1 + m; ++j)
        EXPECT_GT(kz::cross(f.vertices[j].xy() - Vec2{8, 2}, f.vertices[j + 1].xy() - Vec2{8, 2}), 0);

    struct Case {
        bool firstIsPrevious;
        Vec2 p, q;
    };
    // The flag says which neighbour dist1 belongs to. When true, 1 is cut from the previous
    // segment and 3 from the next, giving (9,0) and (10,3); when false the distances swap, giving
    // (7,0) and (10,1).
    for (const Case& c : {Case{true, {9, 0}, {10, 3}}, Case{false, {7, 0}, {10, 1}}}) {
        Entity ch = pl;
        ASSERT_TRUE(kz::cornerAtVertex(ch, 1, chamfer(1, 3), c.firstIsPrevious, error));
        ASSERT_EQ(ch.vertices.size(), 5u);
        EXPECT_TRUE(near(ch.vertices[1].xy(), c.p));
        EXPECT_TRUE(near(ch.vertices[2].xy(), c.q));
    }
}

TEST(CornerAtVertex, ChordCountFollowsTheSweepOnly) {
    struct Case {
        double turnDegrees; // sweep of the fillet arc
        size_t chords;
    };
    // The count is the turn divided by 5 degrees, rounded up: 87 / 5 = 17.4 gives 18, 12 / 5 = 2.4
    // gives 3, and 9 / 5 = 1.8 gives 2. Both radii must yield the same number.
    for (const Case& c : {Case{87, 18}, Case{12, 3}, Case{9, 2}}) {
        for (double radius : {0.5, 3.0}) {
            const double a = c.turnDegrees * kPi / 180;
            Entity pl = polyline({{-100, 0, 0}, {0, 0, 0}, {100 * std::cos(a), 100 * std::sin(a), 0}}, false);
            std::string error;
            ASSERT_TRUE(kz::cornerAtVertex(pl, 1, fillet(radius), true, error)) << error;
            // One of three vertices is replaced by chords + 1 points, so the size is 3 + chords.
            EXPECT_EQ(pl.vertices.size() - 3, c.chords) << c.turnDegrees << " at radius " << radius;
        }
    }
}

TEST(CornerAtVertex, FailuresAndElevations) {
    std::string error;
    Entity repeated = polyline({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    EXPECT_FALSE(kz::cornerAtVertex(repeated, 1, fillet(1), true, error));
    EXPECT_EQ(error, "vertice repetido");
    Entity straight = polyline({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false);
    EXPECT_FALSE(kz::cornerAtVertex(straight, 1, fillet(1), true, error));
    EXPECT_EQ(error, "segmentos alinhados");
    EXPECT_FALSE(kz::cornerAtVertex(straight, 0, fillet(1), true, error));
    EXPECT_EQ(error, "ponta da polilinha");
    Entity peak = polyline({{0, 0, 0}, {10, 0, 10}, {10, 10, 0}}, false);
    ASSERT_TRUE(kz::cornerAtVertex(peak, 1, chamfer(2, 2), true, error));
    // Both legs drop 10 over 10 units of plan, so cutting 2 away from the peak lands at elevation
    // 8 on either side.
    EXPECT_NEAR(peak.vertices[1].z, 8, 1e-9);
    EXPECT_NEAR(peak.vertices[2].z, 8, 1e-9);
    Entity exact = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    // The first distance equals the whole previous segment, so its cut point falls on (0,0).
    // Without the merge the polyline would hold that point twice and have four vertices.
    ASSERT_TRUE(kz::cornerAtVertex(exact, 1, chamfer(10, 1), true, error));
    EXPECT_EQ(exact.vertices.size(), 3u) << "a point on the neighbour merges with it";
    Entity behind = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    EXPECT_FALSE(kz::cornerAtVertex(behind, 1, chamferByAngle(1, 2 * kPi / 3), true, error));
    EXPECT_EQ(error, "o angulo do chanfro nao encontra o segundo objeto");
}

TEST(CornerAllVertices, SquaresAndOpenPolylines) {
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    int32_t failed = 0;
    Entity big = polyline(square, true);
    // Two fillets of 6 on one side would need 12 of its 10 units, so neighbouring corners exclude
    // each other and two of the four are refused. The return value counts the corners done, and
    // failed counts the refused ones.
    EXPECT_EQ(kz::cornerAllVertices(big, fillet(6), failed), 2);
    EXPECT_EQ(failed, 2);
    Entity small = polyline(square, true);
    EXPECT_EQ(kz::cornerAllVertices(small, fillet(2), failed), 4);
    // The earlier call left 2 in this variable, so the count must be set afresh and not added to.
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(small.closed);
    Entity cut = polyline(square, true);
    EXPECT_EQ(kz::cornerAllVertices(cut, chamfer(1, 1), failed), 4);
    EXPECT_EQ(cut.vertices.size(), 8u);
    Entity open = polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
    // The two ends of an open polyline are no corners, which leaves the middle vertex; splitting
    // it in two turns three vertices into four.
    EXPECT_EQ(kz::cornerAllVertices(open, chamfer(1, 1), failed), 1);
    EXPECT_EQ(open.vertices.size(), 4u);
}

} // namespace
