#include "core/geometry/tin/delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/geometry/base/robust_predicates.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/sweep_hull.h"

namespace kz {

// Exact signs: enforcement flips a quadrilateral's diagonal only when this says it is
// convex, and a wrong answer there would fold the two triangles over each other.
bool segmentsCross(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4) {
    const int d1 = orientSignFast(p1, p2, p3);
    const int d2 = orientSignFast(p1, p2, p4);
    if (d1 == 0 || d2 == 0 || d1 == d2) return false;
    const int d3 = orientSignFast(p3, p4, p1);
    const int d4 = orientSignFast(p3, p4, p2);
    return d3 != 0 && d4 != 0 && d3 != d4;
}

namespace sweep_detail {

// The sweep keeps its triangles clockwise. Both tests are exact: with nearly collinear
// points on the hull a rounded sign lets the walk take an edge that does not face the
// point (a folded triangle) or miss one that does (a hole), and a rounded in-circle
// answer can flip one diagonal back and forth.

namespace {

// True when p, q, r turn counter-clockwise: hull edge q->r faces p.
inline bool faces(Vec2 p, Vec2 q, Vec2 r) { return orientSignFast(p, q, r) > 0; }

// The best candidate of a search: the smallest value, and among equal values the lowest index,
// which is the one a single pass in index order keeps however the points were split.
struct Nearest {
    double value = std::numeric_limits<double>::infinity();
    int32_t index = kNone;
};

void keepNearer(Nearest& best, const Nearest& c) {
    if (c.index == kNone) return;
    if (best.index == kNone || c.value < best.value || (c.value == best.value && c.index < best.index)) best = c;
}

// scan(first, last) gives the best of points first .. last - 1.
template <class Scan> Nearest nearestOver(size_t count, size_t chunks, const Scan& scan) {
    std::vector<Nearest> found(chunks);
    forChunks(count, chunks, [&](size_t c, size_t first, size_t last) { found[c] = scan(first, last); });
    Nearest best;
    for (const Nearest& f : found) keepNearer(best, f);
    return best;
}

uint64_t distanceBits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

} // namespace

// The pieces count their digits side by side and then scatter side by side, each into the
// slots after those of the pieces before it, so the order is the one-thread order.
void radixSort(std::vector<KeyIndex>& items, size_t chunks) {
    const size_t n = items.size();
    if (n == 0) return;
    constexpr size_t kDigits = 65536;
    // Four passes over a table of 65,536 digits cost more than comparing a few thousand keys: a
    // small input takes a stable comparison sort, which gives the same order.
    if (n < kSmallSortItems) {
        std::stable_sort(items.begin(), items.end(), [](const KeyIndex& a, const KeyIndex& b) { return a.key < b.key; });
        return;
    }
    std::vector<KeyIndex> tmp(n);
    chunks = std::max<size_t>(1, std::min(chunks, n));
    std::vector<uint32_t> count(kDigits * chunks);
    for (int shift = 0; shift < 64; shift += 16) {
        auto digit = [shift](const KeyIndex& it) { return static_cast<size_t>((it.key >> shift) & 0xFFFF); };
        forChunks(n, chunks, [&](size_t c, size_t first, size_t last) {
            uint32_t* cnt = count.data() + c * kDigits;
            std::fill(cnt, cnt + kDigits, 0u);
            for (size_t i = first; i < last; ++i) ++cnt[digit(items[i])];
        });
        size_t same = 0; // digit equal everywhere
        for (size_t c = 0; c < chunks; ++c) same += count[c * kDigits + digit(items[0])];
        if (same == n) continue;
        uint32_t sum = 0;
        for (size_t d = 0; d < kDigits; ++d)
            for (size_t c = 0; c < chunks; ++c) {
                uint32_t& slot = count[c * kDigits + d];
                const uint32_t v = slot;
                slot = sum;
                sum += v;
            }
        forChunks(n, chunks, [&](size_t c, size_t first, size_t last) {
            uint32_t* cnt = count.data() + c * kDigits;
            for (size_t i = first; i < last; ++i) tmp[cnt[digit(items[i])]++] = items[i];
        });
        items.swap(tmp);
    }
}

// Lifting a point off the paraboloid by a small amount moves it out of every circle through
// others; lifting corner a of the triangle moves the others in where their barycentric weight
// of a is positive. The largest lift (lowest rank) whose effect is not zero decides.
bool Sweep::insideWhenTied(int32_t a, int32_t b, int32_t c, int32_t d) const {
    const int o = orientSignFast(p_[a], p_[b], p_[c]);
    if (o == 0) return false;
    int32_t who[4] = {a, b, c, d};
    int32_t key[4];
    for (int k = 0; k < 4; ++k) key[k] = rank_[order_[who[k]]];
    int byRank[4] = {0, 1, 2, 3};
    std::sort(byRank, byRank + 4, [&](int u, int v) { return key[u] < key[v]; });
    for (int k : byRank) {
        int s = 0;
        if (k == 3) return false;
        if (k == 0) s = orientSignFast(p_[d], p_[b], p_[c]);
        else if (k == 1) s = orientSignFast(p_[a], p_[d], p_[c]);
        else s = orientSignFast(p_[a], p_[b], p_[d]);
        if (s != 0) return s * o > 0;
    }
    return false;
}

inline bool Sweep::insideCircle(int32_t a, int32_t b, int32_t c, int32_t d) const {
    const int s = inCircleSignFast(p_[a], p_[b], p_[c], p_[d]);
    // The sweep's triangles run clockwise: inside is negative.
    if (s != 0 || !rank_) return s < 0;
    return insideWhenTied(a, b, c, d);
}

int32_t Sweep::legalize(int32_t a) {
    size_t depth = 0;
    int32_t ar = 0;
    int32_t* tri = tri_.data();
    for (;;) {
        const int32_t b = half_[a];
        // Half-edges are never negative here: one unsigned remainder each gives both
        // neighbours within the triangle.
        const uint32_t ka = static_cast<uint32_t>(a) % 3u;
        ar = ka == 0 ? a + 2 : a - 1;
        if (b == kNone) {
            if (depth == 0) break;
            a = stack_[--depth];
            continue;
        }
        const uint32_t kb = static_cast<uint32_t>(b) % 3u;
        const int32_t al = ka == 2 ? a - 2 : a + 1;
        const int32_t bl = kb == 0 ? b + 2 : b - 1;
        const int32_t p0 = tri[ar], pr = tri[a], pl = tri[al], p1 = tri[bl];
        if (insideCircle(p0, pr, pl, p1)) {
            tri[a] = p1;
            tri[b] = p0;
            const int32_t hbl = half_[bl];
            const int32_t har = half_[ar];
            if (hbl == kNone) {
                int32_t e = hullStart_;
                do {
                    if (corner_[e] == bl) {
                        corner_[e] = a;
                        break;
                    }
                    e = prev_[e];
                } while (e != hullStart_);
            }
            link(a, hbl);
            link(b, har);
            link(ar, bl);
            const int32_t br = kb == 2 ? b - 2 : b + 1;
            if (depth == stack_.size()) stack_.resize(stack_.size() * 2 + 16);
            stack_[depth++] = br;
        } else {
            if (depth == 0) break;
            a = stack_[--depth];
        }
    }
    return ar;
}

std::vector<int32_t> Sweep::run(bool keepLinks, std::vector<int32_t>* neighbours) {
    if (neighbours) neighbours->clear();
    if (n_ < 3) return {};

    // The passes over all points run side by side in fixed pieces; each gives what one pass
    // in index order gives, so the triangles do not depend on the thread count.
    const size_t total = static_cast<size_t>(n_);
    const size_t chunks = alone_ ? 1 : chunkCount(total);
    std::vector<Box> boxes(chunks);
    std::vector<int32_t> finiteBefore(chunks + 1, 0);
    forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
        Box b;
        int32_t k = 0;
        for (size_t i = first; i < last; ++i)
            if (finite(p_[i])) {
                b.add(p_[i]);
                ++k;
            }
        boxes[c] = b;
        finiteBefore[c + 1] = k;
    });
    Box box;
    for (size_t c = 0; c < chunks; ++c) {
        box.add(boxes[c]); // a piece without finite points has an empty box, which adds nothing
        finiteBefore[c + 1] += finiteBefore[c];
    }
    const int32_t finiteCount = finiteBefore[chunks];
    if (finiteCount < 3) return {};

