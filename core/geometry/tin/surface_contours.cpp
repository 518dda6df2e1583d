#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/geometry/base/geom2d.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_edge_table.h"

namespace kz {

namespace {

// The pass over the triangles runs side by side in ranges of at least this many; the
// levels are traced side by side in runs of at least this many bucket entries (a level
// costs far more per triangle than the pass).
constexpr size_t kTrianglesPerThread = size_t(1) << 16;
constexpr size_t kEntriesPerThread = size_t(1) << 15;

// Crossing points of one level keyed by mesh edge, the segments between them and each
// point's list of (other point, segment), all in flat vectors reused from level to level.
class LevelChains {
public:
    void reset(size_t triangles) {
        nodes_.reset(triangles * 3 / 2 + 16);
        point_.clear();
        head_.clear();
        tail_.clear();
        adj_.clear();
        seg_.clear();
        used_.clear();
    }

    int32_t node(uint64_t key, Vec2 p) {
        EdgeTable::Slot& s = nodes_.insert(key);
        if (s.a < 0) {
            s.a = static_cast<int32_t>(point_.size());
            point_.push_back(p);
            head_.push_back(-1);
            tail_.push_back(-1);
        } else {
            point_[s.a] = p; // the neighbour across the edge stores its own value again
        }
        return s.a;
    }

    void segment(int32_t n1, int32_t n2) {
        const int32_t s = static_cast<int32_t>(seg_.size());
        seg_.push_back({n1, n2});
        used_.push_back(0);
        link(n1, n2, s);
        link(n2, n1, s);
    }

    // Chains every segment into polylines, in segment order, each handed to out(points).
    template <class Out> void chain(std::vector<int32_t>& path, Out&& out) {
        for (size_t s = 0; s < seg_.size(); ++s) {
            if (used_[s]) continue;
            used_[s] = 1;
            path.clear();
            path.push_back(seg_[s].first);
            path.push_back(seg_[s].second);
            extend(path);
            std::reverse(path.begin(), path.end());
            extend(path);
            std::reverse(path.begin(), path.end());
            out(path, point_);
        }
    }

private:
    struct Adj {
        int32_t other, seg, next;
    };
    void link(int32_t from, int32_t to, int32_t s) {
        const int32_t a = static_cast<int32_t>(adj_.size());
        adj_.push_back({to, s, -1});
        if (head_[from] < 0) head_[from] = a;
        else adj_[tail_[from]].next = a;
        tail_[from] = a;
    }
    void extend(std::vector<int32_t>& path) {
        for (;;) {
            int32_t found = -1;
            for (int32_t a = head_[path.back()]; a >= 0; a = adj_[a].next)
                if (!used_[adj_[a].seg]) {
                    found = a;
                    break;
                }
            if (found < 0) return;
            used_[adj_[found].seg] = 1;
            path.push_back(adj_[found].other);
        }
    }

