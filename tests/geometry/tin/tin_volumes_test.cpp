// Volumes between TINs: one table of analytic cases and the pairs measured by SciPy and Shapely
// (tests/data/volumes), all through volumeBetween.
#include "core/geometry/tin/tin_volumes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/geometry/tin/surface.h"

using namespace kz;

namespace {

// A surface over its own vertices, triangulated and indexed.
Surface built(std::vector<Vec3> vertices) {
    Surface s;
    s.vertices = std::move(vertices);
    s.build({}, 0);
    return s;
}

// A w x h rectangle at (x0, y0) with heights z = c + gx x + gy y at its corners and centre.
Surface plane(double x0, double y0, double w, double h, double c, double gx, double gy) {
    auto z = [&](double x, double y) { return c + gx * x + gy * y; };
    const double xs[] = {x0, x0 + w, x0 + w, x0, x0 + w / 2}, ys[] = {y0, y0, y0 + h, y0 + h, y0 + h / 2};
    std::vector<Vec3> v;
    for (int i = 0; i < 5; ++i) v.push_back({xs[i], ys[i], z(xs[i], ys[i])});
    return built(std::move(v));
}

// Given triangles, indexed as they are (degenerate ones included).
Surface listed(std::vector<Vec3> vertices, std::vector<int32_t> triangles) {
    Surface s;
    s.vertices = std::move(vertices);
    s.triangles = std::move(triangles);
    s.buildBorder();
    return s;
}

// The triangle (0,0) (4,0) (0,3), area 6, with its corner heights.
Surface triangle(double za, double zb, double zc) { return listed({{0, 0, za}, {4, 0, zb}, {0, 3, zc}}, {0, 1, 2}); }

struct Expect {
    double cut, fill, area;
};

void expectVolumes(const Surface& base, const Surface* comparison, double level, Expect e, const std::string& what) {
    double cut = -1, fill = -1, area = -1;
    volumeBetween(base, comparison, level, cut, fill, area);
    EXPECT_NEAR(cut, e.cut, 1e-9 * (1 + e.cut)) << what;
    EXPECT_NEAR(fill, e.fill, 1e-9 * (1 + e.fill)) << what;
    EXPECT_NEAR(area, e.area, 1e-9 * (1 + e.area)) << what;
}

TEST(TinVolumes, AnalyticCases) {
    const Surface ground = plane(0, 0, 10, 10, 0, 1, 1);
    Surface noIndex = ground;
    noIndex.gridColumns = 0;
    // A zero-area sliver beside a real triangle, and a triangle naming a missing vertex.
    const Surface slivers =
        listed({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 0, 0}}, {0, 1, 2, 0, 2, 3, 0, 4, 1, 0, 2, 9});
    struct Case {
        const char* what;
        Surface base;
        bool hasComparison;
        Surface comparison;
        double level;
        Expect expect;
    };
    const Case cases[] = {
        {"identical surfaces", ground, true, ground, 0, {0, 0, 100}},
        {"identical flat surfaces", plane(0, 0, 10, 10, 3, 0, 0), true, plane(0, 0, 10, 10, 3, 0, 0), 0, {0, 0, 100}},
        {"disjoint in plan", ground, true, plane(100, 100, 10, 10, 5, 0, 0), 0, {0, 0, 0}},
        {"partial overlap, 2 m above",
         plane(0, 0, 10, 10, 0, 0, 0),
         true,
         plane(5, 0, 10, 10, 2, 0, 0),
         0,
         {0, 100, 50}},
        {"partial overlap, 1 m below",
         plane(0, 0, 10, 10, 0, 0, 0),
         true,
         plane(-5, 4, 10, 10, -1, 0, 0),
         0,
         {30, 0, 30}},
        {"planes crossing at x = 5",
         plane(0, 0, 10, 10, 0, 0, 0),
         true,
         plane(0, 0, 10, 10, -5, 1, 0),
         0,
         {125, 125, 100}},
        {"base without grid index", noIndex, true, ground, 0, {0, 0, 0}},
        {"degenerate and broken comparison triangles", slivers, true, slivers, 0, {0, 0, 100}},
        {"level crossing, differences -1, 1, 1", triangle(1, -1, -1), false, Surface(), 0, {0.5, 2.5, 6}},
        {"level crossing, differences 1, -1, -1", triangle(-1, 1, 1), false, Surface(), 0, {2.5, 0.5, 6}},
        {"level touching one corner", triangle(0, -2, -2), false, Surface(), 0, {0, 8, 6}},
        {"level above every vertex", ground, false, Surface(), 30, {0, 2000, 100}},
        {"level below every vertex", ground, false, Surface(), -10, {2000, 0, 100}},
        {"degenerate base triangles at a level", slivers, false, Surface(), 1, {0, 100, 100}},
        {"empty base", Surface(), false, Surface(), 1, {0, 0, 0}},
    };
    for (const Case& c : cases)
        expectVolumes(c.base, c.hasComparison ? &c.comparison : nullptr, c.level, c.expect, c.what);
}

