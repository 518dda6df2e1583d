#include <algorithm>
#include <cmath>
#include <utility>

#include "core/geometry/alignment.h"

namespace kz {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double distance2(Vec2 a, Vec2 b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Lower bound of the distance from p to any point the Simpson rule gives on spiral e.
// With node angles theta_j in [0, T], T = L/2R <= pi/2 (a fitted spiral never turns more than
// half its deflection), the local coordinates X = h/3 Σ w cos, Y = h/3 Σ w sin lie in
// [0, L] x [0, L sin T] of the frame at the origin (Y to the curve's side).
double spiralLowerBound(const AlignElement& e, Vec2 p)
{
    constexpr double margin = 1e-6;  // rounding of large drawing coordinates
    const double turnAll = e.radius > 0 ? e.length / (2.0 * e.radius) : 0.0;
    const Vec2 rel = p - e.origin;
    if (!(turnAll >= 0 && turnAll <= kTwoPi / 4)) return length(rel) - e.length - margin;
    const double sigma = e.isExit ? -e.turn : e.turn;
    const double ca = std::cos(e.angle), sa = std::sin(e.angle);
    const double u = rel.x * ca + rel.y * sa;
    const double v = sigma * (-rel.x * sa + rel.y * ca);
    const double du = u < 0 ? -u : (u > e.length ? u - e.length : 0.0);
    const double w = e.length * std::sin(turnAll);
    const double dv = v < 0 ? -v : (v > w ? v - w : 0.0);
    return std::hypot(du, dv) - margin;
}

// Foot of p on a spiral: sampling, then 40 ternary-search steps on the best sample's bracket.
bool spiralFoot(const AlignElement& e, Vec2 p, double& along, double& offset, double& nearness)
{
    const double len = e.length;
    const double half = len / 2.0;
    const int m = half > 16 ? static_cast<int>(std::min(half, 1e6)) : 16;
    double bestS = 0, bestD = 1e300;
    for (int j = 0; j <= m; ++j) {
        const double s = j * len / m;
        const double d = distance2(p, Alignment::elementPoint(e, s));
        if (d < bestD) {
            bestD = d;
            bestS = s;
        }
    }
    double lo = std::max(0.0, bestS - len / m), hi = std::min(bestS + len / m, len);
    for (int k = 0; k < 40; ++k) {
        const double c = (hi - lo) / 3.0;
        const double d1 = distance2(p, Alignment::elementPoint(e, lo + c));
        const double d2 = distance2(p, Alignment::elementPoint(e, hi - c));
        if (d1 < d2)
            hi -= c;
        else
            lo += c;
    }
    const double s = (lo + hi) / 2.0;
    double theta = 0;
    const Vec2 foot = Alignment::elementPoint(e, s, &theta);
    const Vec2 rel = p - foot;
    const double d = length(rel);
    const double ct = std::cos(theta), st = std::sin(theta);
    const double proj = rel.x * ct + rel.y * st;
    if (s <= 1e-6 && d > 1e-6) {
        if (proj < -1e-6) return false;
        if (s >= len - 1e-6 && proj > 1e-6) return false;
    }
    if (s > 1e-6 && s >= len - 1e-6 && d > 1e-6 && proj > 1e-6) return false;
    along = s;
    offset = rel.x * st - rel.y * ct;
    nearness = d;
    return true;
}

} // namespace

bool Alignment::pointAtStation(double station, double offset, Vec2& point, double* direction) const
{
    if (elements.empty()) return false;
    const AlignElement& last = elements.back();
    if (!(station >= startStation - 1e-6) || !(station <= last.station + last.length + 1e-6)) return false;
    const AlignElement* e = &last;
    for (const AlignElement& el : elements) {
        if (el.station + el.length + 1e-9 >= station) {
            e = &el;
            break;
        }
    }
    double theta = 0;
    const Vec2 p = elementPoint(*e, station - e->station, &theta);
    point = {p.x + offset * std::sin(theta), p.y - offset * std::cos(theta)};
    if (direction) *direction = theta;
    return true;
}

// Every element is a candidate and the strictly nearest wins, the first of equals: the
// lexicographic least (nearness, index). Lines and arcs are solved in closed form first;
// spirals are then tried nearest bound first and skipped when their bound cannot win.
bool Alignment::stationOffsetOf(Vec2 point, double& station, double& offset) const
{
    double bestNear = 1e300, bestStation = 0, bestOffset = 0;
    size_t bestIndex = 0;
    bool found = false;
    const auto beaten = [&](double nearness, size_t index) {
        return nearness > bestNear || (nearness == bestNear && (!found || index > bestIndex));
    };
    const auto take = [&](double nearness, size_t index, double st, double off) {
        if (nearness < bestNear || (nearness == bestNear && found && index < bestIndex)) {
            bestNear = nearness;
            bestIndex = index;
            bestStation = st;
            bestOffset = off;
            found = true;
        }
    };

    size_t spiralCount = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        const AlignElement& e = elements[i];
        if (e.isSpiral) {
            ++spiralCount;
            continue;
        }
        const Vec2 rel = point - e.start;
        if (e.isArc) {
            const Vec2 rc = point - e.centre;
            const double d = length(rc);
            const double off = e.turn > 0 ? d - e.radius : e.radius - d;
            if (beaten(std::fabs(off), i)) continue;
            double a = std::fmod((std::atan2(rc.y, rc.x) - e.angle) * e.turn, kTwoPi);
            if (a < 0) a += kTwoPi;
            const double along = a * e.radius;
            if (along > e.length + 1e-6) continue;
            take(std::fabs(off), i, e.station + along, off);
        } else {
            const double ca = std::cos(e.angle), sa = std::sin(e.angle);
            const double along = rel.x * ca + rel.y * sa;
            if (along < -1e-6 || along > e.length + 1e-6) continue;
            const double off = rel.x * sa - rel.y * ca;
            take(std::fabs(off), i, e.station + along, off);
        }
    }

    if (spiralCount > 0) {
        std::vector<std::pair<double, size_t>> order;
        order.reserve(spiralCount);
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].isSpiral) order.emplace_back(spiralLowerBound(elements[i], point), i);
        std::sort(order.begin(), order.end());
        for (const auto& [bound, i] : order) {
            if (bound > bestNear) break;
            if (beaten(bound, i)) continue;
            double along = 0, off = 0, nearness = 0;
            if (spiralFoot(elements[i], point, along, off, nearness))
                take(nearness, i, elements[i].station + along, off);
        }
    }
    if (!found) return false;
    station = bestStation;
    offset = bestOffset;
    return true;
}

int nearestAlignmentIndex(const std::vector<Alignment>& alignments, Vec2 p)
{
    if (alignments.empty()) return -1;
    int best = -1;
    double bestOff = 1e300;
    for (size_t i = 0; i < alignments.size(); ++i) {
        double st = 0, off = 0;
        if (alignments[i].stationOffsetOf(p, st, off) && std::fabs(off) < bestOff) {
            bestOff = std::fabs(off);
            best = static_cast<int>(i);
        }
    }
    if (best < 0 && alignments.size() == 1) return 0;
    return best;
}

} // namespace kz
