/*
 * Finds the area around a clicked point by turning the drawing near the view into a planar graph
 * and walking one of its faces. Segments are gathered from visible entities, cut where they cross,
 * and their ends welded into shared vertices; dead ends are then removed and each vertex's
 * neighbours sorted by angle. A ray cast to the right of the point picks the edge where a walk
 * starts, and walks that do not enclose the point are kept as possible islands. The steps depend
 * on that order, since the walk needs welded, pruned and sorted neighbours.
 */
#include "core/commands/hatch/hatch_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/spatial_index.h"
#include "core/geometry/edit/entity_loops.h"
#include "core/geometry/edit/region_area.h"

namespace kz {

namespace {

using Loop = std::vector<Vec2>;

constexpr const char* kNotClosed = "area nao fechada em torno do ponto (verifique se o contorno fecha e esta visivel na tela)";

// The casts to unsigned make the product and the sum wrap, where signed arithmetic would overflow.
// Treating the two halves differently keeps (i, j) and (j, i) from colliding as a matter of
// course.
struct CellHash {
    size_t operator()(const std::pair<int64_t, int64_t>& c) const {
        return size_t(uint64_t(c.first) * 0x9E3779B97F4A7C15ull ^ (uint64_t(c.second) + 0x632BE59BD9B4E019ull));
    }
};

// Points within 1.5 cells of a stored vertex become that vertex.
struct VertexWelder {
    double tol;
    std::vector<Vec2> vertices;
    // Cell (i, j) to the vertex stored there.
    std::unordered_map<std::pair<int64_t, int64_t>, int32_t, CellHash> cells;

