#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/geometry/edit/polygon_split.h"
#include "core/lots/lot_plan.h"

namespace {

using kz::Vec2;

const std::vector<Vec2> kSquare{{0, 0}, {60, 0}, {60, 60}, {0, 60}};
const std::vector<Vec2> kSquareClockwise{{0, 0}, {0, 60}, {60, 60}, {60, 0}};

kz::LotParams byArea(double area, int32_t rule = kz::kJoinRemainder) {
    kz::LotParams p;
    p.area = area;
    p.remainder = rule;
    return p;
}

kz::LotParams byFrontage(double frontage, int32_t rule) {
    kz::LotParams p;
    p.mode = kz::kLotByFrontage;
    p.frontage = frontage;
    p.remainder = rule;
    return p;
}

// The x extent of every lot, in plan order.
std::vector<double> widths(const kz::LotPlan& plan) {
    std::vector<double> out;
    for (const auto& lot : plan.lots) {
        double lo = 1e300, hi = -1e300;
        for (Vec2 p : lot) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
        out.push_back(hi - lo);
    }
    return out;
}

void expectWidths(const kz::LotPlan& plan, const std::vector<double>& expected) {
    const std::vector<double> got = widths(plan);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6) << "lot " << i;
}

TEST(LotPlan, SquareByAreaGivesTenStripsNumberedFromTheFirstPoint) {
    const kz::LotPlan plan = kz::planLots(kSquare, {0, 0}, {60, 0}, byArea(360));
    ASSERT_EQ(plan.lots.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(plan.areas[i], 360, 1e-6);
        EXPECT_NEAR(plan.frontages[i], 6, 1e-6);
        EXPECT_NEAR(plan.depths[i], 60, 1e-9);
    }
    double lo = 1e300;
    for (Vec2 p : plan.lots[0]) lo = std::min(lo, p.x);
    EXPECT_NEAR(lo, 0, 1e-9);
    EXPECT_EQ(plan.frontEdges, std::vector<int32_t>{0});
}

// The clockwise copy gives the same lots and the same frontages: the front is the shorter way
// round between the points, not the walk between whole nearest edges (which took three sides).
TEST(LotPlan, ClockwiseBlockGivesTheSameLots) {
    const kz::LotPlan a = kz::planLots(kSquare, {0, 0}, {60, 0}, byArea(360));
    const kz::LotPlan b = kz::planLots(kSquareClockwise, {0, 0}, {60, 0}, byArea(360));
    ASSERT_EQ(a.lots.size(), b.lots.size());
    for (size_t i = 0; i < a.lots.size(); ++i) {
        EXPECT_NEAR(a.areas[i], b.areas[i], 1e-6);
        EXPECT_NEAR(b.frontages[i], 6, 1e-6) << "lot " << i;
        EXPECT_NEAR(a.depths[i], b.depths[i], 1e-9);
    }
    expectWidths(b, std::vector<double>(10, 6));
}

