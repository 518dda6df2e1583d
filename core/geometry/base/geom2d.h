#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// a reduced into [0, 2 pi): the floating remainder, plus 2 pi when negative.
double normAngle(double a);

// a reduced into (-pi, pi]: the floating remainder, moved by one turn when it lies outside.
double signedAngle(double a);

// (dx, dy) / length; (1, 0) when the length is not above 1e-9.
Vec2 unitVector(double dx, double dy);

// c + R(angle)(p - c), counter-clockwise.
Vec2 rotateAbout(Vec2 p, Vec2 c, double angle);

// Closest point of segment ab to p; *t receives its parameter in [0, 1].
// A segment whose squared length is not above 1e-9 answers its first end.
Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b, double* t = nullptr);

// origin + distance (cos angle, sin angle).
Vec2 polarPoint(Vec2 origin, double angle, double distance);

// Reflection of v in the line through a and b: 2f - v with f the foot of v on the line.
// When a and b coincide (squared length not above 1e-9) it is the point reflection through a.
Vec2 mirrorPoint(Vec2 v, Vec2 a, Vec2 b);

// Distance from p to the segment with the clamped projection of closestOnSegment.
double distanceToSegment(Vec2 p, const Segment& s);

} // namespace kz
