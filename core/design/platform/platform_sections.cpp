/*
 * Cuts a platform across its axis at the given stations and works out, for each section, its
 * widths, levels, side slopes and areas of cut and fill. buildPlatformSections leads: it finds the
 * widths from fixed values, two side lines or a contour, then the edge levels, then where the
 * slopes end, and last the areas. The areas read the design through designZ, so edges and toes
 * must be set before them. Offsets are positive to the left of the axis throughout, while
 * Alignment takes a negative offset for the left.
 */
#include <algorithm>
#include <cmath>

#include "core/design/grading/slopes/slope_projection.h"
#include "core/design/platform/platform_geometry.h"
#include "core/design/platform/platform_section.h"
#include "core/document/model/entity.h"
#include "core/geometry/base/geom2d.h"
#include "core/geometry/tin/surface.h"

namespace kz {

// Level added by the cross-fall at the signed offset v. With 2% and v = -5, five metres to the
// right, modes 1 to 4 give -0.1, +0.1, -0.1 and +0.1. Modes 1 and 2 tilt the whole platform, 3
// falls and 4 rises to both sides; any other mode is level.
double crossTerm(int32_t mode, double xsPercent, double v) {
    const double k = xsPercent / 100;
    switch (mode) {
    case 1: return k * v;
    case 2: return -k * v;
    case 3: return -k * std::fabs(v);
    case 4: return k * std::fabs(v);
    default: return 0;
    }
}

// A section that is not square to the axis also advances along it, so its offset is split in two.
// With skewAlong = 0.5 and a slope of 2%, ten metres out are five metres further on and 0.1 lower;
// the cross-fall sees only the part across.
double PlatformSection::platformZ(double o) const {
    return axisZ - slopePercent / 100 * o * skewAlong + crossTerm(cross, xsPercent, o * skewNormal);
}

// Answers in two pieces, the platform between its edges and a straight slope from edge to toe.
// Past the toe it returns false and leaves z untouched.
bool PlatformSection::designZ(double o, double& z) const {
    if (o >= -rightWidth - 1e-9 && o <= leftWidth + 1e-9) {
        z = platformZ(o);
        return true;
    }
    const bool left = o > leftWidth;
    // Distance outwards from the edge, positive on both sides.
    const double d = left ? o - leftWidth : -rightWidth - o;
    const double length = left ? leftSlopeLength : rightSlopeLength;
    const double edge = left ? leftEdgeZ : rightEdgeZ, toe = left ? leftToeZ : rightToeZ;
    if (d > length + 1e-9) return false;
    // A side without a slope gets here only within the tolerance of its edge, and the test avoids
    // dividing by zero.
    z = length > 0 ? edge + d * (toe - edge) / length : edge;
    return true;
}

// The caller passes the toes as a and b; the edges and the axis are known here.
bool PlatformSection::isBreakOffset(double o, double a, double b) const {
    for (double v : {leftWidth, -rightWidth, 0.0, a, b})
        if (std::fabs(o - v) <= 1e-6) return true;
    return false;
}

// Walks from the edge point e, at level zE, along u until the slope meets the terrain. A platform
// at 100 under flat ground at 103 with tCut = 1 climbs one metre per metre and ends near length 3,
// level 103. No slope is the answer when slopes are off, the edge is off the terrain or the two
// levels already agree.
SlopeHit platformDaylight(const Surface& terrain, const VolAxisParams& p, Vec2 e, Vec2 u, double zE) {
    SlopeHit none{0, zE};
    if (!p.talude) return none;
    double zT = 0;
    if (!terrain.elevationAt(e, zT) || std::fabs(zT - zE) < 1e-4) return none;
    const bool cut = zE < zT;
    // f is the change of level per metre outwards, up in cut and down in fill: tCut = 1.5 gives
    // +0.667, tFill = 2 gives -0.5. Ratios of 0.1 or less are held at ten to one, which also keeps
    // zero from dividing.
    const double f = cut ? (p.tCut <= 0.1 ? 10 : 1 / p.tCut) : (p.tFill <= 0.1 ? -10 : -1 / p.tFill);
    // d <= 0 (cut) or d >= 0 (fill): the slope has reached the terrain at distance g.
    auto reached = [&](double g, bool& on) {
        double z = 0;
        on = terrain.elevationAt({e.x + g * u.x, e.y + g * u.y}, z);
        const double d = z - (zE + f * g);
        return on && (cut ? d <= 0 : d >= 0);
    };
    // Quarter-metre steps up to 300 m. The first step that reaches the ground brackets the
    // crossing between itself and the step before.
    for (int32_t k = 1; k * 0.25 <= 300; ++k) {
        const double g = k * 0.25;
        bool on = true;
        const bool hit = reached(g, on);
        // The terrain ended first: the slope stops at the last step still on it and is flagged as
        // not having reached the ground.
        if (!on) return {g - 0.25, zE + f * (g - 0.25), true};
        if (!hit) continue;
        double lo = g - 0.25, hi = g;
        for (int i = 0; i < 30; ++i) {
            const double m = (lo + hi) / 2;
            // A midpoint off the surface counts as too far, so the search closes in from the side
            // that is on the terrain. Thirty halvings leave far less than a thousandth of a
            // millimetre.
            if (reached(m, on) || !on) hi = m;
            else lo = m;
        }
        const double m = (lo + hi) / 2;
        return {m, zE + f * m};
    }
    // No meeting within the range: the slope has no length, and the flag tells this apart from an
    // edge already at ground level.
    return {0, zE, true};
}

// Length and toe level where the ray from e along u first meets the closed ring. An empty ring or
// a miss gives length 0 at the edge's own level.
SlopeHit toeRingHit(const std::vector<Vec3>& ring, Vec2 e, Vec2 u, double edgeZ) {
    SlopeHit out{0, edgeZ};
    double best = 1e300;
    bool hit = false;
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 a = ring[i], b = ring[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        if (std::hypot(ex, ey) < 1e-12) continue;
        const double det = u.x * ey - u.y * ex;
        // Edges parallel to the ray have no single crossing; the negated form drops a NaN as well.
        if (!(std::fabs(det) >= 1e-12)) continue;
        const double qx = a.x - e.x, qy = a.y - e.y;
        const double r = (qx * ey - qy * ex) / det;   // along the ray
        const double q = (qx * u.y - qy * u.x) / det; // along the edge
        // The crossing must lie on the edge, and a ray may start a hair beyond the ring, so that a
        // toe lying on the platform's edge still counts.
        if (q < -1e-9 || q > 1.000000001 || !(r > -1e-6)) continue;
        if (r < best) {
            best = r;
            hit = true;
            const double c = std::clamp(q, 0.0, 1.0);
            out.toeZ = a.z + c * (b.z - a.z);
        }
    }
    // That allowance can leave a tiny negative distance, which becomes zero.
    out.length = hit ? std::max(best, 0.0) : 0;
    return out;
}

// Signed offset along d at which a side line passes the section through c. Of several crossings
// the one nearest the axis wins. A line with fewer than two points is the only failure.
bool sideLineOffset(const Entity& line, Vec2 c, Vec2 d, double& offset) {
    const size_t n = line.vertices.size();
    if (n < 2) return false;
    // The section line is written as a very long segment, but only the position on the side line
    // is limited below.
    const Vec2 s0{c.x - 100000 * d.x, c.y - 100000 * d.y};
    const Vec2 sd{200000 * d.x, 200000 * d.y};
    bool found = false;
    double best = 1e300;
    const size_t segments = line.closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec2 a = line.vertices[i].xy(), b = line.vertices[(i + 1) % n].xy();
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double det = sd.x * ey - sd.y * ex;
        if (!(std::fabs(det) >= 1e-12)) continue;
        const double qx = a.x - s0.x, qy = a.y - s0.y;
        const double q = (qx * sd.y - qy * sd.x) / det;
        if (q < -1e-9 || q > 1.000000001) continue;
        const Vec2 m{a.x + q * ex, a.y + q * ey};
        const double o = (m.x - c.x) * d.x + (m.y - c.y) * d.y;
        if (std::fabs(o) < std::fabs(best)) {
            best = o;
            found = true;
        }
    }
    if (found) {
        offset = best;
        return true;
    }
    // The line does not cross the section, for instance because it stops short of it: its nearest
    // point, measured along d, stands in.
    double bestD = 1e300;
    Vec2 nearest = line.vertices[0].xy();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 q = closestOnSegment(c, line.vertices[i].xy(), line.vertices[i + 1].xy());
        const double di = std::hypot(q.x - c.x, q.y - c.y);
        if (di < bestD) {
            bestD = di;
            nearest = q;
        }
    }
    offset = (nearest.x - c.x) * d.x + (nearest.y - c.y) * d.y;
    return true;
}

