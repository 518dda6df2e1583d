#pragma once
#include <vector>

#include "core/geometry/base/vec.h"

// Curves of DXF entities as point lists.
namespace kz {

// Appends the inner points of the circular arc from `from` to `to` whose bulge (tan of a quarter
// of the included angle) is given: one point per 5 degrees, at least 2 segments, z interpolated.
// The end points themselves are not appended.
void bulgeArcPoints(Vec3 from, Vec3 to, double bulge, std::vector<Vec3>& out);

// 0.5 (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 + (3 p1 - p0 - 3 p2 + p3) t^3).
double catmullRom(double t, double p0, double p1, double p2, double p3);

// A curve through the fit points: 8 Catmull-Rom points per segment, then the last point.
std::vector<Vec3> fitPointCurve(const std::vector<Vec3>& fit);

// Points of the B-spline (rational when weights are given, one per control point) of the given
// degree and knots; knots that do not suit the control points are replaced by clamped uniform
// ones. 8 points per control-point span, ends included. Empty with fewer than two points.
std::vector<Vec3> bsplinePoints(const std::vector<Vec3>& control, int degree, const std::vector<double>& knots,
                                const std::vector<double>& weights);

} // namespace kz
