// enforceEdges against the method written out plainly: candidates by a scan of every
// triangle's box in triangle order, the edge pair by a scan of the candidates, no index,
// no renumbering. Triangles and failure counts must agree exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/surface.h"
#include "core/geometry/tin/surface_build_steps.h"
#include "core/geometry/tin/tin_adjacency.h"
#include "core/geometry/tin/tin_enforcer.h"
#include "core/geometry/base/split_ranges.h"
#include "support/work_threads.h"

using namespace kz;

namespace {

using Edge = std::pair<int32_t, int32_t>;

uint64_t plainKey(int32_t a, int32_t b) {
    return static_cast<uint64_t>(std::min(a, b)) * 4000000007ull + static_cast<uint64_t>(std::max(a, b));
}

struct PlainEnforcer {
    const std::vector<Vec2>& p;
    std::vector<int32_t>& tri;
    std::set<uint64_t> fixed;
    std::vector<int32_t> cand;

    bool valid(size_t t) const {
        const int32_t n = static_cast<int32_t>(p.size());
        for (int k = 0; k < 3; ++k)
            if (tri[3 * t + k] < 0 || tri[3 * t + k] >= n) return false;
        return true;
    }
    // First two candidates (positions) having the undirected edge {u, w}.
    bool pairOf(int32_t u, int32_t w, int32_t& first, int32_t& second) const {
        first = second = -1;
        for (size_t i = 0; i < cand.size(); ++i) {
            const int32_t* c = &tri[3 * static_cast<size_t>(cand[i])];
            for (int k = 0; k < 3; ++k) {
                const int32_t x = c[k], y = c[(k + 1) % 3];
                if ((x == u && y == w) || (x == w && y == u)) {
                    if (first < 0) first = static_cast<int32_t>(i);
                    else {
                        second = static_cast<int32_t>(i);
                        return true;
                    }
                }
            }
        }
        return first >= 0;
    }
    bool directed(int32_t first, int32_t second, int32_t from, int32_t to, int32_t& t, int32_t& third) const {
        for (int32_t c : {first, second}) {
            if (c < 0) continue;
            const int32_t* v = &tri[3 * static_cast<size_t>(cand[c])];
            for (int k = 0; k < 3; ++k)
                if (v[k] == from && v[(k + 1) % 3] == to) {
                    t = cand[c];
                    third = v[(k + 2) % 3];
                    return true;
                }
        }
        return false;
    }

