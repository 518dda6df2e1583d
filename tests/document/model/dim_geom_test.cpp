// The drawn geometry of every kind of dimension from its defining points and its style.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/document/model/dim_geom.h"
#include "core/document/model/dim_style.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/text_metrics.h"

namespace {

using kz::DimGeom;
using kz::DimStyle;
using kz::Entity;
using kz::Segment;
using kz::Vec2;

// Checks the segments, arcs, polygons and texts that buildDimGeom derives from a dimension entity
// and its style. The tests build an entity, adjust a DimStyle, run both through geom into a fresh
// DimGeom and compare coordinates by list index, so the order in which pieces are emitted is
// pinned down too. Arrowheads, broken lines and chord output are also driven directly through
// addArrow, addDimLine, addDimArc and toSegments. Many expected numbers rest on the default style,
// with text 1.5 high, arrows 1 long and a gap of 0.4 between text and line, so a changed default
// moves them together.
constexpr double kEps = 1e-9;
constexpr double kHalfPi = kz::kPi / 2;

// The kind of dimension travels in the entity's style field, and the meaning of the vertices
// depends on it. Rotation and arc angles stay as makeEntity leaves them; tests that need them set
// them afterwards.
Entity dimension(int32_t kind, std::vector<kz::Vec3> vertices, double radius = 0) {
    Entity e = kz::makeEntity(kz::EntDimension, "COTAS");
    e.style = kind;
    e.vertices = std::move(vertices);
    e.radius = radius;
    return e;
}

// The linear example: (0,0) to (10,0), the dimension line through (5, y).
Entity linearExample(double y = 3) { return dimension(0, {{0, 0, 0}, {10, 0, 0}, {5, y, 0}}); }

// Starts from an empty DimGeom, so indices such as segments[0] count from the first piece this
// dimension produced.
DimGeom geom(const Entity& e, const DimStyle& st = DimStyle{}) {
    DimGeom g;
    kz::buildDimGeom(g, e, st);
    return g;
}

bool empty(const DimGeom& g) { return g.segments.empty() && g.arcs.empty() && g.polygons.empty() && g.texts.empty(); }

// Compares x and y separately, each within kEps, so a failure shows which coordinate is off.
void expectPoint(Vec2 got, Vec2 want, const std::string& what = {}) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

// The direction counts: a segment with the right ends in swapped order fails.
void expectSegment(const Segment& s, Vec2 a, Vec2 b, const std::string& what = {}) {
    expectPoint(s.a, a, what + " start");
    expectPoint(s.b, b, what + " end");
}

TEST(DimGeom, TheLinearExample) {
    // The extension lines start 0.5 away from the measured points and run 0.5 past the dimension
    // line at y = 3, hence 0.5 to 3.5.
    const DimGeom g = geom(linearExample());
    ASSERT_EQ(g.segments.size(), 3u);
    expectSegment(g.segments[0], {0, 0.5}, {0, 3.5}, "first extension line");
    expectSegment(g.segments[1], {10, 0.5}, {10, 3.5}, "second extension line");
    expectSegment(g.segments[2], {0, 3}, {10, 3}, "dimension line");
    ASSERT_EQ(g.polygons.size(), 2u);
    // Filled arrows at the feet pointing outwards: length 1, base 1/3.
    // Tip, then the base corners on the left and on the right of the pointing direction.
    const std::vector<Vec2> first = {{0, 3}, {1, 3 - 1.0 / 6}, {1, 3 + 1.0 / 6}};
    // This arrow points along +x, so its left is +y and the corner at 3 + 1/6 comes first. The
    // first arrow points along -x, its left is -y, and the corners come the other way round.
    const std::vector<Vec2> second = {{10, 3}, {9, 3 + 1.0 / 6}, {9, 3 - 1.0 / 6}};
    for (size_t i = 0; i < 3; ++i) {
        expectPoint(g.polygons[0][i], first[i], "first arrow");
        expectPoint(g.polygons[1][i], second[i], "second arrow");
    }
    ASSERT_EQ(g.texts.size(), 1u);
    // The centre lies above the middle of the line by half the text height, 0.75, plus the gap of
    // 0.4. That sum is the 1.15 used throughout the other tests.
    expectPoint(g.texts[0].position, {5, 3 + 0.75 + 0.4});
    EXPECT_EQ(g.texts[0].rotation, 0);
    EXPECT_EQ(g.texts[0].height, 1.5);
    EXPECT_EQ(g.texts[0].text, "10.00");
    // The default text colour passes through the geometry unresolved; explodeDim is the step that
    // turns it into the dimension's own colour.
    EXPECT_EQ(g.texts[0].color, 256);
    EXPECT_TRUE(g.arcs.empty());

    // Below the points: the extension lines run down, the text still sits above its line.
    const DimGeom below = geom(linearExample(-3));
    expectSegment(below.segments[0], {0, -0.5}, {0, -3.5});
    expectPoint(below.texts[0].position, {5, -3 + 1.15});
}

TEST(DimGeom, LinearLayoutsByTable) {
    struct Case {
        const char* what;
        Entity dim;
        std::function<void(DimStyle&)> setup;
        std::vector<Segment> segments; // in order
        size_t polygons;
        Vec2 text;
        double rotation;
    };
    // Expected positions use the measured width of the very strings shown, at the default height
    // of 1.5, so they follow the font metrics instead of fixed numbers.
    const double w4 = kz::textWidth("2.00", 1.5), w5 = kz::textWidth("10.00", 1.5);
    // Half of the break in a line with centred text: the text width plus a gap of 0.4 on either
    // side, halved. The line then stops at 5 - cut and resumes at 5 + cut.
    const double cut = (2 * 0.4 + w5) / 2;
    // In the short case the points are 2 apart, so the line grows by 2 at both ends, to -2 and 4,
    // and the text moves out past the second foot. Its line starts at 2 and holds a run of 2, a
    // gap of 0.4, the text and another 0.4, which puts the text centre at 2 + 2 + 0.4 + w4 / 2.
    // Without arrowheads the line keeps to 0 and 2, but the text still moves out: the two are
    // decided separately.
    const Case cases[] = {
        {"too short for inside arrows",
         dimension(0, {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}}),
         {},
         {{{0, 0.5}, {0, 3.5}}, {{2, 0.5}, {2, 3.5}}, {{-2, 3}, {4, 3}}, {{2, 3}, {2 + w4 + 2 + 0.8, 3}}},
         2,
         {2 + w4 / 2 + 2 + 0.4, 3 + 1.15},
         0},
        {"no arrowheads keep the inside layout",
         dimension(0, {{0, 0, 0}, {2, 0, 0}, {1, 3, 0}}),
         [](DimStyle& s) { s.arrowKind = 4; },
         {{{0, 0.5}, {0, 3.5}}, {{2, 0.5}, {2, 3.5}}, {{0, 3}, {2, 3}}, {{2, 3}, {2 + w4 + 2 + 0.8, 3}}},
         0,
         {2 + w4 / 2 + 2 + 0.4, 3 + 1.15},
         0},
        {"centred text breaks the line",
         dimension(1, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}),
         [](DimStyle& s) { s.textPosition = 1; },
         {{{0, 0.5}, {0, 3.5}}, {{10, 0.5}, {10, 3.5}}, {{0, 3}, {5 - cut, 3}}, {{5 + cut, 3}, {10, 3}}},
         2,
         {5, 3},
         0},
        {"horizontal centred text does not",
         dimension(1, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}),
         [](DimStyle& s) {
             s.textPosition = 1;
             // With this flag the line stays in one piece from 0 to 10 although the text centre
             // lies on it at (5, 3); the case before, without the flag, splits it in two.
             s.textHorizontal = true;
         },
         {{{0, 0.5}, {0, 3.5}}, {{10, 0.5}, {10, 3.5}}, {{0, 3}, {10, 3}}},
         2,
         {5, 3},
         0},
        {"text below, a fixed extension length and the line run on",
         linearExample(),
         [](DimStyle& s) {
             s.textPosition = 2;
             // Measured back from the dimension line, so the extension lines begin at 3 - 1 = 2
             // instead of 0.5 from the points. Their far end at 3.5 does not move.
             s.fixedExtensionLength = 1;
             // Lengthens the dimension line past both feet, to -0.25 and 10.25, while the
             // extension lines stay at 0 and 10.
             s.dimLineExtension = 0.25;
         },
         {{{0, 2}, {0, 3.5}}, {{10, 2}, {10, 3.5}}, {{-0.25, 3}, {10.25, 3}}},
         2,
         {5, 3 - 1.15},
         0},
        {"hidden extension lines",
         linearExample(),
         [](DimStyle& s) { s.hideExtension1 = s.hideExtension2 = true; },
         {{{0, 3}, {10, 3}}},
         2,
         {5, 4.15},
         0},
        {"vertical aligned drawn from the top: read from below",
         dimension(1, {{0, 10, 0}, {0, 0, 0}, {3, 5, 0}}),
         {},
         {{{0.5, 10}, {3.5, 10}}, {{0.5, 0}, {3.5, 0}}, {{3, 10}, {3, 0}}},
         2,
         {3 - 1.15, 5},
         kHalfPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DimStyle st;
        if (c.setup) c.setup(st);
        const DimGeom g = geom(c.dim, st);
        EXPECT_EQ(g.polygons.size(), c.polygons);
        ASSERT_EQ(g.texts.size(), 1u);
        // The vertical case runs from y = 10 down to 0, yet its text turns by +pi/2 and not -pi/2,
        // and sits at x = 3 - 1.15. The segment itself keeps the drawn direction, from 10 to 0.
        EXPECT_NEAR(g.texts[0].rotation, c.rotation, kEps);
        // A wrong count must end the test here, since the loop below indexes both lists by the
        // expected size.
        ASSERT_EQ(g.segments.size(), c.segments.size());
        for (size_t i = 0; i < c.segments.size(); ++i)
            expectSegment(g.segments[i], c.segments[i].a, c.segments[i].b, "segment " + std::to_string(i));
        expectPoint(g.texts[0].position, c.text, "text");
    }
}

