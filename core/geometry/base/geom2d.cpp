/*
 * Plane helpers for reducing angles, normalising vectors, rotating, projecting and mirroring
 * points. They are stateless, and the ones that divide by a length test it against 1e-9 first, so
 * coincident points give a defined result. distanceToSegment builds on closestOnSegment.
 */
#include "core/geometry/base/geom2d.h"

#include <cmath>

namespace kz {

double normAngle(double a) {
    double r = std::fmod(a, kTwoPi);
    if (r < 0) r += kTwoPi;
    // A tiny negative remainder rounds up to exactly 2 pi, which lies outside the range.
    if (r >= kTwoPi) r = 0;
    return r;
}

double signedAngle(double a) {
    // fmod leaves r strictly within one turn of zero, so a single correction is enough: 3 pi / 2
    // becomes -pi / 2, and -pi itself becomes pi.
    double r = std::fmod(a, kTwoPi);
    if (r > kPi) r -= kTwoPi;
    else if (r <= -kPi) r += kTwoPi;
    return r;
}

Vec2 unitVector(double dx, double dy) {
    double len = std::hypot(dx, dy);
    // Written as a negation so that a NaN length also takes the fallback.
    if (!(len > 1e-9)) return {1, 0};
    return {dx / len, dy / len};
}

Vec2 rotateAbout(Vec2 p, Vec2 c, double angle) {
    double cs = std::cos(angle), sn = std::sin(angle);
    Vec2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

Vec2 closestOnSegment(Vec2 p, Vec2 a, Vec2 b, double* t) {
    Vec2 d = b - a;
    double len2 = dot(d, d);
    double u = 0;
    if (len2 > 1e-9) {
        u = dot(p - a, d) / len2;
        if (u < 0) u = 0;
        if (u > 1) u = 1;
    }
    if (t) *t = u;
    return a + d * u;
}

Vec2 polarPoint(Vec2 origin, double angle, double distance) {
    return {origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle)};
}

Vec2 mirrorPoint(Vec2 v, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    double len2 = dot(d, d);
    // Unlike in closestOnSegment, u is not clamped, because the mirror axis runs on past a and b.
    double u = len2 > 1e-9 ? dot(v - a, d) / len2 : 0.0;
    Vec2 f = a + d * u;
    return f * 2.0 - v;
}

double distanceToSegment(Vec2 p, const Segment& s) { return distance(p, closestOnSegment(p, s.a, s.b)); }

} // namespace kz
