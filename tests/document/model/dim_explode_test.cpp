// A dimension taken apart into plain lines, arcs, closed polylines and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "core/document/model/dim_explode.h"
#include "core/document/model/dim_geom.h"
#include "core/document/model/dim_style.h"
#include "core/geometry/base/geom2d.h"
#include "core/document/text/text_metrics.h"

namespace {

using kz::DimStyle;
using kz::Entity;

Entity dimension(int32_t kind, std::vector<kz::Vec3> vertices, double radius = 0) {
    Entity e = kz::makeEntity(kz::EntDimension, "COTAS");
    e.style = kind;
    e.vertices = std::move(vertices);
    e.radius = radius;
    e.color = 5;
    e.lineweight = 35;
    return e;
}

Entity linearExample() { return dimension(0, {{0, 0, 0}, {10, 0, 0}, {5, 3, 0}}); }

// Entities by type, and the types in the order they came.
std::map<int32_t, int> counts(const std::vector<Entity>& parts) {
    std::map<int32_t, int> out;
    for (const Entity& e : parts) ++out[e.type];
    return out;
}

TEST(DimExplode, CountsByTable) {
    Entity arc = dimension(5, {{0, 0, 0}, {3, 0, 0}}, 2);
    arc.angle2 = kz::kPi / 2;
    struct Case {
        const char* what;
        Entity dim;
        std::function<void(DimStyle&)> setup;
        std::map<int32_t, int> counts;
        size_t polylinePoints;
    } cases[] = {
        {"linear", linearExample(), {}, {{kz::EntLine, 3}, {kz::EntPolyline, 2}, {kz::EntText, 1}}, 3},
        {"linear with a frame",
         linearExample(),
         [](DimStyle& s) { s.textFrame = true; },
         {{kz::EntLine, 7}, {kz::EntPolyline, 2}, {kz::EntText, 1}},
         3},
        {"text centred on the line",
         linearExample(),
         [](DimStyle& s) { s.textPosition = 1; },
         {{kz::EntLine, 4}, {kz::EntPolyline, 2}, {kz::EntText, 1}},
         3},
        {"hollow dots",
         linearExample(),
         [](DimStyle& s) { s.arrowKind = 6; },
         {{kz::EntLine, 3 + 24}, {kz::EntText, 1}},
         0},
        {"dots",
         linearExample(),
         [](DimStyle& s) { s.arrowKind = 2; },
         {{kz::EntLine, 3}, {kz::EntPolyline, 2}, {kz::EntText, 1}},
         12},
        {"arc length", arc, {}, {{kz::EntLine, 2}, {kz::EntArc, 1}, {kz::EntPolyline, 2}, {kz::EntText, 1}}, 3},
        {"nothing to draw", dimension(0, {{0, 0, 0}, {1, 0, 0}}), {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DimStyle st;
        if (c.setup) c.setup(st);
        const std::vector<Entity> parts = kz::explodeDim(c.dim, st);
        EXPECT_EQ(counts(parts), c.counts);
        // Lines, arcs, polylines, texts in that order, each as the dimension looks.
        int32_t rank = 0;
        for (const Entity& e : parts) {
            const int32_t r = e.type == kz::EntLine ? 0 : e.type == kz::EntArc ? 1 : e.type == kz::EntPolyline ? 2 : 3;
            EXPECT_GE(r, rank);
            rank = r;
            EXPECT_EQ(e.layer, "COTAS");
            EXPECT_EQ(e.color, 5);
            EXPECT_EQ(e.lineweight, 35);
            EXPECT_EQ(e.id, 0);
            if (e.type == kz::EntPolyline) {
                EXPECT_TRUE(e.closed);
                EXPECT_EQ(e.vertices.size(), c.polylinePoints);
            }
        }
    }
}

TEST(DimExplode, TextsSitOnTheLowerLeftCornerOfTheirBox) {
    // A vertical ordinate: its text turned by pi/2.
    DimStyle st;
    st.textHeight = 2;
    st.textColor = 4;
    const Entity ord = dimension(6, {{0, 0, 0}, {5, 20, 0}});
    kz::DimGeom g;
    kz::buildDimGeom(g, ord, st);
    ASSERT_EQ(g.texts.size(), 1u);
    const kz::DimText& t = g.texts[0];
    const double w = kz::textWidth(t.text, 2);
    const std::vector<Entity> parts = kz::explodeDim(ord, st);
    const Entity& text = parts.back();
    ASSERT_EQ(text.type, kz::EntText);
    EXPECT_EQ(text.text, "E=0.00");
    EXPECT_NEAR(text.rotation, kz::kPi / 2, 1e-12);
    EXPECT_EQ(text.height, 2);
    EXPECT_EQ(text.style, 0); // left on the baseline
    EXPECT_EQ(text.color, 4); // the style's text colour
    // Turned by pi/2 the box's lower-left corner lies h/2 right of and W/2 below the centre.
    EXPECT_NEAR(text.vertices[0].x, t.position.x + 1, 1e-12);
    EXPECT_NEAR(text.vertices[0].y, t.position.y - w / 2, 1e-12);

    // A text colour meaning the dimension's keeps the dimension's colour.
    EXPECT_EQ(kz::explodeDim(linearExample(), DimStyle{}).back().color, 5);
}

TEST(DimExplode, ArcAnglesWithinOneTurn) {
    Entity full = dimension(5, {{0, 0, 0}, {3, 0, 0}}, 2);
    full.angle1 = full.angle2 = -1; // the full circle, starting below the axis
    for (const Entity& e : kz::explodeDim(full, DimStyle{})) {
        if (e.type != kz::EntArc) continue;
        EXPECT_NEAR(e.angle1, kz::kTwoPi - 1, 1e-12);
        EXPECT_NEAR(e.angle2, kz::kTwoPi - 1, 1e-12); // equal: the whole circle
        EXPECT_EQ(e.radius, 3);
    }
    Entity angular = dimension(2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-3, -3, 0}});
    for (const Entity& e : kz::explodeDim(angular, DimStyle{}))
        if (e.type == kz::EntArc) {
            EXPECT_NEAR(e.angle1, kz::kPi / 2, 1e-12);
            EXPECT_GE(e.angle2, 0);
            EXPECT_LT(e.angle2, kz::kTwoPi);
            EXPECT_NEAR(std::sin(e.angle2), 0, 1e-12); // ends on the first leg, at 0
            EXPECT_GT(std::cos(e.angle2), 0);
        }
}

} // namespace