// Station from the axis start and offset, positive left, of any point. Before the start and past
// the end the axis is continued straight, so stations can be negative or exceed L.
void axisStationOffset(const Alignment& axis, double L, Vec2 p, double& station, double& offset) {
    double t = 0, off = 0;
    Vec2 p0, p1;
    // p1 lies one metre left of p0, so their difference is the unit left normal and the product
    // below is the offset with this code's sign.
    if (axis.stationOffsetOf(p, t, off) && axis.pointAtStation(t, 0, p0) && axis.pointAtStation(t, -1, p1)) {
        station = t - axis.startStation;
        offset = (p.x - p0.x) * (p1.x - p0.x) + (p.y - p0.y) * (p1.y - p0.y);
        return;
    }
    Vec2 a0, a1, e0, e1;
    axis.pointAtStation(axis.startStation, 0, a0);
    axis.pointAtStation(axis.startStation, -1, a1);
    // (point - A0) x (A1 - A0): the left normal crossed with the point gives its distance along.
    const double T = (p.x - a0.x) * (a1.y - a0.y) - (p.y - a0.y) * (a1.x - a0.x);
    // For an axis along x from 0, the point (-5, 3) gives station -5 and offset 3.
    if (T < 0) {
        station = T;
        offset = (p.x - a0.x) * (a1.x - a0.x) + (p.y - a0.y) * (a1.y - a0.y);
        return;
    }
    axis.pointAtStation(axis.startStation + L, 0, e0);
    axis.pointAtStation(axis.startStation + L, -1, e1);
    // Never less than L, so a point that found no station and is not before the start is treated
    // as lying at the end or past it.
    station = L + std::max(0.0, (p.x - e0.x) * (e1.y - e0.y) - (p.y - e0.y) * (e1.x - e0.x));
    offset = (p.x - e0.x) * (e1.x - e0.x) + (p.y - e0.y) * (e1.y - e0.y);
}

