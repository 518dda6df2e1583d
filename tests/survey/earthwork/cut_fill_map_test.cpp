/*
 * Checks how height differences between terrain and design become a coloured plan: first the class
 * colours, number texts and scale bar, then whole maps over synthetic grids. Those maps follow one
 * path: grid makes a surface, buildCutFillMap takes the differences, and drawCutFillMap draws them
 * onto a Recorder. It keeps fills and texts in drawing order, so the assertions find legend
 * entries by index and the scale bar as the last text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/geometry/tin/surface.h"
#include "core/paint/painter.h"
#include "core/survey/earthwork/cut_fill_map.h"

namespace kztest {
namespace {

// Red goes into the lowest byte and an opaque alpha into the highest: rgb(255, 235, 225) is
// 0xFFE1EBFF.
uint32_t rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r); }

// With a greatest difference of 10 each class spans 2 and includes its outer bound: 2 is class 1,
// 2.0001 is class 2. Class k of the reds lowers green and blue by 40k from (255, 235, 225), so
// class 3 is (255, 115, 105). Exactly 0 keeps the palest red, while -1e-9 is already the first
// blue. Values past the greatest, such as 12 and -25, stay in the last class.
TEST(CutFillMap, ColourClassesAtTheirBoundaries) {
    const struct {
        double dh;
        uint32_t colour;
    } cases[] = {
        {0, rgb(255, 235, 225)},     {2, rgb(255, 195, 185)},    {2.0001, rgb(255, 155, 145)},
        {6, rgb(255, 115, 105)},     {8, rgb(255, 75, 65)},      {10, rgb(255, 35, 25)},
        {12, rgb(255, 35, 25)},      {-2, rgb(195, 210, 255)},   {-4, rgb(155, 180, 255)},
        {-6, rgb(115, 150, 255)},    {-8, rgb(75, 120, 255)},    {-10, rgb(35, 90, 255)},
        {-1e-9, rgb(195, 210, 255)}, {-25, rgb(35, 90, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(kz::cutFillColour(c.dh, 10), c.colour) << c.dh;
    // A greatest difference of 0 counts as 1e-6: every non-zero difference is the last class.
    EXPECT_EQ(kz::cutFillColour(0, 0), rgb(255, 235, 225));
    EXPECT_EQ(kz::cutFillColour(1e-3, 0), rgb(255, 35, 25));
}

TEST(CutFillMap, FormatCommaAndScaleBar) {
    EXPECT_EQ(kz::formatComma(1234.56, 1), "1234,6");
    EXPECT_EQ(kz::formatComma(-0.004, 2), "0,00");
    // The bars fit a quarter of the width rounded to 1, 2 or 5 times a power of ten: 560 / 4 = 140
    // gives 100, 600 / 4 = 150 gives 200. A width of 0 still gets a positive length.
    const struct {
        double width, bar;
    } bars[] = {{400, 100}, {560, 100}, {600, 200}, {1000, 200}, {1400, 500}, {3000, 1000}, {2, 0.5}, {0, 1e-12}};
    for (const auto& b : bars) EXPECT_NEAR(kz::scaleBarLength(b.width), b.bar, 1e-15) << b.width;
}

// Fills, texts and pens, recorded.
struct Recorder : kz::Painter {
    struct Fill {
        size_t rings;
        uint32_t colour;
    };
    std::vector<Fill> fills;
    std::vector<std::string> texts;
    void clear(uint32_t) override {}
    void setPen(uint32_t, double, bool) override {}
    void line(double, double, double, double) override {}
    void polyline(const std::vector<kz::Vec2>&, bool) override {}
    void fillRect(double, double, double, double, uint32_t) override {}
    void fillPolygon(const std::vector<kz::Vec2>&, uint32_t c) override { fills.push_back({1, c}); }
    void fillPolygonWithHoles(const std::vector<std::vector<kz::Vec2>>& r, uint32_t c) override {
        fills.push_back({r.size(), c});
    }
    void text(double, double, const std::string& t, double, double, uint32_t) override { texts.push_back(t); }
    double textWidth(const std::string& t, double size) override { return double(t.size()) * size * 0.5; }
};

// A 20 x 20 grid of squares over 100 x 100 m; the design is a level, the terrain rises east.
kz::Surface grid(double (*z)(double, double)) {
    kz::Surface s;
    const int n = 20;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) s.vertices.push_back({i * 5.0, j * 5.0, z(i * 5.0, j * 5.0)});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Vertices run row by row, 21 to a row, so a + n + 2 is the corner diagonally opposite
            // a. Both triangles turn counterclockwise.
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            s.triangles.insert(s.triangles.end(), {a, b, c, a, c, d});
        }
    s.buildBorder();
    return s;
}

TEST(CutFillMap, OneMergedPathPerClassAndTheLegend) {
    const kz::Surface terrain = grid([](double x, double) { return 100 + x / 10; }); // 100 .. 110
    const kz::CutFillMap map = kz::buildCutFillMap(terrain, nullptr, 105);
    ASSERT_EQ(map.dh.size(), 800u);
    // The extremes of the whole overlap (the terrain's corners at x 0 and 100), not of the centroids.
    EXPECT_NEAR(map.extremes.most, 5, 1e-9);
    EXPECT_NEAR(map.extremes.least, -5, 1e-9);
    EXPECT_NEAR(map.greatestAbs(), 5, 1e-9);
    Recorder r;
    kz::drawCutFillMap(r, 0, 0, 600, 560, map, map.greatestAbs());
    // Classes are 1 m high and the terrain rises 0.1 m per metre, so each covers a strip 10 m
    // wide; its 80 triangles must merge into one outline.
    EXPECT_EQ(r.fills.size(), 10u); // five classes each way, one path each
    for (const Recorder::Fill& f : r.fills) EXPECT_EQ(f.rings, 1u); // each class a single band
    const std::vector<std::string> legend(r.texts.begin(), r.texts.begin() + 11);
    EXPECT_EQ(legend[0], "Altura (m)");
    EXPECT_EQ(legend[1], "aterro 4,00 a 5,00");
    EXPECT_EQ(legend[5], "aterro 0,00 a 1,00");
    EXPECT_EQ(legend[6], "corte 1,00 a 0,00");
    EXPECT_EQ(legend[10], "corte 5,00 a 4,00");
    EXPECT_EQ(r.texts.back(), "20 m");
}

TEST(CutFillMap, ZeroDifferencesAreThePalestFill) {
    const kz::Surface terrain = grid([](double, double) { return 100.0; });
    // The terrain is its own design. A given surface must win over the level of 0, or the
    // differences would be 100 m in size.
    const kz::CutFillMap map = kz::buildCutFillMap(terrain, &terrain, 0);
    Recorder r;
    kz::drawCutFillMap(r, 0, 0, 600, 560, map, map.greatestAbs());
    ASSERT_EQ(r.fills.size(), 1u);
    EXPECT_EQ(r.fills[0].colour, rgb(255, 235, 225));
    EXPECT_EQ(r.texts[1], "aterro 0,00 a 0,00");
}

TEST(CutFillMap, TrianglesWithoutBothHeightsAreLeftOut) {
    const kz::Surface terrain = grid([](double, double) { return 100.0; });
    kz::Surface design = grid([](double, double) { return 101.0; });
    for (kz::Vec3& v : design.vertices) v.x += 200; // nowhere over the terrain
    design.buildBorder();
    EXPECT_TRUE(kz::buildCutFillMap(terrain, &design, 0).empty());
    EXPECT_TRUE(kz::buildCutFillMap(kz::Surface{}, nullptr, 0).empty());
}

} // namespace
} // namespace kztest
