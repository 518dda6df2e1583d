#pragma once
#include <cmath>
#include <vector>

#include "core/geometry/base/vec.h"

// The band around a painter's target that drawing is clipped to before an engine or a file
// sees it: engines lose precision (GDI+) or time (Direct2D) on coordinates far outside the
// target, and PDF readers refuse numbers beyond the 32-bit range. The screen painters and
// the PDF painter share it, so every output drops the same far-away geometry.
namespace kz {

// Lines are clipped to the target enlarged by this band.
inline constexpr double kLineBand = 2000;
// Texts anchored farther than this outside the target are skipped.
inline constexpr double kTextBand = 3000;

inline bool insideLineBand(double x, double y, double width, double height) {
    return x > -kLineBand && x < width + kLineBand && y > -kLineBand && y < height + kLineBand;
}

inline bool insideTextBand(double x, double y, double width, double height) {
    return x >= -kTextBand && y >= -kTextBand && x <= width + kTextBand && y <= height + kTextBand;
}

// Liang-Barsky clip of the segment to -band <= x <= width + band, -band <= y <= height + band.
// False when nothing of it is visible (or an end is not finite); otherwise the end points are
// moved onto the visible part.
inline bool clipSegment(double& x1, double& y1, double& x2, double& y2, double width, double height,
                        double band = kLineBand) {
    if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return false;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + band, width + band - x1, y1 + band, height + band - y1};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p[i]) < 1e-12) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
    }
    const double ox = x1, oy = y1;
    x1 = ox + t0 * dx;
    y1 = oy + t0 * dy;
    x2 = ox + t1 * dx;
    y2 = oy + t1 * dy;
    return true;
}

// The ring cut to the target enlarged by kLineBand (Sutherland-Hodgman against each side):
// inside the band it covers exactly what the ring covers under even-odd filling; the cut
// runs along the band's edges. Empty when nothing of it lies in the band. Points that are
// not finite leave the ring empty.
std::vector<Vec2> clipRingToBand(const std::vector<Vec2>& ring, double width, double height);

// The parts of a stroked polyline (closed: with its closing side) inside the same band, each a
// run of joined points: a side crossing the band's edge is cut there, one lying wholly outside
// (or with an end that is not finite) leaves a gap. An engine strokes each run in one call; a
// contour running far past a close view, drawn one side a call, cost a screen painter a minute.
std::vector<std::vector<Vec2>> polylineInBand(const std::vector<Vec2>& points, bool closed, double width,
                                              double height);

} // namespace kz
