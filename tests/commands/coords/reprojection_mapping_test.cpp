/*
 * Checks that the mapping converts a point between two georeferenced systems, and that a point it
 * cannot convert comes back unchanged and adds one to its failure count.
 */
#include "core/commands/coords/reprojection_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kz::test {
namespace {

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
    EXPECT_EQ(same.failures.load(), 0);

    ReprojectionMapping across(z23, z24);
    Vec2 q = across({300000, 7400000});
    EXPECT_GT(std::abs(q.x - 300000), 1000);
    EXPECT_EQ(across.failures.load(), 0);

    // A local system (kind 9) has no tie to the globe, so both directions fail; the exact
    // comparisons show that the point was not touched.
    ReprojectionMapping fromLocal(local, z24);
    Vec2 r = fromLocal({12.5, 7.25});
    EXPECT_EQ(r.x, 12.5);
    EXPECT_EQ(r.y, 7.25);
    EXPECT_EQ(fromLocal.failures.load(), 1);

    ReprojectionMapping toLocal(z23, local);
    Vec2 s = toLocal({300000, 7400000});
    EXPECT_EQ(s.x, 300000);
    EXPECT_EQ(s.y, 7400000);
    EXPECT_EQ(toLocal.failures.load(), 1);
}

} // namespace
} // namespace kz::test
