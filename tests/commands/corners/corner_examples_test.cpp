/*
 * Runs a table of corners through ed->makeCorner, which works out a result and leaves applying it
 * to the caller. For each case the loop empties the drawing, adds one or two objects, passes their
 * ids with the two pick points, and compares either the error text or the moved vertices and the
 * added arc or line. The picks matter as much as the shapes: they decide which arm of a line, or
 * which segment of a polyline, takes part in the corner. A case with a single object uses its id
 * twice.
 */
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/geometry/edit/corner.h"
#include "tests/commands/edit/edit_fixture.h"

namespace kztest {
namespace {

using kz::Vec2;
using kz::Vec3;

constexpr double kPi = 3.141592653589793;

// Radius 0 asks for a sharp corner, and then both ends are moved to the intersection even when
// trim is false.
kz::CornerOptions fillet(double r, bool trim = true) {
    kz::CornerOptions o;
    o.radius = r;
    o.trim = trim;
    return o;
}

// The first distance goes with the first pick, not with the first object drawn, so swapping the
// picks swaps the distances.
kz::CornerOptions chamfer(double d1, double d2) {
    kz::CornerOptions o;
    o.chamfer = true;
    o.dist1 = d1;
    o.dist2 = d2;
    return o;
}

// The angle is in radians here, unlike the degrees typed in the command. Both distances are set to
// 0, so a correct cut can only come from the length and the angle.
kz::CornerOptions chamferByAngle(double length, double angle) {
    kz::CornerOptions o = chamfer(0, 0);
    o.byAngle = true;
    o.length = length;
    o.angle = angle;
    return o;
}

// A line or polyline of a case, kept free of heap members so that the table is plain data.
struct Object {
    // Four is the longest polyline in the table; enlarge the array before adding a longer one,
    // because pl fills it by index.
    Vec3 v[4] = {};
    size_t n = 0; // 0: no object
    bool polyline = false;
    bool closed = false;
};

Object ln(Vec3 a, Vec3 b) { return {{a, b}, 2, false, false}; }

Object pl(std::initializer_list<Vec3> vertices, bool closed = false) {
    Object o{{}, 0, true, closed};
    for (Vec3 p : vertices) o.v[o.n++] = p;
    return o;
}

class CornerExamples : public EditSession {};

// Every worked corner between two objects, or two segments of one polyline, through the editor.
TEST_F(CornerExamples, WorkedExamplesAsOneTable) {
    // The first index picks an entry of the result's changed list, where the first object comes
    // before the second; the other picks a vertex in its new shape. Vertices not listed are not
    // checked.
    struct Moved {
        size_t changed, vertex;
        Vec3 to;
    };
    struct Case {
        const char* what;
        Object first, second; // no second vertices: both picks on the first object
        Vec2 pick1, pick2;
        kz::CornerOptions options;
        std::string error; // "" success
        std::vector<Moved> moved;
        int32_t addedType;      // -1 nothing added
        Vec2 added1, added2;    // a line's ends; an arc's centre (added2 unused)
        size_t vertexCount = 0; // of the first changed object, when not 0
    };
    // With the vertical line below, the corner lies at (12,0). A fillet of 10 just fits, touching
    // at (2,0) and at the very end (12,10), while 11 would need (12,11). A chamfer of length 1
    // starts at (11,0): at 45 degrees it meets the vertical line at (12,1), but at 120 degrees it
    // leans away and never meets it, since the corner is already a right angle.
    const Object horizontal = ln({0, 0, 0}, {10, 0, 0});
    const Object vertical = ln({12, 2, 0}, {12, 10, 0});
    // Picked at (7,0) against the line x = 5, the part to the right is kept, so the free end moves
    // to (6,0). Against x = 20 the first segment would have to run on past (10,0), where the
    // polyline already turns, and the corner is refused.
    const Object openL = pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Rounding the vertex (10,0) with radius 2 replaces it by 19 points from (8,0) to (10,2), so 4
    // - 1 + 19 = 22 vertices. A chamfer replaces it by two, giving 5; with distances 1 and 3 the
    // new vertices are (9,0) and (10,3), or (7,0) and (10,1) when the other segment is picked
    // first.
    const Object openU = pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const Object none{};
    // In the crossing cases the picked arm survives: picks at (5,0) and (0,5) move the far ends,
    // vertex 0 of each line, to (1,0) and (0,1), while picks on the opposite arms move vertex 1.
    // Elevations follow the slope of the segment: a line rising 10 over 10 reaches 12 when
    // extended to x = 12, and a cut 2 back from a peak at 10 lies at 8. Overlapping lines on one
    // axis count as parallel.
    const Case cases[] = {
        {"X, picked arms",
         ln({-10, 0, 0}, {10, 0, 0}),
         ln({0, -10, 0}, {0, 10, 0}),
         {5, 0},
         {0, 5},
         fillet(1),
         "",
         {{0, 0, {1, 0, 0}}, {1, 0, {0, 1, 0}}},
         kz::EntArc,
         {1, 1},
         {}},
        {"X, opposite arms",
         ln({-10, 0, 0}, {10, 0, 0}),
         ln({0, -10, 0}, {0, 10, 0}),
         {-5, 0},
         {0, -5},
         fillet(1),
         "",
         {{0, 1, {-1, 0, 0}}, {1, 1, {0, -1, 0}}},
         kz::EntArc,
         {-1, -1},
         {}},
        {"L with a gap, sharp even untrimmed",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         fillet(0, false),
         "",
         {{0, 1, {12, 0, 0}}, {1, 0, {12, 0, 0}}},
         -1,
         {},
         {}},
        {"fillet 1",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         fillet(1),
         "",
         {{0, 1, {11, 0, 0}}, {1, 0, {12, 1, 0}}},
         kz::EntArc,
         {11, 1},
         {}},
        {"fillet 1 untrimmed",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         fillet(1, false),
         "",
         {},
         kz::EntArc,
         {11, 1},
         {}},
        {"fillet 10 fits",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         fillet(10),
         "",
         {{0, 1, {2, 0, 0}}, {1, 0, {12, 10, 0}}},
         kz::EntArc,
         {2, 10},
         {}},
        {"fillet 11",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         fillet(11),
         "raio grande demais para os objetos",
         {},
         -1,
         {},
         {}},
        {"chamfer 1 and 3",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         chamfer(1, 3),
         "",
         {{0, 1, {11, 0, 0}}, {1, 0, {12, 3, 0}}},
         kz::EntLine,
         {11, 0},
         {12, 3}},
        {"chamfer by angle 45",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         chamferByAngle(1, kPi / 4),
         "",
         {{0, 1, {11, 0, 0}}, {1, 0, {12, 1, 0}}},
         kz::EntLine,
         {11, 0},
         {12, 1}},
        {"chamfer by angle past the corner",
         horizontal,
         vertical,
         {5, 0},
         {12, 6},
         chamferByAngle(1, 2 * kPi / 3),
         "o angulo do chanfro nao encontra o segundo objeto",
         {},
         -1,
         {},
         {}},
        {"closed polyline and a line",
         pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true),
         ln({5, -5, 0}, {5, 5, 0}),
         {5, 0},
         {5, 3},
         fillet(1),
         "polilinha fechada: clique dois segmentos vizinhos da mesma polilinha",
         {},
         -1,
         {},
         {}},
        {"middle segment and a line",
         pl({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}),
         ln({5, -5, 0}, {15, 20, 0}),
         {10, 5},
         {5, -5},
         fillet(1),
         "clique o primeiro ou o ultimo segmento da polilinha (ou dois segmentos vizinhos dela)",
         {},
         -1,
         {},
         {}},
        {"polyline end and x = 5",
         openL,
         ln({5, -5, 0}, {5, 5, 0}),
         {7, 0},
         {5, 3},
         fillet(1),
         "",
         {{0, 0, {6, 0, 0}}, {0, 1, {10, 0, 0}}, {1, 0, {5, 1, 0}}},
         kz::EntArc,
         {6, 1},
         {}},
        {"polyline end and x = 20",
         openL,
         ln({20, -5, 0}, {20, 5, 0}),
         {5, 0},
         {20, 3},
         fillet(1),
         "a intersecao cai dentro do resto da polilinha",
         {},
         -1,
         {},
         {}},
        {"parallel",
         horizontal,
         ln({0, 2, 0}, {10, 2, 0}),
         {5, 0},
         {5, 2},
         fillet(1),
         "linhas paralelas",
         {},
         -1,
         {},
         {}},
        {"collinear overlap",
         horizontal,
         ln({5, 0, 0}, {20, 0, 0}),
         {2, 0},
         {15, 0},
         fillet(1),
         "linhas paralelas",
         {},
         -1,
         {},
         {}},
        {"extended end takes the slope's elevation",
         ln({0, 0, 0}, {10, 0, 10}),
         vertical,
         {5, 0},
         {12, 6},
         fillet(0),
         "",
         {{0, 1, {12, 0, 12}}},
         -1,
         {},
         {}},
        {"same line twice",
         horizontal,
         none,
         {2, 0},
         {8, 0},
         fillet(1),
         "selecione dois objetos diferentes",
         {},
         -1,
         {},
         {}},
        {"same segment twice",
         openU,
         none,
         {2, 0},
         {8, 0},
         fillet(1),
         "clique dois segmentos diferentes",
         {},
         -1,
         {},
         {}},
        {"segments not neighbours",
         openU,
         none,
         {5, 0},
         {5, 10},
         fillet(1),
         "os segmentos nao sao vizinhos",
         {},
         -1,
         {},
         {}},
        {"vertex fillet 2",
         openU,
         none,
         {5, 0},
         {10, 5},
         fillet(2),
         "",
         {{0, 0, {0, 0, 0}}, {0, 1, {8, 0, 0}}, {0, 19, {10, 2, 0}}, {0, 20, {10, 10, 0}}},
         -1,
         {},
         {},
         22},
        {"vertex chamfer, first the segment from (0,0)",
         openU,
         none,
         {5, 0},
         {10, 5},
         chamfer(1, 3),
         "",
         {{0, 1, {9, 0, 0}}, {0, 2, {10, 3, 0}}},
         -1,
         {},
         {},
         5},
        {"vertex chamfer, first the segment to (10,10)",
         openU,
         none,
         {10, 5},
         {5, 0},
         chamfer(1, 3),
         "",
         {{0, 1, {7, 0, 0}}, {0, 2, {10, 1, 0}}},
         -1,
         {},
         {},
         5},
        {"vertex chamfer of a peak",
         pl({{0, 0, 0}, {10, 0, 10}, {10, 10, 0}}),
         none,
         {5, 0},
         {10, 5},
         chamfer(2, 2),
         "",
         {{0, 1, {8, 0, 8}}, {0, 2, {10, 2, 8}}},
         -1,
         {},
         {},
         4},
        {"three vertices in a line",
         pl({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}),
         none,
         {2, 0},
         {8, 0},
         fillet(1),
         "segmentos alinhados",
         {},
         -1,
         {},
         {}},
    };
    const auto add = [this](const Object& o) {
        kz::Entity e = kz::makeEntity(o.polyline ? kz::EntPolyline : kz::EntLine, "0");
        e.vertices.assign(o.v, o.v + o.n);
        e.closed = o.closed;
        return addEntity(std::move(e));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an empty drawing keeps earlier objects out of the entity count checked at
        // the end of the pass.
        ed->doc.entities.clear();
        const int32_t a = add(c.first);
        // Giving the same id twice makes the two pick points alone choose the segments, which is
        // also how the "same line twice" and "same segment twice" errors are reached.
        const int32_t b = c.second.n == 0 ? a : add(c.second);
        kz::CornerResult r;
        std::string error;
        const bool ok = ed->makeCorner({a, c.pick1}, {b, c.pick2}, c.options, r, error);
        EXPECT_EQ(ok, c.error.empty()) << error;
        if (!ok) {
            EXPECT_EQ(error, c.error);
            // A refused corner must leave nothing in the result that a caller could apply by
            // mistake.
            EXPECT_TRUE(r.changed.empty() && r.added.empty());
            continue;
        }
        for (const Moved& m : c.moved) {
            // These bounds are asserted, not just expected, because the indexing after them would
            // otherwise read past the vector. A failed assertion ends the whole test, so later
            // cases do not run.
            ASSERT_LT(m.changed, r.changed.size());
            const std::vector<Vec3>& v = r.changed[m.changed].second.vertices;
            ASSERT_LT(m.vertex, v.size());
            EXPECT_TRUE(near(v[m.vertex].xy(), m.to.xy()))
                << m.changed << ":" << m.vertex << " at " << v[m.vertex].x << "," << v[m.vertex].y;
            // The height is compared separately, since near is given only x and y.
            EXPECT_NEAR(v[m.vertex].z, m.to.z, 1e-9);
        }
        if (c.vertexCount) {
            ASSERT_FALSE(r.changed.empty());
            EXPECT_EQ(r.changed[0].second.vertices.size(), c.vertexCount);
        }
        // Corners inside one polyline also come here: their arc or cut becomes part of its own
        // vertices, so no separate entity is added.
        if (c.addedType < 0) {
            EXPECT_TRUE(r.added.empty());
            continue;
        }
        ASSERT_EQ(r.added.size(), 1u);
        const kz::Entity& made = r.added[0];
        EXPECT_EQ(made.type, c.addedType);
        EXPECT_TRUE(near(made.vertices[0].xy(), c.added1));
        // The chamfer line runs from the first picked object to the second, so its ends are
        // compared in that order.
        if (made.type == kz::EntLine) {
            EXPECT_TRUE(near(made.vertices[1].xy(), c.added2));
        }
        // Adding two full turns keeps the value positive when the arc passes angle 0: from 3π/2 to
        // 0 gives 5π/2, which fmod reduces to π/2. All the arcs in the table join perpendicular
        // lines, so a quarter turn is right for each; an arc drawn the long way round would give
        // 3π/2.
        if (made.type == kz::EntArc) {
            // The smaller sweep, counter-clockwise.
            const double sweep = std::fmod(made.angle2 - made.angle1 + 4 * kPi, 2 * kPi);
            EXPECT_NEAR(sweep, kPi / 2, 1e-9);
        }
        EXPECT_EQ(ed->doc.entities.size(), c.second.n == 0 ? 1u : 2u) << "computing changes nothing";
    }
}

} // namespace
} // namespace kztest
