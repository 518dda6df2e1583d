/*
 * Replaces polyline vertices by chamfer points or by chords approximating a fillet arc.
 * cornerAtVertex validates the vertex, computes the new points and rebuilds the vertex list,
 * assigning it only at the end, so a failure leaves the polyline as it was. cornerAllVertices
 * applies it to one vertex after another, so each corner sees the segments as already shortened by
 * the ones before it.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/geometry/edit/corner.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {
// At most 5 degrees of arc per chord; a sweep of a whole number of steps, give or take rounding,
// takes exactly that many.
constexpr double kChordStep = 0.08726646259971647;

} // namespace

bool cornerAtVertex(Entity& pl, int32_t i, const CornerOptions& o, bool firstIsPrevious, std::string& error) {
    const int32_t n = int32_t(pl.vertices.size());
    if (n < 3) {
        error = "polilinha curta";
        return false;
    }
    if (i < 0 || i >= n || (!pl.closed && (i <= 0 || i >= n - 1))) {
        error = "ponta da polilinha";
        return false;
    }
    const Vec3 p = pl.vertices[size_t(i)];
    const Vec3 pp = pl.vertices[size_t((i - 1 + n) % n)], pn = pl.vertices[size_t((i + 1) % n)];
    double lp = distance(pp.xy(), p.xy()), ln = distance(pn.xy(), p.xy());
    if (lp < 1e-9 || ln < 1e-9) {
        error = "vertice repetido";
        return false;
    }
    const Vec2 up = (pp.xy() - p.xy()) / lp, un = (pn.xy() - p.xy()) / ln;
    const double k = dot(up, un);
    const double theta = (k < -1 || k > 1) ? 0 : std::acos(k);
    if (k < -1 || k > 1 || theta < 1e-6 || theta > 3.141591653589793) {
        error = "segmentos alinhados";
        return false;
    }
    // Slack for the length checks below, added after the unit vectors are computed so that it does
    // not distort them.
    lp += 1e-9;
    ln += 1e-9;

    std::vector<Vec3> made;
    if (o.chamfer) {
        double a = o.dist1, b = o.dist2;
        if (o.byAngle) {
            a = o.length;
            if (!chamferSecondDistance(o, theta, b, error)) return false;
        }
        const double dp = firstIsPrevious ? a : b, dn = firstIsPrevious ? b : a;
        // Nothing to cut counts as success, with the vertex left in place.
        if (dp <= 1e-12 && dn <= 1e-12) return true;
        if ((dp > 1e-12 && dp > lp) || dn > ln) {
            error = "distancia do chanfro maior que o segmento";
            return false;
        }
        const Vec2 a2 = p.xy() + up * dp, b2 = p.xy() + un * dn;
        made = {{a2.x, a2.y, elevationAlong(p, pp, a2)}, {b2.x, b2.y, elevationAlong(p, pn, b2)}};
    } else {
        if (o.radius <= 1e-12) return true;
        const double t = o.radius / std::tan(theta / 2);
        if (t > lp || t > ln) {
            error = "raio grande demais para os segmentos";
            return false;
        }
        const Vec2 l = p.xy() + up * t, kk = p.xy() + un * t;
        const double zl = elevationAlong(p, pp, l), zk = elevationAlong(p, pn, kk);
        const Vec2 s = p.xy() + (up + un) / length(up + un) * (o.radius / std::sin(theta / 2));
        const double a0 = std::atan2(l.y - s.y, l.x - s.x);
        double sweep = signedAngle(std::atan2(kk.y - s.y, kk.x - s.x) - a0);
        // A 90° sweep gives 90 / 5 = 18 chords; subtracting 1e-9 stops rounding from making it 19.
        // Even a tiny sweep gets two chords.
        const int32_t m = std::max(2, int32_t(std::ceil(std::fabs(sweep) / kChordStep - 1e-9)));
        for (int32_t j = 0; j <= m; ++j) {
            const double ang = a0 + j * sweep / m;
            Vec2 q = s + Vec2{std::cos(ang), std::sin(ang)} * o.radius;
            // The ends use the tangent points themselves, so the chords join the straight parts
            // without rounding gaps.
            if (j == 0) q = l;
            if (j == m) q = kk;
            made.push_back({q.x, q.y, zl + j * (zk - zl) / m});
        }
    }

    std::vector<Vec3> rebuilt;
    rebuilt.reserve(size_t(n) + made.size());
    // Skips a point that coincides in plan with the previous one, as when a corner uses up a whole
    // segment and lands on the neighbouring vertex. This also merges repeats already present
    // elsewhere in the list, keeping the earlier point's z.
    auto append = [&rebuilt](Vec3 v) {
        if (rebuilt.empty() || distance(rebuilt.back().xy(), v.xy()) > 1e-9) rebuilt.push_back(v);
    };
    for (int32_t j = 0; j < i; ++j) append(pl.vertices[size_t(j)]);
    for (const Vec3& v : made) append(v);
    for (int32_t j = i + 1; j < n; ++j) append(pl.vertices[size_t(j)]);
    // The closing pair, last to first, is not covered by append.
    if (pl.closed && rebuilt.size() >= 3 && distance(rebuilt.back().xy(), rebuilt.front().xy()) <= 1e-9)
        rebuilt.pop_back();
    pl.vertices = std::move(rebuilt);
    return true;
}

int32_t cornerAllVertices(Entity& pl, const CornerOptions& o, int32_t& failed) {
    failed = 0;
    if (pl.type != EntPolyline || pl.vertices.size() <= 2) return 0;
    const int32_t n = int32_t(pl.vertices.size());
    const int32_t top = pl.closed ? n - 1 : n - 2, bottom = pl.closed ? 0 : 1;
    int32_t changed = 0;
    std::string error;
    // Going downwards keeps the lower indices valid while corners insert points. On a closed
    // square of side 10, radius 6 succeeds at vertices 3 and 1 but fails at 2 and 0, where only 4
    // is left.
    for (int32_t i = top; i >= bottom; --i) {
        const size_t before = pl.vertices.size();
        Entity trial = pl;
        if (!cornerAtVertex(trial, i, o, true, error)) {
            ++failed;
            continue;
        }
        pl = std::move(trial);
        // A zero-radius fillet succeeds without changing anything, so it is not counted.
        if (pl.vertices.size() != before || o.chamfer || o.radius > 0) ++changed;
    }
    return changed;
}

} // namespace kz