TEST(LotPlan, FrontageModeAndTheRemainderRules) {
    struct Case {
        double frontage;
        int32_t rule;
        std::vector<double> widths;
    } cases[] = {
        {12, kz::kJoinRemainder, {12, 12, 12, 12, 12}},
        {13, kz::kJoinRemainder, {13, 13, 13, 13, 8}},
        {14, kz::kJoinRemainder, {14, 14, 14, 18}},
        {14, kz::kRemainderLot, {14, 14, 14, 14, 4}},
        {13, kz::kRedistribute, {15, 15, 15, 15}},
        {14, kz::kRedistribute, {15, 15, 15, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frontage);
        const kz::LotPlan plan = kz::planLots(kSquare, {0, 0}, {60, 0}, byFrontage(c.frontage, c.rule));
        expectWidths(plan, c.widths);
        for (size_t i = 0; i < plan.lots.size(); ++i) EXPECT_NEAR(plan.frontages[i], c.widths[i], 1e-6);
    }
    const kz::LotPlan twelve = kz::planLots(kSquare, {0, 0}, {60, 0}, byFrontage(12, 0));
    for (double a : twelve.areas) EXPECT_NEAR(a, 720, 1e-6);
}

TEST(LotPlan, CountModeGivesEqualLotsWhateverTheRule) {
    for (int32_t rule : {0, 1, 2}) {
        kz::LotParams p;
        p.mode = kz::kLotByCount;
        p.count = 7;
        p.remainder = rule;
        const kz::LotPlan plan = kz::planLots(kSquare, {0, 0}, {60, 0}, p);
        ASSERT_EQ(plan.lots.size(), 7u);
        for (double a : plan.areas) EXPECT_NEAR(a, 3600.0 / 7, 1e-6);
    }
}

TEST(LotPlan, AnglesAreClampedAndTiltTheDivisions) {
    auto at = [](double angle) {
        kz::LotParams p = byFrontage(12, 0);
        p.angle = angle;
        return kz::planLots(kSquare, {0, 0}, {60, 0}, p);
    };
    const kz::LotPlan five = at(5), ten = at(10);
    ASSERT_EQ(five.lots.size(), ten.lots.size());
    for (size_t i = 0; i < five.lots.size(); ++i) EXPECT_NEAR(five.areas[i], ten.areas[i], 1e-9);
    const kz::LotPlan big = at(175), top = at(170);
    ASSERT_EQ(big.lots.size(), top.lots.size());
    // At 60 degrees the cuts lie sin 60 * 12 apart along the progress direction, so a lot whose
    // two division lines both cross the front is 12 m wide along it.
    const kz::LotPlan sixty = at(60);
    ASSERT_GE(sixty.lots.size(), 3u);
    int inner = 0;
    for (double f : sixty.frontages)
        if (std::fabs(f - 12) < 1e-6) ++inner;
    EXPECT_GE(inner, 2);
}

TEST(LotPlan, ReversedFrontPointsNumberFromTheOtherEnd) {
    const kz::LotPlan plan = kz::planLots(kSquare, {60, 0}, {0, 0}, byArea(360));
    ASSERT_EQ(plan.lots.size(), 10u);
    double lo = 1e300;
    for (Vec2 p : plan.lots[0]) lo = std::min(lo, p.x);
    EXPECT_NEAR(lo, 54, 1e-6);
}

TEST(LotPlan, RefusedPlans) {
    EXPECT_TRUE(kz::planLots(kSquare, {0, 0}, {0, 0}, byArea(360)).lots.empty());
    EXPECT_TRUE(kz::planLots({{0, 0}, {1, 0}}, {0, 0}, {1, 0}, byArea(360)).lots.empty());
    EXPECT_TRUE(kz::planLots(kSquare, {0, 0}, {60, 0}, byArea(0)).lots.empty());
    EXPECT_TRUE(kz::planLots(kSquare, {0, 0}, {60, 0}, byArea(-5)).lots.empty());
    kz::LotParams odd;
    odd.mode = 7;
    EXPECT_TRUE(kz::planLots(kSquare, {0, 0}, {60, 0}, odd).lots.empty());
    EXPECT_TRUE(kz::planLots({{0, 0}, {10, 0}, {20, 0}}, {0, 0}, {10, 0}, byArea(1)).lots.empty());
}

// A U open to the east with its front on the west side: the cuts run east-west, and the strips
// that cross the notch fall into two pieces, each its own lot, never one ring joined along the
// cut line. The same for the clockwise copy.
TEST(LotPlan, StripsThatFallApartGiveSeparateLots) {
    const std::vector<Vec2> u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    std::vector<Vec2> reversed(u.rbegin(), u.rend());
    for (const auto& block : {u, reversed}) {
        const kz::LotPlan plan = kz::planLots(block, {0, 0}, {0, 30}, byFrontage(10, 0));
        ASSERT_EQ(plan.lots.size(), 5u);
        double total = 0;
        for (size_t i = 0; i < plan.lots.size(); ++i) {
            EXPECT_NEAR(plan.areas[i], i == 0 ? 300 : 100, 1e-6);
            EXPECT_NEAR(std::fabs(kz::ringSignedArea(plan.lots[i])), plan.areas[i], 1e-9);
            total += plan.areas[i];
        }
        EXPECT_NEAR(total, 700, 1e-6);
        // Front on the west side: the bottom lot and the west arm's lots touch it for 10 m.
        EXPECT_NEAR(plan.frontages[0], 10, 1e-6);
        int onFront = 0;
        for (size_t i = 1; i < plan.lots.size(); ++i) onFront += std::fabs(plan.frontages[i] - 10) < 1e-6 ? 1 : 0;
        EXPECT_EQ(onFront, 2);
    }
}

TEST(LotPlan, ClipPiecesSplitsAUAndKeepsSimpleClipsWhole) {
    const std::vector<Vec2> u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const auto top = kz::clipPieces(u, {0, 15}, {0, 1}, false);
    ASSERT_EQ(top.size(), 2u);
    for (const auto& piece : top) EXPECT_NEAR(std::fabs(kz::ringSignedArea(piece)), 150, 1e-9);
    const auto bottom = kz::clipPieces(u, {0, 15}, {0, 1}, true);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_NEAR(std::fabs(kz::ringSignedArea(bottom[0])), 400, 1e-9);
    // A line along the notch's floor touches the outline: the kept part stays one piece.
    const auto floor = kz::clipPieces(u, {0, 10}, {0, 1}, false);
    ASSERT_EQ(floor.size(), 2u);
    EXPECT_TRUE(kz::clipPieces(u, {0, 40}, {0, 1}, false).empty());
    EXPECT_EQ(kz::clipPieces(u, {0, -1}, {0, 1}, false).size(), 1u);
}

} // namespace