    // Values beyond the int64 range are replaced before the cast, which would be undefined for
    // them. Half of INT64_MAX leaves room for the i - 1 and i + 1 of the neighbour search.
    static int64_t cellOf(double v) {
        const double r = std::round(v); // halves away from zero
        return r >= 9.2e18 ? INT64_MAX / 2 : r <= -9.2e18 ? -INT64_MAX / 2 : int64_t(r);
    }
    // Returns the first stored vertex in reach, not the nearest, and never moves it, so the result
    // depends on the order in which points arrive.
    int32_t weld(Vec2 p) {
        const int64_t i = cellOf(p.x / tol), j = cellOf(p.y / tol);
        for (int64_t a = i - 1; a <= i + 1; ++a)
            for (int64_t b = j - 1; b <= j + 1; ++b) {
                auto it = cells.find({a, b});
                if (it != cells.end() && distance(vertices[size_t(it->second)], p) <= 1.5 * tol) return it->second;
            }
        vertices.push_back(p);
        const int32_t n = int32_t(vertices.size() - 1);
        // One vertex per cell is enough: a cell is one tol wide, so two points in it lie at most
        // 1.414 tol apart, and the second would already have been welded to the first.
        cells[{i, j}] = n;
        return n;
    }
};

Box boxOf(const Loop& l) {
    Box b;
    for (Vec2 q : l) b.add(q);
    return b;
}

bool within(const Box& inner, const Box& outer) {
    return inner.xmin >= outer.xmin && inner.ymin >= outer.ymin && inner.xmax <= outer.xmax && inner.ymax <= outer.ymax;
}

} // namespace

bool findHatchBoundary(Editor& ed, Vec2 p, std::vector<Loop>& loops, std::string& error, bool islands) {
    loops.clear();
    // 1. Window and tolerance from the view.
    const Box view = ed.viewRect();
    // A view of 100 by 60 gives d = 100, a window of 200 by 160 and a tolerance of 0.00001. The
    // floor of 1e-9 keeps the welder from dividing by zero when the view has no size.
    const double d = std::max(view.xmax - view.xmin, view.ymax - view.ymin);
    const Box window{view.xmin - d / 2, view.ymin - d / 2, view.xmax + d / 2, view.ymax + d / 2};
    const double tol = std::max(d * 1e-7, 1e-9);

    // 2. Candidate segments and closed loops.
    std::vector<Segment> segs;
    std::vector<Loop> entityLoopList;
    bool capped = false;
    std::vector<int32_t> found;
    ed.queryRect(window, found);
    for (int32_t index : found) {
        if (index < 0 || size_t(index) >= ed.doc.entities.size()) continue;
        const Entity& e = std::as_const(ed.doc.entities)[size_t(index)];
        if (!ed.doc.isVisible(e)) continue;
        // This test relies on the order of the entity type enum: whatever stands between EntLine
        // and EntArc counts as an outline. Ordinary hatches are passed over, so they never bound a
        // new one.
        const bool outline = e.type >= EntLine && e.type <= EntArc;
        const bool multiPolygon = e.type == EntHatch && hatchIsMultiPolygon(e);
        if (!outline && !multiPolygon) continue;
        for (const Segment& s : entitySegments(e))
            if (distance(s.a, s.b) > 1e-12) segs.push_back(s);
        for (Loop& l : entityLoops(e)) entityLoopList.push_back(std::move(l));
        // Checked after each entity, so the last one read may carry the count past the cap. The
        // search then goes on with what it has and can still succeed; the cap is mentioned only if
        // it fails.
        if (segs.size() > kBoundarySegmentCap) {
            capped = true;
            break;
        }
    }
    if (segs.empty()) {
        error = "nenhum objeto visivel para formar o contorno";
        return false;
    }
    const std::string failure = capped ? std::string(kNotClosed) + "; busca limitada a " +
                                             std::to_string(kBoundarySegmentCap) +
                                             " segmentos: aproxime a vista da area"
                                       : std::string(kNotClosed);

    // 4. Split parameters at the mutual intersections.
    std::vector<Box> boxes;
    boxes.reserve(segs.size());
    for (const Segment& s : segs)
        boxes.push_back({std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)});
    SpatialIndex index;
    index.build(boxes);
    std::vector<std::vector<double>> splits(segs.size());
    std::vector<int32_t> near;
    for (size_t j = 0; j < segs.size(); ++j) {
        index.query(index.boxes[j], near);
        const Vec2 d1 = segs[j].b - segs[j].a;
        for (int32_t k : near) {
            // Each pair is handled once, from its lower index, and a segment is never tested
            // against itself.
            if (size_t(k) <= j) continue;
            const Vec2 d2 = segs[size_t(k)].b - segs[size_t(k)].a;
            const double den = d1.x * d2.y - d2.x * d1.y;
            if (std::fabs(den) < 1e-18) continue;
            const Vec2 w = segs[size_t(k)].a - segs[j].a;
            // Example: (0,0)-(10,0) and (4,-2)-(4,2) give den = 40, t = 16 / 40 = 0.4 and u = 20 /
            // 40 = 0.5, the point (4,0).
            const double t = (w.x * d2.y - d2.x * w.y) / den, u = (w.x * d1.y - d1.x * w.y) / den;
            // The slack lets ends that just touch count as crossings; clamping then keeps the
            // split on the segment. Written as a negation, the test also drops NaN.
            if (!(t >= -1e-9 && t <= 1.000000001 && u >= -1e-9 && u <= 1.000000001)) continue;
            splits[j].push_back(std::clamp(t, 0.0, 1.0));
            splits[size_t(k)].push_back(std::clamp(u, 0.0, 1.0));
        }
    }