    bool one(int32_t a, int32_t b, std::vector<Edge>& list) {
        const Vec2 pa = p[a], pb = p[b];
        cand.clear();
        const double qx0 = std::min(pa.x, pb.x), qx1 = std::max(pa.x, pb.x);
        const double qy0 = std::min(pa.y, pb.y), qy1 = std::max(pa.y, pb.y);
        for (size_t t = 0; t < tri.size() / 3; ++t) {
            if (!valid(t)) continue;
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (int k = 0; k < 3; ++k) {
                const Vec2 v = p[tri[3 * t + k]];
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
            if (x0 <= qx1 && x1 >= qx0 && y0 <= qy1 && y1 >= qy0) cand.push_back(static_cast<int32_t>(t));
        }
        int32_t f = -1, s = -1;
        if (pairOf(a, b, f, s)) {
            fixed.insert(plainKey(a, b));
            return true;
        }
        const Vec2 ab = pb - pa;
        const double L2 = dot(ab, ab), L = std::sqrt(L2);
        if (L == 0) return true;
        const double tol = L > 1 ? 1e-6 * L : 1e-6;
        for (int32_t t : cand)
            for (int k = 0; k < 3; ++k) {
                const int32_t v = tri[3 * static_cast<size_t>(t) + k];
                if (v == a || v == b) continue;
                const Vec2 av = p[v] - pa;
                const double off = std::fabs(cross(av, ab));
                const double u = dot(av, ab) / L2;
                if (u > 1e-9 && u < 0.999999999 && off / L < tol) {
                    list.push_back({a, v});
                    list.push_back({v, b});
                    return true;
                }
            }
        std::vector<Edge> queue;
        std::set<uint64_t> queued;
        bool blocked = false;
        for (int32_t t : cand)
            for (int k = 0; k < 3; ++k) {
                const int32_t u = tri[3 * static_cast<size_t>(t) + k],
                              w = tri[3 * static_cast<size_t>(t) + (k + 1) % 3];
                if (u == a || u == b || w == a || w == b || !segmentsCross(p[u], p[w], pa, pb)) continue;
                if (!queued.insert(plainKey(u, w)).second) continue;
                if (fixed.count(plainKey(u, w))) blocked = true;
                queue.push_back({u, w});
            }
        // An enforced edge across ab can never go; then nothing is flipped.
        if (blocked || queue.empty()) return false;
        const size_t cap = 64 * (queue.size() + 1) * (queue.size() + 1) + 4096;
        size_t flips = 0, head = 0, failures = 0;
        while (head < queue.size()) {
            if (failures > queue.size() - head + 1) break;
            const Edge e = queue[head++];
            const int32_t pv = e.first, qv = e.second;
            if (!pairOf(pv, qv, f, s)) {
                failures = 0;
                continue;
            }
            int32_t t1 = -1, t2 = -1, r = -1, sv = -1;
            if (fixed.count(plainKey(pv, qv)) || !directed(f, s, qv, pv, t1, r) || !directed(f, s, pv, qv, t2, sv) ||
                !segmentsCross(p[sv], p[r], p[pv], p[qv])) {
                ++failures;
                queue.push_back(e);
                continue;
            }
            int32_t* c1 = &tri[3 * static_cast<size_t>(t1)];
            c1[0] = r, c1[1] = qv, c1[2] = sv;
            int32_t* c2 = &tri[3 * static_cast<size_t>(t2)];
            c2[0] = pv, c2[1] = r, c2[2] = sv;
            failures = 0;
            if (++flips > cap) break;
            if (r == a || r == b || sv == a || sv == b) continue;
            if (segmentsCross(p[sv], p[r], pa, pb)) queue.push_back({sv, r});
        }
        if (pairOf(a, b, f, s)) {
            fixed.insert(plainKey(a, b));
            return true;
        }
        return false;
    }

    int32_t run(std::vector<Edge> list) {
        const int32_t n = static_cast<int32_t>(p.size());
        std::reverse(list.begin(), list.end());
        int32_t failed = 0, taken = 0;
        while (!list.empty()) {
            if (taken == kEnforceEdgeBudget) return failed + static_cast<int32_t>(list.size());
            const Edge e = list.back();
            list.pop_back();
            ++taken;
            if (e.first == e.second) continue;
            if (e.first < 0 || e.second < 0 || e.first >= n || e.second >= n) {
                ++failed;
                continue;
            }
            if (!one(e.first, e.second, list)) ++failed;
        }
        return failed;
    }
};

struct Case {
    std::vector<Vec2> pts;
    std::vector<int32_t> tris;
    std::vector<Edge> edges;
};

// Also: the changed triangles are told exactly, and the neighbours of a manifold mesh brought up
// to date from them are those of the flipped mesh.
void expectSameAsPlain(const Case& c, const std::string& what) {
    std::vector<int32_t> fast = c.tris, plain = c.tris, changed;
    const int32_t fastFailed = enforceEdges(c.pts, fast, c.edges, &changed);
    const int32_t plainFailed = PlainEnforcer{c.pts, plain, {}, {}}.run(c.edges);
    EXPECT_EQ(fastFailed, plainFailed) << what;
    EXPECT_TRUE(fast == plain) << what;
    std::vector<int32_t> differ;
    for (size_t t = 0; t < fast.size() / 3; ++t)
        if (!std::equal(&fast[3 * t], &fast[3 * t + 3], &c.tris[3 * t])) differ.push_back(static_cast<int32_t>(t));
    EXPECT_EQ(changed, differ) << what;
    bool manifold = true;
    std::vector<int32_t> neighbour = triangleNeighbours(c.tris, c.pts.size(), &manifold);
    if (!manifold) return;
    std::vector<int32_t> inPlace = c.tris, inPlaceNeighbour = neighbour;
    ASSERT_TRUE(updateNeighbours(fast, changed, neighbour)) << what;
    EXPECT_TRUE(neighbour == triangleNeighbours(fast, c.pts.size())) << what;
    // Made in place on the mesh and its neighbours: the same triangles, and the neighbours kept.
    EXPECT_EQ(enforceEdges(c.pts, inPlace, inPlaceNeighbour, c.edges), plainFailed) << what << " in place";
    EXPECT_TRUE(inPlace == plain) << what << " in place";
    EXPECT_TRUE(inPlaceNeighbour == neighbour) << what << " in place";
}

void shuffleTriangles(std::vector<int32_t>& tris, std::mt19937& rng) {
    std::vector<size_t> order(tris.size() / 3);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int32_t> shuffled;
    for (size_t t : order) shuffled.insert(shuffled.end(), &tris[3 * t], &tris[3 * t + 3]);
    tris.swap(shuffled);
}

// Random points, on a lattice (collinear and co-circular runs, vertices exactly on
// breaklines) or in a few tight clusters, with polylines of random vertices, some of them
// crossing each other, some passing through existing vertices.
Case randomCase(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 100);
    Case c;
    const int kind = static_cast<int>(seed % 3);
    const int n = 200 + static_cast<int>(rng() % 1500);
    for (int i = 0; i < n; ++i) {
        if (kind == 0) c.pts.push_back({u(rng), u(rng)});
        else if (kind == 1)
            c.pts.push_back({std::floor(u(rng) / 4) * 4, std::floor(u(rng) / 4) * 4 + (i % 7 == 0 ? 1e-8 : 0)});
        else
            c.pts.push_back(
                {50 + (u(rng) - 50) * (i % 5 == 0 ? 1 : 0.02), 50 + (u(rng) - 50) * (i % 5 == 0 ? 1 : 0.02)});
    }
    const int lines = 1 + static_cast<int>(rng() % 12);
    for (int l = 0; l < lines; ++l) {
        const int len = 2 + static_cast<int>(rng() % 12);
        int32_t prev = -1;
        for (int j = 0; j < len; ++j) {
            int32_t v;
            if (rng() % 3 == 0) {
                v = static_cast<int32_t>(rng() % c.pts.size());
            } else {
                v = static_cast<int32_t>(c.pts.size());
                c.pts.push_back({u(rng), u(rng)});
            }
            if (prev >= 0) c.edges.push_back({prev, v});
            prev = v;
        }
    }
    if (seed % 5 == 0) c.edges.push_back({0, static_cast<int32_t>(c.pts.size()) + 3});
    if (seed % 7 == 0) c.edges.push_back({4, 4});
    c.tris = triangulate(c.pts);
    // Caller order need not be the triangulation's.
    if (seed % 4 == 1) shuffleTriangles(c.tris, rng);
    return c;
}

} // namespace

