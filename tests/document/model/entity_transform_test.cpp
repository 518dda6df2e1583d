/*
 * Checks how entities and Xform behave under move, rotate, scale and mirror, mostly with
 * coordinates small enough to work out by hand. The tests build an entity through the local
 * helper, change it in place and compare its fields. Several fields mean different things by type,
 * so the cases pin down which of them a transform touches for arcs, texts, inserts, hatches and
 * dimensions. The Xform tests at the end tie the point transform to the entity transform, so the
 * two cannot drift apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/document/model/entity.h"
#include "core/document/model/entity_fields.h"
#include "core/document/model/xform.h"
#include "core/geometry/base/geom2d.h"

using namespace kz;

namespace {

Entity at(int32_t type, std::initializer_list<Vec3> pts) {
    Entity e = makeEntity(type, "L");
    e.vertices = pts;
    return e;
}

} // namespace

TEST(Entity, DefaultsAndMakeEntity) {
    // The transform tests lean on these defaults: a text scaled by 2 is expected at height 5.0
    // because it starts from 2.5, with no height set in the test.
    Entity e;
    EXPECT_EQ(e.type, EntLine);
    EXPECT_TRUE(e.vertices.empty());
    EXPECT_EQ(e.layer, "0");
    EXPECT_EQ(e.color, 256);
    EXPECT_EQ(e.lineweight, -1);
    EXPECT_EQ(e.height, 2.5);
    EXPECT_EQ(e.linetypeScale, 1.0);
    EXPECT_EQ(e.id, 0);
    Entity c = makeEntity(EntCircle, "COTAS");
    EXPECT_EQ(c.type, EntCircle);
    EXPECT_EQ(c.layer, "COTAS");
    EXPECT_EQ(c.height, 2.5);
}

TEST(Entity, MoveShiftsEverythingButElevation) {
    Entity h = at(EntHatch, {{1, 1, 7}});
    h.loops = {{{0, 0}, {1, 0}, {1, 1}}};
    h.origin = {2, 2};
    // Vertices, loops and the hatch origin shift together, or the pattern would slide inside its
    // outline: (1, 1, 7) becomes (11, 0, 7), with z left alone as the shift is planar.
    h.move({10, -1});
    EXPECT_EQ(h.vertices[0], (Vec3{11, 0, 7}));
    EXPECT_EQ(h.loops[0][2], (Vec2{11, 0}));
    EXPECT_EQ(h.origin, (Vec2{12, 1}));
}

TEST(Entity, RotateTurnsAnglesByType) {
    Entity arc = at(EntArc, {{1, 0, 3}});
    arc.radius = 2;
    arc.angle1 = 0.5;
    arc.angle2 = 1.5;
    // A full turn must bring the angles back to 0.5 and 1.5 instead of leaving them at 0.5 + 2 pi,
    // which shows that rotation normalises them.
    arc.rotate({0, 0}, kTwoPi);
    EXPECT_NEAR(arc.angle1, 0.5, 1e-12);
    EXPECT_NEAR(arc.angle2, 1.5, 1e-12);
    EXPECT_EQ(arc.vertices[0].z, 3);

    Entity text = at(EntText, {{0, 0, 0}});
    // A negative result wraps into the positive range: 0 - 0.1 is stored as 2 pi - 0.1.
    text.rotate({0, 0}, -0.1);
    EXPECT_NEAR(text.rotation, kTwoPi - 0.1, 1e-12);

    Entity dim = at(EntDimension, {{0, 0, 0}, {1, 0, 0}});
    dim.style = 5;
    dim.angle1 = 0.2;
    dim.angle2 = 0.4;
    // A dimension of this style turns both angles and its rotation by the same amount: 0.2, 0.4
    // and 0 become 1.2, 1.4 and 1.
    dim.rotate({0, 0}, 1);
    EXPECT_NEAR(dim.angle1, 1.2, 1e-12);
    EXPECT_NEAR(dim.angle2, 1.4, 1e-12);
    EXPECT_NEAR(dim.rotation, 1, 1e-12);

    // Circles keep their chord start; the centre turns.
    Entity circle = at(EntCircle, {{2, 0, 0}});
    circle.angle1 = 0.3;
    circle.rotate({0, 0}, kTwoPi / 4);
    EXPECT_EQ(circle.angle1, 0.3);
    EXPECT_NEAR(circle.vertices[0].x, 0, 1e-12);
    EXPECT_NEAR(circle.vertices[0].y, 2, 1e-12);

    // Only hatches carry their loops and origin through a rotation.
    Entity hatch = at(EntHatch, {});
    hatch.loops = {{{1, 0}}};
    hatch.origin = {1, 0};
    hatch.rotate({0, 0}, kTwoPi / 2);
    EXPECT_NEAR(hatch.loops[0][0].x, -1, 1e-12);
    EXPECT_NEAR(hatch.origin.x, -1, 1e-12);
    EXPECT_NEAR(hatch.rotation, kTwoPi / 2, 1e-12);
}

TEST(Entity, ScaleFieldsByType) {
    Entity text = at(EntText, {{1, 1, 0}});
    text.radius = 1.5;
    // For a text, radius is a length that scales along with the height, unlike the radius of an
    // insert or a hatch below.
    text.scale({0, 0}, 2);
    EXPECT_EQ(text.height, 5.0);
    EXPECT_EQ(text.radius, 3.0);
    EXPECT_EQ(text.vertices[0], (Vec3{2, 2, 0}));

    Entity ins = at(EntInsert, {{0, 0, 0}});
    // An insert keeps its two scale factors in height and angle1, so both double, while radius is
    // no length here and must stay 4.
    ins.height = 1.5;
    ins.angle1 = 0.5;
    ins.radius = 4;
    ins.scale({0, 0}, 2);
    EXPECT_EQ(ins.height, 3.0);
    EXPECT_EQ(ins.angle1, 1.0);
    EXPECT_EQ(ins.radius, 4.0);

    Entity hatch = at(EntHatch, {});
    // The transparency lives in radius, so scaling the hatch must leave the 40 as it is. Height
    // (the pattern scale) and angle1 (the line spacing) are sizes and do follow the factor.
    kz::setHatchTransparency(hatch, 40);
    hatch.height = 1.5;
    hatch.angle1 = 0.25;
    hatch.loops = {{{1, 1}}};
    hatch.scale({0, 0}, 2);
    EXPECT_EQ(hatch.radius, 40.0);
    EXPECT_EQ(hatch.height, 3.0);
    EXPECT_EQ(hatch.angle1, 0.5);
    EXPECT_EQ(hatch.loops[0][0], (Vec2{2, 2}));

    Entity circle = at(EntCircle, {{1, 0, 5}});
    circle.radius = 2;
    // The base point is the circle's own centre, so only the radius changes, 2 x 3 = 6. Height has
    // no meaning for a circle and keeps its default.
    circle.scale({1, 0}, 3);
    EXPECT_EQ(circle.radius, 6.0);
    EXPECT_EQ(circle.height, 2.5);
}

TEST(Entity, MirrorArcSwapsAndReflectsAngles) {
    Entity arc = at(EntArc, {{0, 1, 0}});
    arc.radius = 1;
    arc.angle1 = 0.1;
    arc.angle2 = 0.5;
    // Reflection turns an angle a into 2 phi - a and reverses the sweep, so the ends must also
    // trade places: 0.1 to 0.5 becomes -0.5 to -0.1, stored as 2 pi - 0.5 and 2 pi - 0.1. Without
    // the swap the arc would cover the rest of the circle.
    arc.mirror({0, 0}, {1, 0}); // phi = 0
    EXPECT_NEAR(arc.vertices[0].y, -1, 1e-12);
    EXPECT_NEAR(arc.angle1, kTwoPi - 0.5, 1e-12);
    EXPECT_NEAR(arc.angle2, kTwoPi - 0.1, 1e-12);
}

TEST(Entity, MirrorInsertNegatesYScale) {
    Entity ins = at(EntInsert, {{1, 1, 0}});
    ins.height = 2;
    // A y scale of 0 stands for "same as height", so the mirror has to resolve it to 2 before
    // negating it. Negating the stored 0 would lose the reflection.
    ins.angle1 = 0;
    ins.rotation = 0.3;
    ins.mirror({0, 0}, {0, 1}); // phi = pi/2
    EXPECT_EQ(ins.angle1, -2.0);
    EXPECT_NEAR(ins.rotation, normAngle(kTwoPi / 2 - 0.3), 1e-12);
    EXPECT_NEAR(ins.vertices[0].x, -1, 1e-12);
}

TEST(Entity, MirrorHatchKeepsLoopOrientation) {
    Entity h = at(EntHatch, {});
    h.loops = {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}}; // counter-clockwise
    // Shoelace sum: positive for a counter-clockwise loop, here 2 for the 2 x 1 rectangle.
    auto signedArea = [](const std::vector<Vec2>& l) {
        double a = 0;
        for (size_t i = 0; i < l.size(); ++i) a += cross(l[i], l[(i + 1) % l.size()]);
        return a / 2;
    };
    double before = signedArea(h.loops[0]);
    // Mirroring about y = 5 sends y to 10 - y and flips the winding, so the points are also put in
    // reverse order. The old last point (0, 1) therefore comes first, at y = 9.
    h.mirror({0, 5}, {1, 5});
    EXPECT_NEAR(signedArea(h.loops[0]), before, 1e-12);
    EXPECT_NEAR(h.loops[0][0].y, 9, 1e-12);
}

TEST(Entity, MirrorThroughCoincidentPointsIsPointReflection) {
    Entity line = at(EntLine, {{1, 2, 4}, {3, 3, 5}});
    // Two equal points give no axis direction, so each point p goes to 2c - p instead: (1, 2)
    // about (1, 1) gives (1, 0). Elevations stay.
    line.mirror({1, 1}, {1, 1});
    EXPECT_EQ(line.vertices[0], (Vec3{1, 0, 4}));
    EXPECT_EQ(line.vertices[1], (Vec3{-1, -1, 5}));
}

TEST(Entity, MirrorTextStaysReadable) {
    // "AB" of height 1 at (1, 0): its baseline as drawn, 2 x 0.667 of an em of 1.4, 1.8676 long,
    // from x = 1 to 2.8676.
    Entity t = at(EntText, {{1, 0, 2}});
    t.text = "AB";
    t.height = 1;
    // The reflected text covers x from -2.8676 to -1. It still reads left to right, so its start
    // moves to the left end of that span and its rotation stays 0.
    t.mirror({0, 0}, {0, 1}); // about the y axis
    EXPECT_NEAR(t.vertices[0].x, -2.8676, 1e-12);
    EXPECT_NEAR(t.vertices[0].y, 0, 1e-12);
    EXPECT_EQ(t.vertices[0].z, 2);
    EXPECT_NEAR(t.rotation, 0, 1e-12);

    // Mirrored about the x axis a left-to-right text keeps its start point.
    Entity u = at(EntText, {{1, 1, 0}});
    u.text = "AB";
    u.height = 1;
    u.mirror({0, 0}, {1, 0});
    EXPECT_NEAR(u.vertices[0].x, 1, 1e-12);
    EXPECT_NEAR(u.vertices[0].y, -1, 1e-12);
    EXPECT_NEAR(u.rotation, 0, 1e-12);
}

TEST(Xform, ApplyPerKind) {
    struct Case {
        Xform x;
        Vec2 in, out;
    } cases[] = {
        {Xform::move({1, 2}), {1, 1}, {2, 3}},           {Xform::rotate({1, 1}, kTwoPi / 4), {2, 1}, {1, 2}},
        {Xform::scale({1, 1}, 3), {2, 2}, {4, 4}},       {Xform::mirror({0, 0}, {1, 1}), {2, 0}, {0, 2}},
        {Xform::mirror({1, 1}, {1, 1}), {2, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        Vec2 r = c.x.apply(c.in);
        EXPECT_NEAR(r.x, c.out.x, 1e-12) << c.x.kind;
        EXPECT_NEAR(r.y, c.out.y, 1e-12) << c.x.kind;
    }
    // An unknown kind falls through to the mirror, here about the x axis, so (3, 4) becomes (3,
    // -4).
    Xform other;
    other.kind = 7; // any other kind mirrors
    other.p1 = {0, 0};
    other.p2 = {1, 0};
    EXPECT_EQ(other.apply({3, 4}), (Vec2{3, -4}));
}

TEST(Xform, ApplyToEntityMatchesPointTransform) {
    Xform xs[] = {Xform::move({3, -2}), Xform::rotate({1, 2}, 0.7), Xform::scale({-1, 4}, 2.5),
                  Xform::mirror({0, 1}, {2, 3})};
    for (const Xform& x : xs) {
        Entity pl = at(EntPolyline, {{1, 1, 9}, {4, 2, 8}, {0, 5, 7}});
        // applyTo changes the entity in place, so the untouched copy supplies the points that
        // apply() is run on for comparison.
        Entity copy = pl;
        x.applyTo(pl);
        for (size_t i = 0; i < pl.vertices.size(); ++i) {
            Vec2 want = x.apply(copy.vertices[i].xy());
            EXPECT_NEAR(pl.vertices[i].x, want.x, 1e-12);
            EXPECT_NEAR(pl.vertices[i].y, want.y, 1e-12);
            EXPECT_EQ(pl.vertices[i].z, copy.vertices[i].z);
        }
    }
}
