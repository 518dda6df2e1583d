#include "core/document/model/hatch/hatch_outline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kz {

namespace {

struct Side {
    Vec2 a, b;
};

bool less(Vec2 p, Vec2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }
bool same(Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; }
bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The ends of a side in one order whichever way it runs.
Vec2 low(const Side& s) { return less(s.a, s.b) ? s.a : s.b; }
Vec2 high(const Side& s) { return less(s.a, s.b) ? s.b : s.a; }

} // namespace

std::vector<OutlineRun> hatchOutline(const std::vector<std::vector<Vec2>>& loops) {
    std::vector<Side> sides;
    for (const std::vector<Vec2>& loop : loops) {
        const size_t n = loop.size();
        if (n < 2) continue;
        for (size_t k = 0; k < n; ++k) {
            const Vec2 a = loop[k], b = loop[(k + 1) % n];
            if (finite(a) && finite(b) && !same(a, b)) sides.push_back({a, b});
        }
    }
    // Sides that come an even number of times go, one of an odd number stays.
    std::vector<int32_t> order(sides.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
    const auto byEnds = [&](int32_t i, int32_t j) {
        const Vec2 li = low(sides[size_t(i)]), lj = low(sides[size_t(j)]);
        if (!same(li, lj)) return less(li, lj);
        const Vec2 hi = high(sides[size_t(i)]), hj = high(sides[size_t(j)]);
        if (!same(hi, hj)) return less(hi, hj);
        return i < j;
    };
    std::sort(order.begin(), order.end(), byEnds);
    std::vector<bool> kept(sides.size(), false);
    for (size_t i = 0; i < order.size();) {
        size_t j = i + 1;
        const Side& s = sides[size_t(order[i])];
        while (j < order.size() && same(low(sides[size_t(order[j])]), low(s)) &&
               same(high(sides[size_t(order[j])]), high(s)))
            ++j;
        if ((j - i) % 2 == 1) kept[size_t(order[i])] = true;
        i = j;
    }

    // The kept sides by their first end, to go on from a run's last point.
    std::vector<int32_t> byStart, byEnd;
    for (size_t i = 0; i < sides.size(); ++i)
        if (kept[i]) byStart.push_back(int32_t(i));
    byEnd = byStart;
    const auto startLess = [&](int32_t i, int32_t j) { return less(sides[size_t(i)].a, sides[size_t(j)].a); };
    const auto endLess = [&](int32_t i, int32_t j) { return less(sides[size_t(i)].b, sides[size_t(j)].b); };
    std::stable_sort(byStart.begin(), byStart.end(), startLess);
    std::stable_sort(byEnd.begin(), byEnd.end(), endLess);
    std::vector<bool> used(sides.size(), false);
    // Where the search for an unused side from a point goes on, kept at the first of the sides
    // from that point: the sides before it are used. Many loops through one point (a fan of
    // steps) would otherwise have every run past it look again at all the sides used before.
    std::vector<size_t> resume(byStart.size());
    for (size_t k = 0; k < resume.size(); ++k) resume[k] = k;
    const auto nextFrom = [&](Vec2 p) -> int32_t {
        const auto it = std::lower_bound(byStart.begin(), byStart.end(), p,
                                         [&](int32_t i, Vec2 q) { return less(sides[size_t(i)].a, q); });
        if (it == byStart.end() || !same(sides[size_t(*it)].a, p)) return -1;
        size_t& k = resume[size_t(it - byStart.begin())];
        while (k < byStart.size() && same(sides[size_t(byStart[k])].a, p) && used[size_t(byStart[k])]) ++k;
        return k < byStart.size() && same(sides[size_t(byStart[k])].a, p) ? byStart[k] : -1;
    };
    const auto endsAt = [&](Vec2 p) {
        auto it = std::lower_bound(byEnd.begin(), byEnd.end(), p,
                                   [&](int32_t i, Vec2 q) { return less(sides[size_t(i)].b, q); });
        return it != byEnd.end() && same(sides[size_t(*it)].b, p);
    };

    std::vector<OutlineRun> out;
    const auto walk = [&](size_t first) {
        OutlineRun run;
        used[first] = true;
        run.points = {sides[first].a, sides[first].b};
        for (int32_t k = nextFrom(run.points.back()); k >= 0; k = nextFrom(run.points.back())) {
            used[size_t(k)] = true;
            if (same(sides[size_t(k)].b, run.points.front())) {
                run.closed = true;
                break;
            }
            run.points.push_back(sides[size_t(k)].b);
        }
        out.push_back(std::move(run));
    };
    // Open runs from the sides no kept side leads into, then the rings that are left.
    for (size_t i = 0; i < sides.size(); ++i)
        if (kept[i] && !used[i] && !endsAt(sides[i].a)) walk(i);
    for (size_t i = 0; i < sides.size(); ++i)
        if (kept[i] && !used[i]) walk(i);
    return out;
}

} // namespace kz