TEST(DimGeom, RotatedLinearMeasuresAlongItsDirection) {
    // The third vertex only fixes where the dimension line passes; the measured direction comes
    // from the rotation set next.
    Entity e = dimension(0, {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    e.rotation = kz::kPi / 4;
    const DimGeom g = geom(e);
    ASSERT_EQ(g.segments.size(), 3u);
    // Both points are projected on the line through (0, 10) at 45 degrees: (0, 0) lands on (-5, 5)
    // and (10, 10) on (5, 15). The distance between these feet is 10 times the root of 2, the
    // 14.14 of the text.
    expectSegment(g.segments[2], {-5, 5}, {5, 15}, "dimension line between the feet");
    EXPECT_NEAR(g.texts[0].rotation, kz::kPi / 4, kEps);
    EXPECT_EQ(g.texts[0].text, "14.14");
}

TEST(DimGeom, AngularCoversTheAngleOfItsArcPoint) {
    // Legs along +x and +y, the arc point in the reflex angle.
    const DimGeom g = geom(dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-3, -3, 0}}));
    // The radius is the distance from the vertex to the arc point (-3, -3), not to a leg point.
    const double r = std::sqrt(18.0);
    ASSERT_EQ(g.arcs.size(), 1u);
    // The arc runs counterclockwise from the +y leg at pi/2 through the arc point to the +x leg,
    // which makes 270 degrees. With the arc point between the legs it would be the other 90.
    EXPECT_NEAR(g.arcs[0].start, kHalfPi, kEps);
    EXPECT_NEAR(g.arcs[0].sweep, 3 * kHalfPi, kEps);
    EXPECT_NEAR(g.arcs[0].radius, r, kEps);
    // Extension lines from past the leg points out beyond the arc.
    ASSERT_EQ(g.segments.size(), 2u);
    // The extension lines follow the order of the legs, +x first, while the arrows follow the arc,
    // whose start is on +y. An index therefore does not pair a segment with its arrow. Each line
    // starts 0.5 past its leg point at 1 and ends 0.5 beyond the arc.
    expectSegment(g.segments[0], {1.5, 0}, {r + 0.5, 0});
    expectSegment(g.segments[1], {0, 1.5}, {0, r + 0.5});
    ASSERT_EQ(g.polygons.size(), 2u);
    expectPoint(g.polygons[0][0], {0, r}, "arrow at the start");
    expectPoint(g.polygons[1][0], {r, 0}, "arrow at the end");
    // Pointing out of the arc towards the legs: the arrow bodies lie inside the arc's span.
    EXPECT_LT(g.polygons[0][1].x, 0);
    EXPECT_LT(g.polygons[1][1].y, 0);
    ASSERT_EQ(g.texts.size(), 1u);
    EXPECT_EQ(g.texts[0].text, "270\xC2\xB0");
    // The middle of the arc: pi/2 plus half of 3 pi/2 is 5 pi/4. The text sits 1.15 outside the
    // arc there, turned along the tangent; 225 + 90 = 315 degrees reads as -45.
    const double mu = kz::kPi * 5 / 4;
    expectPoint(g.texts[0].position, {(r + 1.15) * std::cos(mu), (r + 1.15) * std::sin(mu)});
    EXPECT_NEAR(g.texts[0].rotation, -kz::kPi / 4, kEps);

    // An arc inside the leg points has no extension lines; one on the vertex no geometry.
    EXPECT_TRUE(geom(dimension(2, {{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {1, 1, 0}})).segments.empty());
    EXPECT_TRUE(empty(geom(dimension(2, {{0, 0, 0}, {9, 0, 0}, {0, 9, 0}, {0, 0, 0}}))));
}

