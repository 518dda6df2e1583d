#include <gtest/gtest.h>

#include "platform/win/screen_rules.h"

namespace kz {
namespace {

// A line shorter than a pixel becomes the level unit line across the pixel that holds its
// middle; a longer one, or one without length, stays as it is.
TEST(ScreenSpeck, MarksThePixelOfTheLinesMiddle) {
    struct Case {
        Vec2 a, b, wantA, wantB;
    } const cases[] = {
        {{10.2, 20.7}, {10.54, 20.9}, {10, 20.5}, {11, 20.5}},
        {{3.9, 4.95}, {4.3, 5.15}, {4, 5.5}, {5, 5.5}},
        {{-0.3, -0.2}, {0.1, 0.1}, {-1, -0.5}, {0, -0.5}},
        {{1, 1}, {2.5, 1.5}, {1, 1}, {2.5, 1.5}},
        {{7, 7}, {7, 7}, {7, 7}, {7, 7}},
    };
    for (const Case& c : cases) {
        Vec2 a = c.a, b = c.b;
        screen::speckEnds(a, b);
        EXPECT_DOUBLE_EQ(a.x, c.wantA.x);
        EXPECT_DOUBLE_EQ(a.y, c.wantA.y);
        EXPECT_DOUBLE_EQ(b.x, c.wantB.x);
        EXPECT_DOUBLE_EQ(b.y, c.wantB.y);
    }
}

} // namespace
} // namespace kz