// The comparison's triangles are taken in the order of its own grid cells; a grid older than the
// vertices falls back to the list order with nothing counted twice.
TEST(TinVolumes, AComparisonGridOlderThanItsVerticesGivesTheSameVolumes) {
    std::vector<Vec3> ground, design;
    for (int r = 0; r <= 20; ++r)
        for (int c = 0; c <= 20; ++c) {
            ground.push_back({5.0 * c, 5.0 * r, std::sin(c / 3.0) * 2});
            design.push_back({5.0 * c + 1.3 + 0.2 * std::sin(r), 5.0 * r + 0.7, 0.5 + 0.01 * c * r});
        }
    const Surface base = built(ground);
    Surface other = built(design);
    Surface listOrder = other;
    listOrder.gridColumns = 0;
    double cut = 0, fill = 0, area = 0, cut2 = 0, fill2 = 0, area2 = 0;
    volumeBetween(base, &other, 0, cut, fill, area);
    volumeBetween(base, &listOrder, 0, cut2, fill2, area2);
    EXPECT_GT(cut, 1);
    EXPECT_GT(fill, 1);
    EXPECT_NEAR(cut, cut2, 1e-9 * cut);
    EXPECT_NEAR(fill, fill2, 1e-9 * fill);
    EXPECT_NEAR(area, area2, 1e-9 * area);
    for (Vec3& v : other.vertices) v.x += 3; // the grid index now lists triangles where they were
    for (Vec3& v : listOrder.vertices) v.x += 3;
    volumeBetween(base, &other, 0, cut, fill, area);
    volumeBetween(base, &listOrder, 0, cut2, fill2, area2);
    EXPECT_NEAR(cut, cut2, 1e-9 * cut);
    EXPECT_NEAR(fill, fill2, 1e-9 * fill);
    EXPECT_NEAR(area, area2, 1e-9 * area);
}

TEST(TinVolumes, LongThinComparisonTrianglesMissNoBaseTriangle) {
    // A level design of long thin triangles fanned from one corner of a 100 m square (and a few
    // nearly level in plan along the bottom edge) over a fine wavy ground on the same square: each
    // triangle crosses few cells of its box, and all of them together measure what the level does.
    std::vector<Vec3> ground;
    for (int r = 0; r <= 80; ++r)
        for (int c = 0; c <= 80; ++c) {
            const bool inner = r > 0 && r < 80 && c > 0 && c < 80;
            const double x = 1.25 * c + (inner ? 0.3 * std::sin(7.1 * r + c) : 0);
            const double y = 1.25 * r + (inner ? 0.3 * std::cos(3.3 * c + r) : 0);
            ground.push_back({x, y, 10 + 2 * std::sin(x / 9) * std::cos(y / 13)});
        }
    const Surface base = built(ground);
    std::vector<Vec3> fanVertices{{0, 100, 10.4}};
    std::vector<int32_t> fan;
    for (int i = 0; i <= 200; ++i) fanVertices.push_back({0.5 * i, 0, 10.4});  // the bottom edge
    for (int i = 1; i <= 50; ++i) fanVertices.push_back({100, 2.0 * i, 10.4}); // the right edge
    for (int32_t i = 1; i + 1 < int32_t(fanVertices.size()); ++i) fan.insert(fan.end(), {0, i, i + 1});
    const Surface design = listed(fanVertices, fan);
    double cut = 0, fill = 0, area = 0, levelCut = 0, levelFill = 0, levelArea = 0;
    volumeBetween(base, &design, 0, cut, fill, area);
    volumeBetween(base, nullptr, 10.4, levelCut, levelFill, levelArea);
    EXPECT_GT(levelCut, 100);
    EXPECT_GT(levelFill, 100);
    EXPECT_NEAR(area, 10000, 1e-7);
    EXPECT_NEAR(cut, levelCut, 1e-9 * levelCut);
    EXPECT_NEAR(fill, levelFill, 1e-9 * levelFill);
}