TEST(EnforceEdgesPlain, RandomAndDegenerateMeshesMatchThePlainMethod) {
    for (unsigned seed = 1; seed <= 60; ++seed) expectSameAsPlain(randomCase(seed), "seed " + std::to_string(seed));
}

TEST(EnforceEdgesPlain, DenseParallelBreaklinesMatchThePlainMethod) {
    // Many short edges close together, far from Delaunay edges: long flip queues and
    // candidate lists beyond the sizes scanned directly.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 100);
    Case c;
    for (int i = 0; i < 6000; ++i) c.pts.push_back({u(rng), u(rng)});
    for (int l = 0; l < 20; ++l) {
        for (int j = 0; j <= 40; ++j) {
            c.pts.push_back({2.0 + j * 2.4, 3.0 + l * 4.7 + 1.5 * std::sin(j * 0.7 + l)});
            if (j > 0)
                c.edges.push_back({static_cast<int32_t>(c.pts.size() - 2), static_cast<int32_t>(c.pts.size() - 1)});
        }
    }
    // A few long edges across them: blocked, or with many candidates.
    const int32_t m = static_cast<int32_t>(c.pts.size());
    c.pts.insert(c.pts.end(), {{1, 1}, {99, 97}, {30, 0.5}, {31, 99.5}});
    c.edges.push_back({m, m + 1});
    c.edges.push_back({m + 2, m + 3});
    c.tris = triangulate(c.pts);
    expectSameAsPlain(c, "dense");
}

TEST(EnforceEdgesPlain, MeshWithAnEdgeInThreeTrianglesMatchesThePlainMethod) {
    // A third triangle on an edge, and a triangle naming a missing vertex.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 10);
    Case c;
    for (int i = 0; i < 40; ++i) c.pts.push_back({u(rng), u(rng)});
    c.tris = triangulate(c.pts);
    c.tris.insert(c.tris.end(), {c.tris[0], c.tris[1], c.tris[5]});
    c.tris.insert(c.tris.end(), {c.tris[3], 99, c.tris[4]});
    for (int i = 0; i < 30; ++i)
        c.edges.push_back({static_cast<int32_t>(rng() % 40), static_cast<int32_t>(rng() % 40)});
    expectSameAsPlain(c, "non-manifold");
}