    // Seeds: nearest the box centre, its nearest distinct neighbour, then the point that
    // makes the smallest circumcircle with them.
    const double mx = (box.xmin + box.xmax) / 2, my = (box.ymin + box.ymax) / 2;
    // The distances are hypot's; the square sum, within 1e-15 of its square, only spares
    // the call for points plainly farther than the best so far.
    auto plainlyFarther = [](double dx, double dy, double best) {
        return dx * dx + dy * dy > best * best * (1 + 1e-12);
    };
    int32_t i0 = nearestOver(total, chunks, [&](size_t first, size_t last) {
                     Nearest b;
                     for (size_t i = first; i < last; ++i) {
                         if (!finite(p_[i])) continue;
                         const double dx = p_[i].x - mx, dy = p_[i].y - my;
                         if (b.index != kNone && plainlyFarther(dx, dy, b.value)) continue;
                         const double d = std::hypot(dx, dy);
                         if (d < b.value || b.index == kNone) b = {d, static_cast<int32_t>(i)};
                     }
                     return b;
                 }).index;
    const Vec2 s0 = p_[i0];
    int32_t i1 = nearestOver(total, chunks, [&](size_t first, size_t last) {
                     Nearest b;
                     for (size_t i = first; i < last; ++i) {
                         if (static_cast<int32_t>(i) == i0 || !finite(p_[i])) continue;
                         const double dx = p_[i].x - s0.x, dy = p_[i].y - s0.y;
                         if (plainlyFarther(dx, dy, b.value)) continue;
                         const double d = std::hypot(dx, dy);
                         if (d < b.value && d > 0) b = {d, static_cast<int32_t>(i)};
                     }
                     return b;
                 }).index;
    if (i1 == kNone) return {};
    const Vec2 s1 = p_[i1];
    int32_t i2 = kNone;
    double minRadius = std::numeric_limits<double>::infinity();
    {
        const double dx = s1.x - s0.x, dy = s1.y - s0.y;
        const double bl = dx * dx + dy * dy;
        const Nearest smallest = nearestOver(total, chunks, [&](size_t first, size_t last) {
            Nearest b;
            for (size_t i = first; i < last; ++i) {
                const int32_t ii = static_cast<int32_t>(i);
                if (ii == i0 || ii == i1 || !finite(p_[i])) continue;
                const double ex = p_[i].x - s0.x, ey = p_[i].y - s0.y;
                const double det = dx * ey - dy * ex;
                double r = 1e300;
                if (std::fabs(det) >= 1e-300) {
                    const double cl = ex * ex + ey * ey;
                    const double x = (ey * bl - dy * cl) * 0.5 / det;
                    const double y = (dx * cl - ex * bl) * 0.5 / det;
                    r = x * x + y * y;
                }
                if (r < b.value) b = {r, ii};
            }
            return b;
        });
        i2 = smallest.index;
        minRadius = smallest.value;
    }
    if (i2 == kNone || !(minRadius < 1e300)) return {};
    if (faces(p_[i0], p_[i1], p_[i2])) std::swap(i1, i2);
    {
        const Vec2 a = p_[i0], b = p_[i1], c = p_[i2];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double ex = c.x - a.x, ey = c.y - a.y;
        const double bl = dx * dx + dy * dy, cl = ex * ex + ey * ey;
        const double d = dx * ey - dy * ex;
        cx_ = a.x + (ey * bl - dy * cl) * 0.5 / d;
        cy_ = a.y + (dx * cl - ex * bl) * 0.5 / d;
    }

