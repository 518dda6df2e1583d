#include <gtest/gtest.h>

#include "core/document/model/dim_style.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/model/dim_geom.h"

using namespace kz;

TEST(DimGeom, TextWidthCountsCharactersNotBytes) {
    EXPECT_EQ(textWidth("", 2), 0);
    EXPECT_DOUBLE_EQ(textWidth("ABC", 2), 0.62 * 2 * 3);
    EXPECT_DOUBLE_EQ(textWidth("A\xC3\xA7\xC3\xA3o", 1), 0.62 * 4); // "Ação"
}

TEST(DimGeom, ToSegmentsChordsArcsAndClosesPolygons) {
    DimGeom g;
    g.segments.push_back({{0, 0}, {1, 0}});
    g.arcs.push_back({{0, 0}, 1, 0, kTwoPi / 72}); // tiny sweep: still 6 chords
    g.arcs.push_back({{0, 0}, 1, 0, -kTwoPi / 2}); // signed sweep: 36 chords
    g.polygons.push_back({{0, 0}, {1, 0}, {0, 1}});
    std::vector<Segment> out;
    g.toSegments(out);
    EXPECT_EQ(out.size(), 1u + 6u + 36u + 3u);
    EXPECT_NEAR(out[42].b.x, -1, 1e-12);
    EXPECT_EQ(out.back().b, (Vec2{0, 0}));
}

TEST(DimGeom, ValueText) {
    DimStyle st;
    struct Case {
        void (*setup)(DimStyle&);
        double value;
        bool angle;
        const char* text;
    } cases[] = {
        {[](DimStyle&) {}, 12.5, false, "12.50"},
        {[](DimStyle& s) { s.decimalComma = true; }, 12.5, false, "12,50"},
        {[](DimStyle& s) { s.suppressTrailingZeros = true; }, 12.5, false, "12.5"},
        {[](DimStyle& s) { s.suppressTrailingZeros = true; }, 12.0, false, "12"},
        {[](DimStyle& s) { s.roundingStep = 0.5; }, 12.3, false, "12.50"},
        {[](DimStyle& s) {
             s.measureFactor = 100;
             s.decimals = 0;
         },
         1.234, false, "123"},
        {[](DimStyle& s) {
             s.prefix = "L=";
             s.suffix = " m";
         },
         3, false, "L=3.00 m"},
        {[](DimStyle&) {}, -0.001, false, "0.00"},
        {[](DimStyle& s) { s.angleFormat = 1; }, 30.5, true, "30d30'00\""},
        {[](DimStyle& s) { s.angleFormat = 1; }, 10 + 59.0 / 60 + 59.6 / 3600, true, "11d00'00\""},
    };
    for (const Case& c : cases) {
        DimStyle s;
        c.setup(s);
        EXPECT_EQ(dimValueText(c.value, s, c.angle), c.text) << c.value;
    }
}

TEST(DimGeom, NeedsItsPointsAndRadius) {
    Entity dim = makeEntity(EntDimension, "0");
    DimGeom g;
    struct Case {
        int32_t kind;
        size_t points;
        double radius;
        bool geometry;
    } cases[] = {{0, 2, 0, false}, {0, 3, 0, true}, {2, 3, 0, false}, {2, 4, 0, true}, {3, 2, 0, false},
                 {3, 2, 1, true},  {5, 2, 1, true}, {6, 1, 0, false}, {6, 2, 0, true}, {9, 4, 1, false}};
    for (const Case& c : cases) {
        dim.style = c.kind;
        dim.radius = c.radius;
        dim.vertices.clear();
        for (size_t i = 0; i < c.points; ++i) dim.vertices.push_back({double(i) * 3, double(i * i), 0});
        g = DimGeom{};
        buildDimGeom(g, dim, defaultDimStyle());
        EXPECT_EQ(!g.segments.empty() || !g.arcs.empty(), c.geometry) << c.kind << " " << c.points;
    }
}

TEST(DimGeom, AlignedDimensionMeasuresAndReplacesPlaceholder) {
    Entity dim = makeEntity(EntDimension, "0");
    dim.style = 1;
    dim.vertices = {{0, 0, 0}, {3, 4, 0}, {0, 0, 0}};
    dim.text = "<> (medido)";
    DimGeom g;
    buildDimGeom(g, dim, defaultDimStyle());
    ASSERT_EQ(g.texts.size(), 1u);
    EXPECT_EQ(g.texts[0].text, "5.00 (medido)");
    EXPECT_EQ(g.texts[0].height, 1.5);
}