TEST(EnforceEdgesThreads, LargeMeshGivesTheSameResultOnOneThreadAsOnMany) {
    // Large enough that the whole-mesh passes are split over threads, with breaklines
    // everywhere so that every triangle is in the working mesh.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    std::vector<Vec2> pts;
    const int side = 400;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pts.push_back({x + jitter(rng), y + jitter(rng)});
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int y = 1; y + 1 < side; y += 3)
        for (int x = 0; x + 3 < side; x += 4) edges.push_back({y * side + x, (y + 1) * side + x + 3});
    const std::vector<int32_t> mesh = triangulate(pts);
    ASSERT_GT(mesh.size() / 3, size_t(300000));

    std::vector<int32_t> one = mesh, many = mesh;
    const int32_t failedOne = kztest::atWorkThreads(1, [&] { return enforceEdges(pts, one, edges); });
    const int32_t failedMany = kztest::atWorkThreads(8, [&] { return enforceEdges(pts, many, edges); });
    EXPECT_EQ(failedOne, failedMany);
    EXPECT_TRUE(one == many);
    EXPECT_FALSE(one == mesh); // the breaklines really changed the mesh
    // In place on the mesh and its neighbours, side by side: the same, the neighbours kept.
    std::vector<int32_t> inPlace = mesh, neighbour = triangleNeighbours(mesh, pts.size());
    EXPECT_EQ(kztest::atWorkThreads(8, [&] { return enforceEdges(pts, inPlace, neighbour, edges); }), failedOne);
    EXPECT_TRUE(inPlace == one);
    EXPECT_TRUE(neighbour == triangleNeighbours(one, pts.size()));

    // The same triangles in shuffled order: every index cell is then filled from several
    // threads at once, out of order, and the result must still be the one of one thread.
    std::vector<int32_t> shuffled(mesh.size());
    {
        std::vector<size_t> perm(mesh.size() / 3);
        for (size_t t = 0; t < perm.size(); ++t) perm[t] = t;
        std::shuffle(perm.begin(), perm.end(), rng);
        for (size_t t = 0; t < perm.size(); ++t)
            for (int k = 0; k < 3; ++k) shuffled[3 * t + k] = mesh[3 * perm[t] + k];
    }
    std::vector<int32_t> shuffledOne = shuffled;
    const int32_t failedShuffledOne = kztest::atWorkThreads(1, [&] { return enforceEdges(pts, shuffledOne, edges); });
    for (unsigned threads : {3u, 8u}) {
        std::vector<int32_t> shuffledMany = shuffled;
        EXPECT_EQ(kztest::atWorkThreads(threads, [&] { return enforceEdges(pts, shuffledMany, edges); }),
                  failedShuffledOne)
            << threads;
        EXPECT_TRUE(shuffledMany == shuffledOne) << threads;
    }
}

namespace {

// A long strip of ground, wide enough that its edges are made side by side: polylines of
// short edges along it, diagonals through lattice points (made of pieces), edges across the
// polylines (not made), and long edges that run alone. With a gap in the points, short
// edges reaching into it meet long thin triangles beyond any step's reach: the work is then
// given up and done again one by one. With endsApart the diagonals start and end 1e-7 off
// their lattice points instead of on them (a vertex no triangle uses, which the walk in place
// cannot start from), still passing within the tolerance of them.
// With northSouth the strip is turned on its side: it runs along y, and so do its polylines.
Case stripCase(unsigned seed, bool withGap, bool endsApart = false, bool northSouth = false) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    auto inGap = [&](double x) { return withGap && x > 120 && x < 135; };
    Case c;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 260; ++x) {
            if (inGap(x)) continue;
            const bool exact = (x + y) % 5 == 0; // some points exactly on the lattice
            c.pts.push_back({x + (exact ? 0 : jitter(rng)), y + (exact ? 0 : jitter(rng))});
        }
    auto add = [&](Vec2 v) {
        c.pts.push_back(v);
        return static_cast<int32_t>(c.pts.size() - 1);
    };
    for (int line = 0; line < 12; ++line) {
        const double y0 = 2.5 + line * 3.1;
        int32_t prev = add({1.3, y0});
        for (double x = 1.3 + 2.9; x < 258; x += 2.9) {
            if (inGap(x)) continue; // the edge over the gap is long
            const int32_t v = add({x, y0 + std::sin(x / 9 + line)});
            c.edges.push_back({prev, v});
            prev = v;
        }
    }
    // Diagonals through lattice points (x + y a multiple of 5 lies exactly on its lattice
    // point): every vertex on them splits the edge.
    for (int k = 0; k < 6; ++k) {
        const double apart = endsApart ? 1e-7 : 0;
        const Vec2 a{20.0 + 40 * k + apart, 10}, b{23.0 + 40 * k, 13 - apart};
        c.edges.push_back({add(a), add(b)});
    }
    // Across the polylines: not made once those are in.
    std::uniform_real_distribution<double> u(0, 1);
    for (int k = 0; k < 5; ++k) c.edges.push_back({add({30.0 + 50 * k + u(rng), 1.0}), add({32.0 + 50 * k, 9.0})});
    if (withGap)
        for (int k = 0; k < 8; ++k) {
            const double y = 1.7 + 4.5 * k;
            add({123.75, y + 1.0}); // just off the edge, so that it is no Delaunay edge
            c.edges.push_back({add({122.5, y}), add({125.0, y + 1.5})});
        }
    // Long edges, alone.
    c.edges.push_back({add({5, 38.5}), add({250, 37.9})});
    c.edges.push_back({add({100.2, 0.4}), add({101.7, 39.6})});
    if (northSouth)
        for (Vec2& v : c.pts) std::swap(v.x, v.y);
    c.tris = triangulate(c.pts);
    shuffleTriangles(c.tris, rng);
    return c;
}

