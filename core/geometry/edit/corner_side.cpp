/*
 * Works out how a picked object meets a corner point. nearestSegment turns a click into a segment
 * index and segmentOf gives its ends; cornerSide then uses the index and the click to find which
 * part stays, how much room it has and which vertex moves. chamferSecondDistance and
 * elevationAlong supply the distance and z needed to place new points. Lengths and projections are
 * measured in plan.
 */
#include <cmath>
#include <string>

#include "core/geometry/edit/corner.h"

namespace kz {

int32_t nearestSegment(const Entity& e, Vec2 p) {
    if (e.type == EntLine) return 0;
    if (e.type != EntPolyline || e.vertices.size() < 2) return -1;
    const size_t n = e.vertices.size();
    const size_t count = e.closed ? n : n - 1;
    double best = 1e300;
    int32_t found = -1;
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = e.vertices[i].xy(), b = e.vertices[(i + 1) % n].xy();
        const Vec2 d = b - a;
        const double len2 = dot(d, d);
        double t = len2 > 1e-9 ? dot(p - a, d) / len2 : 0;
        // Clamping keeps the measured point on the segment itself; a segment too short to divide
        // by is measured from its start.
        t = std::fmin(std::fmax(t, 0.0), 1.0);
        const double dist = distance(p, a + d * t);
        if (dist < best) {
            best = dist;
            found = int32_t(i);
        }
    }
    return found;
}

void segmentOf(const Entity& e, int32_t i, Vec2& a, Vec2& b) {
    const size_t n = e.vertices.size();
    if (n < 2) return;
    if (e.type == EntLine) {
        a = e.vertices[0].xy();
        b = e.vertices[1].xy();
        return;
    }
    if (e.type != EntPolyline) return;
    const size_t count = e.closed ? n : n - 1;
    if (i < 0 || size_t(i) >= count) return;
    a = e.vertices[size_t(i)].xy();
    b = e.vertices[(size_t(i) + 1) % n].xy();
}

double elevationAlong(Vec3 a, Vec3 b, Vec2 p) {
    const Vec2 d = b.xy() - a.xy();
    const double len2 = dot(d, d);
    // Ends that coincide in plan define no slope, so the first elevation is used.
    if (len2 < 1e-18) return a.z;
    const double t = dot(p - a.xy(), d) / len2;
    return a.z + t * (b.z - a.z);
}

bool cornerSide(const Entity& e, int32_t segment, Vec2 pick, Vec2 z, CornerSide& out, std::string& error) {
    const size_t n = e.vertices.size();
    if ((e.type == EntLine && n >= 2) || (e.type == EntPolyline && !e.closed && n == 2)) {
        const Vec3 e0 = e.vertices[0], e1 = e.vertices[1];
        const Vec2 d = e1.xy() - e0.xy();
        const double len2 = dot(d, d);
        // The click is projected on the endless line, and the part on its side of z stays. For a
        // line from x = 0 to 10 with the corner at 4 and a click at 7, dir is +x, reach is 6 and
        // vertex 0 moves. With the corner at 12, dir is -x, reach is 12 and vertex 1 is extended
        // to it.
        const Vec2 foot = len2 > 1e-9 ? e0.xy() + d * (dot(pick - e0.xy(), d) / len2) : e0.xy();
        Vec2 dir = foot - z;
        // A click right on the corner gives no direction, so the end farther from the corner
        // decides.
        if (length(dir) < 1e-9) dir = distance(e0.xy(), z) > distance(e1.xy(), z) ? e0.xy() - z : e1.xy() - z;
        const double len = length(dir);
        dir = len > 1e-9 ? dir / len : Vec2{1, 0};
        const bool e0Far = dot(e0.xy() - z, dir) > dot(e1.xy() - z, dir);
        out.dir = dir;
        out.endIndex = e0Far ? 1 : 0;
        out.reach = dot((e0Far ? e0 : e1).xy() - z, dir);
        out.a = e0;
        out.b = e1;
        if (out.reach > 1e-9) return true;
        // The picked side ends at or before the corner: nothing of it would stay.
        error = "o lado clicado nao passa do canto";
        return false;
    }
    if (e.type == EntPolyline && e.closed) {
        error = "polilinha fechada: clique dois segmentos vizinhos da mesma polilinha";
        return false;
    }
    if (e.type == EntPolyline && n >= 3) {
        size_t end = 0, inner = 0;
        if (segment == 0) {
            end = 0;
            inner = 1;
        } else if (segment == int32_t(n) - 2) {
            end = n - 1;
            inner = n - 2;
        } else {
            error = "clique o primeiro ou o ultimo segmento da polilinha (ou dois segmentos vizinhos dela)";
            return false;
        }
        const Vec2 pe = e.vertices[end].xy(), pi = e.vertices[inner].xy();
        // The corner must lie on the free end's side of the inner vertex. With an end at x = 0 and
        // the inner vertex at 10, a corner at -3 extends the segment, while one at 12 is refused
        // because moving the end there would reverse it.
        if (dot(pe - pi, z - pi) < -1e-9 && distance(z, pi) > 1e-9) {
            error = "a intersecao cai dentro do resto da polilinha";
            return false;
        }
        if (distance(pi, z) < 1e-9) {
            error = "intersecao no vertice da polilinha";
            return false;
        }
        out.reach = distance(pi, z);
        out.dir = (pi - z) / out.reach;
        out.endIndex = int32_t(end);
        out.a = e.vertices[end];
        out.b = e.vertices[inner];
        return true;
    }
    error = "objeto nao e linha nem polilinha";
    return false;
}

bool chamferSecondDistance(const CornerOptions& o, double theta, double& b, std::string& error) {
    if (o.length <= 1e-12) {
        b = 0; // no length: a sharp corner
        return true;
    }
    // The chamfer leaves the first object at the given angle; unless the angle and the corner
    // together stay under a half turn it meets the second object behind the corner or never.
    const double s = std::sin(o.angle + theta);
    // Length 10 at 30° on a right-angled corner gives 10 * sin 30° / sin 120° = 5.77. The divisor
    // 1 only avoids a bad division; the next check refuses that case.
    b = std::sin(o.angle) * o.length / (s > 0 ? s : 1);
    if (!(o.angle > 0) || s <= 1e-12 || !(b > 0) || !std::isfinite(b)) {
        error = "o angulo do chanfro nao encontra o segundo objeto";
        return false;
    }
    return true;
}

} // namespace kz