// The same plane as platformZ but for any point of the plan. From z0 = 100 with a slope of 1%,
// station 50, and a fall of 2% to both sides at offset -10, it gives 100 - 0.5 - 0.2 = 99.3.
double platformLevelAt(const VolAxisParams& p, double z0, const Alignment& axis, double L, Vec2 point) {
    double s = 0, o = 0;
    axisStationOffset(axis, L, point, s, o);
    return z0 - p.slope / 100 * s + crossTerm(p.cross, p.xs, o);
}

// Adds the slope line that leaves the platform at offset x of section s; u need not be the
// section's own direction.
void addSlopeRay(const Surface& terrain, const VolAxisParams& p, const PlatformSection& s, double x, Vec2 u,
                 bool onEdge, std::vector<SlopeRay>& fan) {
    const Vec2 t{s.axisPoint.x + x * s.dir.x, s.axisPoint.y + x * s.dir.y};
    const double z = s.platformZ(x);
    const SlopeHit h = platformDaylight(terrain, p, t, u, z);
    // Keeps the two ends of the ray apart when there is no slope; the true length is stored beside
    // it.
    const double reach = std::max(h.length, 0.01);
    fan.push_back({{t.x, t.y, z},
                   {t.x + reach * u.x, t.y + reach * u.y, h.toeZ},
                   uint8_t(onEdge ? 1 : 0),
                   h.length,
                   uint8_t(h.unreached ? 1 : 0)});
}