// A jittered lattice of side x side with polylines of short edges 2.2 apart running east-west
// (layout 0), north-south (1), or in tiles of 40 each with a direction of its own (2), their
// vertices added to the points.
Case linesCase(int layout, int side = 200) {
    std::mt19937 rng(21 + static_cast<unsigned>(layout));
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), angle(0, 3.141592653589793);
    Case c;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) c.pts.push_back({x + jitter(rng), y + jitter(rng)});
    auto line = [&](Vec2 from, Vec2 along, double length) {
        const Vec2 across{-along.y, along.x};
        for (double t = 0; t <= length; t += 2.9) {
            const double w = 0.5 * std::sin(t / 5);
            c.pts.push_back({from.x + t * along.x + w * across.x, from.y + t * along.y + w * across.y});
            if (t > 0)
                c.edges.push_back({static_cast<int32_t>(c.pts.size() - 2), static_cast<int32_t>(c.pts.size() - 1)});
        }
    };
    const double end = side - 2.0;
    if (layout < 2) {
        for (double o = 2; o < end; o += 2.2)
            line(layout == 0 ? Vec2{1.5, o} : Vec2{o, 1.5}, layout == 0 ? Vec2{1, 0} : Vec2{0, 1}, end - 1.5);
    } else {
        for (double ty = 0; ty + 40 <= side; ty += 40)
            for (double tx = 0; tx + 40 <= side; tx += 40) {
                const double a = angle(rng);
                const Vec2 u{std::cos(a), std::sin(a)}, n{-u.y, u.x}, centre{tx + 20, ty + 20};
                // Chords of the tile's inner circle, 2.2 apart.
                for (double o = -17.6; o <= 17.6; o += 2.2) {
                    const double half = std::sqrt(18.5 * 18.5 - o * o);
                    line({centre.x + o * n.x - half * u.x, centre.y + o * n.y - half * u.y}, u, 2 * half);
                }
            }
    }
    c.tris = triangulate(c.pts);
    return c;
}

} // namespace

TEST(EnforceEdgesThreads, EdgesMadeSideBySideMatchThePlainMethod) {
    for (bool gap : {false, true})
        for (unsigned threads : {8u, 3u})
            for (bool apart : {false, true}) {
                const Case c = stripCase(threads, gap, apart);
                kztest::atWorkThreads(threads, [&] {
                    expectSameAsPlain(c, std::string(gap ? "gap" : "strip") + " on " + std::to_string(threads) +
                                             (apart ? " apart" : ""));
                });
            }
}

// Breaklines running north-south (a strip on its side), and every way in tiles, made side by side
// as in order.
TEST(EnforceEdgesThreads, LinesInAnyDirectionMatchThePlainMethod) {
    for (unsigned threads : {8u, 3u}) {
        for (bool gap : {false, true}) {
            const Case c = stripCase(threads, gap, false, true);
            kztest::atWorkThreads(threads, [&] {
                expectSameAsPlain(c, std::string(gap ? "gap" : "strip") + " north-south on " + std::to_string(threads));
            });
        }
        for (int layout : {0, 1, 2}) {
            const Case c = linesCase(layout, 120);
            kztest::atWorkThreads(threads, [&] {
                expectSameAsPlain(c, "lines " + std::to_string(layout) + " on " + std::to_string(threads));
            });
        }
    }
}

