/*
 * Checks the two ways of measuring volume on a triangulated surface: volumesAtElevation, held to
 * exact values on solids worked out by hand, and gridVolume, which samples on square cells and so
 * is held to its sample limit too. Small builders make the surfaces, each triangulated before it
 * is returned. The last tests feed both ways empty surfaces, extreme cell sizes and heights that
 * are not finite, where the answer must be zero or a bounded sampling.
 */
#include "core/geometry/tin/surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
    // The ridge goes in as a breakline, so no triangle spans both slopes. Either diagonal within a
    // slope gives the same volume, each slope being planar.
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
    // At 1.5 the tip is the pyramid at half scale, 4 / 8 = 0.5 above; below, 4 x 1.5 = 6 less the
    // 3.5 of solid under the plane leaves 2.5.
    const Case cases[] = {
        {"pyramid on its base", pyramid(), 0, 4, 0, 4},
        {"pyramid below its base", pyramid(), -1, 8, 0, 4},
        {"pyramid cut at half height", pyramid(), 1.5, 0.5, 2.5, 4},
        {"pyramid under a plane above it", pyramid(), 3, 0, 8, 4},
        {"prism on its base", roof(), 0, 8, 0, 16},
        {"prism cut at half height", roof(), 0.5, 2, 2, 16},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows up an output that was never written, even where 0 is expected.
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
    // Ground at 10 under a design at 12 is fill, 2 x 100; measured from the level 0 it would be
    // cut.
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
    // A zero cell gives an empty result, while a tiny positive one is raised.
    v = gridVolume(ground, nullptr, 0, 0);
    EXPECT_EQ(v.area + v.cut + v.fill, 0);
}

TEST(SurfaceVolumes, TinyCellsAreRaisedToTheSampleLimit) {
    // A 10 x 10 square at 1e-9 would need 1e20 samples: the loop would never end.
    const Surface ground = flat(10);
    struct Case {
        double cell;
        bool raised;
    };
    // 0.001 asks for 1e8 samples and is raised, 0.01 for 1e6 and is kept; the square of 1e-300
    // underflows to zero.
    for (const Case& c : {Case{1e-9, true}, Case{1e-300, true}, Case{0.001, true}, Case{0.01, false}, Case{1, false}}) {
        const GridVolume v = gridVolume(ground, nullptr, 7, c.cell);
        EXPECT_EQ(!v.message.empty(), c.raised) << c.cell;
        if (c.raised) {
            EXPECT_GT(v.cell, c.cell) << c.cell;
            EXPECT_EQ(v.message.find("celula de volume aumentada de "), 0u) << v.message;
            EXPECT_NE(v.message.find("no maximo 10000000 amostras"), std::string::npos) << v.message;
        } else {
            EXPECT_EQ(v.cell, c.cell);
        }
        const double samples = v.area / (v.cell * v.cell);
        EXPECT_LE(samples, kMaxGridVolumeSamples) << c.cell;
        EXPECT_NEAR(v.area, 100, 0.1) << c.cell;
        EXPECT_NEAR(v.cut, 3 * v.area, 1e-6 * v.cut) << c.cell;
    }
}

TEST(SurfaceVolumes, HeightsThatAreNotFiniteCountInNoVolume) {
    // Vertices changed after the build (as a surface read from a file is never rebuilt).
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        Surface s = pyramid();
        // The apex is found by its position, so the test does not rest on the vertex order after
        // the build.
        for (Vec3& v : s.vertices)
            if (v.x == 1 && v.y == 1) v.z = bad;
        double above = -1, below = -1, area = -1;
        s.volumesAtElevation(0, above, below, area);
        EXPECT_EQ(above, 0) << bad; // every triangle touches the apex
        EXPECT_EQ(below, 0) << bad;
        EXPECT_EQ(area, 0) << bad;
        // A failed query must leave the caller's value as it was.
        double z = 5;
        EXPECT_FALSE(s.elevationAt({1, 0.5}, z)) << bad;
        EXPECT_EQ(z, 5) << bad;
        const GridVolume g = gridVolume(s, nullptr, 0, 0.1);
        EXPECT_EQ(g.area + g.cut + g.fill, 0) << bad;
    }
}
