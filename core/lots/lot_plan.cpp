#include "core/lots/lot_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/geometry/edit/polygon_split.h"
#include "core/lots/lot_geometry.h"

namespace kz {

namespace {

Vec2 along(Vec2 origin, Vec2 d, double t) { return {origin.x + t * d.x, origin.y + t * d.y}; }

// The clean-up of a clip result: points within 1e-9 of the previous one merged, a last point on
// the first dropped, fewer than 3 points nothing.
std::vector<Vec2> cleaned(const std::vector<Vec2>& points) {
    std::vector<Vec2> out;
    for (const Vec2& p : points)
        if (out.empty() || std::hypot(p.x - out.back().x, p.y - out.back().y) > 1e-9) out.push_back(p);
    if (out.size() > 1 && std::hypot(out.back().x - out[0].x, out.back().y - out[0].y) < 1e-9) out.pop_back();
    if (out.size() < 3) out.clear();
    return out;
}

// One run of the outline on the kept side, from the crossing where it comes in to the one where
// it leaves.
struct Chain {
    std::vector<Vec2> points;
    double entry = 0, exit = 0; // positions of its crossings along the line
};

struct Crossing {
    double position;
    int32_t chain;
    bool entry;
};

} // namespace

std::vector<std::vector<Vec2>> clipPieces(const std::vector<Vec2>& ring, Vec2 point, Vec2 normal, bool flip) {
    const size_t n = ring.size();
    std::vector<std::vector<Vec2>> out;
    const std::vector<Vec2> whole = splitPolygonByLine(ring, point, normal, flip);
    if (whole.empty()) return out;
    // A vertex on the line counts as outside here, so that two pieces meeting the line at the
    // ends of one edge along it (the floor of a notch) come apart; it adds no area either way.
    const double scale = std::max(std::hypot(normal.x, normal.y), 1e-300);
    std::vector<double> s(n);
    size_t outside = n;
    for (size_t i = 0; i < n; ++i) {
        const double d = (ring[i].x - point.x) * normal.x + (ring[i].y - point.y) * normal.y;
        s[i] = flip ? -d : d;
        if (!(s[i] > 1e-9 * scale) && outside == n) outside = i;
    }
    if (outside == n) return {whole};
    const Vec2 dir{-normal.y, normal.x};
    std::vector<Chain> chains;
    bool open = false;
    for (size_t step = 0; step < n; ++step) {
        const size_t i = (outside + step) % n, j = (i + 1) % n;
        const bool in = s[i] > 1e-9 * scale, nextIn = s[j] > 1e-9 * scale;
        if (in) chains.back().points.push_back(ring[i]);
        if (in != nextIn) {
            const double t = s[i] / (s[i] - s[j]);
            const Vec2 x{ring[i].x + t * (ring[j].x - ring[i].x), ring[i].y + t * (ring[j].y - ring[i].y)};
            if (!in) {
                chains.push_back({{x}, dot(x, dir), 0});
                open = true;
            } else {
                chains.back().points.push_back(x);
                chains.back().exit = dot(x, dir);
                open = false;
            }
        }
    }
    if (open) return {whole};
    // A run lying on the line itself (the outline touching it from the far side) bounds nothing.
    std::vector<Chain> real;
    for (Chain& c : chains) {
        bool onLine = true;
        for (const Vec2& p : c.points) {
            const double d = std::fabs((p.x - point.x) * normal.x + (p.y - point.y) * normal.y) / scale;
            if (d > 1e-9) {
                onLine = false;
                break;
            }
        }
        if (!onLine) real.push_back(std::move(c));
    }
    if (real.size() <= 1) return {whole};
    // Along the line the crossings bound the stretches inside the ring two by two; each stretch
    // leads from one run's exit to the entry of the run that follows it on the piece.
    std::vector<Crossing> crossings;
    for (size_t c = 0; c < real.size(); ++c) {
        crossings.push_back({real[c].entry, int32_t(c), true});
        crossings.push_back({real[c].exit, int32_t(c), false});
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) {
        return a.position != b.position ? a.position < b.position : a.entry < b.entry;
    });
    std::vector<int32_t> next(real.size(), -1);
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const Crossing &a = crossings[k], &b = crossings[k + 1];
        if (a.entry == b.entry) return {whole};
        next[size_t(a.entry ? b.chain : a.chain)] = a.entry ? a.chain : b.chain;
    }
    std::vector<char> used(real.size(), 0);
    double total = 0;
    for (size_t start = 0; start < real.size(); ++start) {
        if (used[start]) continue;
        std::vector<Vec2> piece;
        size_t c = start;
        for (size_t guard = 0; guard <= real.size(); ++guard) {
            if (used[c]) return {whole};
            used[c] = 1;
            piece.insert(piece.end(), real[c].points.begin(), real[c].points.end());
            if (next[c] < 0) return {whole};
            c = size_t(next[c]);
            if (c == start) break;
        }
        if (c != start) return {whole};
        piece = cleaned(piece);
        if (piece.empty()) continue;
        total += std::fabs(ringSignedArea(piece));
        out.push_back(std::move(piece));
    }
    // The pieces must make up the clip exactly; anything else means the outline was not simple.
    const double area = std::fabs(ringSignedArea(whole));
    if (std::fabs(total - area) > 1e-9 * std::max(area, 1.0)) return {whole};
    return out;
}

