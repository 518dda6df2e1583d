#include "platform/win/screen_rules.h"

#include <gtest/gtest.h>

namespace kz::screen {
namespace {

// The main window opens whole inside the work area of its screen: a place that fits is kept, one
// that pokes out is moved in, a window larger than the area is shrunk to it.
TEST(ScreenPlace, WindowsOpenInsideTheWorkArea) {
    const PixelRect work{0, 0, 1600, 960}; // a 1600 x 1000 screen with a 40-pixel task bar
    struct Case {
        const char* what;
        PixelRect window, placed;
    } cases[] = {
        {"fits: kept", {26, 26, 1426, 886}, {26, 26, 1426, 886}},
        {"below the bottom: moved up", {4, 168, 1404, 1028}, {4, 100, 1404, 960}},
        {"left of the screen: moved right", {-50, 20, 1350, 880}, {0, 20, 1400, 880}},
        {"larger than the area: shrunk", {10, 10, 2110, 1300}, {0, 0, 1600, 960}},
    };
    for (const Case& c : cases) {
        const PixelRect p = placeInWorkArea(c.window, work);
        EXPECT_EQ(p.left, c.placed.left) << c.what;
        EXPECT_EQ(p.top, c.placed.top) << c.what;
        EXPECT_EQ(p.right, c.placed.right) << c.what;
        EXPECT_EQ(p.bottom, c.placed.bottom) << c.what;
    }
    // A second screen to the right, its area starting at x = 1600.
    const PixelRect right = placeInWorkArea({1500, 50, 2900, 910}, {1600, 0, 3520, 1040});
    EXPECT_EQ(right.left, 1600);
    EXPECT_EQ(right.right, 3000);
}

TEST(ScreenPlace, DamageReachesWholeDevicePixels) {
    const PixelRect a = coveringPixels(10.2, 20.7, 5.0, 3.0, 1.0);
    EXPECT_EQ(a.left, 10);
    EXPECT_EQ(a.top, 20);
    EXPECT_EQ(a.right, 16);
    EXPECT_EQ(a.bottom, 24);
    const PixelRect b = coveringPixels(11, 11, 11, 11, 1.5); // 16.5 .. 33
    EXPECT_EQ(b.left, 16);
    EXPECT_EQ(b.right, 33);
    const PixelRect c = intersect({0, 0, 100, 100}, {50, -10, 150, 40});
    EXPECT_EQ(c.left, 50);
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.right, 100);
    EXPECT_EQ(c.bottom, 40);
}

} // namespace
} // namespace kz::screen