TEST(TinVolumes, ClipKeepsTheLeftOfTheEdge) {
    ClipPolygon p;
    p.n = 3;
    p.v[0] = {0, 0};
    p.v[1] = {4, 0};
    p.v[2] = {0, 4};
    clipPolygonToEdge(p, {2, -1}, {2, 5}); // keeps x <= 2
    ASSERT_EQ(p.n, 4);
    double fill = 0, cut = 0, area = 0;
    const double d[4] = {1, 1, 1, 1};
    addPrismVolumes(p, d, fill, cut, area);
    EXPECT_NEAR(area, 6, 1e-12); // 8 minus the corner 2 x 2 / 2
    EXPECT_NEAR(fill, 6, 1e-12);
    clipPolygonToEdge(p, {10, 5}, {10, 0}); // keeps x >= 10: nothing
    EXPECT_EQ(p.n, 0);
    clipPolygonToEdge(p, {0, 0}, {1, 0});
    EXPECT_EQ(p.n, 0);
    ClipPolygon two;
    two.n = 2;
    area = 0;
    addPrismVolumes(two, d, fill, cut, area);
    EXPECT_EQ(area, 0);
}

// ---- the peer pairs ----

struct Pair {
    bool hasLevel = false;
    double level = 0;
    Surface base, comparison;
};

std::string dataPath(const std::string& name) { return std::string(KZ_TEST_DATA) + "/volumes/" + name; }

std::map<std::string, Pair> readPairs() {
    std::map<std::string, Pair> pairs;
    std::ifstream in(dataPath("tin_pairs.txt"));
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (word == "pair") {
            std::string level;
            ls >> current >> level;
            pairs[current].hasLevel = level != "none";
            if (level != "none") pairs[current].level = std::stod(level);
        } else if (word == "surface") {
            std::string role;
            size_t nv = 0, nt = 0;
            ls >> role >> nv >> nt;
            Surface& s = role == "base" ? pairs[current].base : pairs[current].comparison;
            for (size_t i = 0; i < nv && std::getline(in, line); ++i) {
                std::istringstream p(line);
                Vec3 v;
                p >> v.x >> v.y >> v.z;
                s.vertices.push_back(v);
            }
            for (size_t i = 0; i < nt && std::getline(in, line); ++i) {
                std::istringstream t(line);
                int32_t a = 0, b = 0, c = 0;
                t >> a >> b >> c;
                s.triangles.insert(s.triangles.end(), {a, b, c});
            }
            s.buildBorder();
        }
    }
    return pairs;
}