namespace {

// Where a point falls on the outline, measured along it from vertex 0: the foot on the nearest
// edge (the first of equally near ones; an edge of squared length up to 1e-9 counts as its start).
double outlinePosition(const std::vector<Vec2>& ring, const std::vector<double>& at, Vec2 p) {
    const size_t n = ring.size();
    double best = 1e300, position = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        const Vec2 d{b.x - a.x, b.y - a.y};
        const double dd = dot(d, d);
        double t = 0;
        if (dd > 1e-9) t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd, 0.0, 1.0);
        const double dist = std::hypot(p.x - (a.x + t * d.x), p.y - (a.y + t * d.y));
        if (dist < best) {
            best = dist;
            position = at[i] + t * std::sqrt(dd);
        }
    }
    return position;
}

// The edges of the front: those along the shorter way round the outline between the two front
// points (the way from the first point forwards on equal lengths).
std::vector<int32_t> frontEdges(const std::vector<Vec2>& ring, Vec2 first, Vec2 second) {
    const size_t n = ring.size();
    std::vector<double> at(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        at[i + 1] = at[i] + std::hypot(b.x - a.x, b.y - a.y);
    }
    const double perimeter = at[n];
    const double s1 = outlinePosition(ring, at, first), s2 = outlinePosition(ring, at, second);
    double forward = std::fmod(s2 - s1 + perimeter, perimeter);
    if (!(forward >= 0)) forward = 0;
    const double backward = perimeter - forward;
    const double from = forward <= backward ? s1 : s2, length = std::min(forward, backward);
    const double tol = 1e-9 * std::max(perimeter, 1.0);
    std::vector<int32_t> edges;
    for (size_t i = 0; i < n; ++i)
        for (double shift : {-perimeter, 0.0, perimeter}) {
            const double lo = std::max(at[i], from + shift), hi = std::min(at[i + 1], from + shift + length);
            if (hi - lo > tol) {
                edges.push_back(int32_t(i));
                break;
            }
        }
    if (edges.empty()) {
        // Both points fall on one spot of the outline: the edge under the first one.
        for (size_t i = 0; i < n; ++i)
            if (s1 >= at[i] - tol && s1 <= at[i + 1] + tol) {
                edges.push_back(int32_t(i));
                break;
            }
    }
    return edges;
}

double segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d{b.x - a.x, b.y - a.y};
    const double dd = dot(d, d);
    if (dd <= 1e-9) return std::hypot(p.x - a.x, p.y - a.y);
    const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * d.x), p.y - (a.y + t * d.y));
}

} // namespace