TEST(DimGeom, RadiusAndDiameterInsideAndOutside) {
    const double w = kz::textWidth("R2.00", 1.5);
    const DimGeom inside = geom(dimension(3, {{0, 0, 0}, {1, 0, 0}}, 2));
    ASSERT_EQ(inside.segments.size(), 1u);
    // The second vertex at 1 is inside the radius of 2, so the line still runs the whole way to
    // the circle, and the text is centred halfway, at x = 1.
    expectSegment(inside.segments[0], {0, 0}, {2, 0}, "from the centre");
    ASSERT_EQ(inside.polygons.size(), 1u);
    expectPoint(inside.polygons[0][0], {2, 0});
    expectPoint(inside.polygons[0][1], {1, 1.0 / 6});
    expectPoint(inside.texts[0].position, {1, 1.15});

    const DimGeom outside = geom(dimension(3, {{0, 0, 0}, {5, 0, 0}}, 2));
    ASSERT_EQ(outside.segments.size(), 1u);
    // One segment serves as leader and as the line under the text: from the circle at 2 to the
    // second vertex at 5, then on by the text width and a gap of 0.4 on both sides.
    expectSegment(outside.segments[0], {2, 0}, {5 + 0.8 + w, 0}, "leader outside the circle");
    ASSERT_EQ(outside.polygons.size(), 1u);
    expectPoint(outside.polygons[0][0], {2, 0});
    EXPECT_LT(outside.polygons[0][1].x, 2); // pointing away from the centre
    expectPoint(outside.texts[0].position, {5 + w / 2 + 0.4, 1.15});

    const DimGeom diameter = geom(dimension(4, {{0, 0, 0}, {0, 5, 0}}, 2));
    ASSERT_EQ(diameter.segments.size(), 2u);
    // The line begins opposite the second vertex, at (0, -2), and ends on its side. As that vertex
    // at 5 lies outside the circle, a second segment follows.
    expectSegment(diameter.segments[0], {0, -2}, {0, 2}, "across the circle");
    ASSERT_EQ(diameter.polygons.size(), 2u);
    expectPoint(diameter.polygons[0][0], {0, -2});
    expectPoint(diameter.polygons[1][0], {0, 2});
    EXPECT_EQ(diameter.texts[0].text,
              "\xC3\x98"
              "4.00");

    const DimGeom diameterInside = geom(dimension(4, {{0, 0, 0}, {0, 0, 0}}, 2)); // on the centre: along +x
    ASSERT_EQ(diameterInside.segments.size(), 1u);
    expectSegment(diameterInside.segments[0], {-2, 0}, {2, 0});
    EXPECT_EQ(diameterInside.polygons.size(), 2u);
}

