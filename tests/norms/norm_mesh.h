#pragma once
#include <string>
#include <vector>

#include "core/geometry/tin/surface.h"

namespace kztest {

// A surface of the given points and triangles with its height index built.
inline kz::Surface meshOf(const std::string& name, std::vector<kz::Vec3> points, std::vector<int32_t> triangles) {
    kz::Surface s;
    s.name = name;
    s.vertices = std::move(points);
    s.triangles = std::move(triangles);
    s.buildBorder();
    return s;
}

// A square of side `side` at (x0, y0) in two triangles rising `gradient` per metre along x,
// appended to points and triangles with points of its own.
inline void addSquare(std::vector<kz::Vec3>& points, std::vector<int32_t>& triangles, double x0, double y0,
                      double side, double gradient, double z0 = 0) {
    const int32_t b = int32_t(points.size());
    points.push_back({x0, y0, z0});
    points.push_back({x0 + side, y0, z0 + side * gradient});
    points.push_back({x0 + side, y0 + side, z0 + side * gradient});
    points.push_back({x0, y0 + side, z0});
    for (int32_t i : {b, b + 1, b + 2, b, b + 2, b + 3}) triangles.push_back(i);
}

// A grid of n x n cells of `cell` metres from (0, 0) with z = f(x, y).
template <class F> kz::Surface gridOf(const std::string& name, int n, double cell, F f) {
    std::vector<kz::Vec3> points;
    std::vector<int32_t> triangles;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) points.push_back({i * cell, j * cell, f(i * cell, j * cell)});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            for (int32_t k : {a, b, c, a, c, d}) triangles.push_back(k);
        }
    return meshOf(name, std::move(points), std::move(triangles));
}

} // namespace kztest