    // 5. Vertices and edges.
    VertexWelder welder{tol, {}, {}};
    welder.cells.reserve(segs.size() * 2);
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (size_t j = 0; j < segs.size(); ++j) {
        std::vector<double>& t = splits[j];
        t.push_back(0);
        t.push_back(1);
        std::sort(t.begin(), t.end());
        int32_t prev = welder.weld(segs[j].a);
        double last = 0;
        for (size_t k = 1; k < t.size(); ++k) {
            // Repeated parameters are skipped, but the last is always taken so that the chain
            // reaches the segment's end: 0, 0.4, 0.4, 1 gives the pieces 0 to 0.4 and 0.4 to 1.
            if (t[k] - last < 1e-12 && k + 1 < t.size()) continue;
            last = t[k];
            const int32_t v = welder.weld(segs[j].a + (segs[j].b - segs[j].a) * t[k]);
            // A piece whose ends weld together yields no edge. Putting the smaller index first
            // makes the same edge from two segments compare equal.
            if (v != prev) edges.push_back({std::min(v, prev), std::max(v, prev)});
            prev = v;
        }
    }
    const std::vector<Vec2>& vx = welder.vertices;
    // Each undirected edge once, ordered by its first vertex, then its second.
    std::sort(edges.begin(), edges.end());
    // Without this, coincident lines would list a neighbour twice, and a dangling end with degree
    // 2 would escape the pruning.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // 6, 7. Adjacency, then dangling edges pruned.
    std::vector<std::vector<int32_t>> adj(vx.size());
    for (const auto& [a, b] : edges) {
        adj[size_t(a)].push_back(b);
        adj[size_t(b)].push_back(a);
    }
    std::vector<size_t> degree(vx.size());
    std::vector<char> removed(vx.size(), 0);
    std::vector<int32_t> stack;
    for (size_t v = 0; v < vx.size(); ++v) {
        degree[v] = adj[v].size();
        if (degree[v] == 1) stack.push_back(int32_t(v));
    }
    while (!stack.empty()) {
        const size_t v = size_t(stack.back());
        stack.pop_back();
        // A vertex can lose its last neighbour while it waits on the stack, so its degree is
        // checked again. Removing one end may turn its neighbour into the next, which unravels
        // whole chains back to a junction.
        if (removed[v] || degree[v] != 1) continue;
        removed[v] = 1;
        for (int32_t n : adj[v])
            if (!removed[size_t(n)] && --degree[size_t(n)] == 1) stack.push_back(n);
        degree[v] = 0;
    }
    for (size_t v = 0; v < vx.size(); ++v) {
        if (removed[v]) {
            adj[v].clear();
            continue;
        }
        std::erase_if(adj[v], [&](int32_t n) { return removed[size_t(n)] != 0; });
        // 8. Counter-clockwise order around the vertex.
        const Vec2 c = vx[v];
        std::sort(adj[v].begin(), adj[v].end(), [&](int32_t a, int32_t b) {
            return std::atan2(vx[size_t(a)].y - c.y, vx[size_t(a)].x - c.x) <
                std::atan2(vx[size_t(b)].y - c.y, vx[size_t(b)].x - c.x);
        });
    }

