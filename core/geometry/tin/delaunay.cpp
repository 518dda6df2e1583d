#include "core/geometry/tin/delaunay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/geometry/base/robust_predicates.h"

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

namespace {

constexpr int32_t kNone = -1;

// The sweep keeps its triangles clockwise. Both tests are exact: with nearly collinear
// points on the hull a rounded sign lets the walk take an edge that does not face the
// point (a folded triangle) or miss one that does (a hole), and a rounded in-circle
// answer can flip one diagonal back and forth.

// True when p, q, r turn counter-clockwise: hull edge q->r faces p.
inline bool faces(Vec2 p, Vec2 q, Vec2 r) { return orientSignFast(p, q, r) > 0; }

// p inside the circle through a, b, c (with the orientation the sweep keeps).
inline bool inCircle(Vec2 a, Vec2 b, Vec2 c, Vec2 p) { return inCircleSignFast(a, b, c, p) < 0; }

inline bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Stable LSD radix sort of (distance bits, index) pairs; the bit pattern of a non-negative
// double orders like its value, and equal distances keep ascending index order.
struct KeyIndex {
    uint64_t key;
    int32_t index;
};

void radixSort(std::vector<KeyIndex>& items) {
    const size_t n = items.size();
    std::vector<KeyIndex> tmp(n);
    std::vector<uint32_t> count(65536);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(count.begin(), count.end(), 0u);
        for (const KeyIndex& it : items) ++count[(it.key >> shift) & 0xFFFF];
        if (count[(items[0].key >> shift) & 0xFFFF] == n) continue; // digit equal everywhere
        uint32_t sum = 0;
        for (uint32_t& c : count) {
            const uint32_t v = c;
            c = sum;
            sum += v;
        }
        for (const KeyIndex& it : items) tmp[count[(it.key >> shift) & 0xFFFF]++] = it;
        items.swap(tmp);
    }
}

