#pragma once
#include "core/geometry/base/vec.h"

namespace kz {

struct AlignElement;

// Clothoid of parameter A² (curvature t/A²) from the origin heading +x:
// x = ∫0..s cos(t²/2A²) dt, y = ∫0..s sin(t²/2A²) dt by the composite Simpson rule with
// N = 2·trunc(s/2) intervals clamped to 8..400. s <= 0 or A² <= 0 gives (s, 0).
void clothoidPoint(double s, double a2, double& x, double& y);

// Point of spiral element e at distance s from its start (clamped to [0, length]) relative to
// the spiral's origin, given cos and sin of e.angle; the tangent direction through direction.
Vec2 spiralOffset(const AlignElement& e, double cosAngle, double sinAngle, double s, double* direction = nullptr);

} // namespace kz