// Edges side by side wait only for earlier edges sharing a zone with them: whichever way the
// lines run, the longest such chain is a small part of the edges, so that many threads have work
// at once. (With zones of columns alone, each north-south line's edges shared their columns with
// every edge of the lines beside it, and the chain was every edge.)
TEST(EnforceEdgesThreads, EdgesOfLinesInAnyDirectionNeedNotWaitForOneAnother) {
    for (int layout : {0, 1, 2}) {
        Case c = linesCase(layout);
        std::vector<int32_t> neighbour = triangleNeighbours(c.tris, c.pts.size());
        enforce_detail::Enforcer enforcer(c.pts, c.tris, neighbour, c.edges);
        ASSERT_TRUE(enforcer.walkable()) << layout;
        const std::vector<Edge> list = enforcer.internalEdges(c.edges);
        enforce_detail::Enforcer::Plan plan;
        ASSERT_TRUE(enforcer.plan(list, 8, plan)) << layout;
        // The longest chain of edges each sharing a zone with the one before, in item order.
        std::vector<int32_t> last(static_cast<size_t>(plan.columns) * static_cast<size_t>(plan.rows), 0);
        int32_t chain = 0;
        for (const ZoneSpan& z : plan.spans) {
            int32_t depth = 0;
            for (int32_t r = z.firstRow; r <= z.lastRow; ++r)
                for (int32_t k = z.first; k <= z.last; ++k)
                    depth = std::max(depth, last[static_cast<size_t>(r * plan.columns + k)]);
            ++depth;
            for (int32_t r = z.firstRow; r <= z.lastRow; ++r)
                for (int32_t k = z.first; k <= z.last; ++k) last[static_cast<size_t>(r * plan.columns + k)] = depth;
            chain = std::max(chain, depth);
        }
        EXPECT_GT(list.size(), 3000u) << layout;
        EXPECT_LT(static_cast<size_t>(chain) * 4, list.size()) << "layout " << layout << ": chain " << chain;
    }
}

// Vertices no triangle uses, scattered through the caller's numbering (and named by some of
// the edges), are numbered after the used ones the same way on any thread count.
TEST(EnforceEdgesThreads, UnusedVerticesGiveTheSameResultOnAnyThreadCount) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const int side = 700; // enough vertices for the numbering to be split over threads
    std::vector<Vec2> pts;
    std::vector<int32_t> usedIds;
    std::vector<Vec2> used;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int32_t id = static_cast<int32_t>(pts.size());
            pts.push_back({x + jitter(rng), y + jitter(rng)});
            if (rng() % 7 == 0) continue; // left out of the mesh
            usedIds.push_back(id);
            used.push_back(pts.back());
        }
    std::vector<int32_t> mesh = triangulate(used);
    for (int32_t& v : mesh) v = usedIds[static_cast<size_t>(v)];
    ASSERT_GT(mesh.size() / 3, size_t(700000));
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int y = 1; y + 1 < side; y += 3)
        for (int x = 0; x + 3 < side; x += 4) edges.push_back({y * side + x, (y + 1) * side + x + 3});

    std::vector<int32_t> one = mesh;
    const int32_t failedOne = kztest::atWorkThreads(1, [&] { return enforceEdges(pts, one, edges); });
    EXPECT_GT(failedOne, 0); // the edges ending at a vertex left out
    for (const unsigned threads : {3u, 8u}) {
        std::vector<int32_t> many = mesh;
        EXPECT_EQ(kztest::atWorkThreads(threads, [&] { return enforceEdges(pts, many, edges); }), failedOne) << threads;
        EXPECT_TRUE(many == one) << threads;
    }
}

