#include "core/geometry/edit/join_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace kz {

namespace {

// The candidates' ends by grid cell of side tolerance: every end within tolerance of a point
// lies in the point's cell or one of its eight neighbours.
class EndGrid {
public:
    EndGrid(const std::vector<std::vector<Vec3>>& c, double tolerance) : cell_(std::max(tolerance, 1e-12)) {
        cells_.reserve(2 * c.size());
        for (size_t i = 1; i < c.size(); ++i) {
            add(c[i].front().xy(), int32_t(i));
            if (c[i].back().xy() != c[i].front().xy()) add(c[i].back().xy(), int32_t(i));
        }
    }

    template <class F> void near(Vec2 p, F&& visit) const {
        const int64_t cx = coord(p.x), cy = coord(p.y);
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                auto it = cells_.find(key(cx + dx, cy + dy));
                if (it == cells_.end()) continue;
                for (int32_t i : it->second) visit(i);
            }
    }

private:
    int64_t coord(double v) const { return int64_t(std::clamp(std::floor(v / cell_), -1e15, 1e15)); }
    static uint64_t key(int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
    void add(Vec2 p, int32_t i) { cells_[key(coord(p.x), coord(p.y))].push_back(i); }

    double cell_;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells_;
};

} // namespace

JoinedChain joinChains(const std::vector<std::vector<Vec3>>& c, double t) {
    JoinedChain out;
    out.used.assign(c.size(), false);
    if (c.empty() || c[0].size() < 2) return out;
    for (const std::vector<Vec3>& v : c)
        if (v.size() < 2) return out;
    std::deque<Vec3> chain(c[0].begin(), c[0].end());
    out.used[0] = true;
    out.joined = 1;
    const EndGrid grid(c, t);
    const auto meets = [t](Vec2 a, Vec2 b) { return distance(a, b) <= t; };

    // The pass visits candidates in order; with the chain's ends unchanged since the last join
    // at `after`, the next join of this pass is the smallest touching index above it, and
    // when there is none the next pass begins with the smallest touching index of all.
    int32_t after = 0;
    for (;;) {
        const Vec2 s = chain.front().xy(), e = chain.back().xy();
        int32_t nextInPass = -1, firstOfAll = -1;
        const auto consider = [&](int32_t i) {
            if (out.used[size_t(i)]) return;
            const Vec2 f = c[size_t(i)].front().xy(), l = c[size_t(i)].back().xy();
            if (!meets(e, f) && !meets(e, l) && !meets(s, l) && !meets(s, f)) return;
            if (i > after && (nextInPass < 0 || i < nextInPass)) nextInPass = i;
            if (firstOfAll < 0 || i < firstOfAll) firstOfAll = i;
        };
        grid.near(s, consider);
        grid.near(e, consider);
        const int32_t pick = nextInPass >= 0 ? nextInPass : firstOfAll;
        if (pick < 0) break;
        const std::vector<Vec3>& v = c[size_t(pick)];
        const Vec2 f = v.front().xy(), l = v.back().xy();
        if (meets(e, f)) chain.insert(chain.end(), v.begin() + 1, v.end());
        else if (meets(e, l)) chain.insert(chain.end(), v.rbegin() + 1, v.rend());
        else if (meets(s, l)) chain.insert(chain.begin(), v.begin(), v.end() - 1);
        else chain.insert(chain.begin(), v.rbegin(), v.rend() - 1);
        out.used[size_t(pick)] = true;
        ++out.joined;
        after = pick;
    }
    out.vertices.assign(chain.begin(), chain.end());
    return out;
}

} // namespace kz
