/*
 * Turns the chosen levelling method into a height function over the plan, the shape to which a
 * design level is added. Percent slopes and the azimuth are converted once, and the closures keep
 * just the resulting numbers, apart from the one that follows the terrain. The ridge method takes
 * its axis from the longest edge, while the fitted-plane method solves a least-squares system over
 * the outline's vertices.
 */
#include <cmath>

#include "core/design/grading/levelling/level_settings.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz::grading {

// An index outside the table falls back to entry 0, which agrees with the flat default branch of
// levelRel.
const char* levelMethodName(int32_t method) {
    return method >= 0 && method < int32_t(levelMethodNames.size()) ? levelMethodNames[size_t(method)]
                                                                    : levelMethodNames[0];
}

Vec2 longestEdgeDirection(const std::vector<Vec2>& outline) {
    const size_t n = outline.size();
    double best = 0;
    Vec2 e{0, 0};
    for (size_t i = 0; i < n && n >= 2; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        if (l > best) {
            best = l;
            e = {b.x - a.x, b.y - a.y};
        }
    }
    return best > 1e-9 ? Vec2{e.x / best, e.y / best} : Vec2{1, 0};
}

namespace {

// Least-squares plane z = x0 + x1 dx + x2 dy through the vertices carrying an elevation, solved by
// Gauss-Jordan elimination with partial pivoting; false when fewer than 3 or singular.
bool fitPlane(const std::vector<Vec3>& outline, Vec2 c, double x[3]) {
    double m[3][4] = {};
    int32_t count = 0;
    for (const Vec3& p : outline) {
        // The negated comparison also drops a NaN elevation, which would otherwise spread through
        // the sums.
        if (!(std::fabs(p.z) >= 1e-12)) continue;
        const double v[3] = {1, p.x - c.x, p.y - c.y};
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) m[r][k] += v[r] * v[k];
            m[r][3] += v[r] * p.z;
        }
        ++count;
    }
    if (count < 3) return false;
    for (int k = 0; k < 3; ++k) {
        int pivot = k;
        for (int r = k + 1; r < 3; ++r)
            if (std::fabs(m[r][k]) > std::fabs(m[pivot][k])) pivot = r;
        if (pivot != k)
            for (int j = 0; j < 4; ++j) std::swap(m[k][j], m[pivot][j]);
        // A vanishing pivot means the vertices used coincide or lie on one line in plan, so no
        // single plane fits them.
        if (!(std::fabs(m[k][k]) >= 1e-12)) return false;
        for (int r = 0; r < 3; ++r) {
            if (r == k) continue;
            const double f = m[r][k] / m[k][k];
            for (int j = k; j < 4; ++j) m[r][j] -= f * m[k][j];
        }
    }
    for (int k = 0; k < 3; ++k) x[k] = m[k][3] / m[k][k];
    return true;
}

} // namespace

std::function<double(Vec2)> levelRel(const LevelSettings& params, const std::vector<Vec3>& outline, Vec2 c,
                                     const Surface& terrain) {
    const double fall = params.fallSlope / 100;
    switch (params.method) {
    case 1: {
        const double sx = params.slopeX / 100, sy = params.slopeY / 100;
        return [c, sx, sy](Vec2 p) { return (p.x - c.x) * sx + (p.y - c.y) * sy; };
    }
    case 2: {
        const double a = params.fallAzimuth * kPi / 180;
        // Turns the azimuth, clockwise from north, into a plan vector: 90 degrees gives (1, 0), so
        // with a 2 % fall a point 10 m east of c gets -0.2.
        const Vec2 f{std::cos(kPi / 2 - a), std::sin(kPi / 2 - a)};
        return [c, f, fall](Vec2 p) { return -((p.x - c.x) * f.x + (p.y - c.y) * f.y) * fall; };
    }
    case 3: {
        std::vector<Vec2> plan;
        for (const Vec3& v : outline) plan.push_back(v.xy());
        // The ridge passes through c parallel to the longest edge; only the distance across it,
        // along nrm, lowers the level.
        const Vec2 u = longestEdgeDirection(plan), nrm{-u.y, u.x};
        return [c, nrm, fall](Vec2 p) { return -std::fabs((p.x - c.x) * nrm.x + (p.y - c.y) * nrm.y) * fall; };
    }
    case 4: return [c, fall](Vec2 p) { return -std::hypot(p.x - c.x, p.y - c.y) * fall; };
    case 5: return [c, fall](Vec2 p) { return std::hypot(p.x - c.x, p.y - c.y) * fall; };
    case 6: {
        double x[3] = {0, 0, 0};
        if (!fitPlane(outline, c, x)) return [](Vec2) { return 0.0; };
        // x0 is the fitted elevation at c itself, so this shape carries real elevations, not
        // offsets from a base level.
        return [c, x0 = x[0], x1 = x[1], x2 = x[2]](Vec2 p) { return x0 + x1 * (p.x - c.x) + x2 * (p.y - c.y); };
    }
    case 7:
        return [&terrain](Vec2 p) {
            double z = 0;
            return terrain.elevationAt(p, z) ? z : 0.0;
        };
    default: return [](Vec2) { return 0.0; };
    }
}

} // namespace kz::grading