TEST(DimGeom, ArcLengthWithEqualAnglesIsAFullCircle) {
    Entity e = dimension(5, {{0, 0, 0}, {3, 0, 0}}, 2);
    // Equal angles must give a sweep of 2 pi, not 0. The length is then 2 x 2 pi = 12.57, taken at
    // the measured radius of 2 and not at the drawn radius of 3.
    e.angle1 = e.angle2 = 0.5;
    const DimGeom g = geom(e);
    ASSERT_EQ(g.arcs.size(), 1u);
    EXPECT_NEAR(g.arcs[0].start, 0.5, kEps);
    EXPECT_NEAR(g.arcs[0].sweep, kz::kTwoPi, kEps);
    // Both ends of a full circle lie on the same ray, but two extension lines are still expected.
    ASSERT_EQ(g.segments.size(), 2u);
    expectSegment(g.segments[0], {2.5 * std::cos(0.5), 2.5 * std::sin(0.5)},
                  {3.5 * std::cos(0.5), 3.5 * std::sin(0.5)});
    EXPECT_EQ(g.texts[0].text, "L=12.57");
    // A dimension arc inside the measured one: extension lines run inwards.
    Entity in = dimension(5, {{0, 0, 0}, {0, 1, 0}}, 2);
    in.angle2 = kHalfPi;
    const DimGeom g2 = geom(in);
    ASSERT_EQ(g2.segments.size(), 2u);
    // The measured radius is 2 and the drawn one 1, so the offsets change sign: from 2 - 0.5 to 1
    // - 0.5.
    expectSegment(g2.segments[0], {1.5, 0}, {0.5, 0});
    expectSegment(g2.segments[1], {0, 1.5}, {0, 0.5});
}

