#include "core/paint/decompose_region.h"
#include "core/paint/painter.h"
#include "paint/log_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using kz::Vec2;
using kz::test::BarePainter;
using kz::test::LogPainter;

TEST(Painter, DefaultsOfAPainterWithoutOptionalOperations) {
    BarePainter p;
    const uint32_t px[1] = {0xFF0000FFu};
    EXPECT_FALSE(p.beginViewCache(42));
    EXPECT_FALSE(p.beginCache2(42));
    EXPECT_FALSE(p.supportsCache());
    EXPECT_FALSE(p.beginSlotCache(0, 42, 0, 0, 10, 10));
    EXPECT_FALSE(p.image(px, 1, 1, 0, 0, 10, 10));
    EXPECT_FALSE(p.blitCachedView(2, 0, 0, 0xFF000000u));
    EXPECT_EQ(p.scale(), 1.0);
    EXPECT_EQ(p.backendName(), "");
    p.setBold(true);
    p.pushClip(0, 0, 1, 1);
    p.popClip();
    p.endViewCache();
    p.endCache2();
    p.endSlotCache();
    p.setAntialias(false);
    p.setCacheRect(0, 0, 1, 1);
}

TEST(Painter, PolygonWithHolesDefault) {
    const std::vector<Vec2> outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vec2> inner = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};

    // One ring: exactly one fillPolygon with that ring, no smoothing change.
    LogPainter one;
    one.Painter::fillPolygonWithHoles({outer}, 0xFF112233u);
    ASSERT_EQ(one.calls.size(), 1u);
    LogPainter direct;
    direct.fillPolygon(outer, 0xFF112233u);
    EXPECT_EQ(one.calls[0], direct.calls[0]);

    // Two rings: smoothing off, pieces, smoothing on, even though it was off before.
    LogPainter two;
    two.setAntialias(false);
    two.calls.clear();
    two.Painter::fillPolygonWithHoles({outer, inner}, 0xFF112233u);
    ASSERT_GE(two.calls.size(), 3u);
    EXPECT_EQ(two.calls.front(), "setAntialias 0");
    EXPECT_EQ(two.calls.back(), "setAntialias 1");
    for (size_t i = 1; i + 1 < two.calls.size(); ++i) EXPECT_EQ(two.calls[i].rfind("fillPolygon ", 0), 0u);
}

TEST(Painter, StrokeRoundRect) {
    LogPainter p;
    kz::strokeRoundRect(p, 10, 20, 100, 8, 10, 0xFF445566u, 2);
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0], "setPen 4282668390 2 0");
    EXPECT_EQ(p.calls[1].rfind("polyline ", 0), 0u);
    EXPECT_EQ(p.calls[1].back(), '1'); // closed

    // The points themselves: radius limited to half the smaller side (4); first point on the
    // right edge at the bottom-right centre's height, then the arc turns down (y grows).
    struct Grab : BarePainter {
        std::vector<Vec2> pts;
        void polyline(const std::vector<Vec2>& p, bool) override { pts = p; }
    } g;
    kz::strokeRoundRect(g, 10, 20, 100, 8, 10, 0xFF445566u, 2);
    ASSERT_EQ(g.pts.size(), 20u);
    EXPECT_NEAR(g.pts[0].x, 110, 1e-9);
    EXPECT_NEAR(g.pts[0].y, 24, 1e-9);
    EXPECT_NEAR(g.pts[4].x, 106, 1e-9);
    EXPECT_NEAR(g.pts[4].y, 28, 1e-9);
    EXPECT_NEAR(g.pts[10].x, 10, 1e-9); // top-left arc starts on the left edge
    EXPECT_NEAR(g.pts[10].y, 24, 1e-9);
    EXPECT_NEAR(g.pts[12].x, 14 - 4 * std::cos(std::numbers::pi / 4), 1e-9); // and bends up
    EXPECT_NEAR(g.pts[12].y, 24 - 4 * std::sin(std::numbers::pi / 4), 1e-9);
    for (Vec2 v : g.pts) {
        EXPECT_GE(v.x, 10 - 1e-9);
        EXPECT_LE(v.x, 110 + 1e-9);
        EXPECT_GE(v.y, 20 - 1e-9);
        EXPECT_LE(v.y, 28 + 1e-9);
    }
}
