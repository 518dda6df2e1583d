/*
 * Turns the plan's PIs, radii and spiral lengths into a connected run of lines, arcs and spirals,
 * and evaluates points along them. rebuildElements walks the PIs with a cursor at the end of what
 * is already laid, fits each curve between its tangents and pushes the pieces through a Chain that
 * assigns stations. elementPoint and endStation rely on that result, so a change to the plan's
 * inputs shows in them only after a rebuild.
 */
#include <algorithm>
#include <cmath>

#include "core/geometry/alignment/alignment.h"
#include "core/geometry/alignment/alignment_spiral.h"
#include "core/geometry/base/geom2d.h"

namespace kz {

namespace {

// Coincident points give east instead of a division by nearly zero, so later directions stay
// finite.
Vec2 unitOrEast(Vec2 d) {
    const double l = length(d);
    return l > 1e-9 ? d / l : Vec2{1, 0};
}

Vec2 leftNormal(Vec2 u) { return {-u.y, u.x}; }

double directionOf(Vec2 u) { return std::atan2(u.y, u.x); }

// Writes straight into the alignment's own element list and carries the running station, so pieces
// must be pushed in order of travel.
struct Chain {
    std::vector<AlignElement>& out;
    double station;

    void push(AlignElement e) {
        // The station is taken before the length is added: from 100, a 40 m piece starts at 100
        // and the next one at 140.
        e.station = station;
        station += e.length;
        out.push_back(e);
    }

