#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/geometry/base/vec.h"

namespace kz {

struct Surface;

// A connected group of chosen triangles of a surface: triangles that share a point belong
// together, not only those that share an edge.
struct SlopeZone {
    std::vector<int32_t> triangles; // ascending
    double area = 0;                // plan, m2
    double maxSlope = 0;            // rise over run
    int32_t steepest = -1;          // first triangle with maxSlope; -1 when all are flat
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Slope, unit plan direction of steepest ascent, plan centroid and plan area of a triangle;
// false when it is degenerate in plan (area and centroid are still written).
bool triangleGradient(const Surface& s, size_t triangle, double& slope, Vec2& direction, Vec2& centroid,
                      double& area);
Vec2 triangleCentroid(const Surface& s, size_t triangle);

using ZonePredicate = std::function<bool(uint64_t triangle, double slope, Vec2 centroid)>;
// The zones of the triangles the predicate chooses (degenerate ones are never offered), largest
// area first; equal areas in the order of their lowest triangle index.
std::vector<SlopeZone> slopeZones(const Surface& s, const ZonePredicate& choose);

// Half the box's diagonal, at least 2; 5 for an empty box.
double boxViewRadius(double minX, double minY, double maxX, double maxY);

} // namespace kz
