/*
 * Checks the pure arithmetic the screen painters rely on, with no window or drawing target. Lines
 * and text are held to limits around a target size, and sizes, rectangles and colours become
 * integer keys, pixels and engine values. Each test feeds literal inputs and compares exact
 * results, so changing a limit or a rounding rule shows up here.
 */
#include "platform/win/d2d_painter.h"
#include "platform/win/screen_rules.h"

#include <gtest/gtest.h>

namespace kz::screen {
namespace {

TEST(ScreenRules, LinesAreClippedToTheBandAroundTheTarget) {
    struct Case {
        double x1, y1, x2, y2;
        bool visible;
        double cx1, cy1, cx2, cy2;
    };
    // The band reaches 2000 past each side of the 100 by 100 target, so coordinates run from -2000
    // to 2100, both ends included.
    const Case cases[] = {
        {10, 10, 90, 50, true, 10, 10, 90, 50},         // inside: unchanged
        {-1e7, 50, 1e7, 50, true, -2000, 50, 2100, 50}, // far ends cut at the band
        {50, -1e9, 50, 10, true, 50, -2000, 50, 10},
        {-5000, -5000, -3000, -2500, false, 0, 0, 0, 0},        // wholly outside
        {-2500, 30, -2100, 30, false, 0, 0, 0, 0},              // parallel to an edge, outside it
        {2100, 2100, 2100, 2100, true, 2100, 2100, 2100, 2100}, // a point on the band's corner
    };
    for (const Case& c : cases) {
        // clipSegment rewrites its arguments in place, so it gets copies and the table keeps the
        // original ends.
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(clipSegment(x1, y1, x2, y2, 100, 100), c.visible) << c.x1 << "," << c.y1;
        if (!c.visible) continue;
        EXPECT_NEAR(x1, c.cx1, 1e-6);
        EXPECT_NEAR(y1, c.cy1, 1e-6);
        EXPECT_NEAR(x2, c.cx2, 1e-6);
        EXPECT_NEAR(y2, c.cy2, 1e-6);
    }
}

TEST(ScreenRules, TextLimitsKeysAndPixelRounding) {
    EXPECT_TRUE(textDrawable("a", 100 + 3000, 0, 12, 100, 50));
    EXPECT_FALSE(textDrawable("a", 100 + 3000.5, 0, 12, 100, 50));
    EXPECT_FALSE(textDrawable("a", 0, -3000.5, 12, 100, 50));
    EXPECT_FALSE(textDrawable("a", 0, 0, 0.5, 100, 50));
    EXPECT_FALSE(textDrawable("a", 0, 0, 1.9, 100, 50)); // shows no letters: left out
    EXPECT_TRUE(textDrawable("a", 0, 0, 2, 100, 50));
    EXPECT_FALSE(textDrawable("a", 0, 0, 1001, 100, 50));
    EXPECT_FALSE(textDrawable("", 0, 0, 12, 100, 50));
    // Quarter-pixel font steps, sizes limited to 1..1000.
    EXPECT_EQ(fontKey(12, false), 96);
    // The key is the rounded quarter steps doubled, plus one for the flag: 12.1 * 4 = 48.4, giving
    // 48 * 2 + 1 = 97.
    EXPECT_EQ(fontKey(12.1, true), 97);
    EXPECT_EQ(fontKey(12.125, false), 98); // 48.5 rounds away from zero
    EXPECT_EQ(fontKey(0.5, false), fontKey(1, false));
    EXPECT_EQ(fontKey(5000, false), fontKey(1000, false));
    EXPECT_FLOAT_EQ(fontEm(fontKey(12.125, true)), 12.25f);
    // The literal is split because 9, 6 and b are hex digits and would otherwise extend the \x01
    // escape.
    EXPECT_EQ(widthKey("Ab", 12.06, true),
              std::string("Ab\x01"
                          "96b"));
    EXPECT_EQ(widthKey("Ab", -1.5, false), std::string("Ab\x01-12r"));
    // Halves round upward here, unlike in fontKey: 0.5 gives 1 and -1.5 gives -1.
    const PixelRect r = toPixels(0.25, 0.5, 10, -1.5, 1.0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 10);
    EXPECT_EQ(r.bottom, -1); // -1.0 stays, -0.5 would go to -1
    EXPECT_EQ(toPixels(0, 0, 1.25, 1, 2.0).right, 3);
    EXPECT_EQ(toArgb(0xFF0000FFu), 0xFFFF0000u); // painter red to engine red
}

TEST(ScreenRules, PremultipliedImagePixels) {
    const uint32_t straight[] = {0xFF336699u, 0x00FFFFFFu, 0x80FF0000u, 0x80640000u, 0x8000FF80u};
    std::vector<uint32_t> out;
    kz::premultiplyPixels(straight, std::size(straight), out);
    ASSERT_EQ(out.size(), std::size(straight));
    EXPECT_EQ(out[0], 0xFF336699u);
    EXPECT_EQ(out[1], 0u);
    EXPECT_EQ(out[2], 0x80800000u); // red 255 at alpha 128 -> 128
    EXPECT_EQ(out[3], 0x80320000u); // red 100 -> 50
    // Green 255 becomes 128; blue 128 * 128 / 255 = 64.25 becomes 64, or 0x40.
    EXPECT_EQ(out[4], 0x80008040u);
}

} // namespace
} // namespace kz::screen