namespace {

// s counts from the start of the axis, while the offset keeps Alignment's sign, negative to the
// left.
Vec2 axisPointAt(const Alignment& axis, double s, double offset) {
    Vec2 p;
    axis.pointAtStation(axis.startStation + s, offset, p);
    return p;
}

Vec2 leftNormalAt(const Alignment& axis, double s) {
    const Vec2 c = axisPointAt(axis, s, 0), l = axisPointAt(axis, s, -1);
    return {l.x - c.x, l.y - c.y};
}

// Turns the section gradually from the start's direction to the end's. Halfway it is their mean,
// scaled to length one. Opposite directions cancel out there, and the fallback is used.
Vec2 fittedDirection(const PlatformSectionInputs& in, double s, Vec2 fallback) {
    const double t = std::clamp(s / std::max(in.axisLength, 1e-9), 0.0, 1.0);
    const Vec2 u{in.startDir.x * (1 - t) + in.endDir.x * t, in.startDir.y * (1 - t) + in.endDir.y * t};
    const double l = std::hypot(u.x, u.y);
    return l > 1e-9 ? Vec2{u.x / l, u.y / l} : fallback;
}

// The contour widths at one station; false when the station gets no section.
bool contourWidths(const PlatformSectionInputs& in, double s, Vec2 C, Vec2 D, double& left, double& right) {
    // At the very ends the section line can run along the contour's own end edge, where crossings
    // are ill defined. Stations within 2 cm of an end, or a quarter of a very short axis, are
    // therefore measured from just inside.
    const double L = in.axisLength, V = std::min(0.25 * L, 0.02);
    Vec2 Cs = C, Ds = D;
    double moved = s;
    if (s < V) moved = V;
    else if (s > L - V) moved = L - V;
    if (moved != s) {
        Cs = axisPointAt(*in.axis, moved, 0);
        if (in.fitEnds) Ds = fittedDirection(in, moved, leftNormalAt(*in.axis, s));
    }
    if (!in.outline || in.outline->vertices.empty()) return false;
    std::vector<Vec2> ring;
    // Repeated points would make edges without length; the closing point that repeats the first is
    // dropped after the loop.
    for (const Vec3& v : in.outline->vertices)
        if (ring.empty() || std::hypot(v.x - ring.back().x, v.y - ring.back().y) >= 1e-9) ring.push_back(v.xy());
    if (ring.size() < 3) return false;
    if (std::hypot(ring.front().x - ring.back().x, ring.front().y - ring.back().y) < 1e-9) ring.pop_back();
    if (ring.size() < 3) return false;
    std::vector<double> t;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
        const double sa = (a.x - Cs.x) * Ds.y - (a.y - Cs.y) * Ds.x, sb = (b.x - Cs.x) * Ds.y - (b.y - Cs.y) * Ds.x;
        // Zero counts as one fixed side, so a corner lying exactly on the line is not counted
        // twice. A closed ring changes side an even number of times, which lets the sorted
        // crossings be read in pairs.
        if ((sa > 0) == (sb > 0)) continue;
        // Where the edge meets the section line, measured along Ds from Cs.
        const double f = sa / (sa - sb);
        const Vec2 m{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
        t.push_back((m.x - Cs.x) * Ds.x + (m.y - Cs.y) * Ds.y);
    }
    std::sort(t.begin(), t.end());
    if (t.size() < 2) return false;
    bool found = false;
    // Each pair is a stretch inside the contour, and the one holding the axis is wanted. Crossings
    // at -30, -20, -12 and 8 skip the first pair and give 8 left and 12 right.
    for (size_t k = 0; k + 1 < t.size(); k += 2)
        if (t[k] <= 1e-6 && t[k + 1] >= -1e-6 && t[k + 1] - t[k] > 1e-9) {
            left = std::max(t[k + 1], 0.0);
            right = std::max(-t[k], 0.0);
            found = true;
            break;
        }
    // The axis runs outside the contour here, so the nearest stretch is taken and one width turns
    // negative: a stretch from 3 to 10 gives left 10 and right -3.
    if (!found) {
        double bestD = 1e300;
        for (size_t k = 0; k + 1 < t.size(); k += 2) {
            if (t[k + 1] - t[k] < 1e-6) continue;
            const double d = t[k] > 0 ? t[k] : t[k + 1] < 0 ? -t[k + 1] : 0;
            if (d < bestD) {
                bestD = d;
                left = t[k + 1];
                right = -t[k];
                found = true;
            }
        }
        if (!found) return false;
    }
    if (std::hypot(Cs.x - C.x, Cs.y - C.y) > 1e-9) {
        // The widths found inside the end belong to the true section line when an outline edge
        // crosses it within a quarter of a metre.
        for (int pass = 0; pass < 2; ++pass) {
            const double w = pass == 0 ? left : right;
            // The edge point found on the moved line, first left and then right.
            const Vec2 E = pass == 0 ? Vec2{Cs.x + w * Ds.x, Cs.y + w * Ds.y} : Vec2{Cs.x - w * Ds.x, Cs.y - w * Ds.y};
            double bestD = 1e300;
            int edge = -1;
            for (size_t i = 0; i < in.outlineRing.size(); ++i) {
                const Vec2 a = in.outlineRing[i], b = in.outlineRing[(i + 1) % in.outlineRing.size()];
                const double di = distanceToSegment(E, {a, b});
                if (di < bestD) {
                    bestD = di;
                    edge = int(i);
                }
            }
            // The point should lie on an outline edge; when none is within a millimetre the width
            // found inside stays.
            if (edge < 0 || bestD > 0.001) continue;
            const Vec2 a = in.outlineRing[size_t(edge)], b = in.outlineRing[(size_t(edge) + 1) % in.outlineRing.size()];
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (l < 1e-9) continue;
            const Vec2 u{(b.x - a.x) / l, (b.y - a.y) / l};
            // An edge almost in line with the section, under about three degrees, would give a
            // crossing far away or none.
            if (std::fabs(u.x * D.y - u.y * D.x) < 0.05) continue;
            Vec2 m;
            double tl = 0, te = 0;
            const double det = D.x * (b.y - a.y) - D.y * (b.x - a.x);
            if (!(std::fabs(det) >= 1e-12)) continue;
            if (!lineSegIntersect(C, {C.x + D.x, C.y + D.y}, a, b, m, tl, te) || !(te > -0.05 && te < 1.05)) continue;
            const double d = (m.x - C.x) * D.x + (m.y - C.y) * D.y;
            // Taken only as a small correction; a larger jump would mean another part of the
            // outline.
            if (pass == 0 && std::fabs(d - left) < 0.25) left = std::max(d, 0.0);
            if (pass == 1 && std::fabs(-d - right) < 0.25) right = std::max(-d, 0.0);
        }
    }
    return true;
}

// o is the caller's scratch list of offsets, kept between sections.
void sectionAreas(const Surface& terrain, PlatformSection& s, std::vector<double>& o) {
    const double XL = s.leftWidth + s.leftSlopeLength, XR = -(s.rightWidth + s.rightSlopeLength);
    // At most about 3000 steps across, and none shorter than 2 cm.
    const double step = std::max((XL - XR) / 3000, 0.02);
    o.clear();
    if (XL <= XR) o.push_back(XL);
    else {
        for (int32_t k = 0;; ++k) {
            const double v = XR + k * step;
            if (!(v < XL)) break;
            o.push_back(v);
        }
        // The last step rarely falls on the toe, so the toe itself closes the list.
        o.push_back(XL);
        // The steps rise, so the edges and the axis are put in their places among them.
        for (double v : {-s.rightWidth, 0.0, s.leftWidth})
            if (v > XR && v < XL) o.insert(std::upper_bound(o.begin(), o.end(), v), v);
    }
    bool chain = false;
    double prevO = 0, prevE = 0;
    int32_t hint = -1; // the samples walk along the line, mostly within one triangle after another
    for (double x : o) {
        double zd = 0, zt = 0;
        const bool design = s.designZ(x, zd);
        const bool ground =
            terrain.elevationAt({s.axisPoint.x + x * s.dir.x, s.axisPoint.y + x * s.dir.y}, zt, hint);
        // Without both levels there is no height to measure; breaking the chain keeps the next
        // sample from spanning the gap.
        if (!design || !ground) {
            chain = false;
            continue;
        }
        // Positive where the design is above the ground, which is fill.
        const double e = zd - zt;
        if (chain && x - prevO > 1e-12) {
            // The strip changes from cut to fill or back and is split at the zero point. From -1
            // to 3 that lies a quarter of the way, leaving a small triangle of cut and a larger
            // one of fill.
            if (e * prevE < 0) {
                const double x0 = prevO + prevE / (prevE - e) * (x - prevO);
                (prevE < 0 ? s.cutArea : s.fillArea) += std::fabs(prevE) * (x0 - prevO) / 2;
                (e < 0 ? s.cutArea : s.fillArea) += std::fabs(e) * (x - x0) / 2;
            } else {
                const double m = (prevE + e) / 2;
                (m < 0 ? s.cutArea : s.fillArea) += std::fabs(m) * (x - prevO);
            }
        }
        chain = true;
        prevO = x;
        prevE = e;
    }
}

} // namespace

