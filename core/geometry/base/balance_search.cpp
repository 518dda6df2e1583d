#include "core/geometry/base/balance_search.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace kz {

namespace {

struct Sample {
    double level = 0, gap = 0;
    bool ok = false;
};

bool negative(const Sample& s) { return s.gap < 0; }

// The parabola through p, q and r has its vertex strictly between a and b, at zero or past it
// (on the side away from a's sign): two crossings may lie between a and b.
bool parabolaDipsBetween(const Sample& p, const Sample& q, const Sample& r, const Sample& a, const Sample& b) {
    if (!p.ok || !q.ok || !r.ok || !(q.level > p.level) || !(r.level > q.level)) return false;
    // Newton's form: g(x) = gp + d1 (x - xp) + d2 (x - xp)(x - xq), its vertex where g' = 0.
    const double d1 = (q.gap - p.gap) / (q.level - p.level);
    const double d2 = ((r.gap - q.gap) / (r.level - q.level) - d1) / (r.level - p.level);
    if (!(std::fabs(d2) > 0)) return false;
    const double x = (p.level + q.level) / 2 - d1 / (2 * d2);
    if (!(x > a.level && x < b.level)) return false;
    const double v = p.gap + d1 * (x - p.level) + d2 * (x - p.level) * (x - q.level);
    return v == 0 || (v < 0) != negative(a);
}

// The line through p and q (neighbours) reaches zero strictly between a and b.
bool lineReachesZeroBetween(const Sample& p, const Sample& q, const Sample& a, const Sample& b) {
    if (!p.ok || !q.ok || !(q.level != p.level)) return false;
    const double slope = (q.gap - p.gap) / (q.level - p.level);
    if (!(std::fabs(slope) > 0)) return false;
    const double x = q.level - q.gap / slope;
    return x > a.level && x < b.level;
}

// Whether the interval from samples[i] to samples[i + 1], whose ends share a sign, may hold a
// crossing: the balance changes fast over it (its larger end is three times its smaller or
// more, or the slope beside it, carried on, reaches zero inside it), or it turns toward zero
// there (the parabola through it and a neighbouring sample dips to zero inside it).
bool mayHideCrossing(const std::vector<Sample>& samples, size_t i) {
    const Sample &a = samples[i], &b = samples[i + 1];
    const double small = std::min(std::fabs(a.gap), std::fabs(b.gap));
    const double large = std::max(std::fabs(a.gap), std::fabs(b.gap));
    if (large >= 3 * small) return true;
    const bool left = i > 0, right = i + 2 < samples.size();
    return (left &&
            (lineReachesZeroBetween(samples[i - 1], a, a, b) || parabolaDipsBetween(samples[i - 1], a, b, a, b))) ||
        (right && (lineReachesZeroBetween(samples[i + 2], b, a, b) || parabolaDipsBetween(a, b, samples[i + 2], a, b)));
}

} // namespace

