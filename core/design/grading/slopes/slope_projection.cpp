#include "core/design/grading/slopes/slope_projection.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/tin/surface.h"

namespace kz {

namespace {

constexpr int32_t kMarchSteps = 4000;
constexpr int32_t kBisections = 40;

Vec2 normalized(Vec2 v) {
    const double l = std::hypot(v.x, v.y);
    return l > 1e-9 ? Vec2{v.x / l, v.y / l} : Vec2{1, 0};
}

struct RayCaster {
    const Surface& terrain;
    const std::function<double(Vec2)>& level;
    double cutSlope, fillSlope, increment;
    PlatformOutline& out;

    // One ray from p along the unit direction u.
    void cast(Vec2 p, Vec2 u) const {
        double zt = 0;
        if (!terrain.elevationAt(p, zt)) return;
        const double zd = level(p);
        const bool cut = zt >= zd;
        const double s = cut ? cutSlope : fillSlope;
        // Signed distance of the slope face from the terrain at t; daylight where it turns >= 0.
        auto f = [&](double t, bool& on) {
            double g = 0;
            on = terrain.elevationAt({p.x + t * u.x, p.y + t * u.y}, g);
            return cut ? zd + t / s - g : g - (zd - t / s);
        };
        const int32_t flag = cut ? 1 : 0;
        bool on = true;
        if (f(0, on) >= 0) {
            record({p.x, p.y, zd}, {p.x, p.y, zt}, flag);
            return;
        }
        double lo = 0, hi = 0;
        bool crossed = false;
        for (int32_t i = 0; i < kMarchSteps; ++i) {
            hi = lo + increment;
            const double v = f(hi, on);
            if (!on || !(v <= 1e299)) return;
            if (v >= 0) {
                crossed = true;
                break;
            }
            lo = hi;
        }
        if (!crossed) return;
        double past = hi; // the nearest point past the crossing known to lie on the terrain
        for (int32_t i = 0; i < kBisections; ++i) {
            const double mid = (lo + hi) / 2;
            const double v = f(mid, on);
            if (!on) hi = mid;
            else if (v >= 0) hi = past = mid;
            else lo = mid;
        }
        Vec2 t{p.x + hi * u.x, p.y + hi * u.y};
        double zToe = 0;
        if (!terrain.elevationAt(t, zToe)) {
            t = {p.x + past * u.x, p.y + past * u.y};
            if (!terrain.elevationAt(t, zToe)) return;
        }
        record({p.x, p.y, zd}, {t.x, t.y, zToe}, flag);
    }

    void record(Vec3 crest, Vec3 toe, int32_t flag) const {
        out.crest.push_back(crest);
        out.toe.push_back(toe);
        out.cutFlags.push_back(flag);
    }
};

} // namespace

PlatformOutline projectSlopeOutline(const Surface& terrain, const std::vector<Vec2>& outline,
                                    const std::function<double(Vec2)>& level, double cutSlope, double fillSlope,
                                    double step, bool fanCorners) {
    PlatformOutline out;
    const size_t n = outline.size();
    if (n < 3) return out;
    std::vector<Vec2> P = outline;
    double twiceArea = 0, perimeter = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = P[i], b = P[(i + 1) % n];
        twiceArea += a.x * b.y - a.y * b.x;
        perimeter += std::hypot(b.x - a.x, b.y - a.y);
    }
    // Counter-clockwise, so that the right-hand normal of every edge points outward.
    if (twiceArea < 0) std::reverse(P.begin(), P.end());
    if (!(step > 0)) {
        step = perimeter / 300;
        if (!(step > 0.5)) step = 0.5;
    }
    const RayCaster ray{terrain, level, cutSlope, fillSlope, std::max(step / 2, 0.2), out};

    for (size_t i = 0; i < n; ++i) {
        const Vec2 v = P[i], next = P[(i + 1) % n], prev = P[(i + n - 1) % n];
        auto edge = [](Vec2 from, Vec2 to, Vec2& d, Vec2& nrm) {
            const double L = std::hypot(to.x - from.x, to.y - from.y);
            if (L > 1e-9) d = {(to.x - from.x) / L, (to.y - from.y) / L};
            else d = {1, 0};
            nrm = {d.y, -d.x};
            return L;
        };
        Vec2 dOut, nOut, dIn, nIn;
        const double lOut = edge(v, next, dOut, nOut);
        edge(prev, v, dIn, nIn);
        const Vec2 s{nIn.x + nOut.x, nIn.y + nOut.y};
        const double sl = std::hypot(s.x, s.y);
        const Vec2 b = sl < 1e-6 ? nOut : Vec2{s.x / sl, s.y / sl};
        const double turn = dIn.x * dOut.y - dIn.y * dOut.x;
        const bool reflex = turn < 0;
        const Vec2 corner = reflex ? nOut : b;
        const bool fan = !reflex && turn > 1e-9 && fanCorners;
        if (fan) {
            ray.cast(v, nIn);
            ray.cast(v, normalized({0.75 * nIn.x + 0.25 * b.x, 0.75 * nIn.y + 0.25 * b.y}));
        }
        ray.cast(v, corner);
        if (fan) {
            ray.cast(v, normalized({0.5 * b.x + 0.5 * nOut.x, 0.5 * b.y + 0.5 * nOut.y}));
            ray.cast(v, nOut);
        }
        const double k = std::trunc(lOut / step);
        if (k >= 2 && k < 1e7)
            for (int32_t j = 1; j < int32_t(k); ++j) {
                const double t = lOut * j / k;
                ray.cast({v.x + dOut.x * t, v.y + dOut.y * t}, nOut);
            }
    }
    out.ok = out.toe.size() >= 3;
    return out;
}

bool projectSlopes(const Surface& terrain, const std::vector<Vec2>& outline, std::function<double(Vec2)> level,
                   double cutSlope, double fillSlope, double step, std::vector<Vec3>& crest, std::vector<Vec3>& toe) {
    PlatformOutline r = projectSlopeOutline(terrain, outline, level, cutSlope, fillSlope, step, true);
    crest.clear();
    toe.clear();
    if (!r.ok) return false;
    crest = std::move(r.crest);
    toe = std::move(r.toe);
    for (size_t i = 0; i < toe.size(); ++i)
        if (std::hypot(toe[i].x - crest[i].x, toe[i].y - crest[i].y) < 0.01) toe[i] = crest[i];
    return true;
}

} // namespace kz