// A loop of 23 random corners split where it crosses itself (as the fill writer splits a bow tie):
// at one corner two of its pieces leave 1.5 degrees apart, and the second passes a crossing point
// that lies within 1e-6 of a triangle's far edge. The plain-double test of the edges to flip left
// that edge out, none was queued, and the piece was never made (the fill fell back whole).
TEST(EnforceEdges, AnEdgePassingAVertexNearlyOnATriangleEdgeIsMade) {
    const double corners[][2] = {{4.8171751883530085, 4.1063276399336299},  {8.1706390404494069, 4.2755861392941599},
                                 {7.1814936213130824, 1.8541759278724217},  {2.7364686524736719, 6.1283750818398772},
                                 {0.25031648137248685, 6.2798244695818708}, {4.4508319478866012, 7.8783017653633785},
                                 {0.53532849603368171, 8.4876486443309567}, {8.9715823162245769, 5.4239117757806028},
                                 {8.163043480921182, 6.5421154014410465},   {4.9010659699027306, 8.8914286486619236},
                                 {6.3487859249789231, 2.0726494149388568},  {3.3541877207685906, 4.3292248950324392},
                                 {6.3276016159714823, 3.2521622669360113},  {5.8383191971358963, 8.7035208174748266},
                                 {2.0712942270537811, 0.24488870154215775}, {5.5249026614734902, 3.9430375377957203},
                                 {8.3656842810103456, 0.77784488166293886}, {9.5270781215520355, 5.1129412930781548},
                                 {8.8218250496352777, 1.3841990862276599},  {4.0879107535962671, 9.927580058227349},
                                 {8.4042258279778999, 2.5894309378597717},  {3.9960283529121492, 5.6851658335199273},
                                 {8.254555388584162, 5.257085507340415},    {9.0465346837363114, 0.58070944430502835}};
    std::vector<Vec3> vertices;
    std::vector<VertexPair> edges;
    for (const auto& c : corners) vertices.push_back({c[0], c[1], 0});
    for (size_t i = 0; i < vertices.size(); ++i) edges.push_back({int32_t(i), int32_t((i + 1) % vertices.size())});
    splitCrossingEdges(vertices, edges);
    std::vector<Vec2> pts;
    for (const Vec3& v : vertices) pts.push_back(v.xy());
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "on a copy");
        std::vector<int32_t> next;
        std::vector<int32_t> tris = triangulate(pts, {}, next);
        EXPECT_EQ(inPlace ? enforceEdges(pts, tris, next, edges) : enforceEdges(pts, tris, edges), 0);
        std::set<uint64_t> made;
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            for (int k = 0; k < 3; ++k) made.insert(plainKey(tris[t + k], tris[t + (k + 1) % 3]));
        for (const VertexPair& e : edges)
            EXPECT_TRUE(made.count(plainKey(e.first, e.second))) << e.first << "-" << e.second;
    }
}

namespace {
// Breaklines of every layout beside the benchmark's rows: a grid of lines crossing each other,
// stars sharing their centres, chains along lattice lines through exact lattice points both ways,
// and degenerate edges (zero length, repeated, reversed, to a twin vertex), at the origin and at
// survey coordinates, over a shuffled mesh.
Case layoutCase(int layout, Vec2 origin, int side = 120) {
    std::mt19937 rng(77 + static_cast<unsigned>(layout));
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), u(0, 1);
    Case c;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool exact = (x + 2 * y) % 3 == 0;
            c.pts.push_back(origin + Vec2{x + (exact ? 0 : jitter(rng)), y + (exact ? 0 : jitter(rng))});
        }
    auto add = [&](Vec2 v) {
        c.pts.push_back(origin + v);
        return static_cast<int32_t>(c.pts.size() - 1);
    };
    auto polyline = [&](Vec2 from, Vec2 to, int pieces) {
        int32_t prev = add(from);
        for (int k = 1; k <= pieces; ++k) {
            const int32_t v = add(from + (to - from) * (double(k) / pieces));
            c.edges.push_back({prev, v});
            prev = v;
        }
    };
    if (layout == 0) { // a grid of lines crossing each other
        for (double o = 3.3; o < side - 3; o += 4.1) polyline({1.7, o}, {side - 2.1, o + 1.3}, 40);
        for (double o = 2.9; o < side - 3; o += 4.7) polyline({o, 1.2}, {o - 0.9, side - 1.8}, 40);
    } else if (layout == 1) { // stars sharing their centres, chains sharing ends
        for (int sy = 0; sy < 5; ++sy)
            for (int sx = 0; sx < 5; ++sx) {
                const int32_t centre = add({12.0 + 23 * sx, 12.0 + 23 * sy});
                for (int k = 0; k < 12; ++k) {
                    const double a = 2 * 3.141592653589793 * k / 12 + 0.1 * sx;
                    int32_t prev = centre;
                    for (int j = 1; j <= 5; ++j) {
                        const int32_t v =
                            add({12.0 + 23 * sx + 2.0 * j * std::cos(a), 12.0 + 23 * sy + 2.0 * j * std::sin(a)});
                        c.edges.push_back({prev, v});
                        prev = v;
                    }
                }
            }
    } else if (layout == 2) { // along lattice lines through exact lattice points, both ways
        for (int o = 3; o < side - 3; o += 3) {
            int32_t prev = static_cast<int32_t>(o * side + 1);
            for (int x = 4; x < side - 1; x += 3) {
                const int32_t v = static_cast<int32_t>(o * side + x);
                c.edges.push_back({prev, v});
                prev = v;
            }
        }
        for (int o = 2; o < side - 3; o += 3) {
            int32_t prev = static_cast<int32_t>(1 * side + o);
            for (int y = 4; y < side - 1; y += 3) {
                const int32_t v = static_cast<int32_t>(y * side + o);
                c.edges.push_back({prev, v});
                prev = v;
            }
        }
    } else { // degenerate: zero length, repeated, reversed, coincident vertices
        for (double o = 3.3; o < side - 3; o += 4.1) polyline({1.7, o}, {side - 2.1, o + 0.7}, 40);
        const size_t n = c.edges.size();
        for (size_t k = 0; k < n; k += 7) c.edges.push_back({c.edges[k].second, c.edges[k].first});
        for (size_t k = 0; k < n; k += 5) c.edges.push_back({c.edges[k].first, c.edges[k].first});
        for (size_t k = 0; k < n; k += 11) {
            const int32_t twin = add(c.pts[static_cast<size_t>(c.edges[k].second)] - origin);
            c.edges.push_back({c.edges[k].second, twin});
        }
        for (size_t k = 0; k < n; k += 9) c.edges.push_back(c.edges[k]);
    }
    c.tris = triangulate(c.pts);
    shuffleTriangles(c.tris, rng);
    return c;
}
} // namespace

