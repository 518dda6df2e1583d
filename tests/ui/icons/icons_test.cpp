/*
 * Checks two layers that icons can be drawn through: primitives that add an icon's origin, and a
 * painter wrapper that scales what passes through it. Both write to a recording painter, and the
 * assertions index its list by position, so they depend on how many operations each call records
 * and in which order.
 */
#include "core/paint/recording_painter.h"
#include "core/ui/icons/icon_primitives.h"
#include "core/ui/icons/scaled_painter.h"
#include "ui/panels/panel_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz::test {
namespace {

TEST(IconPrimitives, AddTheOriginAndDrawThroughThePainter) {
    FixedMetric m;
    RecPainter p(m);
    IconContext c{p, 100, 50};
    iconDot(c, 8, 8, 3, 0xFF0000FFu);
    iconLine(c, 0, 0, 16, 16, 0xFF00FF00u, 1.5);
    std::vector<Vec2> pts{{1, 2}, {3, 4}};
    iconPolyline(c, pts, 0xFFFF0000u, true, 1);
    EXPECT_EQ(pts[0].x, 101) << "the caller's list is moved in place";
    std::vector<Vec2> none;
    iconFill(c, none, 0xFF000000u);
    iconText(c, 2, 12, "A", 9, 0xFF000000u);
    // The line records its pen and then itself, the polyline takes 3 and 4, and the text sits
    // between two bold switches.
    const auto& ops = p.ops();
    ASSERT_GE(ops.size(), 9u);
    EXPECT_EQ(ops[0].kind, RecPainter::kFillRect);
    // A dot is a square centred on its point: 100 + 8 - 3 / 2 = 106.5.
    EXPECT_DOUBLE_EQ(ops[0].a, 106.5);
    EXPECT_DOUBLE_EQ(ops[0].b, 56.5);
    EXPECT_DOUBLE_EQ(ops[0].c, 3);
    EXPECT_EQ(ops[1].kind, RecPainter::kSetPen);
    EXPECT_EQ(ops[2].kind, RecPainter::kLine);
    EXPECT_DOUBLE_EQ(ops[2].c, 116);
    EXPECT_EQ(ops[5].kind, RecPainter::kFillPolygon) << "an empty list still reaches the painter";
    EXPECT_EQ(ops[6].kind, RecPainter::kSetBold);
    EXPECT_EQ(ops[7].kind, RecPainter::kText);
    EXPECT_EQ(ops[8].kind, RecPainter::kSetBold);
}

TEST(ScaledPainter, ScalesAboutItsCentreAndKeepsWidthsUnscaled) {
    FixedMetric m;
    RecPainter p(m);
    ScaledPainter s(p, 1.8, 10, 20);
    s.line(10, 20, 20, 20);
    s.fillRect(12, 22, 5, 5, 0xFF000000u);
    s.text(10, 30, "abc", 11, 0, 0xFF000000u);
    s.setPen(0xFF000000u, 2, false);
    std::vector<Vec2> pts{{20, 20}};
    s.polyline(pts, false);
    EXPECT_EQ(pts[0].x, 20) << "the caller's list is unchanged";
    // Measuring stays in unscaled units, though the text is drawn 1.8 times larger.
    EXPECT_DOUBLE_EQ(s.textWidth("abc", 11), m.textWidth("abc", 11));
    s.clear(0xFFFFFFFFu);
    s.pushClip(0, 0, 1, 1);
    const auto& ops = p.ops();
    ASSERT_EQ(ops.size(), 5u) << "clear and clips do not reach the inner painter";
    EXPECT_DOUBLE_EQ(ops[0].a, 10);
    EXPECT_DOUBLE_EQ(ops[0].b, 20);
    // Distances from the centre are multiplied by 1.8: 10 + (20 - 10) * 1.8 = 28 for the line, and
    // 10 + (12 - 10) * 1.8 = 13.6 for the rectangle, whose width becomes 5 * 1.8 = 9.
    EXPECT_DOUBLE_EQ(ops[0].c, 28);
    EXPECT_DOUBLE_EQ(ops[1].a, 13.6);
    EXPECT_DOUBLE_EQ(ops[1].c, 9);
    EXPECT_DOUBLE_EQ(ops[2].c, 11 * 1.8) << "text size";
    EXPECT_DOUBLE_EQ(ops[3].a, 2 * 1.8 * 0.8) << "pens grow by 80 % of the scale";
    EXPECT_DOUBLE_EQ(ops[4].points[0].x, 28);
}

} // namespace
} // namespace kz::test
