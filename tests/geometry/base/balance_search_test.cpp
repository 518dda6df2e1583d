// The balance search over a whole range: a steady balance is found to its resolution, a balance
// that jumps is found where it comes closest to zero rather than on the jump, and levels that
// cannot be measured are passed over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/geometry/base/balance_search.h"

namespace kz {
namespace {

TEST(BalanceSearch, FindsTheClosestBalanceOverTheWholeRange) {
    struct Case {
        const char* name;
        std::function<bool(double, double&)> gap;
        double level, within; // the closest balance and how near the search must come to it
        double gapWithin;
    };
    const Case cases[] = {
        {"steady", [](double z, double& g) { return g = 3 - z, true; }, 3, 1e-6, 1e-6},
        // Falls through zero at 2, then jumps up across zero at 6 (as when slopes drop out):
        // bisecting 0..10 would settle on the jump.
        {"a jump across zero", [](double z, double& g) { return g = z < 6 ? 2 - z : 50 - z, true; }, 2, 1e-6, 1e-6},
        // Never reaches zero: nearest at 4, 1 apart.
        {"no balance", [](double z, double& g) { return g = 1 + (z - 4) * (z - 4), true; }, 4, 1e-3, 1e-5},
        // Nothing can be measured above 7; the balance lies at 5.
        {"trials failing", [](double z, double& g) { return z <= 7 && (g = 5 - z, true); }, 5, 1e-6, 1e-6},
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
        EXPECT_NEAR(f.level, c.level, c.within);
        double g = 0;
        ASSERT_TRUE(c.gap(f.level, g));
        EXPECT_EQ(g, f.gap);
        double best = 0;
        c.gap(c.level, best);
        EXPECT_LE(std::fabs(f.gap), std::fabs(best) + c.gapWithin);
        EXPECT_LT(f.trials, 100);
    }
    // Nothing measured: the middle of the range, said so.
    BalanceSearch s;
    s.lo = 100;
    s.hi = 105;
    const BalanceFound none = searchBalance(s, [](double, double&) { return false; });
    EXPECT_FALSE(none.measured);
    EXPECT_EQ(none.level, 102.5);
}

} // namespace
} // namespace kz
