// The triangle lookup and plane gradient the terrain-hydrology tools share.
#include <gtest/gtest.h>

#include <cmath>

#include "core/geometry/tin/surface.h"

namespace {

// Two triangles over the square [0, 10]^2 on the plane z = 1 + 0.2 x - 0.1 y, the lower-right
// one counter-clockwise and the upper-left one clockwise.
kz::Surface square() {
    kz::Surface s;
    for (kz::Vec2 p : {kz::Vec2{0, 0}, kz::Vec2{10, 0}, kz::Vec2{10, 10}, kz::Vec2{0, 10}})
        s.vertices.push_back({p.x, p.y, 1 + 0.2 * p.x - 0.1 * p.y});
    s.triangles = {0, 1, 2, 0, 3, 2};
    s.buildBorder();
    return s;
}

TEST(SurfaceGradient, TriangleAtFindsTheTriangleOfEitherWinding) {
    const kz::Surface s = square();
    struct Case {
        kz::Vec2 p;
        int32_t want;
    };
    const Case cases[] = {
        {{7, 2}, 0},       // inside the counter-clockwise triangle
        {{2, 7}, 1},       // inside the clockwise one
        {{5, 5}, 0},       // on the shared diagonal: the first of the cell that holds it
        {{0, 0}, 0},       // a corner
        {{10, 10}, 0},     // the far corner, on the grid's last cell
        {{-0.001, 5}, -1}, // just left of the surface (the first column still, but no triangle)
        {{5, -11}, -1},    // a row below the grid
        {{25, 5}, -1},     // a column past the grid
        {{NAN, 5}, -1},    // no number
    };
    for (const Case& c : cases) EXPECT_EQ(s.triangleAt(c.p), c.want) << c.p.x << ", " << c.p.y;
    kz::Surface none;
    EXPECT_EQ(none.triangleAt({0, 0}), -1); // no grid at all
}

TEST(SurfaceGradient, PlaneGradientOfBothWindingsAndOfADegenerateTriangle) {
    kz::Surface s = square();
    for (int32_t t : {0, 1}) {
        const kz::Vec2 g = s.planeGradient(t);
        EXPECT_NEAR(g.x, 0.2, 1e-12);
        EXPECT_NEAR(g.y, -0.1, 1e-12);
    }
    EXPECT_EQ(s.planeGradient(7), (kz::Vec2{0, 0})); // no such triangle
    s.vertices.push_back({20, 0, 5});
    s.triangles.insert(s.triangles.end(), {0, 1, 4}); // three points on one line
    EXPECT_EQ(s.planeGradient(2), (kz::Vec2{0, 0}));
}

} // namespace