BalanceFound searchBalance(const BalanceSearch& s, const BalanceTrial& trial) {
    BalanceFound best;
    best.level = (s.lo + s.hi) / 2;
    best.searchedLo = s.lo;
    best.searchedHi = s.hi;
    auto measure = [&](double level, double& gap) {
        ++best.trials;
        if (!trial(level, gap) || !std::isfinite(gap)) return false;
        if (!best.measured || std::fabs(gap) < std::fabs(best.gap)) {
            best.measured = true;
            best.level = level;
            best.gap = gap;
        }
        return true;
    };
    auto done = [&] { return best.measured && (best.gap == 0 || std::fabs(best.gap) <= s.good); };
    const int n = std::max(s.scan, 1);
    const double width = s.hi - s.lo;
    const double resolution = std::max(s.resolution, 0.0);
    const double halvings = resolution > 0 && width > 0 ? std::ceil(std::log2(width / n / resolution)) : 60;
    const int budget = 8 * int(std::clamp(halvings, 1.0, 60.0)); // trials of one refinement
    auto underCap = [&](int cap) { return best.trials < cap && (s.maxTrials <= 0 || best.trials < s.maxTrials); };

    // The closest balance of every trial, rounded where rounding keeps it.
    auto finish = [&] {
        if (s.roundDecimals < 0 || !best.measured) return best;
        const double scale = std::pow(10.0, s.roundDecimals);
        const double down = std::floor(best.level * scale) / scale, up = std::ceil(best.level * scale) / scale;
        if (down == best.level || up == best.level) {
            best.rounded = true;
            return best;
        }
        const double closest = std::fabs(best.gap);
        const bool downFirst = best.level - down <= up - best.level;
        for (double r : {downFirst ? down : up, downFirst ? up : down}) {
            double g = 0;
            if (!measure(r, g)) continue;
            if (std::fabs(g) <= std::max(s.good, closest)) {
                best.level = r;
                best.gap = g;
                best.rounded = true;
                break;
            }
        }
        return best;
    };

    std::vector<Sample> samples(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        Sample& p = samples[size_t(i)];
        p.level = i == n ? s.hi : s.lo + width * i / n;
        p.ok = measure(p.level, p.gap);
        if (p.ok && p.gap == 0) return finish();
    }
    if (done()) return finish();

    auto signChanges = [&] {
        int count = 0;
        for (size_t i = 0; i + 1 < samples.size(); ++i)
            count += samples[i].ok && samples[i + 1].ok && negative(samples[i]) != negative(samples[i + 1]);
        return count;
    };
    // Rings beyond the searched levels, each as wide as those, until a sign change more than
    // `before` appears, a good gap is met or the outer levels are reached; false when there was
    // nothing beyond to search.
    const double outerLo = std::isnan(s.outerLo) ? s.lo : std::min(s.outerLo, s.lo);
    const double outerHi = std::isnan(s.outerHi) ? s.hi : std::max(s.outerHi, s.hi);
    const int ring = std::max(n / 2, 2);
    auto goBeyond = [&](int before) {
        bool went = false;
        while (!done() && signChanges() <= before && (best.searchedLo > outerLo || best.searchedHi < outerHi)) {
            if (s.maxTrials > 0 && best.trials >= s.maxTrials) break;
            const double a = best.searchedLo, b = best.searchedHi;
            const double w = std::max(b - a, (outerHi - outerLo) / 64);
            const double na = std::max(outerLo, a - w), nb = std::min(outerHi, b + w);
            std::vector<Sample> below, above;
            for (int i = 0; na < a && i < ring; ++i) {
                Sample p;
                p.level = na + (a - na) * i / ring;
                p.ok = measure(p.level, p.gap);
                below.push_back(p);
            }
            for (int i = 1; nb > b && i <= ring; ++i) {
                Sample p;
                p.level = i == ring ? nb : b + (nb - b) * i / ring;
                p.ok = measure(p.level, p.gap);
                above.push_back(p);
            }
            samples.insert(samples.begin(), below.begin(), below.end());
            samples.insert(samples.end(), above.begin(), above.end());
            best.searchedLo = na;
            best.searchedHi = nb;
            went = true;
        }
        return went;
    };

    // Every interval that may hold a crossing, the one nearest a balance first (a sign change
    // before a fast change or a turn at equal nearness), halved; both halves stay candidates.
    auto refine = [&] {
        const int cap = best.trials + budget;
        while (underCap(cap) && !done()) {
            size_t pick = samples.size();
            double nearest = 0;
            bool pickedBracket = false;
            for (size_t i = 0; i + 1 < samples.size(); ++i) {
                const Sample &a = samples[i], &b = samples[i + 1];
                if (!a.ok || !b.ok || !(b.level - a.level > resolution)) continue;
                const double m = (a.level + b.level) / 2;
                if (m <= a.level || m >= b.level) continue; // no double between them
                const bool bracket = negative(a) != negative(b);
                if (!bracket && !mayHideCrossing(samples, i)) continue;
                const double near = std::min(std::fabs(a.gap), std::fabs(b.gap));
                if (pick == samples.size() || near < nearest || (near == nearest && bracket && !pickedBracket)) {
                    pick = i;
                    nearest = near;
                    pickedBracket = bracket;
                }
            }
            if (pick == samples.size()) break;
            Sample m;
            m.level = (samples[pick].level + samples[pick + 1].level) / 2;
            m.ok = measure(m.level, m.gap);
            samples.insert(samples.begin() + std::ptrdiff_t(pick) + 1, m);
        }
    };

    const bool wentFirst = signChanges() == 0 && goBeyond(0);
    refine();
    if (done()) return finish();
    // The sign changes met were jumps, not balances: what lies beyond the range may hold one.
    if (!wentFirst && goBeyond(signChanges())) {
        refine();
        if (done()) return finish();
    }

    // No balance within reach: narrow the smallest gap between its neighbouring samples.
    size_t at = samples.size();
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].ok && (at == samples.size() || std::fabs(samples[i].gap) < std::fabs(samples[at].gap))) at = i;
    if (at == samples.size()) return finish();
    double a = samples[at > 0 ? at - 1 : 0].level, b = samples[std::min(at + 1, samples.size() - 1)].level;
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a), d = a + ratio * (b - a), gc = 0, gd = 0;
    bool okC = measure(c, gc), okD = measure(d, gd);
    while (b - a > resolution && (okC || okD)) {
        const bool keepLeft = okC && (!okD || std::fabs(gc) <= std::fabs(gd));
        if (keepLeft) {
            b = d;
            d = c, gd = gc, okD = okC;
            c = b - ratio * (b - a);
            if (!(c > a && c < d)) break;
            okC = measure(c, gc);
        } else {
            a = c;
            c = d, gc = gd, okC = okD;
            d = a + ratio * (b - a);
            if (!(d > c && d < b)) break;
            okD = measure(d, gd);
        }
        if (best.gap == 0) break;
    }
    return finish();
}

} // namespace kz
