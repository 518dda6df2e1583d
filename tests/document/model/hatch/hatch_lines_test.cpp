/*
 * Checks how a hatch's pattern name, scale and rotation become families of parallel lines with an
 * angle, origin, spacing and dashes. Names resolve to solid, to user-defined spacing, to a pattern
 * in the drawing or to a built-in one, with ANSI31 as the fallback. Entity rotation is in radians,
 * while the resulting line angles are in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/pattern_library.h"

using namespace kz;

namespace {

constexpr double kPi = 3.14159265358979323846;

Entity hatch(const std::string& pattern, double scale = 1, double angle = 0) {
    Entity h = makeEntity(EntHatch, "0");
    h.text = pattern;
    h.height = scale;
    h.rotation = angle;
    return h;
}

TEST(HatchLines, SolidNames) {
    for (const char* n : {"", "SOLID", "solid", "SoLiD"}) EXPECT_TRUE(isSolidHatch(hatch(n))) << n;
    // Case is ignored, but the match is otherwise exact: a leading blank or an extra letter makes
    // it a pattern name.
    for (const char* n : {"SOLIDO", " SOLID", "ANSI31", "USER"}) EXPECT_FALSE(isSolidHatch(hatch(n))) << n;
    EXPECT_TRUE(hatchLines(hatch("solid")).empty());
}

struct ScaleCase {
    double scale;
    // Factor that the pattern's own spacing of 0.125 should end up multiplied by.
    double expect;
};

TEST(HatchLines, ScaleZeroNegativeOrNaNCountsAsOne) {
    // NaN fails ordinary comparisons, so it needs its own case beside 0 and -2; all three fall
    // back to 1.
    for (ScaleCase c : {ScaleCase{0, 1}, {-2, 1}, {std::nan(""), 1}, {2, 2}}) {
        const std::vector<PatLine> f = hatchLines(hatch("ANSI31", c.scale));
        ASSERT_EQ(f.size(), 1u);
        EXPECT_DOUBLE_EQ(f[0].angle, 45);
        EXPECT_DOUBLE_EQ(f[0].deltaY, 0.125 * c.expect);
    }
}

TEST(HatchLines, UnknownNamesDrawAsAnsi31AtTheHatchsScaleAndAngle) {
    // The fallback still follows the entity: 45 + 90 = 135 degrees, and 0.125 x 4 = 0.5.
    const std::vector<PatLine> f = hatchLines(hatch("NAOEXISTE", 4, kPi / 2));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].angle, 135, 1e-12);
    EXPECT_DOUBLE_EQ(f[0].deltaY, 0.5);
}

TEST(HatchLines, UserSpacingCrossingAndAngle) {
    Entity h = hatch("user", 7, kPi / 6);
    // For a user pattern angle1 holds the spacing, not an angle, and a nonzero angle2 adds a
    // second family at a right angle to the first: 30 + 90 = 120 degrees.
    h.angle1 = 0; // spacing 0 means 1
    std::vector<PatLine> f = hatchLines(h);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_NEAR(f[0].angle, 30, 1e-12);
    EXPECT_DOUBLE_EQ(f[0].deltaY, 1); // the scale plays no part
    h.angle1 = 2.5;
    h.angle2 = 1;
    f = hatchLines(h);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_NEAR(f[1].angle, 120, 1e-12);
    EXPECT_DOUBLE_EQ(f[1].deltaY, 2.5);
    EXPECT_TRUE(f[1].dashes.empty());
}

TEST(HatchLines, OriginsTurnAndScaleWithTheHatch) {
    const std::vector<PatLine> f = hatchLines(hatch("BRICK", 2, kPi / 2));
    ASSERT_EQ(f.size(), 3u);
    // (.25, .25) turned a quarter and doubled.
    EXPECT_NEAR(f[2].originX, -0.5, 1e-12);
    EXPECT_NEAR(f[2].originY, 0.5, 1e-12);
    EXPECT_NEAR(f[2].angle, 180, 1e-12);
    // Dash lengths scale too, so 0.25 becomes 0.5; the sign marks a gap and is kept.
    EXPECT_EQ(f[2].dashes, (std::vector<double>{0.5, -0.5}));
}

TEST(HatchLines, DrawingPatternsAndSpacing) {
    Document doc;
    setDrawingPattern(doc, HatchPattern{"FINO", "", {{0, 0, 0, 0, -0.01, {}}, {0, 0, 0, 0, 0, {}}, {0, 0, 0, 0, 0.5, {}}}});
    Entity h = hatch("FINO", 3);
    ASSERT_EQ(hatchLines(h, &doc).size(), 3u);
    // The smallest spacing goes by magnitude and leaves out zero: |-0.01| x 3 = 0.03, against 1.5
    // for the third family.
    EXPECT_NEAR(minPatternSpacing(h, &doc), 0.03, 1e-12);
    EXPECT_EQ(hatchLines(h).size(), 1u); // without the drawing: ANSI31
    // A solid hatch has no lines, so the minimum stays at a huge value instead of 0, which would
    // read as infinitely dense.
    EXPECT_EQ(minPatternSpacing(hatch("SOLID")), 1e300);
}

} // namespace
