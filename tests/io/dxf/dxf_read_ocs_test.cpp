/*
 * Checks how DXF objects drawn in a plane of their own, given by an extrusion normal in codes 210,
 * 220 and 230, land in world coordinates. The first test checks the axis calculation itself; the
 * others build a small DXF text from code and value pairs, read it into a Document and compare the
 * result with numbers worked out by hand. Many of them share the normal kTiltedX, which takes
 * plane point (1, 10, 5) to world (1, 5, 10). The last test uses the same text builders to check
 * that objects marked invisible are dropped and counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/document/model/block_insert.h"
#include "core/geometry/base/geom2d.h"
#include "core/io/dxf/dxf_read_ocs.h"
#include "io/dxf/dxf_test_support.h"

namespace kz {
namespace {

using test::dxfEntities;
using test::dxfPairs;
using test::dxfSection;
using test::readDxfText;
using Pairs = std::vector<std::pair<int, std::string>>;

// The check on r.ok is an EXPECT because gtest's ASSERT macros need a function returning void. A
// failed read still returns a list, perhaps empty, so callers assert the size before they index.
std::vector<Entity> readBody(const Pairs& pairs) {
    Document doc;
    const auto r = readDxfText(doc, dxfEntities(dxfPairs(pairs)));
    EXPECT_TRUE(r.ok) << r.error;
    return doc.entities.items();
}

void expectNear(Vec3 a, Vec3 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A plane tilted about the world X axis: OCS (x, y, z) is world (x, 0.8 y - 0.6 z, 0.6 y + 0.8 z).
const Pairs kTiltedX = {{210, "0"}, {220, "-0.6"}, {230, "0.8"}};

// The extra pairs go at the very end, so they belong to the last object in p. The normal of a
// POLYLINE must therefore be added before its VERTEX records. p is a copy, so shared lists such as
// arc stay as they were.
Pairs with(Pairs p, const Pairs& more) {
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

TEST(DxfOcs, ArbitraryAxisRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The length of the normal does not matter, and a zero or NaN normal falls back to Upright.
    // Sideways parts of 1e-15 count as rounding noise while 1e-9 is already a tilt, so the cut-off
    // must stay between the two.
    struct Case {
        Vec3 n;
        DxfOcsKind kind;
    } cases[] = {{{0, 0, 1}, DxfOcsKind::Upright},       {{0, 0, 3}, DxfOcsKind::Upright},
                 {{0, 0, -1}, DxfOcsKind::Mirrored},     {{1e-15, -1e-15, -1}, DxfOcsKind::Mirrored},
                 {{0, 0, 0}, DxfOcsKind::Upright},       {{nan, 0, 1}, DxfOcsKind::Upright},
                 {{0.3, -0.4, 0.9}, DxfOcsKind::Tilted}, {{1e-9, 0, 1}, DxfOcsKind::Tilted}};
    for (const Case& c : cases) EXPECT_EQ(dxfOcs(c.n.x, c.n.y, c.n.z).kind, c.kind) << c.n.x << " " << c.n.z;

    const DxfOcs down = dxfOcs(0, 0, -1);
    EXPECT_EQ(down.toWorld({3, 4, 5}), (Vec3{-3, 4, -5}));

    // Outside the polar square Ax = Wz x N; inside it Ax = Wy x N.
    expectNear(dxfOcs(0.6, 0.8, 0).axes.x, {-0.8, 0.6, 0});
    expectNear(dxfOcs(0.6, 0.8, 0).axes.y, {0, 0, 1});
    // Both sideways parts are below 1/64, the limit of the polar square in the DXF rule. The input
    // is slightly longer than 1, so the expected axes are built from the unit normal in axes.z.
    const DxfOcs polar = dxfOcs(0.01, 0.012, 0.9999);
    expectNear(polar.axes.x, dxfUnit(dxfCross({0, 1, 0}, polar.axes.z)));
    expectNear(polar.axes.y, dxfCross(polar.axes.z, polar.axes.x));
    // Here Ax = (1, 0, 0) and Ay = (0, 0.8, 0.6), so y = 0.8 * 10 - 0.6 * 5 = 5 and z = 0.6 * 10 +
    // 0.8 * 5 = 10.
    expectNear(dxfOcs(0, -0.6, 0.8).toWorld({1, 10, 5}), {1, 5, 10});
}

TEST(DxfOcs, RoundingNoiseInTheExtrusionReadsAsBefore) {
    const Pairs arc = {{0, "ARC"}, {10, "600326.5"}, {20, "7153020.25"}, {30, "12"}, {40, "2"}, {50, "90"}, {51, "10"}};
    const auto plain = readBody(with(arc, {{230, "-1"}}));
    // Noise of 1e-16 has to give the Mirrored kind. Taken as a tilt, the arc would go through
    // computed axes, and the exact comparisons below would show any change in the last digit.
    const auto noisy = readBody(with(arc, {{210, "1e-16"}, {220, "-2e-16"}, {230, "-1"}}));
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(noisy.size(), 1u);
    EXPECT_EQ(noisy[0].vertices, plain[0].vertices);
    EXPECT_EQ(noisy[0].angle1, plain[0].angle1);
    EXPECT_EQ(noisy[0].angle2, plain[0].angle2);
}

TEST(DxfOcs, SlightlyTiltedCircleStaysACircleWhereItProjects) {
    // Tilted by 1e-7 about Y: the plan image is a circle to far below a nanometre.
    auto e = readBody({{0, "CIRCLE"}, {10, "100"}, {20, "200"}, {30, "800"}, {40, "5"}, {210, "1e-7"}, {230, "1"}});
    ASSERT_EQ(e.size(), 1u);
    // By the table above a slope of 1e-7 is Tilted, yet the circle must not turn into a polyline
    // as the steeper arc of the next test does.
    EXPECT_EQ(e[0].type, EntCircle);
    EXPECT_NEAR(e[0].radius, 5, 1e-9);
    const DxfOcs o = dxfOcs(1e-7, 0, 1);
    expectNear(e[0].vertices[0], o.toWorld({100, 200, 800}));
    // The elevation shifts the centre sideways by 800 * 1e-7 = 0.00008. The tolerance is 800 times
    // smaller, so a centre left at x = 100 would fail.
    EXPECT_NEAR(e[0].vertices[0].x, 100 + 800e-7, 1e-7);
}

TEST(DxfOcs, TiltedCircleArcTextAndSolidInThePlane) {
    auto e = readBody(with({{0, "ARC"}, {10, "0"}, {20, "10"}, {30, "5"}, {40, "2"}, {50, "0"}, {51, "90"}}, kTiltedX));
    ASSERT_EQ(e.size(), 1u);
    // Seen from above, a circle in this plane is squashed to 0.8 in y, which a single radius
    // cannot describe, so the arc comes in as points: 73 vertices are 72 chords of 1.25 degrees.
    ASSERT_EQ(e[0].type, EntPolyline);
    ASSERT_EQ(e[0].vertices.size(), 73u);
    // Start (2, 10, 5), end (0, 12, 5) in the plane.
    expectNear(e[0].vertices.front(), {2, 5, 10});
    expectNear(e[0].vertices.back(), {0, 6.6, 11.2});

    e = readBody(with({{0, "TEXT"}, {10, "1"}, {20, "10"}, {30, "5"}, {40, "2"}, {50, "90"}, {1, "T"}}, kTiltedX));
    ASSERT_EQ(e.size(), 1u);
    expectNear(e[0].vertices[0], {1, 5, 10});
    // Text at 90 degrees runs along the plane's y axis, (0, 0.8, 0.6), which in plan still points
    // along +y, so the angle is unchanged. The height is not shortened by the tilt.
    EXPECT_NEAR(e[0].rotation, kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(e[0].height, 2);

    e = readBody(with({{0, "SOLID"},
                       {10, "0"},
                       {20, "0"},
                       {30, "5"},
                       {11, "4"},
                       {21, "0"},
                       {31, "5"},
                       {12, "0"},
                       {22, "10"},
                       {32, "5"}},
                      kTiltedX));
    ASSERT_EQ(e.size(), 1u);
    expectNear(e[0].vertices[2], {0, 5, 10});
}

TEST(DxfOcs, TiltedPolylinesOldAndLightweight) {
    auto e = readBody(with({{0, "LWPOLYLINE"}, {38, "5"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "10"}}, kTiltedX));
    ASSERT_EQ(e.size(), 1u);
    expectNear(e[0].vertices[0], {0, -3, 4});
    expectNear(e[0].vertices[1], {1, 5, 10});

    // In the old form the elevation (code 30) and the normal stand on the POLYLINE header and the
    // VERTEX records carry neither, so both must be kept for all the vertices that follow.
    Pairs old = with({{0, "POLYLINE"}, {10, "0"}, {20, "0"}, {30, "5"}, {70, "0"}}, kTiltedX);
    old.insert(old.end(), {{0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "1"}, {20, "10"}, {0, "SEQEND"}});
    e = readBody(old);
    ASSERT_EQ(e.size(), 1u);
    expectNear(e[0].vertices[1], {1, 5, 10});
}

TEST(DxfOcs, TiltedMTextStacksItsLinesInThePlane) {
    auto e = readBody(with({{0, "MTEXT"},
                            {10, "100"},
                            {20, "200"},
                            {30, "50"},
                            {40, "3"},
                            {71, "1"},
                            {1, "um\\Pdois"},
                            {11, "1"},
                            {21, "0"},
                            {31, "0"}},
                           kTiltedX));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_NEAR(e[0].rotation, 0, 1e-12);
    // The insertion point of an MTEXT is already in world coordinates, so it comes through
    // unchanged in spite of the tilted normal.
    expectNear(e[0].vertices[0], {100, 200, 50});
    // The second line one pitch down the plane: along direction x N = (0, -0.8, -0.6).
    const double pitch = 1.6667 * 3;
    expectNear(e[1].vertices[0], {100, 200 - 0.8 * pitch, 50 - 0.6 * pitch});
}

TEST(DxfOcs, TiltedHatchLoopsAndPatternAngle) {
    // The elevation point and the normal come before code 91. After it, codes 10 and 20 repeat as
    // loop vertices, so what a 10 means depends on its place.
    Pairs h = with({{0, "HATCH"}, {10, "0"}, {20, "0"}, {30, "5"}, {2, "ANSI31"}, {70, "0"}}, kTiltedX);
    h.insert(h.end(),
             {{91, "1"},
              {92, "2"},
              {72, "0"},
              {73, "1"},
              {93, "4"},
              {10, "0"},
              {20, "0"},
              {10, "10"},
              {20, "0"},
              {10, "10"},
              {20, "10"},
              {10, "0"},
              {20, "10"},
              {97, "0"},
              {75, "0"},
              {76, "1"},
              {52, "45"},
              {41, "1"}});
    auto e = readBody(h);
    ASSERT_EQ(e.size(), 1u);
    ASSERT_EQ(e[0].loops.size(), 1u);
    const auto& loop = e[0].loops[0];
    ASSERT_EQ(loop.size(), 4u);
    EXPECT_NEAR(loop[0].y, -3, 1e-9);
    EXPECT_NEAR(loop[2].x, 10, 1e-9);
    EXPECT_NEAR(loop[2].y, 5, 1e-9);
    // 45 degrees in the plane is atan(0.8) in plan.
    EXPECT_NEAR(e[0].rotation, std::atan2(0.8, 1.0), 1e-12);
}

TEST(DxfOcs, EllipsesDrawnFromBelowAndTilted) {
    // From below the minor axis is N x major: the quarter from the major axis end runs clockwise.
    auto e = readBody({{0, "ELLIPSE"},
                       {10, "100"},
                       {20, "50"},
                       {11, "10"},
                       {21, "0"},
                       {40, "0.5"},
                       {41, "0"},
                       {42, "1.5707963267948966"},
                       {230, "-1"}});
    ASSERT_EQ(e.size(), 1u);
    // Centre and major axis of an ELLIPSE are world coordinates, so x stays positive although the
    // normal points down. The minor axis is (0, 0, -1) x (10, 0, 0) * 0.5 = (0, -5, 0), which puts
    // the end at y = 45.
    expectNear(e[0].vertices.front(), {110, 50, 0});
    expectNear(e[0].vertices.back(), {100, 45, 0});
    // Tilted: the minor axis length comes from the whole major axis.
    e = readBody(
        with({{0, "ELLIPSE"}, {11, "0"}, {21, "8"}, {31, "6"}, {40, "0.5"}, {41, "0"}, {42, "1.5707963267948966"}},
             kTiltedX));
    ASSERT_EQ(e.size(), 1u);
    expectNear(e[0].vertices.front(), {0, 8, 6});
    // N x (0, 8, 6) = (-10, 0, 0), halved.
    expectNear(e[0].vertices.back(), {-5, 0, 0});
}

std::string file(const std::string& blocks, const std::string& entities) {
    return dxfSection("BLOCKS", blocks) + dxfSection("ENTITIES", entities) + "0\nEOF\n";
}

// INNER holds a line from (0,0,0) to (2,0,0); OUTER and *U1 hold INNER inserted at (10, 5, 0)
// in a vertical plane whose normal is (0.6, 0.8, 0): OCS (x, y, z) is world
// (-0.8 x + 0.6 z, 0.6 x + 0.8 z, y).
std::string nestedBlocks() {
    // The LINE writes only its end x, and coordinates left out read as 0. OUTER and *U1 get the
    // same content, so they can differ only through their names.
    std::string s = dxfPairs({{0, "BLOCK"}, {2, "INNER"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {11, "2"}, {0, "ENDBLK"}});
    for (const char* name : {"OUTER", "*U1"})
        s += dxfPairs({{0, "BLOCK"},
                       {2, name},
                       {10, "0"},
                       {20, "0"},
                       {0, "INSERT"},
                       {2, "INNER"},
                       {10, "10"},
                       {20, "5"},
                       {210, "0.6"},
                       {220, "0.8"},
                       {230, "0"},
                       {0, "ENDBLK"}});
    return s;
}

TEST(DxfOcs, TiltedInsertsAreExplodedWhereverTheyStand) {
    Document doc;
    const std::string top = dxfPairs({{0, "INSERT"},
                                      {8, "A"},
                                      {2, "OUTER"},
                                      {10, "100"},
                                      {20, "200"},
                                      {0, "INSERT"},
                                      {8, "B"},
                                      {2, "*U1"},
                                      {10, "100"},
                                      {20, "200"},
                                      {0, "INSERT"},
                                      {8, "C"},
                                      {2, "INNER"},
                                      {10, "10"},
                                      {20, "5"},
                                      {210, "0.6"},
                                      {220, "0.8"},
                                      {230, "0"}});
    ASSERT_TRUE(readDxfText(doc, file(nestedBlocks(), top)).ok);
    // OUTER keeps its definition, with the tilted insert exploded into it.
    const BlockDef* outer = findBlock(doc, "OUTER");
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->entities.size(), 1u);
    ASSERT_EQ(outer->entities[0].type, EntLine);
    // Insertion point (10, 5, 0) gives (-8, 6, 5); the far end, (12, 5, 0), gives (-9.6, 7.2, 5).
    expectNear(outer->entities[0].vertices[0], {-8, 6, 5});
    expectNear(outer->entities[0].vertices[1], {-9.6, 7.2, 5});
    std::map<std::string, std::vector<Entity>> byLayer;
    // The objects in the blocks name no layer, and once exploded the lines are found under the
    // layer of the top-level INSERT. That tells the three results apart without relying on their
    // order.
    for (const Entity& e : doc.entities.items()) byLayer[e.layer].push_back(e);
    ASSERT_EQ(byLayer["A"].size(), 1u);
    EXPECT_EQ(byLayer["A"][0].type, EntInsert);
    // The anonymous block and the top-level tilted insert: lines in the drawing.
    ASSERT_EQ(byLayer["B"].size(), 1u);
    expectNear(byLayer["B"][0].vertices[0], {92, 206, 5});
    expectNear(byLayer["B"][0].vertices[1], {90.4, 207.2, 5});
    ASSERT_EQ(byLayer["C"].size(), 1u);
    expectNear(byLayer["C"][0].vertices[1], {-9.6, 7.2, 5});
}

TEST(DxfOcs, TiltedInsertPlacesItsPointAndAttributes) {
    Document doc;
    const std::string blocks = dxfPairs({{0, "BLOCK"}, {2, "P"}, {0, "CIRCLE"}, {40, "0.5"}, {0, "ENDBLK"}});
    Pairs ins = with({{0, "INSERT"}, {2, "P"}, {66, "1"}, {10, "1"}, {20, "10"}, {30, "5"}}, kTiltedX);
    ins.insert(ins.end(), {{0, "ATTRIB"}, {2, "COTA"}, {1, "812.5"}, {10, "1"}, {20, "10"}, {30, "5"}});
    ins.insert(ins.end(), kTiltedX.begin(), kTiltedX.end());
    ins.insert(ins.end(), {{0, "ATTRIB"}, {2, "NOTA"}, {1, "x"}, {10, "2"}, {20, "10"}, {30, "5"}, {50, "90"}});
    ins.insert(ins.end(), kTiltedX.begin(), kTiltedX.end());
    ins.push_back({0, "SEQEND"});
    ASSERT_TRUE(readDxfText(doc, file(blocks, dxfPairs(ins))).ok);
    ASSERT_EQ(doc.points.size(), 1u);
    // The plan position comes from the tilted insertion point, (1, 5, 10), but the elevation is
    // the text of COTA: 812.5 and not 10.
    EXPECT_NEAR(doc.points[0].easting, 1, 1e-9);
    EXPECT_NEAR(doc.points[0].northing, 5, 1e-9);
    EXPECT_DOUBLE_EQ(doc.points[0].elevation, 812.5);
}

TEST(DxfInvisible, InvisibleObjectsAreLeftOutAndCounted) {
    Document doc;
    const std::string blocks = dxfPairs(
        {{0, "BLOCK"}, {2, "B"}, {0, "CIRCLE"}, {40, "1"}, {0, "CIRCLE"}, {60, "1"}, {40, "2"}, {0, "ENDBLK"}});
    const std::string entities =
        dxfPairs({{0, "LINE"},   {60, "1"},     {11, "5"},     {0, "INSERT"}, {2, "B"},      {60, "1"},   {66, "1"},
                  {0, "ATTRIB"}, {2, "T"},      {1, "v"},      {0, "SEQEND"}, {0, "INSERT"}, {2, "B"},    {66, "1"},
                  {0, "ATTRIB"}, {2, "NOTA"},   {1, "oculta"}, {60, "1"},     {0, "SEQEND"}, {0, "LINE"}, {60, "0"},
                  {11, "7"},     {0, "3DFACE"}, {60, "1"},     {11, "1"},     {12, "1"},     {22, "1"}});
    const auto r = readDxfText(doc, file(blocks, entities));
    ASSERT_TRUE(r.ok) << r.error;
    // The visible line and the visible insert; no attribute text, no face.
    ASSERT_EQ(doc.entities.size(), 2u);
    EXPECT_EQ(doc.entities.items()[0].type, EntLine);
    // The visible LINE ends at x = 7, the hidden one at 5. The INSERT comes before this LINE in
    // the file but after it in the drawing, so the indexes do not follow the file.
    EXPECT_DOUBLE_EQ(doc.entities.items()[0].vertices[1].x, 7);
    EXPECT_EQ(doc.entities.items()[1].type, EntInsert);
    const BlockDef* b = findBlock(doc, "B");
    ASSERT_TRUE(b);
    ASSERT_EQ(b->entities.size(), 1u);
    EXPECT_DOUBLE_EQ(b->entities[0].radius, 1);
    // Five records in this text carry 60 = 1, counting the circle in the block and the attribute,
    // yet the total is 4, so this is not a plain count of that code.
    EXPECT_EQ(doc.skippedInvisibleObjects, 4);
}

} // namespace
} // namespace kz