    void line(Vec2 a, Vec2 b) {
        const double l = distance(a, b);
        // A tangent used up by its curves leaves no zero-length element; the negated test also
        // drops a NaN length.
        if (!(l > 1e-9)) return;
        AlignElement e;
        e.length = l;
        e.start = a;
        e.end = b;
        e.angle = std::atan2(b.y - a.y, b.x - a.x);
        push(e);
    }
};

// Spiral geometry for radius r and length ls: total turn, end coordinates, shift p and
// tangent offset k of the shifted circle.
struct SpiralFit {
    double theta = 0, xs = 0, ys = 0, p = 0, k = 0;
};

SpiralFit spiralFit(double r, double ls) {
    SpiralFit f;
    if (ls > 0) {
        // With r = 100 and ls = 50 the spiral turns 0.25 rad. Without a spiral everything stays 0,
        // and the tangent length becomes plain r·tan(delta/2).
        f.theta = ls / (2.0 * r);
        clothoidPoint(ls, r * ls, f.xs, f.ys);
        f.p = f.ys - r * (1.0 - std::cos(f.theta));
        f.k = f.xs - r * std::sin(f.theta);
    }
    return f;
}

} // namespace

void Alignment::rebuildElements() {
    elements.clear();
    const size_t n = pis.size();
    if (n < 2) return;
    radii.resize(n, 0.0);
    spiralLengths.resize(n, 0.0);
    // Entries keep the requested values unless a curve is actually placed at that PI.
    fitRadii = radii;
    fitSpiralLengths = spiralLengths;

    Chain chain{elements, startStation};
    Vec2 cursor = pis[0];
    for (size_t i = 1; i < n; ++i) {
        const Vec2 pi = pis[i];
        const Vec2 uin = unitOrEast(pi - pis[i - 1]);
        if (i + 1 < n && radii[i] > 0) {
            const Vec2 uout = unitOrEast(pis[i + 1] - pi);
            // Signed deflection: positive turns left, negative right.
            const double delta = std::atan2(cross(uin, uout), dot(uin, uout));
            const double adelta = std::fabs(delta);
            if (adelta > 1e-9) {
                double r = radii[i];
                double ls = spiralLengths[i] > 0 ? spiralLengths[i] : 0.0;
                // Two spirals turn ls/r together, so this cap keeps them within the deflection: r
                // = 100 and 0.5 rad allow at most 50, which leaves no arc between them.
                ls = std::min(ls, r * adelta);
                // The curve may take all of what is left of the incoming tangent but only
                // half of the outgoing one, which belongs to the next curve as well.
                const double limit = std::min(distance(cursor, pi), 0.5 * distance(pi, pis[i + 1]));
                SpiralFit f = spiralFit(r, ls);
                double t = f.k + (r + f.p) * std::tan(adelta / 2.0);
                bool fits = t <= limit + 1e-9 || r < 1e-6;
                for (int scalings = 0; !fits && scalings < 60; ++scalings) {
                    // The 0.999 lands just inside the limit: t = 100 against 80 scales by 0.7992.
                    // The floor of 0.5 keeps one step from collapsing the curve when little
                    // tangent is left.
                    const double factor = std::max(0.5, 0.999 * limit / t);
                    r *= factor;
                    ls = std::min(ls * factor, r * adelta);
                    f = spiralFit(r, ls);
                    t = f.k + (r + f.p) * std::tan(adelta / 2.0);
                    fits = t <= limit + 1e-9 || r < 1e-6;
                }
                // A radius that still does not fit after 60 scalings (only absurd requests,
                // or non-finite ones) gets no curve: the tangent runs through the PI.
                if (fits) {
                    fitRadii[i] = r;
                    fitSpiralLengths[i] = ls;
                    const int32_t turn = delta > 0 ? 1 : -1;
                    const Vec2 ts = pi - uin * t;
                    const Vec2 st = pi + uout * t;
                    const Vec2 sc = ls > 0 ? ts + uin * f.xs + leftNormal(uin) * (turn * f.ys) : ts;
                    // Mirror image of sc, measured back from st along the outgoing tangent; both
                    // lie on the same side of the path, given by turn.
                    const Vec2 cs = ls > 0 ? st - uout * f.xs + leftNormal(uout) * (turn * f.ys) : st;
                    chain.line(cursor, ts);
                    if (ls > 0) {
                        AlignElement e;
                        e.isSpiral = true;
                        e.length = ls;
                        e.radius = r;
                        e.turn = turn;
                        e.origin = ts;
                        e.angle = directionOf(uin);
                        e.start = ts;
                        e.end = sc;
                        chain.push(e);
                    }
                    const double central = adelta - 2.0 * f.theta;
                    // When the spirals take the whole deflection, sc and cs coincide and no arc is
                    // pushed.
                    if (central > 1e-9) {
                        const double dir = directionOf(uin) + turn * f.theta;
                        AlignElement e;
                        e.isArc = true;
                        e.length = r * central;
                        e.radius = r;
                        e.turn = turn;
                        // The entry spiral has already turned the tangent by theta, so the centre
                        // lies r to the turning side of that direction, not of the incoming
                        // tangent.
                        e.centre = sc + Vec2{-std::sin(dir), std::cos(dir)} * (turn * r);
                        e.angle = std::atan2(sc.y - e.centre.y, sc.x - e.centre.x);
                        e.start = sc;
                        e.end = cs;
                        chain.push(e);
                    }
                    if (ls > 0) {
                        AlignElement e;
                        e.isSpiral = true;
                        e.isExit = true;
                        e.length = ls;
                        e.radius = r;
                        e.turn = turn;
                        e.origin = st;
                        // The exit spiral is described from st looking backwards, hence the half
                        // turn; spiralOffset undoes it when it reports the direction of travel.
                        e.angle = directionOf(uout) + kPi;
                        e.start = cs;
                        e.end = st;
                        chain.push(e);
                    }
                    cursor = st;
                    continue;
                }
            }
        }
        chain.line(cursor, pi);
        cursor = pi;
    }
}

Vec2 Alignment::elementPoint(const AlignElement& e, double s, double* direction) {
    s = std::clamp(s, 0.0, e.length);
    if (e.isSpiral) return e.origin + spiralOffset(e, std::cos(e.angle), std::sin(e.angle), s, direction);
    if (e.isArc) {
        // The polar angle moves with the turn: 50 m on a left arc of radius 100 adds 0.5 rad. The
        // tangent is a quarter turn further on the same side.
        const double phi = e.angle + e.turn * s / e.radius;
        if (direction) *direction = phi + e.turn * kPi / 2.0;
        return {e.centre.x + e.radius * std::cos(phi), e.centre.y + e.radius * std::sin(phi)};
    }
    if (direction) *direction = e.angle;
    return {e.start.x + s * std::cos(e.angle), e.start.y + s * std::sin(e.angle)};
}

// The caller passes the cosine and sine of e.angle, so a search sampling many points of one spiral
// computes them once.
Vec2 spiralOffset(const AlignElement& e, double ca, double sa, double s, double* direction) {
    s = std::clamp(s, 0.0, e.length);
    const double a2 = e.radius * e.length;
    // An exit spiral is evaluated from its far end, so its start (s = 0) is t = length, where it
    // is most curved. Seen backwards its bend swaps sides, which sigma carries.
    const double t = e.isExit ? e.length - s : s;
    const double sigma = e.isExit ? -e.turn : e.turn;
    double x = t, y = 0;
    if (t > 0 && a2 > 0) clothoidPoint(t, a2, x, y);
    if (direction) {
        // For radius 100 and length 50, a2 is 5000, and the full 50 m turns 0.25 rad, matching
        // theta in spiralFit.
        const double turned = a2 > 0 ? t * t / (2.0 * a2) : 0.0;
        *direction = e.angle + sigma * turned + (e.isExit ? kPi : 0.0);
    }
    return {x * ca - sigma * y * sa, x * sa + sigma * y * ca};
}

double Alignment::endStation() const {
    note(kAlignmentPlan);
    return elements.empty() ? startStation : elements.back().station + elements.back().length;
}

} // namespace kz