    // The sweep works on a copy of the points in sweep order: point k of the copy is the
    // k-th in order, so the sweep front reads memory almost in sequence. Only equality of
    // point numbers matters to the method; the triangles are renumbered at the end.
    std::vector<int32_t>& order = order_;
    {
        std::vector<KeyIndex> keyed(static_cast<size_t>(finiteCount));
        forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
            size_t at = static_cast<size_t>(finiteBefore[c]);
            for (size_t i = first; i < last; ++i)
                if (finite(p_[i]))
                    keyed[at++] = {distanceBits(std::hypot(p_[i].x - cx_, p_[i].y - cy_)), static_cast<int32_t>(i)};
        });
        radixSort(keyed, chunks);
        order.resize(keyed.size());
        forChunks(keyed.size(), chunks, [&](size_t, size_t first, size_t last) {
            for (size_t k = first; k < last; ++k) order[k] = keyed[k].index;
        });
    }
    std::vector<Vec2>& swept = swept_;
    swept.resize(order.size());
    const int32_t seed0 = i0, seed1 = i1, seed2 = i2;
    // Each seed sits in exactly one piece, so each of i0, i1, i2 is written by one thread.
    forChunks(order.size(), chunks, [&](size_t, size_t first, size_t last) {
        for (size_t k = first; k < last; ++k) {
            if (k + 16 < last) __builtin_prefetch(&p_[order[k + 16]]);
            swept[k] = p_[order[k]];
            if (order[k] == seed0) i0 = static_cast<int32_t>(k);
            else if (order[k] == seed1) i1 = static_cast<int32_t>(k);
            else if (order[k] == seed2) i2 = static_cast<int32_t>(k);
        }
    });
    p_ = swept.data();
    const int32_t m = static_cast<int32_t>(swept.size());

    hashSize_ = std::max(1, static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(n_)))));
    prev_.assign(static_cast<size_t>(m), 0);
    next_.assign(static_cast<size_t>(m), 0);
    corner_.assign(static_cast<size_t>(m), 0);
    hash_.assign(static_cast<size_t>(hashSize_), kNone);
    stack_.assign(512, 0);

    const size_t maxTriangles = 2 * static_cast<size_t>(finiteCount) - 5;
    tri_.reserve(maxTriangles * 3);
    half_.reserve(maxTriangles * 3);

    hullStart_ = i0;
    next_[i0] = prev_[i2] = i1;
    next_[i1] = prev_[i0] = i2;
    next_[i2] = prev_[i1] = i0;
    corner_[i0] = 0;
    corner_[i1] = 1;
    corner_[i2] = 2;
    hash_[hashKey(p_[i0])] = i0;
    hash_[hashKey(p_[i1])] = i1;
    hash_[hashKey(p_[i2])] = i2;
    addTriangle(i0, i1, i2, kNone, kNone, kNone);

    double xp = 0, yp = 0;
    for (int32_t i = 0; i < m; ++i) {
        const Vec2 pt = p_[i];
        if (i > 0 && std::fabs(pt.x - xp) <= 1e-9 && std::fabs(pt.y - yp) <= 1e-9) continue;
        xp = pt.x;
        yp = pt.y;
        if (i == i0 || i == i1 || i == i2) continue;

        // A visible hull edge: start from the bucket of the point's pseudo-angle.
        int32_t start = kNone;
        const int32_t key = hashKey(pt);
        for (int32_t j = 0; j < hashSize_; ++j) {
            const int32_t s = hash_[(key + j) % hashSize_];
            if (s != kNone && s != next_[s]) {
                start = s;
                break;
            }
        }
        if (start == kNone) continue;
        start = prev_[start];
        int32_t e = start;
        bool visible = true;
        for (;;) {
            const int32_t q = next_[e];
            if (faces(pt, p_[e], p_[q])) break;
            e = q;
            if (e == start) {
                visible = false;
                break;
            }
        }
        if (!visible) continue;

        int32_t t = addTriangle(e, i, next_[e], kNone, kNone, corner_[e]);
        corner_[i] = legalize(t + 2);
        corner_[e] = t;

        int32_t n = next_[e];
        for (;;) {
            const int32_t q = next_[n];
            if (!faces(pt, p_[n], p_[q])) break;
            t = addTriangle(n, i, q, corner_[i], kNone, corner_[n]);
            corner_[i] = legalize(t + 2);
            next_[n] = n;
            n = q;
        }
        if (e == start) {
            for (;;) {
                const int32_t q = prev_[e];
                if (!faces(pt, p_[q], p_[e])) break;
                t = addTriangle(q, i, e, kNone, corner_[e], corner_[q]);
                legalize(t + 2);
                corner_[q] = t;
                next_[e] = e;
                e = q;
            }
        }
        hullStart_ = prev_[i] = e;
        next_[e] = prev_[n] = i;
        next_[i] = n;
        hash_[hashKey(pt)] = i;
        hash_[hashKey(p_[e])] = e;
    }

    // Release the sweep's working state before handing the triangles back.
    std::vector<int32_t>().swap(prev_);
    std::vector<int32_t>().swap(next_);
    std::vector<int32_t>().swap(corner_);
    if (keepLinks) return std::move(tri_);
    if (neighbours) neighbours->assign(tri_.size(), kNone);
    forChunks(tri_.size() / 3, alone_ ? 1 : chunkCount(tri_.size() / 3), [&](size_t, size_t first, size_t last) {
        int32_t* tri = tri_.data();
        for (size_t t = 3 * first; t < 3 * last; t += 3) {
            const bool turned = orientSignFast(p_[tri[t]], p_[tri[t + 1]], p_[tri[t + 2]]) < 0;
            if (turned) std::swap(tri[t + 1], tri[t + 2]);
            for (size_t k = t; k < t + 3; ++k) tri[k] = order[tri[k]];
            if (!neighbours) continue;
            // Turned, corner k's edge is half-edge 2 - k run backwards.
            for (size_t k = 0; k < 3; ++k) {
                const int32_t twin = half_[t + (turned ? 2 - k : k)];
                (*neighbours)[t + k] = twin == kNone ? kNone : twin / 3;
            }
        }
    });
    std::vector<int32_t>().swap(half_);
    std::vector<Vec2>().swap(swept_);
    return std::move(tri_);
}

} // namespace sweep_detail

namespace {

std::vector<int32_t> triangulateLinked(const std::vector<Vec2>& points, const TriangulationPoll& poll,
                                       std::vector<int32_t>* neighbours) {
    if (neighbours) neighbours->clear();
    if (points.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 6)) return {};
    if (points.size() >= 2 * kTriangulationBlockPoints)
        return triangulateInBlocks(points, kTriangulationBlockPoints, poll, neighbours);
    return sweep_detail::Sweep(points).run(false, neighbours);
}

} // namespace

std::vector<int32_t> triangulate(const std::vector<Vec2>& points, const TriangulationPoll& poll) {
    return triangulateLinked(points, poll, nullptr);
}

std::vector<int32_t> triangulate(const std::vector<Vec2>& points, const TriangulationPoll& poll,
                                 std::vector<int32_t>& neighbours) {
    return triangulateLinked(points, poll, &neighbours);
}

std::vector<int32_t> triangulate(const std::vector<Vec2>& points) { return triangulate(points, {}); }

} // namespace kz