TEST(DimGeom, OrdinateLeaders) {
    const double w = kz::textWidth("N=0.00", 1.5);
    // The larger distance between the two vertices picks the leader's direction: 4 against 4
    // counts as horizontal and shows the y coordinate.
    const DimGeom h = geom(dimension(6, {{0, 0, 0}, {4, 4, 0}})); // a tie is a horizontal leader
    ASSERT_EQ(h.segments.size(), 3u);
    expectSegment(h.segments[0], {0.5, 0}, {2, 0});
    // The knee is 2 before the end here, but 3 before it in the vertical leader below, so its
    // distance depends on the leader's length.
    expectSegment(h.segments[1], {2, 0}, {4, 4});
    expectSegment(h.segments[2], {4, 4}, {4 + 0.8 + w, 4});
    EXPECT_EQ(h.texts[0].text, "N=0.00");
    expectPoint(h.texts[0].position, {4 + w / 2 + 0.4, 4 + 1.15});
    EXPECT_EQ(h.texts[0].rotation, 0);
    EXPECT_TRUE(h.polygons.empty());

    const DimGeom v = geom(dimension(6, {{0, 0, 0}, {1, -10, 0}}));
    ASSERT_EQ(v.segments.size(), 3u);
    expectSegment(v.segments[0], {0, -0.5}, {0, -7});
    expectSegment(v.segments[1], {0, -7}, {1, -10});
    const double wE = kz::textWidth("E=0.00", 1.5); // an E is drawn narrower than an N
    // The line under the text goes on downwards, away from the measured point, and the text centre
    // at -10 - 0.4 - wE / 2 is halfway along it.
    expectSegment(v.segments[2], {1, -10}, {1, -10 - 0.8 - wE});
    EXPECT_EQ(v.texts[0].text, "E=0.00");
    expectPoint(v.texts[0].position, {1 - 1.15, -10 - wE / 2 - 0.4});
    EXPECT_NEAR(v.texts[0].rotation, kHalfPi, kEps);

    // A leader shorter than the offset starts at its knee.
    EXPECT_EQ(geom(dimension(6, {{0, 0, 0}, {0.4, 0, 0}})).segments.size(), 2u);
}