TEST(TinVolumes, AgreeWithScipyAndShapely) {
    const std::map<std::string, Pair> pairs = readPairs();
    ASSERT_FALSE(pairs.empty());
    std::ifstream table(dataPath("peer_volumes.tsv"));
    std::string line;
    size_t checked = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        Expect e{};
        ls >> name >> e.cut >> e.fill >> e.area;
        ASSERT_TRUE(pairs.count(name)) << name;
        const Pair& p = pairs.at(name);
        double cut = -1, fill = -1, area = -1;
        volumeBetween(p.base, p.hasLevel ? nullptr : &p.comparison, p.level, cut, fill, area);
        EXPECT_NEAR(cut, e.cut, 1e-6 * std::max(1.0, e.cut)) << name;
        EXPECT_NEAR(fill, e.fill, 1e-6 * std::max(1.0, e.fill)) << name;
        EXPECT_NEAR(area, e.area, 1e-6 * std::max(1.0, e.area)) << name;
        ++checked;
    }
    EXPECT_EQ(checked, pairs.size());
}

// The deepest cut and the highest fill lie where the difference has its corners: a vertex of
// either surface inside the other, or a crossing of their edges, however far from every centroid.
TEST(TinVolumes, DifferenceRangeAtVerticesAndEdgeCrossings) {
    // The square 0..10 in two triangles, one way or the other across it.
    auto square = [](double z00, double z10, double z11, double z01, bool otherDiagonal) {
        return listed({{0, 0, z00}, {10, 0, z10}, {10, 10, z11}, {0, 10, z01}},
                      otherDiagonal ? std::vector<int32_t>{0, 1, 3, 1, 2, 3} : std::vector<int32_t>{0, 1, 2, 0, 2, 3});
    };
    // A terrain with a peak of 8 m at (6, 4), inside the design's first triangle.
    const Vec2 kAnywhere{NAN, NAN}; // the extreme is reached at several corners
    const Surface peak =
        listed({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {6, 4, 8}}, {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4});
    struct Case {
        const char* what;
        Surface base;
        bool hasComparison;
        Surface comparison;
        double level;
        double least, most;
        Vec2 leastAt, mostAt;
    };
    const Case cases[] = {
        // A valley along one diagonal under a ridge along the other: the same heights at every
        // vertex, 5 m of fill where the diagonals cross, 3.33 m at either design centroid.
        {"ridge over valley: the crossing of the diagonals",
         square(0, 5, 0, 5, false),
         true,
         square(0, 5, 0, 5, true),
         0,
         0,
         5,
         {0, 0},
         {5, 5}},
        {"valley over ridge: a cut at the crossing",
         square(0, 5, 0, 5, true),
         true,
         square(0, 5, 0, 5, false),
         0,
         -5,
         0,
         {5, 5},
         {0, 0}},
        {"a terrain peak inside a design triangle", peak, true, square(2, 2, 2, 2, false), 0, -6, 2, {6, 4}, kAnywhere},
        {"a level over the peak", peak, false, Surface{}, 3, -5, 3, {6, 4}, kAnywhere},
        {"a level over a plane", square(0, 10, 20, 10, false), false, Surface{}, 12, -8, 12, {10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        const DifferenceRange r = differenceRange(c.base, c.hasComparison ? &c.comparison : nullptr, c.level);
        ASSERT_TRUE(r.any) << c.what;
        EXPECT_NEAR(r.least, c.least, 1e-9) << c.what;
        EXPECT_NEAR(r.most, c.most, 1e-9) << c.what;
        EXPECT_NEAR(r.deepestCut(), c.least < 0 ? -c.least : 0, 1e-9) << c.what;
        EXPECT_NEAR(r.highestFill(), c.most > 0 ? c.most : 0, 1e-9) << c.what;
        if (c.least < 0 && !std::isnan(c.leastAt.x)) {
            EXPECT_NEAR(r.leastAt.x, c.leastAt.x, 1e-9) << c.what;
            EXPECT_NEAR(r.leastAt.y, c.leastAt.y, 1e-9) << c.what;
        }
        if (c.most > 0 && !std::isnan(c.mostAt.x)) {
            EXPECT_NEAR(r.mostAt.x, c.mostAt.x, 1e-9) << c.what;
            EXPECT_NEAR(r.mostAt.y, c.mostAt.y, 1e-9) << c.what;
        }
        // No point of the overlap lies beyond the range: a fine sampling of both surfaces.
        for (double x = 0.05; x < 10; x += 0.1)
            for (double y = 0.05; y < 10; y += 0.1) {
                double zb = 0, zc = c.level;
                if (!c.base.elevationAt({x, y}, zb)) continue;
                if (c.hasComparison && !c.comparison.elevationAt({x, y}, zc)) continue;
                EXPECT_GE(zc - zb, r.least - 1e-9) << c.what << " at " << x << " " << y;
                EXPECT_LE(zc - zb, r.most + 1e-9) << c.what << " at " << x << " " << y;
            }
    }
    // Apart in plan, or a base without its index: no overlap, no range.
    Surface noIndex = square(0, 0, 0, 0, false);
    noIndex.gridColumns = 0;
    Surface apart = square(0, 0, 0, 0, false);
    for (Vec3& v : apart.vertices) v.x += 50;
    apart.buildBorder();
    EXPECT_FALSE(differenceRange(square(0, 0, 0, 0, false), &apart, 0).any);
    EXPECT_FALSE(differenceRange(noIndex, &apart, 0).any);
    EXPECT_EQ(differenceRange(noIndex, &apart, 0).deepestCut(), 0);
}

// Neighbours of the range: a design wholly inside the terrain takes its range from its own
// corners only; a design beside the terrain, sharing one edge but no area, has no overlap and so
// no range (volumeBetween measures no area there either).
TEST(TinVolumes, DifferenceRangeInsideAndTouching) {
    const Surface terrain = listed({{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}}, {0, 1, 2, 0, 2, 3});
    // A level pad at 7 m over (4..6, 4..6): the terrain runs 4 to 6 m there.
    const Surface pad = listed({{4, 4, 7}, {6, 4, 7}, {6, 6, 7}, {4, 6, 7}}, {0, 1, 2, 0, 2, 3});
    const DifferenceRange inside = differenceRange(terrain, &pad, 0);
    ASSERT_TRUE(inside.any);
    EXPECT_NEAR(inside.least, 1, 1e-9);
    EXPECT_NEAR(inside.most, 3, 1e-9);
    EXPECT_EQ(inside.deepestCut(), 0);
    // The terrain inside the pad's plan: the same range seen from the other side.
    const DifferenceRange around = differenceRange(pad, &terrain, 0);
    ASSERT_TRUE(around.any);
    EXPECT_NEAR(around.least, -3, 1e-9);
    EXPECT_NEAR(around.most, -1, 1e-9);
    // Beside the terrain, sharing its edge x = 10 and 2 m above it there.
    const Surface beside = listed({{10, 0, 2}, {20, 0, 2}, {20, 10, 12}, {10, 10, 12}}, {0, 1, 2, 0, 2, 3});
    double cut = -1, fill = -1, area = -1;
    volumeBetween(terrain, &beside, 0, cut, fill, area);
    EXPECT_NEAR(area, 0, 1e-9);
    EXPECT_FALSE(differenceRange(terrain, &beside, 0).any);
    EXPECT_EQ(differenceRange(terrain, &beside, 0).highestFill(), 0);
    // Touching at one corner only.
    const Surface corner = listed({{10, 10, 15}, {20, 10, 15}, {20, 20, 15}}, {0, 1, 2});
    EXPECT_FALSE(differenceRange(terrain, &corner, 0).any);
    // The same side by side at survey coordinates, and an overlap of 1 mm still counted there.
    auto moved = [](Surface s, double dx) {
        for (Vec3& v : s.vertices) {
            v.x += 500000 + dx;
            v.y += 7500000;
        }
        s.buildBorder();
        return s;
    };
    const Surface far = moved(terrain, 0), farBeside = moved(beside, 0), overlapping = moved(beside, -0.001);
    EXPECT_FALSE(differenceRange(far, &farBeside, 0).any);
    const DifferenceRange hair = differenceRange(far, &overlapping, 0);
    ASSERT_TRUE(hair.any);
    EXPECT_NEAR(hair.most, 2, 1e-6);
}

} // namespace
