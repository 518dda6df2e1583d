#include "core/survey/text/limit_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geometry/base/geom2d.h"

namespace kz {
namespace {

struct ClosureCase {
    double closure, tolerance;
    bool within;
    const char* closureText;
    const char* toleranceText;
};

// A closure beside its tolerance reads as its verdict stands: never 0,000 outside a tolerance
// too small for three decimals, never the same figure on both sides of a miss, and no more
// digits than the figures need.
TEST(ClosureTexts, TheFiguresBearTheVerdictOut) {
    const ClosureCase cases[] = {
        {-0.127, 0.0032, false, "-0.127", "0.003"},
        {-0.127, 0.00000000032, false, "-0.127", "0.00000000032"},
        {0.00021, 0.0000000009, false, "0.00021", "0.0000000009"}, // was "0.000" beside FORA
        {0.0012, 0.0011, false, "0.0012", "0.001"},
        {0.0011, 0.0012, true, "0.001", "0.001"},
        {0, 0.0000000009, true, "0.000", "0.0000000009"},
        {0, 0, true, "0.000", "0.000"},
        {0.002, 0.0032, true, "0.002", "0.003"},
    };
    for (const ClosureCase& c : cases) {
        const ClosureTexts t = closureTexts(c.closure, c.tolerance, c.within, 3);
        EXPECT_EQ(t.closure, c.closureText) << c.closure << " / " << c.tolerance;
        EXPECT_EQ(t.tolerance, c.toleranceText) << c.closure << " / " << c.tolerance;
    }
    // Millimetres with one decimal, as the levelling and the traverse report say them.
    const ClosureTexts mm = closureTexts(-3.9, 5.37, true, 1);
    EXPECT_EQ(mm.closure, "-3.9");
    EXPECT_EQ(mm.tolerance, "5.4");
    const double second = kPi / 180 / 3600;
    const ClosureTexts angle = angleClosureTexts(0.004 * second, 0.0000022 * second, false);
    EXPECT_EQ(angle.closure,
              "0\xC2\xB0"
              "00'00.0040\"");
    EXPECT_EQ(angle.tolerance,
              "0\xC2\xB0"
              "00'00.0000022\"");
    EXPECT_EQ(angleClosureTexts(10 * second, 28.3 * second, true).closure,
              "0\xC2\xB0"
              "00'10.0\"");
}

} // namespace
} // namespace kz
