#include "core/geometry/base/balance_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kz {

namespace {

struct Sample {
    double level = 0, gap = 0;
    bool ok = false;
};

constexpr size_t kMaxBrackets = 3;

} // namespace

BalanceFound searchBalance(const BalanceSearch& s, const BalanceTrial& trial) {
    BalanceFound best;
    best.level = (s.lo + s.hi) / 2;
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
    const int n = std::max(s.scan, 1);
    const double width = s.hi - s.lo;
    std::vector<Sample> first(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        Sample& p = first[size_t(i)];
        p.level = i == n ? s.hi : s.lo + width * i / n;
        p.ok = measure(p.level, p.gap);
        if (p.ok && p.gap == 0) return best;
    }
    const double resolution = std::max(s.resolution, 0.0);

    // The sign changes between neighbours, the one nearest a balance first.
    std::vector<size_t> brackets;
    for (size_t i = 0; i + 1 < first.size(); ++i)
        if (first[i].ok && first[i + 1].ok && (first[i].gap < 0) != (first[i + 1].gap < 0)) brackets.push_back(i);
    auto nearness = [&](size_t i) { return std::min(std::fabs(first[i].gap), std::fabs(first[i + 1].gap)); };
    std::stable_sort(brackets.begin(), brackets.end(), [&](size_t a, size_t b) { return nearness(a) < nearness(b); });
    if (brackets.size() > kMaxBrackets) brackets.resize(kMaxBrackets);
    for (size_t i : brackets) {
        double a = first[i].level, b = first[i + 1].level;
        const bool negativeAtA = first[i].gap < 0;
        while (b - a > resolution) {
            const double m = (a + b) / 2;
            if (m <= a || m >= b) break; // no double between them
            double g = 0;
            if (!measure(m, g)) break;
            if (g == 0) return best;
            if ((g < 0) == negativeAtA) a = m;
            else b = m;
        }
    }
    if (best.measured && std::fabs(best.gap) <= s.good) return best;

    // No balance within reach of a sign change: narrow the smallest gap of the first pass.
    size_t at = first.size();
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i].ok && (at == first.size() || std::fabs(first[i].gap) < std::fabs(first[at].gap))) at = i;
    if (at == first.size()) return best;
    double a = first[at > 0 ? at - 1 : 0].level, b = first[std::min(at + 1, first.size() - 1)].level;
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
    return best;
}

} // namespace kz
