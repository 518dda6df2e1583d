// Rain intensity and uniform flow in the eight section types.
#include <algorithm>
#include <cmath>

#include "core/design/drainage/drn_records.h"
#include "core/design/drainage/drn_vocabulary.h"

namespace kz {

// A return period below 1 counts as 1 and a negative duration as 0, so std::pow never takes a
// negative base from either.
double DrnConfig::intensity(double t) const {
    return K * std::pow(std::max(T, 1.0), a) / std::pow(std::max(t, 0.0) + b, c);
}

DrnReach::Wet DrnReach::wetGeometry(double y) const {
    Wet w;
    // The negated test also catches a depth that is not a number and returns the default Wet.
    if (!(y > 0)) return w;
    const auto circle = [&](double diameter, double yy) {
        // Wetted angle theta = 2 acos(1 - 2y/D): A = D^2 (theta - sin theta) / 8, P = D theta / 2.
        const double angle = 2 * std::acos(std::clamp(1 - 2 * yy / diameter, -1.0, 1.0));
        w.area = diameter * diameter / 8 * (angle - std::sin(angle));
        w.perimeter = diameter * angle / 2;
        w.width = diameter * std::sin(angle / 2);
    };
    switch (t) {
    case 0:
        w.area = (z * y + b) * y;
        w.perimeter = 2 * y * std::sqrt(1 + z * z) + b;
        w.width = 2 * z * y + b;
        break;
    case 1:
        w.area = z * y * y;
        w.perimeter = 2 * y * std::sqrt(1 + z * z);
        w.width = 2 * z * y;
        break;
    case 2: circle(D, std::min(y, D / 2)); break;
    case 3:
        w.area = b * y;
        w.perimeter = b + 2 * y;
        w.width = b;
        break;
    case 4:
    case 5: {
        const double d = std::min(y, h);
        // Touching the cover adds its width to the perimeter and leaves no free surface. With b=1
        // and h=0.5 the perimeter jumps from just under 2 to 3.
        const bool lid = d >= h - 1e-9; // the flow touches the cover
        w.area = b * d;
        w.perimeter = 2 * d + b + (lid ? b : 0);
        w.width = lid ? 0 : b;
        break;
    }
    case 6: circle(D, std::min(y, D)); break;
    case 7:
        // One sloped side of run z per unit of height, one vertical kerb.
        w.area = z * y * y / 2;
        w.perimeter = y * std::sqrt(1 + z * z) + y;
        w.width = z * y;
        break;
    default: break;
    }
    return w;
}

double DrnReach::manningFlow(double y, double s) const {
    const Wet w = wetGeometry(y);
    if (!(w.area > 0) || !(w.perimeter > 0) || !(s > 0)) return 0;
    return w.area * std::pow(w.area / w.perimeter, 2.0 / 3.0) * std::sqrt(s) / manning();
}

double DrnReach::normalDepth(double q, double s) const {
    // The bisection needs flow that grows with depth. A circular pipe carries most near 0.938 D,
    // and a covered box loses flow once the lid is wetted, so both searches stop short of full.
    const double limit = t == 6 ? 0.938 * D : t == 2 ? 0.5 * D : t == 4 || t == 5 ? 0.999 * h : h;
    if (q <= 0) return 0;
    // Too much flow, or a slope that is not positive, gives a depth just beyond the section.
    if (q > manningFlow(limit, s)) return 1.0001 * drnSectionDepth(*this);
    // The flow at hi is at least q throughout, so the returned depth carries q.
    double lo = 0, hi = limit;
    for (int i = 0; i < 80; ++i) {
        const double mid = (lo + hi) / 2;
        if (manningFlow(mid, s) < q) lo = mid;
        else hi = mid;
    }
    return hi;
}

} // namespace kz
