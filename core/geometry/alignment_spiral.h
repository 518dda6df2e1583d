#pragma once

namespace kz {

// Clothoid of parameter A² (curvature t/A²) from the origin heading +x:
// x = ∫0..s cos(t²/2A²) dt, y = ∫0..s sin(t²/2A²) dt by the composite Simpson rule with
// N = 2·trunc(s/2) intervals clamped to 8..400. s <= 0 or A² <= 0 gives (s, 0).
void clothoidPoint(double s, double a2, double& x, double& y);

} // namespace kz