    // 9. Rays to the right of p and the faces they reach.
    std::vector<Loop> rejected;
    double x0 = p.x;
    const size_t maxSteps = 2 * edges.size() + 10;
    bool done = false;
    for (int attempt = 0; attempt < kBoundaryAttempts && !done; ++attempt) {
        const std::pair<int32_t, int32_t>* hit = nullptr;
        double best = 0;
        for (const auto& e : edges) {
            if (removed[size_t(e.first)] || removed[size_t(e.second)]) continue;
            const Vec2 a = vx[size_t(e.first)], b = vx[size_t(e.second)];
            // An end exactly at p.y counts as below, so a vertex shared by two edges is not
            // crossed twice by a passing line. Horizontal edges drop out too, which keeps the
            // division below from being by zero.
            if ((a.y > p.y) == (b.y > p.y)) continue;
            const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (x > x0 && (!hit || x < best)) {
                hit = &e;
                best = x;
            }
        }
        if (!hit) {
            error = failure;
            return false;
        }
        double s = best;
        const Vec2 a = vx[size_t(hit->first)], b = vx[size_t(hit->second)];
        // The sign tells on which side of the edge p lies; the ends are swapped if needed so that
        // the walk has p on its left. For (5,-1) to (5,1) and p = (0,0) it is 10, and the order
        // stays.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int32_t first = cross < 0 ? hit->second : hit->first, second = cross < 0 ? hit->first : hit->second;
        Loop path{vx[size_t(first)]};
        int32_t prev = first, cur = second;
        bool closed = false;
        for (size_t steps = 0;; ++steps) {
            const std::vector<int32_t>& around = adj[size_t(cur)];
            const auto at = std::find(around.begin(), around.end(), prev);
            if (at == around.end()) break;
            const size_t k = size_t(at - around.begin()), n = around.size();
            // The neighbour just before prev in counter-clockwise order is the sharpest left turn,
            // which keeps the walk on the border of a single face. Adding n makes k = 0 wrap to
            // the last neighbour.
            const int32_t next = around[(k + n - 1) % n];
            // Closed only when the starting edge is about to be walked again in the same
            // direction; merely returning to the first vertex is not enough, since a face may
            // touch itself there.
            if (cur == first && next == second) {
                closed = true;
                break;
            }
            if (steps + 1 > maxSteps) break;
            path.push_back(vx[size_t(cur)]);
            prev = cur;
            cur = next;
        }
        if (!closed || path.size() <= 2) {
            x0 = s + tol;
            continue;
        }
        if (loopSignedArea(path) > 0 && pointInLoops({path}, p)) {
            loops.push_back(std::move(path));
            done = true;
            break;
        }
        // The next ray starts beyond the rightmost point of this face. With p at x = 0 and an
        // island from 3 to 5, it starts just after 5 and can meet the real boundary at 10.
        for (Vec2 q : path) s = std::max(s, q.x);
        rejected.push_back(std::move(path));
        x0 = s + tol;
    }
    if (!done) {
        error = std::string(kNotClosed) + "; desistiu apos " + std::to_string(kBoundaryAttempts) + " tentativas" +
            (capped ? "; busca limitada a " + std::to_string(kBoundarySegmentCap) + " segmentos: aproxime a vista da area"
                    : std::string());
        return false;
    }
    if (!islands) return true;

    // 11. Islands: closed objects inside the boundary, then traced faces that are not the same.
    const Loop outer = loops[0];
    const Box bound = boxOf(outer);
    const double area = std::fabs(loopSignedArea(outer));
    std::vector<Box> islandBoxes;
    for (const Loop& l : entityLoopList) {
        const Box b = boxOf(l);
        if (!within(b, bound) || pointInLoops({l}, p)) continue;
        // A loop with the same area to one part in a million is taken for the boundary itself, not
        // for an island.
        if (std::fabs(std::fabs(loopSignedArea(l)) - area) < 1e-6 * area) continue;
        // Up to 15 vertices are all tested, longer loops only sampled: 100 vertices give a step of
        // 12 and 9 tests.
        const size_t n = l.size(), step = n > 15 ? n / 8 : 1;
        bool inside = true;
        for (size_t i = 0; i < n && inside; i += step) inside = pointInLoops({outer}, l[i]);
        if (!inside) continue;
        loops.push_back(l);
        islandBoxes.push_back(b);
    }
    // Holds only the faces the rays met on their way to the boundary. One whose box nearly matches
    // that of an island already added is the same object traced again, and adding it would list
    // that contour twice.
    for (const Loop& f : rejected) {
        const Box b = boxOf(f);
        bool duplicate = false;
        for (const Box& ib : islandBoxes)
            duplicate = duplicate || std::fabs(b.xmin - ib.xmin) + std::fabs(b.ymin - ib.ymin) +
                    std::fabs(b.xmax - ib.xmax) + std::fabs(b.ymax - ib.ymax) <
                20 * tol;
        if (!duplicate && within(b, bound)) loops.push_back(f);
    }
    return true;
}

} // namespace kz