LotPlan planLots(const std::vector<Vec2>& block, Vec2 first, Vec2 second, const LotParams& params) {
    LotPlan plan;
    const double frontLength = std::hypot(second.x - first.x, second.y - first.y);
    if (block.size() < 3 || !(frontLength >= 1e-9)) return plan;
    const Vec2 u{(second.x - first.x) / frontLength, (second.y - first.y) / frontLength};
    const double a = std::clamp(std::isfinite(params.angle) ? params.angle : 90.0, 10.0, 170.0) * std::numbers::pi / 180;
    const double sa = std::sin(a), ca = std::cos(a);
    const Vec2 d{u.x * sa + u.y * ca, -u.x * ca + u.y * sa};
    auto position = [&](Vec2 p) { return (p.x - first.x) * d.x + (p.y - first.y) * d.y; };
    double tmin = 1e300, tmax = -1e300;
    for (Vec2 p : block) {
        tmin = std::min(tmin, position(p));
        tmax = std::max(tmax, position(p));
    }
    const double extent = tmax - tmin, area = std::fabs(ringSignedArea(block));
    if (!(extent >= 1e-9) || !(area >= 1e-9)) return plan;
    double v = 0;
    bool byDistance = false;
    switch (params.mode) {
    case kLotByArea: v = params.area; break;
    case kLotByFrontage:
        v = sa * params.frontage;
        byDistance = true;
        break;
    case kLotByCount: v = area / std::max(params.count, 1); break;
    default: return plan;
    }
    if (!(v > 0) || !std::isfinite(v)) return plan;
    if (params.remainder == kRedistribute) {
        const double whole = byDistance ? extent : area;
        v = whole / std::max(std::floor(whole / v + 1e-9), 1.0);
    }
    const bool join = params.remainder == kJoinRemainder;
    // The block from position lo on, and the area of that part up to position hi.
    auto from = [&](double lo) { return splitPolygonByLine(block, along(first, d, lo), d, false); };
    auto areaUpTo = [&](const std::vector<Vec2>& part, double hi) {
        return std::fabs(ringSignedArea(splitPolygonByLine(part, along(first, d, hi), d, true)));
    };
    std::vector<double> cuts{tmin};
    double m = tmin;
    bool joined = false; // the last cut was moved to the end to join a remainder
    while (m < tmax - 1e-7 && int32_t(cuts.size()) <= kMaxLotCuts) {
        double c = 0;
        if (byDistance) {
            c = m + v;
            if (c >= tmax - 1e-7) {
                c = tmax;
            } else {
                const double rest = tmax - c;
                if (rest < extent * 1e-6) {
                    c = tmax;
                } else if (join && rest < params.joinFraction * v) {
                    c = tmax;
                    joined = true;
                }
            }
        } else {
            const std::vector<Vec2> part = from(m);
            if (areaUpTo(part, tmax) <= 1.000000001 * v) {
                c = tmax;
            } else {
                double lo = m, hi = tmax;
                for (int k = 0; k < 90; ++k) {
                    const double x = (lo + hi) / 2;
                    if (areaUpTo(part, x) < v) lo = x;
                    else hi = x;
                }
                c = (lo + hi) / 2;
                if (c >= tmax - 1e-7) {
                    c = tmax;
                } else {
                    const double rest = std::fabs(ringSignedArea(from(c)));
                    if (rest < area * 1e-6) {
                        c = tmax;
                    } else if (join && rest < params.joinFraction * v) {
                        c = tmax;
                        joined = true;
                    }
                }
            }
        }
        cuts.push_back(c);
        m = c;
    }
    if (m < tmax - 1e-7) {
        plan.capped = true;
        plan.undividedArea = std::fabs(ringSignedArea(from(m)));
    }
    // The last strip is the remainder when it is short of a lot: measured as the lots are.
    bool lastShort = false;
    if (!plan.capped && cuts.size() >= 2) {
        const double lo = cuts[cuts.size() - 2];
        const double last = byDistance ? tmax - lo : std::fabs(ringSignedArea(from(lo)));
        lastShort = last < v * (1 - 1e-6);
    }
    plan.frontEdges = frontEdges(block, first, second);
    Box box;
    for (Vec2 p : block) box.add(p);
    const double g = std::max(1e-7 * ((box.xmax - box.xmin) + (box.ymax - box.ymin)), 1e-4);
    const size_t n = block.size();
    auto onFront = [&](Vec2 p, Vec2 q) {
        for (int32_t e : plan.frontEdges) {
            const Vec2 a0 = block[size_t(e)], a1 = block[(size_t(e) + 1) % n];
            if (segmentDistance(p, a0, a1) < g && segmentDistance(q, a0, a1) < g) return true;
        }
        return false;
    };
    for (size_t k = 1; k < cuts.size(); ++k) {
        const size_t before = plan.lots.size();
        for (const std::vector<Vec2>& low : clipPieces(block, along(first, d, cuts[k - 1]), d, false))
            for (std::vector<Vec2>& lot : clipPieces(low, along(first, d, cuts[k]), d, true)) {
                const double lotArea = std::fabs(ringSignedArea(lot));
                if (lot.size() < 3 || lotArea < 1e-6) continue;
                double frontage = 0, depth = 0;
                for (size_t j = 0; j < lot.size(); ++j) {
                    const Vec2 p = lot[j], q = lot[(j + 1) % lot.size()];
                    if (onFront(p, q)) frontage += std::hypot(q.x - p.x, q.y - p.y);
                    depth = std::max(depth, std::fabs((p.y - first.y) * u.x - (p.x - first.x) * u.y));
                }
                plan.lots.push_back(std::move(lot));
                plan.areas.push_back(lotArea);
                plan.frontages.push_back(frontage);
                plan.depths.push_back(depth);
            }
        if (k + 1 == cuts.size() && lastShort && !joined && params.remainder != kRedistribute) {
            plan.remainderLots = plan.lots.size() - before;
            for (size_t i = before; i < plan.lots.size(); ++i) plan.remainderArea += plan.areas[i];
        }
    }
    if (plan.capped) plan.remainder = kNoRemainder;
    else if (params.remainder == kRedistribute) plan.remainder = kRemainderShared;
    else if (joined) plan.remainder = kRemainderJoined;
    else if (plan.remainderLots > 0) plan.remainder = kRemainderAlone;
    return plan;
}

} // namespace kz
