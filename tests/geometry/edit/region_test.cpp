/*
 * Checks even-odd regions made of closed loops: their area, their cutting into four-cornered
 * pieces, the point test, and how loops are taken from entities and from an editor's selection.
 * The fixed cases carry values worked by hand, while checkRegions replays tables whose lines build
 * up a region and then give its expected area and points. The stored table is run each time, a
 * fresh one only when its path is not empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/document/editor/selection_loops.h"
#include "core/document/model/document.h"
#include "core/geometry/edit/entity_loops.h"
#include "core/geometry/edit/region_area.h"
#include "core/paint/decompose_region.h"
#include "support/hatch_tables.h"

using namespace kz;

namespace {

using Loops = std::vector<std::vector<Vec2>>;

std::vector<Vec2> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

struct AreaCase {
    const char* what;
    Loops loops;
    double area;
    size_t pieces; // 0: not checked
};

class RegionAreas : public ::testing::TestWithParam<AreaCase> {};

TEST_P(RegionAreas, PiecesAndArea) {
    EXPECT_NEAR(regionArea(GetParam().loops), GetParam().area, 1e-9);
    if (GetParam().pieces > 0) {
        EXPECT_EQ(decomposeRegion(GetParam().loops).size(), GetParam().pieces);
    }
}

std::vector<Vec2> reversed(std::vector<Vec2> v) { return {v.rbegin(), v.rend()}; }

// The ring is 100 - 16 = 84, cut at the hole's levels y = 3 and y = 7 into a bottom band, two side
// pieces and a top band. The nested case adds the innermost square back: 100 - 16 + 4 = 88. In the
// flat case two corners differ by 1e-13 in height, which must not make a sliver piece of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionAreas,
    ::testing::Values(AreaCase{"square", {square(0, 0, 10)}, 100, 1},
                      AreaCase{"clockwise", {reversed(square(0, 0, 10))}, 100, 1},
                      AreaCase{"ring", {square(0, 0, 10), square(3, 3, 4)}, 84, 4},
                      AreaCase{"nested", {square(0, 0, 10), square(3, 3, 4), square(4, 4, 2)}, 88, 0},
                      AreaCase{"triangle", {{{0, 0}, {4, 0}, {2, 3}}}, 6, 1},
                      // Even-odd: the overlap of 9 is left out, sum minus twice the overlap.
                      AreaCase{"overlap", {square(0, 0, 6), square(3, 3, 6)}, 36 + 36 - 18, 0},
                      AreaCase{"short loops", {{{0, 0}, {1, 1}}, {{5, 5}}}, 0, 0},
                      AreaCase{"flat levels", {{{0, 0}, {4, 1e-13}, {4, 2}, {0, 2}}}, 8, 1}),
    [](const auto& param) {
        // GoogleTest allows only letters, digits and underscores in these names, and they must
        // differ within the suite.
        std::string s = param.param.what;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    });

TEST(Region, ATrianglesTopCornersMeet) {
    const auto pieces = decomposeRegion({{{0, 0}, {4, 0}, {2, 3}}});
    ASSERT_EQ(pieces.size(), 1u);
    // A piece has four corners even when it is a triangle: the upper two then coincide, here at
    // (2, 3).
    EXPECT_EQ(pieces[0][2], pieces[0][3]);
}

TEST(Region, PointInLoopsEdgesAndHoles) {
    const Loops ring{square(0, 0, 10), square(3, 3, 4)};
    EXPECT_TRUE(pointInLoops(ring, {1, 1}));
    // (5, 5) lies inside both squares, an even number, so it counts as outside.
    EXPECT_FALSE(pointInLoops(ring, {5, 5}));
    EXPECT_TRUE(pointInLoops({square(0, 0, 10)}, {0, 5}));   // on the left edge
    EXPECT_FALSE(pointInLoops({square(0, 0, 10)}, {10, 5})); // on the right edge
    EXPECT_FALSE(pointInLoops({}, {0, 0}));
    EXPECT_FALSE(pointInLoops({{}}, {0, 0}));
}

TEST(Region, SignedArea) {
    EXPECT_DOUBLE_EQ(loopSignedArea(square(0, 0, 2)), 4);
    EXPECT_DOUBLE_EQ(loopSignedArea(reversed(square(0, 0, 2))), -4);
    EXPECT_DOUBLE_EQ(loopSignedArea({}), 0);
}

TEST(Region, LoopsOfEachEntityType) {
    Entity p = makeEntity(EntPolyline, "0");
    p.vertices = {{0, 0, 5}, {4, 0, 5}, {4, 4, 5}, {0, 1e-10, 5}};
    Loops l = entityLoops(p);
    ASSERT_EQ(l.size(), 1u); // open, but its ends meet: the repeated end goes
    EXPECT_EQ(l[0].size(), 3u);
    // A gap of 1e-3 is too wide for the ends to count as meeting, so the open polyline gives no
    // loop. Once it is flagged closed, all four vertices stay, as the last is no repeat of the
    // first.
    p.vertices.back() = {0, 1e-3, 0};
    EXPECT_TRUE(entityLoops(p).empty());
    p.closed = true;
    EXPECT_EQ(entityLoops(p)[0].size(), 4u);
    // Still flagged closed from above, but two points enclose nothing.
    p.vertices = {{0, 0, 0}, {1, 1, 0}};
    EXPECT_TRUE(entityLoops(p).empty());

    Entity c = makeEntity(EntCircle, "0");
    c.vertices = {{10, 20, 0}};
    c.radius = 5;
    l = entityLoops(c);
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(l[0].size(), 96u);
    EXPECT_DOUBLE_EQ(l[0][0].x, 15);
    EXPECT_DOUBLE_EQ(l[0][0].y, 20);
    EXPECT_GT(l[0][1].y, 20); // counter-clockwise

    Entity h = makeEntity(EntHatch, "0");
    h.loops = {square(0, 0, 1), square(5, 5, 1)};
    EXPECT_EQ(entityLoops(h), h.loops);
    EXPECT_TRUE(entityLoops(makeEntity(EntLine, "0")).empty());
    EXPECT_TRUE(entityLoops(makeEntity(EntArc, "0")).empty());
}

TEST(Region, SelectionLoopsInIdOrder) {
    Editor ed;
    Entity h = makeEntity(EntHatch, "0");
    h.loops = {square(0, 0, 1), square(5, 5, 1)};
    const int32_t a = ed.doc.addEntity(h).id;
    const int32_t b = ed.doc.addEntity(makeEntity(EntLine, "0")).id;
    Entity c = makeEntity(EntCircle, "0");
    c.vertices = {{0, 0, 0}};
    c.radius = 1;
    const int32_t d = ed.doc.addEntity(c).id;
    // Ids and not this order decide the result: the hatch was added first, so its two loops come
    // before the circle's. The line has no loops and 999 names no entity, so the count is 2
    // entities while the list holds 3 loops.
    ed.selection = {d, b, a, 999};
    int count = -1;
    const Loops l = selectionLoops(ed, count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], h.loops[0]);
    EXPECT_EQ(l[2].size(), 96u);
}

// regionArea and pointInLoops against shapely's even-odd union (symmetric difference).
void checkRegions(const kztest::PeerTable& t) {
    ASSERT_TRUE(t.found);
    Loops loops;
    std::string name;
    size_t regions = 0;
    for (const std::string& line : t.lines) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "REGION") {
            in >> name;
            // Loops gather until the next REGION line, so the AREA and IN lines of a region must
            // come after all its LOOP lines.
            loops.clear();
            ++regions;
        } else if (word == "LOOP") {
            loops.emplace_back();
            for (double x, y; in >> x >> y;) loops.back().push_back({x, y});
        } else if (word == "AREA") {
            double area = 0;
            in >> area;
            // The tolerance is relative above an area of 1 and absolute below it: 5e-6 for an area
            // of 5000, 1e-9 for 0.5.
            EXPECT_NEAR(regionArea(loops), area, 1e-9 * std::max(1.0, area)) << name;
        } else if (word == "IN") {
            Vec2 p;
            int inside = 0;
            in >> p.x >> p.y >> inside;
            EXPECT_EQ(pointInLoops(loops, p), inside == 1) << name << " " << p.x << "," << p.y;
        }
    }
    // Without this, a table that is found but holds no regions would pass with nothing compared.
    EXPECT_GE(regions, 7u);
}

TEST(Region, AgainstShapely) {
    checkRegions(kztest::readPeerTable(kztest::dataPath("hatch/region.shapely.txt")));
    const std::filesystem::path fresh = kztest::freshHatchTables();
    if (!fresh.empty()) checkRegions(kztest::readPeerTable(fresh / "region.shapely.txt"));
}

} // namespace
