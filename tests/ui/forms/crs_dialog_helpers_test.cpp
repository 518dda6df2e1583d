/*
 * Checks that fmtNumTrim rounds to the given decimals and then drops only zeros after the point:
 * 12.500 becomes "12.5", 100 stays whole, and -0.0001 keeps its sign as "-0".
 */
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

} // namespace
} // namespace kz::test