    EdgeTable nodes_;
    std::vector<Vec2> point_;
    std::vector<int32_t> head_, tail_;
    std::vector<Adj> adj_;
    std::vector<std::pair<int32_t, int32_t>> seg_;
    std::vector<uint8_t> used_;
};

// Chaikin corner cutting; a contour whose ends meet stays closed.
void smooth(std::vector<Vec2>& pts, std::vector<Vec2>& out) {
    if (pts.size() <= 2) return;
    const bool closed = distance(pts.front(), pts.back()) < 1e-9;
    out.clear();
    out.reserve(pts.size() * 2);
    if (!closed) out.push_back(pts.front());
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 P = pts[i], Q = pts[i + 1];
        out.push_back(P * 0.75 + Q * 0.25);
        out.push_back(P * 0.25 + Q * 0.75);
    }
    if (closed) out.push_back(out.front());
    else out.push_back(pts.back());
    pts.swap(out);
}

// Walks the contour putting a label at spacing / 3 and then every spacing, at most `limit` of
// them; emit(label) gets each. Returns how many it placed.
template <class Emit>
int32_t walkLabels(const Contour& c, int32_t index, double spacing, int32_t limit, Emit&& emit) {
    int32_t placed = 0;
    double next = spacing / 3;
    double along = 0;
    for (size_t i = 0; i + 1 < c.points.size() && placed < limit; ++i) {
        const Vec2 P = c.points[i], Q = c.points[i + 1];
        const double len = distance(P, Q);
        if (!(len > 0) || !std::isfinite(len)) continue;
        for (; next <= along + len && placed < limit; next += spacing) {
            const Vec2 at = P + (Q - P) * ((next - along) / len);
            double angle = std::atan2(Q.y - P.y, Q.x - P.x);
            if (angle > kPi / 2) angle -= kPi;
            else if (angle < -kPi / 2) angle += kPi;
            emit(ContourLabel{at.x, at.y, c.level, angle, index, next});
            ++placed;
        }
        along += len;
    }
    return placed;
}

// Length of the contour as walkLabels adds it up (zero-length and broken segments left out).
double labelledLength(const Contour& c) {
    double along = 0;
    for (size_t i = 0; i + 1 < c.points.size(); ++i) {
        const double len = distance(c.points[i], c.points[i + 1]);
        if (len > 0) along += len;
    }
    return along;
}

// How one contour is labelled: `count` labels from spacing / 3 on, every `spacing`.
struct LabelPlan {
    int32_t contour = 0; // within its level
    int32_t count = 0;
    double spacing = 0;
    double length = 0;
};

// The plan of a contour at the asked spacing, held to kMaxLabelsPerContour; none when the
// contour's length is not finite. A label stands wherever the walk's running sum spacing / 3 +
// spacing + ... stays within the length, so the count repeats those sums alone.
LabelPlan planLabels(const Contour& c, int32_t index, double spacing) {
    LabelPlan plan{index, 0, spacing, labelledLength(c)};
    if (!std::isfinite(plan.length) || !(plan.length >= spacing / 3)) return plan;
    const bool over = std::floor((plan.length - spacing / 3) / spacing) >= kMaxLabelsPerContour;
    if (!over)
        for (double next = spacing / 3; next <= plan.length && plan.count <= kMaxLabelsPerContour; next += spacing)
            ++plan.count;
    if (over || plan.count > kMaxLabelsPerContour) {
        plan.count = kMaxLabelsPerContour;
        plan.spacing = plan.length / kMaxLabelsPerContour;
    }
    return plan;
}

// Appends the contours of level G traced through the triangles bucket[0..n) (ascending).
void traceLevel(const std::vector<Vec3>& vertices, const std::vector<int32_t>& triangles, const int32_t* bucket,
                size_t n, double G, bool major, LevelChains& chains, std::vector<int32_t>& path,
                std::vector<Contour>& out) {
    chains.reset(n);
    // A level's triangles lie anywhere in the lists when the mesh came in shuffled order: their
    // corners are asked for some triangles ahead, and their points a few ahead.
    for (size_t b = 0; b < n; ++b) {
        if (b + 16 < n) __builtin_prefetch(&triangles[3 * static_cast<size_t>(bucket[b + 16])]);
        if (b + 8 < n)
            for (int k = 0; k < 3; ++k)
                __builtin_prefetch(&vertices[triangles[3 * static_cast<size_t>(bucket[b + 8]) + size_t(k)]]);
        const size_t t = static_cast<size_t>(bucket[b]);
        int32_t found[2];
        int nfound = 0;
        for (int k = 0; k < 3 && nfound < 2; ++k) {
            const int32_t ia = triangles[3 * t + k], ib = triangles[3 * t + (k + 1) % 3];
            const Vec3 &A = vertices[ia], &B = vertices[ib];
            // A vertex exactly on the level counts as lying a hair above it.
            const double za = A.z == G ? G + 1e-7 : A.z;
            const double zb = B.z == G ? G + 1e-7 : B.z;
            if ((G > za) == (G > zb)) continue;
            const double f = (G - za) / (zb - za);
            found[nfound++] = chains.node(edgeKey(ia, ib), {A.x + (B.x - A.x) * f, A.y + (B.y - A.y) * f});
        }
        if (nfound == 2) chains.segment(found[0], found[1]);
    }
    chains.chain(path, [&](const std::vector<int32_t>& keys, const std::vector<Vec2>& points) {
        Contour c;
        c.level = G;
        c.major = major;
        c.points.reserve(keys.size());
        for (int32_t k : keys) c.points.push_back(points[k]);
        out.push_back(std::move(c));
    });
}

// The contours and labels of one level; label contour indices count within the level.
struct LevelResult {
    std::vector<Contour> contours;
    std::vector<LabelPlan> plans;
    std::vector<ContourLabel> labels;
};

// Cuts every plan's count in the proportion that keeps the whole surface within
// kMaxContourLabels, each contour's labels spread evenly over its length again.
void holdToSurfaceLimit(std::vector<LevelResult>& results) {
    uint64_t total = 0;
    for (const LevelResult& r : results)
        for (const LabelPlan& p : r.plans) total += uint64_t(p.count);
    if (total <= uint64_t(kMaxContourLabels)) return;
    for (LevelResult& r : results)
        for (LabelPlan& p : r.plans) {
            const int32_t kept = int32_t(uint64_t(p.count) * uint64_t(kMaxContourLabels) / total);
            if (kept >= p.count) continue;
            p.count = kept;
            if (kept > 0) p.spacing = p.length / kept;
        }
}

} // namespace