// Edges of any direction and layout made side by side are those of the plain method on any number of
// threads.
TEST(EnforceEdges, EveryLayoutAtSurveyCoordinatesOnAnyThreadCount) {
    for (int layout = 0; layout < 4; ++layout)
        for (Vec2 origin : {Vec2{0, 0}, Vec2{-350000.5, 9999000.25}})
            for (unsigned threads : {1u, 3u, 8u}) {
                const Case c = layoutCase(layout, origin);
                kztest::atWorkThreads(threads, [&] {
                    expectSameAsPlain(c, "layout " + std::to_string(layout) + " at " + std::to_string(origin.x) +
                                             " on " + std::to_string(threads));
                });
            }
}

// A surface built with breaklines crossing each other, short ones sharing ends and north-south ones
// has the same triangles and the same count of lines left out on any number of threads, at the
// origin and at survey coordinates.
TEST(EnforceEdges, ASurfaceWithBreaklinesOfAnyLayoutIsTheSameOnAnyThreadCount) {
    for (Vec2 origin : {Vec2{0, 0}, Vec2{600000, 7500000}})
        for (int layout = 0; layout < 3; ++layout) {
            std::mt19937 rng(5 + layout);
            std::uniform_real_distribution<double> jitter(-0.3, 0.3), ang(0, 3.14159);
            Surface base;
            const int side = 300;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    base.vertices.push_back({origin.x + x + jitter(rng), origin.y + y + jitter(rng), 100 + 0.01 * x});
            std::vector<std::vector<Vec3>> lines;
            auto line = [&](Vec2 a, Vec2 b, int n) {
                std::vector<Vec3> l;
                for (int k = 0; k <= n; ++k) {
                    const Vec2 p = origin + a + (b - a) * (double(k) / n);
                    l.push_back({p.x, p.y, 101});
                }
                lines.push_back(l);
            };
            if (layout == 0)
                for (double o = 3.1; o < side - 3; o += 5.3) {
                    line({1.5, o}, {side - 2.5, o + 2}, 90);
                    line({o, 1.5}, {o + 1, side - 2.5}, 90);
                }
            else if (layout == 1)
                for (int k = 0; k < 400; ++k) {
                    const Vec2 c{5 + (side - 10) * (rng() % 1000) / 1000.0, 5 + (side - 10) * (rng() % 1000) / 1000.0};
                    const double a = ang(rng);
                    line(c, c + Vec2{4 * std::cos(a), 4 * std::sin(a)}, 3);
                    line(c, c + Vec2{4 * std::cos(a + 2), 4 * std::sin(a + 2)}, 3); // sharing an end
                }
            else
                for (double o = 2; o < side - 2; o += 2.2) line({o, 1.5}, {o, side - 2.0}, 120);
            std::vector<int32_t> first;
            int32_t firstLost = -1;
            for (unsigned threads : {1u, 2u, 3u, 8u}) {
                Surface s = base;
                ASSERT_TRUE(kztest::atWorkThreads(threads, [&] { return s.build(lines, 0); }));
                if (first.empty()) {
                    first = s.triangles;
                    firstLost = s.breaklinesNotInserted;
                } else {
                    EXPECT_TRUE(s.triangles == first) << layout << " " << threads << " " << origin.x;
                    EXPECT_EQ(s.breaklinesNotInserted, firstLost) << layout << " " << threads;
                }
            }
        }
}
