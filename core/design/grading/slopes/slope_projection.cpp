/*
 * Casts rays outward from a closed outline until the cut or fill face meets the terrain, then
 * turns the crest and toe points into a surface. projectSlopeOutline orients the ring, spaces the
 * rays and has RayCaster append each ray's crest, toe and flag together, so one index names the
 * same ray in all three lists. setSlopeDesign relies on that pairing and on the casting order to
 * form its rings.
 */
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

// Holds references to the arguments of one projectSlopeOutline call and must not outlive it. cast
// is const yet writes through out.
struct RayCaster {
    const Surface& terrain;
    const std::function<double(Vec2)>& level;
    double cutSlope, fillSlope, increment;
    PlatformOutline& out;

    // One ray from p along the unit direction u.
    void cast(Vec2 p, Vec2 u) const {
        ++out.census.rays;
        double zt = 0;
        if (!terrain.elevationAt(p, zt)) {
            const double zd = level(p);
            ++out.census.offTerrain;
            record({p.x, p.y, zd}, {p.x, p.y, zd}, 0);
            return;
        }
        const double zd = level(p);
        const bool cut = zt >= zd;
        const double s = cut ? cutSlope : fillSlope;
        // Signed distance of the slope face from the terrain at t; daylight where it turns >= 0.
        auto f = [&](double t, bool& on) {
            double g = 0;
            on = terrain.elevationAt({p.x + t * u.x, p.y + t * u.y}, g);
            // A cut face rises and a fill face falls by t / s. With level 100, flat terrain at 103
            // and slope 1.5, the value is -3 at the start and 0 at t = 4.5, the toe.
            return cut ? zd + t / s - g : g - (zd - t / s);
        };
        const int32_t flag = cut ? 1 : 0;
        // No daylight within reach: the crest stays, the slope is left out (a toe far out beside
        // near ones would span the terrain between them with triangles that are no slope).
        auto endShort = [&] {
            ++out.census.unreached;
            record({p.x, p.y, zd}, {p.x, p.y, zd}, flag);
        };
        bool on = true;
        // The side was chosen from these same heights, so this holds only where level and terrain
        // coincide, and no march is needed.
        if (f(0, on) >= 0) {
            record({p.x, p.y, zd}, {p.x, p.y, zt}, flag);
            return;
        }
        double lo = 0, hi = 0;
        bool crossed = false;
        for (int32_t i = 0; i < kMarchSteps; ++i) {
            hi = lo + increment;
            const double v = f(hi, on);
            // The second test also stops on NaN, which would pass as progress, and on huge values,
            // which would pass as daylight.
            if (!on || !(v <= 1e299)) return endShort();
            if (v >= 0) {
                crossed = true;
                break;
            }
            lo = hi;
        }
        if (!crossed) return endShort();
        double past = hi; // the nearest point past the crossing known to lie on the terrain
        for (int32_t i = 0; i < kBisections; ++i) {
            const double mid = (lo + hi) / 2;
            const double v = f(mid, on);
            // A midpoint in a gap pulls hi inward, so hi may end where there is no elevation. past
            // moves only to points on the terrain beyond the crossing, which makes it the fallback
            // below.
            if (!on) hi = mid;
            else if (v >= 0) hi = past = mid;
            else lo = mid;
        }
        Vec2 t{p.x + hi * u.x, p.y + hi * u.y};
        double zToe = 0;
        if (!terrain.elevationAt(t, zToe)) {
            t = {p.x + past * u.x, p.y + past * u.y};
            if (!terrain.elevationAt(t, zToe)) return endShort();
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

std::string slopeCensusText(const SlopeCensus& c) {
    std::string text;
    if (c.unreached > 0)
        text = std::to_string(c.unreached) + " de " + std::to_string(c.rays) +
            " raios de talude não encontraram o terreno ao seu alcance: ali o talude fica fora do volume (a crista "
            "fica)";
    // The two counts never share a ray: cast returns at once for a start off the terrain, before
    // it can count the ray as unreached.
    if (c.offTerrain > 0)
        text += std::string(text.empty() ? "" : "; ") + std::to_string(c.offTerrain) + " de " +
            std::to_string(c.rays) + " raios partem de fora da superfície: ali não há talude";
    return text.empty() ? text : text + ".";
}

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
    // A 1200 m perimeter gives a step of 4 m, marched at 2 m; a 60 m one would give 0.2 m and is
    // raised to 0.5, marched at 0.25.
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
        // Where an edge doubles back on the last one the two normals cancel, and the outgoing
        // normal avoids dividing by almost zero.
        const Vec2 b = sl < 1e-6 ? nOut : Vec2{s.x / sl, s.y / sl};
        // Sine of the turn between the edges: on the counter-clockwise ring it is positive at a
        // convex corner, negative at a reflex one and zero on a straight run.
        const double turn = dIn.x * dOut.y - dIn.y * dOut.x;
        const bool reflex = turn < 0;
        const Vec2 corner = reflex ? nOut : b;
        const bool fan = !reflex && turn > 1e-9 && fanCorners;
        // The five rays of a fan sweep from the incoming normal to the outgoing one in the ring's
        // own direction, which keeps the toes in order. At a square corner they lie at about 0,
        // 11, 45, 67.5 and 90 degrees.
        if (fan) {
            ray.cast(v, nIn);
            ray.cast(v, normalized({0.75 * nIn.x + 0.25 * b.x, 0.75 * nIn.y + 0.25 * b.y}));
        }
        ray.cast(v, corner);
        if (fan) {
            ray.cast(v, normalized({0.5 * b.x + 0.5 * nOut.x, 0.5 * b.y + 0.5 * nOut.y}));
            ray.cast(v, nOut);
        }
        // The edge is cut into k equal parts, no shorter than step, and its ends are left to the
        // corner rays: 10 m at step 3 gives k = 3 and rays at 3.33 and 6.67 m. The upper limit
        // keeps k within int32_t.
        const double k = std::trunc(lOut / step);
        if (k >= 2 && k < 1e7)
            for (int32_t j = 1; j < int32_t(k); ++j) {
                const double t = lOut * j / k;
                ray.cast({v.x + dOut.x * t, v.y + dOut.y * t}, nOut);
            }
    }
    // Rays that found no daylight count here too, so ok does not mean that any slope was formed.
    out.ok = out.census.onTerrain() >= 3;
    return out;
}

void setSlopeDesign(Surface& s, const PlatformOutline& r, const std::vector<Vec3>& inside) {
    s.vertices = r.crest;
    s.vertices.insert(s.vertices.end(), inside.begin(), inside.end());
    std::vector<Vec3> ring;
    for (size_t i = 0; i < r.toe.size() && i < r.crest.size(); ++i) {
        if (std::hypot(r.toe[i].x - r.crest[i].x, r.toe[i].y - r.crest[i].y) > 1e-6) s.vertices.push_back(r.toe[i]);
        // The rays of one corner share their crest point: once in the ring.
        if (ring.empty() || std::hypot(r.crest[i].x - ring.back().x, r.crest[i].y - ring.back().y) > 1e-9)
            ring.push_back(r.crest[i]);
    }
    // An outline that repeats its first point at the end would otherwise give the closed breakline
    // a zero-length edge.
    if (ring.size() > 1 && std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) <= 1e-9)
        ring.pop_back();
    // Bounded by the toe ring: the triangles a plain triangulation spans between toes across the
    // terrain beyond the slopes are no part of the design.
    std::vector<Vec2> toeRing;
    // Toes equal to their crest go in as well, so the boundary follows the outline wherever a
    // slope is left out.
    for (const Vec3& t : r.toe) toeRing.push_back(t.xy());
    s.boundaries = {std::move(toeRing)};
    s.boundaryKinds = {0};
    s.breaklines.clear();
    if (ring.size() >= 3) {
        ring.push_back(ring.front());
        s.breaklines = {std::move(ring)};
    }
}

Surface slopeDesignSurface(const PlatformOutline& r, const std::vector<Vec3>& inside) {
    Surface s;
    s.name = "tmp";
    setSlopeDesign(s, r, inside);
    s.build(s.breaklines, 0);
    return s;
}

bool projectSlopes(const Surface& terrain, const std::vector<Vec2>& outline, std::function<double(Vec2)> level,
                   double cutSlope, double fillSlope, double step, std::vector<Vec3>& crest, std::vector<Vec3>& toe,
                   SlopeCensus* census) {
    PlatformOutline r = projectSlopeOutline(terrain, outline, level, cutSlope, fillSlope, step, true);
    crest.clear();
    toe.clear();
    // Copied before the check, so a failed call still tells how its rays ended.
    if (census) *census = r.census;
    if (!r.ok) return false;
    crest = std::move(r.crest);
    toe = std::move(r.toe);
    for (size_t i = 0; i < toe.size(); ++i)
        if (std::hypot(toe[i].x - crest[i].x, toe[i].y - crest[i].y) < 0.01) toe[i] = crest[i];
    return true;
}

} // namespace kz