TEST(DimGeom, FramesAndTextColour) {
    DimStyle st;
    st.textFrame = true;
    st.textColor = 3;
    const DimGeom g = geom(linearExample(), st);
    ASSERT_EQ(g.segments.size(), 7u);
    // The frame leaves 0.24 around the text box, both along and across the text.
    const double along = kz::textWidth("10.00", 1.5) / 2 + 0.24, across = 0.75 + 0.24;
    // The four frame edges come after the three dimension segments, start at the lower-left corner
    // and return to it with segments[6].
    expectSegment(g.segments[3], {5 - along, 4.15 - across}, {5 + along, 4.15 - across});
    expectSegment(g.segments[6], {5 - along, 4.15 + across}, {5 - along, 4.15 - across});
    EXPECT_EQ(g.texts[0].color, 3);
}

TEST(DimGeom, ArrowheadsByKind) {
    // Counts for a single arrowhead; a linear dimension draws two, added to its three plain
    // segments. Kind 9 is unknown and falls back to the filled triangle of kind 0.
    struct Case {
        int32_t kind;
        size_t segments, polygons, points;
    } cases[] = {{0, 0, 1, 3}, {1, 1, 0, 0}, {2, 0, 1, 12}, {3, 2, 0, 0},
                 {4, 0, 0, 0}, {5, 2, 0, 0}, {6, 12, 0, 0}, {9, 0, 1, 3}};
    for (const Case& c : cases) {
        DimStyle st;
        st.arrowKind = c.kind;
        const DimGeom g = geom(linearExample(), st);
        EXPECT_EQ(g.segments.size(), 3 + 2 * c.segments) << c.kind;
        ASSERT_EQ(g.polygons.size(), 2 * c.polygons) << c.kind;
        for (const auto& p : g.polygons) EXPECT_EQ(p.size(), c.points) << c.kind;
    }

    // The shapes, tip at the origin pointing along +x, size 2.
    DimGeom g;
    // The same g collects the shapes one after another, so the checks look back from the end of
    // the lists.
    g.addArrow({0, 0}, {1, 0}, 2, 1);
    // A tick of size 2 reaches 1 to either side of the tip; turned by 45 degrees that is the root
    // of 0.5 in x and in y.
    const double h = std::sqrt(0.5);
    expectSegment(g.segments.back(), {-h, -h}, {h, h}, "oblique tick");
    // A zero direction cannot be normalised, and the tick then lies flat along x instead of giving
    // no numbers.
    g.addArrow({0, 0}, {0, 0}, 2, 1);
    expectSegment(g.segments.back(), {-1, 0}, {1, 0}, "tick without a direction");
    g.addArrow({0, 0}, {1, 0}, 2, 5);
    expectSegment(g.segments[g.segments.size() - 2], {0, 0}, {-1, 1}, "open 90 degrees");
    expectSegment(g.segments.back(), {0, 0}, {-1, -1}, "open 90 degrees");
    g.addArrow({0, 0}, {1, 0}, 2, 6);
    // A circle of 12 chords with radius 0.5 for size 2. The first chord ends at 30 degrees, where
    // y is 0.5 x 0.5 = 0.25.
    expectSegment(g.segments[g.segments.size() - 12], {0.5, 0}, {0.5 * std::cos(kz::kPi / 6), 0.25}, "hollow dot");
    expectSegment(g.segments.back(), {0.5 * std::cos(kz::kPi / 6), -0.25}, {0.5, 0}, "hollow dot closes");
    g.addArrow({0, 0}, {1, 0}, 2, 2);
    expectPoint(g.polygons.back()[0], {0.44, 0}, "dot");
    // Point 3 of 12 is a quarter turn from point 0, so it lies straight above the centre at the
    // dot's radius of 0.44.
    expectPoint(g.polygons.back()[3], {0, 0.44}, "dot");
}