// Sections come out in the order of the stations, but a station whose widths cannot be found is
// left out, so results must be matched by their station and not by index. The inputs are not
// constant because the slope rings are stored in them.
std::vector<PlatformSection> buildPlatformSections(PlatformSectionInputs& in, double z0) {
    std::vector<PlatformSection> out;
    if (!in.terrain || !in.axis) return out;
    const VolAxisParams& p = in.params;
    const Surface& terrain = *in.terrain;
    const double L = in.axisLength;
    // The rings depend on z0, so they are rebuilt on each call before any section reads them. A
    // failed projection leaves the toe ring empty, and the sections then have no side slopes.
    if (in.contourSlopes) {
        in.topRing.clear();
        in.toeRing.clear();
        const Alignment& axis = *in.axis;
        if (!projectSlopes(
                terrain, in.outlineRing, [&p, z0, &axis, L](Vec2 q) { return platformLevelAt(p, z0, axis, L, q); },
                std::max(p.tCut, 0.05), std::max(p.tFill, 0.05), 0, in.topRing, in.toeRing, &in.ringCensus))
            in.toeRing.clear();
    }
    // A contour mode without an outline gives no sections, since contourWidths refuses them.
    const bool contourMode = p.contour || in.outline;
    for (double s : in.stations) {
        const Vec2 C = axisPointAt(*in.axis, s, 0), P = leftNormalAt(*in.axis, s);
        Vec2 D = P;
        if (in.fitEnds) D = fittedDirection(in, s, P);
        double left = p.wl, right = p.wr;
        if (contourMode) {
            if (!contourWidths(in, s, C, D, left, right)) continue;
        } else if (p.lines) {
            double a = 0, b = 0;
            if (!in.leftLine || !in.rightLine || !sideLineOffset(*in.leftLine, C, D, a) ||
                !sideLineOffset(*in.rightLine, C, D, b))
                continue;
            // Picks the start or the end of the axis, or -1 for a station between them.
            const int end = s < 1e-9 ? 0 : s > L - 1e-9 ? 1 : -1;
            if (end >= 0 && in.endFixed[end]) {
                const Vec2 A = in.endPointA[end], B = in.endPointB[end];
                // A fixed end takes its direction from its two points, turned if needed to point
                // left as in the other sections, and both offsets are measured again along it.
                D = unitVector(B.x - A.x, B.y - A.y);
                if (D.x * P.x + D.y * P.y < 0) D = {-D.x, -D.y};
                a = (A.x - C.x) * D.x + (A.y - C.y) * D.y;
                b = (B.x - C.x) * D.x + (B.y - C.y) * D.y;
            }
            // The lines may come in either order: offsets -6 and 9 give left 9 and right 6. With
            // both on one side, 3 and 9, the platform runs from the axis to the farther line.
            left = std::max({0.0, a, b});
            right = std::max({0.0, -a, -b});
        } else {
            if (p.side == 1) right = 0;
            else if (p.side == 2) left = 0;
        }
        PlatformSection sec;
        sec.station = s;
        sec.leftWidth = left;
        sec.rightWidth = right;
        sec.axisPoint = C;
        sec.dir = D;
        sec.slopePercent = p.slope;
        sec.xsPercent = p.xs;
        sec.cross = p.cross;
        // Only a turned section needs these: the parts of its direction across the axis and along
        // it.
        if (in.fitEnds || std::hypot(D.x - P.x, D.y - P.y) > 1e-12) {
            sec.skewNormal = D.x * P.x + D.y * P.y;
            sec.skewAlong = D.x * P.y - D.y * P.x;
        }
        sec.axisZ = z0 - p.slope / 100 * s;
        // platformZ reads the axis level, the slopes and the skew, so these lines must stay below
        // the ones that set them.
        sec.leftEdgeZ = sec.platformZ(left);
        sec.rightEdgeZ = sec.platformZ(-right);
        const Vec2 le{C.x + left * D.x, C.y + left * D.y}, re{C.x - right * D.x, C.y - right * D.y};
        // Slopes end on the ring projected from the whole contour when there is one, else where
        // this section alone meets the ground.
        const SlopeHit lh = in.contourSlopes ? toeRingHit(in.toeRing, le, D, sec.leftEdgeZ)
                                             : platformDaylight(terrain, p, le, D, sec.leftEdgeZ);
        const SlopeHit rh = in.contourSlopes ? toeRingHit(in.toeRing, re, {-D.x, -D.y}, sec.rightEdgeZ)
                                             : platformDaylight(terrain, p, re, {-D.x, -D.y}, sec.rightEdgeZ);
        sec.leftSlopeLength = lh.length;
        sec.leftToeZ = lh.length > 0 ? lh.toeZ : sec.leftEdgeZ;
        sec.rightSlopeLength = rh.length;
        sec.rightToeZ = rh.length > 0 ? rh.toeZ : sec.rightEdgeZ;
        sec.leftUnreached = lh.unreached;
        sec.rightUnreached = rh.unreached;
        out.push_back(sec);
    }
    std::vector<double> offsets;
    // One scratch list serves the whole run, so its memory is reused from section to section.
    for (PlatformSection& s : out) sectionAreas(terrain, s, offsets);
    return out;
}

} // namespace kz
