#pragma once
// The analytic terrains the slope, plateau and levelling tests share: a plane, an inclined plane,
// a cone and a step, each a TIN of a regular grid of points, indexed and ready for height queries.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/geometry/tin/surface.h"

namespace kztest {

// z = f(x, y) on an n x n grid over [x0, x1] x [y0, y1], triangulated and indexed.
inline kz::Surface gridTin(const std::string& name, double x0, double y0, double x1, double y1, int n,
                           const std::function<double(double, double)>& f) {
    kz::Surface s;
    s.name = name;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * j / n;
            s.vertices.push_back({x, y, f(x, y)});
        }
    s.build({}, 0);
    return s;
}

// The four shared terrains over [0, 200] x [0, 200].
inline kz::Surface flatTerrain(double z = 100) {
    return gridTin("TN", 0, 0, 200, 200, 4, [z](double, double) { return z; });
}
// Rising 5 % toward east: 100 at x = 0, 110 at x = 200.
inline kz::Surface inclinedTerrain() {
    return gridTin("TN", 0, 0, 200, 200, 4, [](double x, double) { return 100 + 0.05 * x; });
}
// A cone with its top 120 at (100, 100) falling 10 % outward.
inline kz::Surface coneTerrain() {
    return gridTin("TN", 0, 0, 200, 200, 80,
                   [](double x, double y) { return 120 - 0.1 * std::hypot(x - 100, y - 100); });
}
// 100 west of x = 100 and 105 east of it, the rise taken over the grid cell at the step.
inline kz::Surface stepTerrain() {
    return gridTin("TN", 0, 0, 200, 200, 40, [](double x, double) { return x <= 100 ? 100.0 : 105.0; });
}

// Two flat pieces with a gap between them: [0, 50] at 100 and [50.3, 100] at 90, over y 0..100.
inline kz::Surface gapTerrain() {
    kz::Surface s;
    s.name = "TN";
    s.vertices = {{0, 0, 100},   {50, 0, 100}, {50, 100, 100}, {0, 100, 100},
                  {50.3, 0, 90}, {100, 0, 90}, {100, 100, 90}, {50.3, 100, 90}};
    s.triangles = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    s.buildBorder();
    return s;
}

inline std::vector<kz::Vec2> square(double x0, double y0, double side) {
    return {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
}

} // namespace kztest
