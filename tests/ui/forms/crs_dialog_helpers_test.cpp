#include "core/coords/crs_def.h"
#include "core/ui/forms/crs_dialog_helpers.h"

#include <gtest/gtest.h>

namespace kz::test {
namespace {

TEST(FmtNumTrim, DropsTrailingZerosOnly) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {{12.5, 3, "12.5"}, {100, 3, "100"},    {0.9996, 6, "0.9996"}, {500000, 3, "500000"}, {0, 6, "0"},
                 {-2.5, 3, "-2.5"}, {-0.0001, 3, "-0"}, {10, 0, "10"},         {1234.5678, 0, "1235"}};
    for (const Case& c : cases) EXPECT_EQ(fmtNumTrim(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

TEST(ReprojectionMapping, ConvertsAndCountsWhatItCannot) {
    CrsDef z23; // UTM 23 south
    CrsDef z24 = z23;
    z24.zone = 24;
    z24.centralMeridian = -39;
    CrsDef local = z23;
    local.kind = 9;

    ReprojectionMapping same(z23, z23);
    Vec2 p = same({300000, 7400000});
    EXPECT_NEAR(p.x, 300000, 1e-3);
    EXPECT_NEAR(p.y, 7400000, 1e-3);
    EXPECT_EQ(same.failures, 0);

    ReprojectionMapping across(z23, z24);
    Vec2 q = across({300000, 7400000});
    EXPECT_GT(std::abs(q.x - 300000), 1000);
    EXPECT_EQ(across.failures, 0);

    ReprojectionMapping fromLocal(local, z24);
    Vec2 r = fromLocal({12.5, 7.25});
    EXPECT_EQ(r.x, 12.5);
    EXPECT_EQ(r.y, 7.25);
    EXPECT_EQ(fromLocal.failures, 1);

    ReprojectionMapping toLocal(z23, local);
    Vec2 s = toLocal({300000, 7400000});
    EXPECT_EQ(s.x, 300000);
    EXPECT_EQ(s.y, 7400000);
    EXPECT_EQ(toLocal.failures, 1);
}

} // namespace
} // namespace kz::test