TEST(DimGeom, BrokenLinesAndArcs) {
    struct LineCase {
        Vec2 centre;
        double breakLength;
        bool broken;
        std::vector<Segment> pieces;
    } lines[] = {
        {{5, 0}, 2, false, {{{0, 0}, {10, 0}}}},
        {{5, 0}, 2, true, {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}}},
        {{5, 7}, 2, true, {{{0, 0}, {4, 0}}, {{6, 0}, {10, 0}}}}, // the centre's projection counts
        {{0.5, 0}, 2, true, {{{1.5, 0}, {10, 0}}}},
        {{9.5, 0}, 2, true, {{{0, 0}, {8.5, 0}}}},
        {{5, 0}, 20, true, {}},
        {{-5, 0}, 2, true, {{{0, 0}, {10, 0}}}}, // the text off the line: the whole line
    };
    for (const LineCase& c : lines) {
        DimGeom g;
        // A gap of 2 centred on 5 takes out 4 to 6. Centred on 0.5 it covers -0.5 to 1.5, and the
        // piece before it disappears; a gap of 20 leaves nothing at all.
        g.addDimLine({0, 0}, {10, 0}, c.centre, c.breakLength, c.broken);
        ASSERT_EQ(g.segments.size(), c.pieces.size()) << c.centre.x << " " << c.breakLength;
        for (size_t i = 0; i < c.pieces.size(); ++i) expectSegment(g.segments[i], c.pieces[i].a, c.pieces[i].b);
    }
    DimGeom point;
    // A line without length has no direction to project the centre on; it stays as one segment
    // although a break is asked for.
    point.addDimLine({1, 1}, {1, 1}, {1, 1}, 5, true);
    EXPECT_EQ(point.segments.size(), 1u);

    DimGeom g;
    g.addDimArc({0, 0}, 1, 0, kz::kPi, 1, true);
    ASSERT_EQ(g.arcs.size(), 2u);
    // The gap length is divided by the radius to get an angle: 1 / 1 = 1 radian, with the rest of
    // the half circle shared equally by the two pieces.
    const double piece = (kz::kPi - 1) / 2;
    EXPECT_NEAR(g.arcs[0].sweep, piece, kEps);
    EXPECT_NEAR(g.arcs[1].start, kz::kPi - piece, kEps);
    g.arcs.clear();
    g.addDimArc({0, 0}, 1, 0, kz::kPi, 100, true); // the gap is at most 0.9 of the sweep
    ASSERT_EQ(g.arcs.size(), 2u);
    // A tenth of the sweep is left over for two pieces, 0.05 pi each.
    EXPECT_NEAR(g.arcs[0].sweep, 0.05 * kz::kPi, kEps);
    g.arcs.clear();
    // A sweep this small gives no pieces instead of two degenerate arcs.
    g.addDimArc({0, 0}, 1, 0, 1e-9, 1, true);
    EXPECT_TRUE(g.arcs.empty());
    g.addDimArc({0, 0}, 0, 0, 1, 1, true); // no radius: not broken
    EXPECT_EQ(g.arcs.size(), 1u);
}

TEST(DimGeom, TextBesideALine) {
    struct Case {
        Vec2 direction;
        double rotation;
    } cases[] = {{{1, 0}, 0},
                 {{-1, 0}, 0},
                 {{0, 1}, kHalfPi},
                 {{0, -1}, kHalfPi},
                 {{1, 1}, kz::kPi / 4},
                 {{-1, -1}, kz::kPi / 4},
                 {{-1, 1}, -kz::kPi / 4},
                 {{1, -1}, -kz::kPi / 4}};
    for (const Case& c : cases) {
        const kz::DimText t = kz::dimTextAlong({0, 0}, c.direction, "1.00", DimStyle{});
        EXPECT_NEAR(t.rotation, c.rotation, kEps) << c.direction.x << "," << c.direction.y;
        // The offset of 1.15 goes along the text's own upward normal (-sin, cos), so opposite
        // directions give the same place: (0, 1) and (0, -1) both put the text at (-1.15, 0).
        expectPoint(t.position, {-std::sin(c.rotation) * 1.15, std::cos(c.rotation) * 1.15});
    }
    DimStyle horizontal;
    horizontal.textHorizontal = true;
    const kz::DimText up = kz::dimTextAlong({10, 0}, {0, 1}, "1.00", horizontal);
    EXPECT_EQ(up.rotation, 0);
    // A level text beside a vertical line reaches sideways by half its width, so that half is
    // added to the usual 1.15.
    expectPoint(up.position, {10 - 1.15 - kz::textWidth("1.00", 1.5) / 2, 0}); // clear of the steep line
    DimStyle below;
    below.textPosition = 2;
    expectPoint(kz::dimTextAlong({0, 0}, {1, 0}, "x", below).position, {0, -1.15});
    below.textPosition = 7; // anything else is above
    expectPoint(kz::dimTextAlong({0, 0}, {1, 0}, "x", below).position, {0, 1.15});
}

