#include "core/geometry/tin/surface.h"

#include <gtest/gtest.h>

using namespace kz;

namespace {

Surface pyramid() {
    Surface s;
    s.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 3}};
    s.build({}, 0);
    return s;
}

// A roof: two planar faces meeting at the ridge y = 2, z = 1, over a 4 x 4 square.
Surface roof() {
    Surface s;
    s.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 2, 1}, {4, 2, 1}, {0, 4, 0}, {4, 4, 0}};
    s.build({{{0, 2, 1}, {4, 2, 1}}}, 0);
    return s;
}

Surface flat(double z) {
    Surface s;
    s.vertices = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
    s.build({}, 0);
    return s;
}

} // namespace

TEST(SurfaceVolumes, PyramidAndPrismAreExact) {
    struct Case {
        const char* what;
        Surface s;
        double z0, above, below, area;
    };
    const Case cases[] = {
        {"pyramid on its base", pyramid(), 0, 4, 0, 4},
        {"pyramid below its base", pyramid(), -1, 8, 0, 4},
        {"pyramid cut at half height", pyramid(), 1.5, 0.5, 2.5, 4},
        {"pyramid under a plane above it", pyramid(), 3, 0, 8, 4},
        {"prism on its base", roof(), 0, 8, 0, 16},
        {"prism cut at half height", roof(), 0.5, 2, 2, 16},
    };
    for (const Case& c : cases) {
        double above = -1, below = -1, area = -1;
        c.s.volumesAtElevation(c.z0, above, below, area);
        EXPECT_DOUBLE_EQ(above, c.above) << c.what;
        EXPECT_DOUBLE_EQ(below, c.below) << c.what;
        EXPECT_DOUBLE_EQ(area, c.area) << c.what;
    }
    double above = -1, below = -1, area = -1;
    Surface().volumesAtElevation(0, above, below, area);
    EXPECT_EQ(above + below + area, 0);
}

TEST(SurfaceVolumes, GridVolumeAgainstALevelAndASurface) {
    const Surface ground = flat(10);
    GridVolume v = gridVolume(ground, nullptr, 7, 1);
    EXPECT_DOUBLE_EQ(v.area, 100);
    EXPECT_DOUBLE_EQ(v.cut, 300);
    EXPECT_DOUBLE_EQ(v.fill, 0);
    const Surface design = flat(12);
    v = gridVolume(ground, &design, 0, 0.5);
    EXPECT_DOUBLE_EQ(v.area, 100);
    EXPECT_DOUBLE_EQ(v.cut, 0);
    EXPECT_DOUBLE_EQ(v.fill, 200);
    // Samples count only where both surfaces have a height.
    const Surface py = pyramid();
    v = gridVolume(ground, &py, 0, 1);
    EXPECT_DOUBLE_EQ(v.area, 4);
    v = gridVolume(Surface(), nullptr, 0, 1);
    EXPECT_EQ(v.area + v.cut + v.fill, 0);
    v = gridVolume(ground, nullptr, 0, 0);
    EXPECT_EQ(v.area + v.cut + v.fill, 0);
}