uint64_t distanceBits(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

class Sweep {
public:
    explicit Sweep(const std::vector<Vec2>& pts) : p_(pts.data()), n_(static_cast<int32_t>(pts.size())) {}

    std::vector<int32_t> run();

private:
    int32_t hashKey(Vec2 q) const {
        const double dx = q.x - cx_, dy = q.y - cy_;
        const double s = std::fabs(dx) + std::fabs(dy);
        const double p = s > 0 ? dx / s : 0.0;
        double a = (dy > 0 ? 3.0 - p : 1.0 + p) / 4.0;
        if (!(a >= 0)) a = 0; // NaN from overflowing differences
        if (a > 1) a = 1;
        const int64_t k = static_cast<int64_t>(std::floor(a * hashSize_));
        return static_cast<int32_t>(k % hashSize_);
    }

    void link(int32_t a, int32_t b) {
        half_[a] = b;
        if (b != kNone) half_[b] = a;
    }

    int32_t addTriangle(int32_t i0, int32_t i1, int32_t i2, int32_t a, int32_t b, int32_t c) {
        const int32_t t = static_cast<int32_t>(tri_.size());
        tri_.push_back(i0);
        tri_.push_back(i1);
        tri_.push_back(i2);
        half_.push_back(kNone);
        half_.push_back(kNone);
        half_.push_back(kNone);
        link(t, a);
        link(t + 1, b);
        link(t + 2, c);
        return t;
    }

    int32_t legalize(int32_t a);

    const Vec2* p_;
    int32_t n_;
    double cx_ = 0, cy_ = 0;
    int32_t hashSize_ = 1;
    int32_t hullStart_ = 0;
    std::vector<int32_t> tri_, half_;
    std::vector<int32_t> prev_, next_, corner_, hash_;
    std::vector<int32_t> stack_;
};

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
        if (inCircle(p_[p0], p_[pr], p_[pl], p_[p1])) {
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

std::vector<int32_t> Sweep::run() {
    if (n_ < 3) return {};

    Box box;
    int32_t finiteCount = 0;
    for (int32_t i = 0; i < n_; ++i)
        if (finite(p_[i])) {
            box.add(p_[i]);
            ++finiteCount;
        }
    if (finiteCount < 3) return {};

    // Seeds: nearest the box centre, its nearest distinct neighbour, then the point that
    // makes the smallest circumcircle with them.
    const double mx = (box.xmin + box.xmax) / 2, my = (box.ymin + box.ymax) / 2;
    // The distances are hypot's; the square sum, within 1e-15 of its square, only spares
    // the call for points plainly farther than the best so far.
    auto plainlyFarther = [](double dx, double dy, double best) {
        return dx * dx + dy * dy > best * best * (1 + 1e-12);
    };
    int32_t i0 = kNone, i1 = kNone, i2 = kNone;
    double best = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < n_; ++i) {
        if (!finite(p_[i])) continue;
        const double dx = p_[i].x - mx, dy = p_[i].y - my;
        if (i0 != kNone && plainlyFarther(dx, dy, best)) continue;
        const double d = std::hypot(dx, dy);
        if (d < best || i0 == kNone) {
            best = d;
            i0 = i;
        }
    }
    const Vec2 s0 = p_[i0];
    best = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < n_; ++i) {
        if (i == i0 || !finite(p_[i])) continue;
        const double dx = p_[i].x - s0.x, dy = p_[i].y - s0.y;
        if (plainlyFarther(dx, dy, best)) continue;
        const double d = std::hypot(dx, dy);
        if (d < best && d > 0) {
            best = d;
            i1 = i;
        }
    }
    if (i1 == kNone) return {};
    const Vec2 s1 = p_[i1];
    double minRadius = std::numeric_limits<double>::infinity();
    {
        const double dx = s1.x - s0.x, dy = s1.y - s0.y;
        const double bl = dx * dx + dy * dy;
        for (int32_t i = 0; i < n_; ++i) {
            if (i == i0 || i == i1 || !finite(p_[i])) continue;
            const double ex = p_[i].x - s0.x, ey = p_[i].y - s0.y;
            const double det = dx * ey - dy * ex;
            double r = 1e300;
            if (std::fabs(det) >= 1e-300) {
                const double cl = ex * ex + ey * ey;
                const double x = (ey * bl - dy * cl) * 0.5 / det;
                const double y = (dx * cl - ex * bl) * 0.5 / det;
                r = x * x + y * y;
            }
            if (r < minRadius) {
                minRadius = r;
                i2 = i;
            }
        }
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
    std::vector<int32_t> order;
    {
        std::vector<KeyIndex> keyed;
        keyed.reserve(static_cast<size_t>(finiteCount));
        for (int32_t i = 0; i < n_; ++i)
            if (finite(p_[i])) keyed.push_back({distanceBits(std::hypot(p_[i].x - cx_, p_[i].y - cy_)), i});
        radixSort(keyed);
        order.resize(keyed.size());
        for (size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].index;
    }
    std::vector<Vec2> swept(order.size());
    const int32_t seed0 = i0, seed1 = i1, seed2 = i2;
    for (size_t k = 0; k < order.size(); ++k) {
        if (k + 16 < order.size()) __builtin_prefetch(&p_[order[k + 16]]);
        swept[k] = p_[order[k]];
        if (order[k] == seed0) i0 = static_cast<int32_t>(k);
        else if (order[k] == seed1) i1 = static_cast<int32_t>(k);
        else if (order[k] == seed2) i2 = static_cast<int32_t>(k);
    }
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
    std::vector<int32_t>().swap(half_);
    std::vector<int32_t>().swap(prev_);
    std::vector<int32_t>().swap(next_);
    std::vector<int32_t>().swap(corner_);
    for (size_t t = 0; t + 2 < tri_.size(); t += 3) {
        if (orientSignFast(p_[tri_[t]], p_[tri_[t + 1]], p_[tri_[t + 2]]) < 0) std::swap(tri_[t + 1], tri_[t + 2]);
    }
    for (int32_t& v : tri_) v = order[v];
    return std::move(tri_);
}

} // namespace

std::vector<int32_t> triangulate(const std::vector<Vec2>& points) {
    if (points.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 6)) return {};
    return Sweep(points).run();
}

} // namespace kz