bool Surface::buildContours() { return contoursOf(*this, *this, contours, contourLabels, contourLevelsOverLimit); }

bool contoursOf(const Surface& settings, const SurfHeavy& mesh, std::vector<Contour>& contours,
                std::vector<ContourLabel>& contourLabels, int32_t& contourLevelsOverLimit) {
    contours.clear();
    contourLabels.clear();
    contourLevelsOverLimit = 0;
    const std::vector<Vec3>& vertices = mesh.vertices;
    const std::vector<int32_t>& triangles = mesh.triangles;
    const double minorInterval = settings.minorInterval, majorInterval = settings.majorInterval;
    const int32_t smoothingPasses = settings.smoothingPasses;
    const double labelSpacing = settings.labelSpacing;
    const bool labelMinorContours = settings.labelMinorContours;
    const size_t count = triangles.size() / 3;
    const double dz = minorInterval;
    if (count == 0 || !(dz > 0)) return true;
    const size_t nv = vertices.size();

    double zmin = std::numeric_limits<double>::infinity(), zmax = -zmin;
    for (const Vec3& v : vertices)
        if (std::isfinite(v.z)) {
            zmin = std::min(zmin, v.z);
            zmax = std::max(zmax, v.z);
        }
    if (!(zmin <= zmax)) return true;
    const double firstLevel = std::ceil(zmin / dz), lastLevel = std::floor(zmax / dz);
    if (!(lastLevel - firstLevel <= kMaxContourLevels - 1) || !(std::fabs(firstLevel) < 4e15) ||
        !(std::fabs(lastLevel) < 4e15)) {
        // Too many levels (or level numbers past exact integers): no contours, and the
        // caller learns how many levels were asked for.
        const double asked = lastLevel - firstLevel + 1;
        contourLevelsOverLimit = asked < 2147483647.0 ? static_cast<int32_t>(asked) : 2147483647;
        return false;
    }
    if (lastLevel < firstLevel) return true;
    const int64_t first = static_cast<int64_t>(firstLevel), last = static_cast<int64_t>(lastLevel);
    const size_t levels = static_cast<size_t>(last - first + 1);

    // Triangles by the levels they span (with 1e-7 of slack), in triangle order.
    auto span = [&](size_t t, int64_t& k0, int64_t& k1) {
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (int k = 0; k < 3; ++k) {
            const int32_t v = triangles[3 * t + k];
            if (v < 0 || static_cast<size_t>(v) >= nv) return false;
            const double z = vertices[v].z;
            if (!std::isfinite(z)) return false;
            lo = std::min(lo, z);
            hi = std::max(hi, z);
        }
        if (hi - lo < 1e-12) return false;
        k0 = std::max(first, static_cast<int64_t>(std::ceil((lo - 1e-7) / dz)));
        k1 = std::min(last, static_cast<int64_t>(std::floor((hi + 1e-7) / dz)));
        return k0 <= k1;
    };
    // Each triangle's span of levels (relative to the first), from one pass over the
    // triangles that also counts each level's triangles.
    struct Span {
        int32_t k0, k1; // k1 < k0: no level
    };
    std::vector<Span> spans(count, Span{0, -1});
    std::vector<size_t> start(levels + 1, 0);
    std::mutex startMutex;
    splitRanges(count, kTrianglesPerThread, [&](size_t from, size_t to) {
        std::vector<size_t> perLevel(levels, 0);
        for (size_t t = from; t < to; ++t) {
            if (t + 16 < to)
                for (int k = 0; k < 3; ++k) {
                    const int32_t v = triangles[3 * (t + 16) + k];
                    if (v >= 0 && static_cast<size_t>(v) < nv) __builtin_prefetch(&vertices[v]);
                }
            int64_t k0, k1;
            if (!span(t, k0, k1)) continue;
            spans[t] = {static_cast<int32_t>(k0 - first), static_cast<int32_t>(k1 - first)};
            for (int64_t k = k0; k <= k1; ++k) ++perLevel[static_cast<size_t>(k - first)];
        }
        const std::lock_guard<std::mutex> lock(startMutex);
        for (size_t l = 0; l < levels; ++l) start[l + 1] += perLevel[l];
    });
    for (size_t l = 0; l < levels; ++l) start[l + 1] += start[l];

    // Levels are independent: runs of whole levels are traced side by side, each filling its
    // own levels' buckets (a counting sort, in triangle order) and then contouring, smoothing,
    // labelling and boxing them level by level. Joined in level order afterwards, the result
    // is the one a single pass gives.
    const int passes = std::min(smoothingPasses, 3);
    const double spacing = labelSpacing > 1 ? labelSpacing : 150.0;
    std::vector<int32_t> bucket(start[levels]);
    std::vector<LevelResult> results(levels);
    splitWeighted(start, kEntriesPerThread, [&](size_t l0, size_t l1) {
        std::vector<size_t> fill(start.begin() + static_cast<ptrdiff_t>(l0),
                                 start.begin() + static_cast<ptrdiff_t>(l1));
        for (size_t t = 0; t < count; ++t) {
            const size_t k0 = static_cast<size_t>(std::max<int32_t>(spans[t].k0, static_cast<int32_t>(l0)));
            const size_t k1 = static_cast<size_t>(std::min<int32_t>(spans[t].k1 + 1, static_cast<int32_t>(l1)));
            for (size_t l = k0; l < k1; ++l) bucket[fill[l - l0]++] = static_cast<int32_t>(t);
        }
        LevelChains chains;
        std::vector<int32_t> path;
        std::vector<Vec2> scratch;
        for (size_t l = l0; l < l1; ++l) {
            const double G = static_cast<double>(first + static_cast<int64_t>(l)) * dz;
            const bool major = majorInterval > 0 && std::fabs(std::remainder(G, majorInterval)) < 1e-6;
            LevelResult& out = results[l];
            traceLevel(vertices, triangles, bucket.data() + start[l], start[l + 1] - start[l], G, major, chains, path,
                       out.contours);
            for (size_t i = 0; i < out.contours.size(); ++i) {
                Contour& c = out.contours[i];
                for (int pass = 0; pass < passes; ++pass) smooth(c.points, scratch);
                if ((c.major || labelMinorContours) && c.points.size() >= 2)
                    out.plans.push_back(planLabels(c, static_cast<int32_t>(i), spacing));
                boxContourRuns(c);
            }
        }
    });
    std::vector<Span>().swap(spans);
    std::vector<int32_t>().swap(bucket);

    // Labels once every level's plans are known, so that the surface's bound holds before any
    // label is stored.
    holdToSurfaceLimit(results);
    std::vector<size_t> labelWeight(levels + 1, 0);
    for (size_t l = 0; l < levels; ++l) {
        size_t n = 0;
        for (const LabelPlan& p : results[l].plans) n += size_t(p.count);
        labelWeight[l + 1] = labelWeight[l] + n;
    }
    splitWeighted(labelWeight, kEntriesPerThread, [&](size_t l0, size_t l1) {
        for (size_t l = l0; l < l1; ++l) {
            LevelResult& r = results[l];
            r.labels.reserve(labelWeight[l + 1] - labelWeight[l]);
            for (const LabelPlan& p : r.plans)
                walkLabels(r.contours[size_t(p.contour)], p.contour, p.spacing, p.count,
                           [&](const ContourLabel& label) { r.labels.push_back(label); });
            std::vector<LabelPlan>().swap(r.plans);
        }
    });

    size_t contourCount = 0, labelCount = 0;
    for (const LevelResult& r : results) {
        contourCount += r.contours.size();
        labelCount += r.labels.size();
    }
    contours.reserve(contourCount);
    contourLabels.reserve(labelCount);
    for (LevelResult& r : results) {
        const int32_t base = static_cast<int32_t>(contours.size());
        for (Contour& c : r.contours) contours.push_back(std::move(c));
        for (ContourLabel& label : r.labels) {
            label.contour += base;
            contourLabels.push_back(label);
        }
    }
    return true;
}

int32_t contourLabelDecimals(int32_t explicitDecimals, double minorInterval, double majorInterval,
                             bool labelMinorContours) {
    if (explicitDecimals >= 0) return explicitDecimals;
    double a = labelMinorContours ? minorInterval : majorInterval;
    if (!(a > 0)) a = 1;
    double scale = 1;
    for (int32_t i = 0; i <= 3; ++i, scale *= 10) {
        const double v = scale * a;
        if (std::fabs(v - std::round(v)) < 1e-6) return i;
    }
    return 2;
}

void boxContourRuns(Contour& c) {
    c.chunkBoxes.clear();
    Box all;
    const size_t n = c.points.size();
    for (size_t start = 0; start == 0 || start + 1 < n; start += 128) {
        const size_t end = n == 0 ? 0 : std::min(start + 128, n - 1);
        Box b;
        for (size_t i = start; i <= end && i < n; ++i) b.add(c.points[i]);
        c.chunkBoxes.push_back(b);
        all.add(b);
    }
    c.minX = all.xmin;
    c.minY = all.ymin;
    c.maxX = all.xmax;
    c.maxY = all.ymax;
}

} // namespace kz
