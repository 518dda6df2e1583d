// The balance search over a whole range: a steady balance is found to its resolution, a balance
// that jumps is found where it comes closest to zero rather than on the jump, a crossing between
// two samples of one sign is not lost, and levels that cannot be measured are passed over. Each
// case is held against a dense scan of its range with every sign change of the scan bisected.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/geometry/base/balance_search.h"
#include "support/dense_balance.h"

namespace kz {
namespace {

TEST(BalanceSearch, ComesAsCloseAsADenseScanOverTheWholeRange) {
    struct Case {
        const char* name;
        BalanceTrial gap;
        double level, within; // the closest balance and how near the search must come to it
    };
    const double kAnyLevel = std::nan(""); // more than one level comes as close
    const Case cases[] = {
        {"steady", [](double z, double& g) { return g = 3 - z, true; }, 3, 1e-6},
        // Falls through zero at 2, then jumps up across zero at 6 (as when slopes drop out):
        // bisecting 0..10 would settle on the jump.
        {"a jump across zero", [](double z, double& g) { return g = z < 6 ? 2 - z : 50 - z, true; }, 2, 1e-6},
        // Never reaches zero: nearest at 4, 1 apart.
        {"no balance", [](double z, double& g) { return g = 1 + (z - 4) * (z - 4), true; }, 4, 1e-3},
        // Nothing can be measured above 7; the balance lies at 5.
        {"trials failing", [](double z, double& g) { return z <= 7 && (g = 5 - z, true); }, 5, 1e-6},
        // A plateau's balance on a dome: falling steeply through zero at 8.1196 and jumping back up
        // just past it, to a sample of the same sign, then jumping down across zero at 8.3. The
        // halving of the first pass's bracket kept the half of the second jump; and a near miss at
        // 1.6667, a sample of the first pass, drew the last narrowing away.
        {"a crossing beside a jump",
         [](double z, double& g) {
             if (std::fabs(z - 5.0 / 3) < 0.05) g = 30;
             else if (z < 8.1197) g = 2270 * (8.1196 - z);
             else if (z < 8.3) g = 107 - 100 * (z - 8.125);
             else g = -1500 - 1000 * (z - 8.3);
             return true;
         },
         8.1196, 1e-6},
        // A bowl that dips through zero twice between two samples of one sign (5.3 and 5.5), with
        // a near miss at another sample.
        {"two crossings between two samples",
         [](double z, double& g) { return g = std::fabs(z - 2.5) < 0.01 ? 0.04 : (z - 5.4) * (z - 5.4) - 0.01, true; },
         kAnyLevel, 0},
        // Two crossings a sample apart each, as a saddle gives: both are brackets of the first pass.
        {"a bowl with two brackets", [](double z, double& g) { return g = (z - 5) * (z - 5) - 4, true; }, kAnyLevel, 0},
        // A steep step between two samples of one sign, the crossing inside the step.
        {"a steep step",
         [](double z, double& g) { return g = 40 + 400 * std::tanh((4.4 - z) * 60) * (z > 4.4 ? 1.0 : 0.05), true; },
         kAnyLevel, 0},
        // Saw teeth that never reach zero: the search ends, at the nearest tooth.
        {"saw teeth", [](double z, double& g) { return g = 10 + 100 * (z * 3 - std::floor(z * 3)), true; }, kAnyLevel,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceSearch s;
        s.lo = 0;
        s.hi = 10;
        s.resolution = 1e-7;
        s.good = 1e-9;
        const BalanceFound f = searchBalance(s, c.gap);
        ASSERT_TRUE(f.measured);
        double g = 0;
        ASSERT_TRUE(c.gap(f.level, g));
        EXPECT_EQ(g, f.gap);
        // 20,000 intervals of the range.
        const double dense = kztest::denseBalance(c.gap, s.lo, s.hi, 20000, s.resolution).best;
        // Within what one step of the resolution moves the balance.
        EXPECT_LE(std::fabs(f.gap), dense + 1e-5) << f.level << " against a dense " << dense;
        if (!std::isnan(c.level)) {
            EXPECT_NEAR(f.level, c.level, c.within);
        }
        EXPECT_LT(f.trials, 250);
    }
    // Nothing measured: the middle of the range, said so.
    BalanceSearch s;
    s.lo = 100;
    s.hi = 105;
    const BalanceFound none = searchBalance(s, [](double, double&) { return false; });
    EXPECT_FALSE(none.measured);
    EXPECT_EQ(none.level, 102.5);
}

// A window around a first estimate is the search's first stage, not a bound on its answer: where
// the net does not change sign inside it, or changes sign there only by a jump, the search goes on
// beyond it as far as the outer levels, and finds the balance a dense scan of those finds.
TEST(BalanceSearch, GoesBeyondTheWindowWhereNoBalanceLiesInIt) {
    struct Case {
        const char* name;
        BalanceTrial gap;
        double level; // the balance
    };
    const Case cases[] = {
        {"one sign all over the window", [](double z, double& g) { return g = 50 - z, true; }, 50},
        {"below the window", [](double z, double& g) { return g = -4.3 - z, true; }, -4.3},
        // Across zero by a jump at 5 inside the window (a slope dropping out), the balance at 23.
        {"a jump inside, the balance beyond",
         [](double z, double& g) { return g = z < 5 ? 3 : z < 20 ? -3 : z - 23, true; }, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BalanceSearch s;
        s.lo = 0;
        s.hi = 10;
        s.scan = 6;
        s.resolution = 1e-7;
        s.good = 1e-6;
        const BalanceFound inside = searchBalance(s, c.gap);
        EXPECT_EQ(inside.searchedLo, 0);
        EXPECT_EQ(inside.searchedHi, 10);
        EXPECT_GT(std::fabs(inside.gap), 1); // the window alone holds no balance
        s.outerLo = -100;
        s.outerHi = 100;
        const BalanceFound f = searchBalance(s, c.gap);
        ASSERT_TRUE(f.measured);
        EXPECT_NEAR(f.level, c.level, 1e-5);
        EXPECT_LE(std::fabs(f.gap), 1e-5);
        EXPECT_TRUE(f.searchedLo <= c.level && c.level <= f.searchedHi) << f.searchedLo << " " << f.searchedHi;
        EXPECT_LE(std::fabs(f.gap), kztest::denseBalance(c.gap, -100, 100, 20000, 1e-7).best + 1e-5);
        EXPECT_LT(f.trials, 300);
    }
}

// The answer rounded to the decimals asked only where the rounded level still balances within
// `good`; else it stays as found.
TEST(BalanceSearch, RoundsOnlyWhereTheRoundedLevelBalances) {
    const BalanceTrial gap = [](double z, double& g) { return g = 1000 * (z - 3.14159), true; };
    BalanceSearch s;
    s.lo = 0;
    s.hi = 10;
    s.resolution = 1e-7;
    s.good = 1e-3;
    s.roundDecimals = 3;
    // 3.142 is 0.41 apart, 3.141 0.59: neither within 1e-3.
    BalanceFound f = searchBalance(s, gap);
    EXPECT_FALSE(f.rounded);
    EXPECT_NEAR(f.level, 3.14159, 1e-6);
    // Within 0.5: the nearer rounding, 3.142.
    s.good = 0.5;
    f = searchBalance(s, gap);
    EXPECT_TRUE(f.rounded);
    EXPECT_EQ(f.level, 3.142);
    EXPECT_NEAR(f.gap, 0.41, 1e-9);
    // Not asked: never rounded.
    s.roundDecimals = -1;
    EXPECT_FALSE(searchBalance(s, gap).rounded);
}

} // namespace
} // namespace kz
