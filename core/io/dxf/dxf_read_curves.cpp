/*
 * Turns bulge arcs, fit points and B-spline control points into plain point lists. The arc
 * function appends to the caller's list and leaves out both ends, so it can be called between two
 * vertices already being written; the spline functions return a new list with the ends in it.
 * Nothing is kept between calls.
 */
#include "core/io/dxf/dxf_read_curves.h"

#include <cmath>

namespace kz {

namespace {
constexpr double kFiveDegrees = 0.08726646259971647;
// Points one spline may give at most; beyond it the sampling gets coarser.
constexpr size_t kMaxSplinePoints = 200000;
} // namespace

void bulgeArcPoints(Vec3 from, Vec3 to, double bulge, std::vector<Vec3>& out) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double c = std::hypot(dx, dy);
    // Written as a negated comparison so that a NaN length also returns here; the angle test below
    // works the same way.
    if (!(c >= 1e-12)) return;
    const double theta = 4.0 * std::atan(bulge);
    if (!(std::fabs(theta) >= 1e-9)) return;
    // Signed distance from the chord's middle to the centre, positive to the left of the chord.
    // For a chord from (0,0) to (2,0) and a quarter turn, d = 1 / tan(45°) = 1 and the centre is
    // (1,1); past a half turn the tangent is negative and the centre changes sides.
    const double d = (c / 2) / std::tan(theta / 2);
    const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
    const double cx = c > 1e-9 ? mx + d * (-dy / c) : mx;
    const double cy = c > 1e-9 ? my + d * (dx / c) : my + d;
    const double r = std::hypot(from.x - cx, from.y - cy);
    const double a0 = std::atan2(from.y - cy, from.x - cx);
    int n = int(std::fabs(theta) / kFiveDegrees);
    if (n < 2) n = 2;
    for (int i = 1; i < n; ++i) {
        const double a = a0 + theta * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), from.z + (to.z - from.z) * i / n});
    }
}

double catmullRom(double t, double p0, double p1, double p2, double p3) {
    return 0.5 *
        (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

// The end points stand in for the missing neighbours of the first and last segments. Three points
// give 2 * 8 + 1 = 17.
std::vector<Vec3> fitPointCurve(const std::vector<Vec3>& pts) {
    std::vector<Vec3> out;
    const size_t n = pts.size();
    if (n < 2) return out;
    out.reserve((n - 1) * 8 + 1);
    for (size_t k = 0; k + 1 < n; ++k) {
        const Vec3& p0 = pts[k == 0 ? 0 : k - 1];
        const Vec3& p1 = pts[k];
        const Vec3& p2 = pts[k + 1];
        const Vec3& p3 = pts[k + 2 < n ? k + 2 : n - 1];
        for (int s = 0; s < 8; ++s) {
            const double t = s * 0.125;
            out.push_back({catmullRom(t, p0.x, p1.x, p2.x, p3.x), catmullRom(t, p0.y, p1.y, p2.y, p3.y),
                           catmullRom(t, p0.z, p1.z, p2.z, p3.z)});
        }
    }
    out.push_back(pts.back());
    return out;
}

std::vector<Vec3> bsplinePoints(const std::vector<Vec3>& ctrl, int degree, const std::vector<double>& knotsIn,
                                const std::vector<double>& weightsIn) {
    std::vector<Vec3> out;
    const size_t n = ctrl.size();
    if (n < 2) return out;
    // A degree of p needs at least p + 1 control points, so it is held between 1 and n - 1.
    const size_t p = size_t(degree < 1 ? 1 : (size_t(degree) > n - 1 ? n - 1 : size_t(degree)));
    const size_t m = n + p + 1;
    std::vector<double> t = knotsIn;
    bool good = t.size() == m;
    for (size_t i = 0; good && i < m; ++i)
        if (!std::isfinite(t[i]) || (i > 0 && t[i] < t[i - 1])) good = false;
    if (good && !(t[p] < t[n])) good = false;
    if (!good) {
        // With 5 control points and degree 3 the replacement knots are 0 0 0 0 1 2 2 2 2.
        t.assign(m, 0.0);
        for (size_t i = 0; i < m; ++i) {
            if (i <= p) t[i] = 0;
            else if (i >= n) t[i] = double(n - p);
            else t[i] = double(i - p);
        }
    }
    const bool rational = weightsIn.size() == n;
    std::vector<double> w(n, 1.0);
    if (rational)
        for (size_t i = 0; i < n; ++i) w[i] = (std::isfinite(weightsIn[i]) && weightsIn[i] > 0) ? weightsIn[i] : 1.0;

    size_t samples = (n - 1) * 8;
    if (samples > kMaxSplinePoints) samples = kMaxSplinePoints;
    const double u0 = t[p], u1 = t[n];
    std::vector<double> hx(p + 1), hy(p + 1), hz(p + 1), hw(p + 1);
    out.reserve(samples + 1);
    size_t k = p;
    for (size_t s = 0; s <= samples; ++s) {
        // The last sample takes u1 itself, so rounding cannot stop the curve short of its end.
        const double u = s == samples ? u1 : u0 + (u1 - u0) * double(s) / double(samples);
        // The knot span: t[k] <= u < t[k + 1], the last span taking u1 itself.
        while (k + 1 < n && u >= t[k + 1]) ++k;
        for (size_t j = 0; j <= p; ++j) {
            // k stays between p and n - 1, so i is always a valid control point.
            const size_t i = k - p + j;
            hx[j] = ctrl[i].x * w[i];
            hy[j] = ctrl[i].y * w[i];
            hz[j] = ctrl[i].z * w[i];
            hw[j] = w[i];
        }
        // de Boor's triangle on homogeneous coordinates.
        for (size_t r = 1; r <= p; ++r)
            for (size_t j = p; j >= r; --j) {
                const size_t i = k - p + j;
                const double den = t[i + p - r + 1] - t[i];
                // Repeated knots make den zero; a = 0 then avoids the division.
                const double a = den > 0 ? (u - t[i]) / den : 0.0;
                // j runs downwards, so entry j - 1 still holds the previous round's value.
                hx[j] = (1 - a) * hx[j - 1] + a * hx[j];
                hy[j] = (1 - a) * hy[j - 1] + a * hy[j];
                hz[j] = (1 - a) * hz[j - 1] + a * hz[j];
                hw[j] = (1 - a) * hw[j - 1] + a * hw[j];
            }
        const double ww = hw[p] != 0 ? hw[p] : 1.0;
        out.push_back({hx[p] / ww, hy[p] / ww, hz[p] / ww});
    }
    return out;
}

} // namespace kz