TEST(DimGeom, ChordsOfTheSegmentOutput) {
    // Chords cover 5 degrees each, pi/2 giving 90 / 5 = 18, but never fewer than 6 nor more than
    // 72. The not-a-number sweep must land on 6, since converting it to an integer is undefined.
    struct Case {
        double sweep;
        size_t chords;
    } cases[] = {{kHalfPi, 18},
                 {0.01, 6},
                 {kz::kTwoPi, 72},
                 {3 * kz::kTwoPi, 72},
                 {std::numeric_limits<double>::quiet_NaN(), 6}};
    for (const Case& c : cases) {
        DimGeom g;
        g.arcs.push_back({{0, 0}, 2, 0, c.sweep});
        std::vector<Segment> out{{{9, 9}, {9, 9}}}; // appended to, never cleared
        g.toSegments(out);
        EXPECT_EQ(out.size(), 1 + c.chords) << c.sweep;
        if (c.sweep == kHalfPi) expectPoint(out.back().b, {0, 2});
    }
    DimGeom g;
    g.segments.push_back({{0, 0}, {1, 0}});
    g.polygons.push_back({{0, 0}, {1, 0}, {0, 1}});
    std::vector<Segment> out;
    g.toSegments(out);
    // One plain segment, then the three edges of the triangle, the last leading back to its first
    // point.
    ASSERT_EQ(out.size(), 4u);
    expectSegment(out.back(), {0, 1}, {0, 0}, "closing edge");
}

TEST(DimGeom, NothingForWhatCannotBeDrawn) {
    constexpr double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Entity dim;
        std::function<void(DimStyle&)> setup;
    };
    Entity rotatedNan = linearExample();
    rotatedNan.rotation = nan;
    Entity arcInf = dimension(5, {{0, 0, 0}, {3, 0, 0}}, 2);
    arcInf.angle2 = inf;
    // The rows cover too few vertices, a radius that is not positive, kinds outside 0 to 6 and
    // values that are infinite, not a number or huge. 1e300 is finite, so a plain finiteness test
    // would let it through, but its square overflows to infinity.
    const Case cases[] = {
        {"linear with two points", dimension(0, {{0, 0, 0}, {10, 0, 0}})},
        {"angular with three points", dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})},
        {"radius without radius", dimension(3, {{0, 0, 0}, {1, 0, 0}})},
        {"diameter with a negative radius", dimension(4, {{0, 0, 0}, {1, 0, 0}}, -1)},
        {"arc length without radius", dimension(5, {{0, 0, 0}, {1, 0, 0}})},
        {"ordinate with one point", dimension(6, {{0, 0, 0}})},
        {"unknown kind", dimension(7, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 1)},
        {"negative kind", dimension(-1, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})},
        {"a vertex of 1e300", dimension(1, {{0, 0, 0}, {1e300, 0, 0}, {0, 1, 0}})},
        {"a vertex not a number", dimension(6, {{nan, 0, 0}, {1, 0, 0}})},
        {"an infinite vertex", dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {inf, 1, 0}})},
        {"an infinite radius", dimension(3, {{0, 0, 0}, {1, 0, 0}}, inf)},
        {"a radius of 1e300", dimension(4, {{0, 0, 0}, {1, 0, 0}}, 1e300)},
        {"a rotation not a number", rotatedNan},
        {"an infinite arc angle", arcInf},
        {"an infinite text height", linearExample(), [](DimStyle& s) { s.textHeight = inf; }},
        {"an arrow size of 1e300", linearExample(), [](DimStyle& s) { s.arrowSize = 1e300; }},
    };
    for (const Case& c : cases) {
        DimStyle st;
        if (c.setup) c.setup(st);
        DimGeom g;
        g.segments.push_back({}); // what was there goes
        kz::buildDimGeom(g, c.dim, st);
        EXPECT_TRUE(empty(g)) << c.what;
    }
}

} // namespace
