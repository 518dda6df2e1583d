#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "core/geometry/base/robust_predicates.h"
#include "core/geometry/base/split_ranges.h"
#include "core/geometry/tin/delaunay.h"
#include "core/geometry/tin/sweep_hull.h"

// Blocks: the finite points are cut into columns of whole x bins of about equal counts, each
// column into rows of whole y bins (see partition), so every block's points are cleared by the
// others' on each side. Each block is triangulated on its own. A triangle whose closed circumcircle lies inside
// its block's box, clear of every point of the other blocks, is a triangle of the whole
// triangulation ("final"). The points of the other triangles and of each block's hull make the
// seam; a point off the seam has a closed fan of final triangles, so every triangle that is not
// final has seam corners only and is a triangle of the seam's own triangulation. The seam
// triangles kept are those reached from the final triangles' outer edges without crossing one.
// Ties among co-circular points follow the point numbers in every sweep (see Sweep), so the
// triangulation is one and the same whatever the blocks: the seam meets each final triangle's
// outer edge, and the result is the same on any thread count.
namespace kz {

namespace {

using namespace sweep_detail;

inline int32_t nextInTriangle(int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
inline int32_t prevInTriangle(int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }

// The bounds the other blocks' points keep to: they lie at x <= left or x >= right, or (in the
// same column) at y <= below or y >= above.
struct Clearance {
    double left, right, below, above;
};

// Whether the closed circumcircle of a, b, c stays strictly within the clearance. The centre and
// radius are rounded; the margin covers their error, which grows as the triangle flattens.
bool circleClear(Vec2 a, Vec2 b, Vec2 c, const Clearance& k) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double bb = bx * bx + by * by, cc = cx * cx + cy * cy;
    const double d = 2 * (bx * cy - by * cx);
    const double lengths = std::max(bb, cc);
    if (!(std::fabs(d) > 1e-12 * lengths)) return false;
    const double ux = (cy * bb - by * cc) / d, uy = (bx * cc - cx * bb) / d;
    const double r = std::sqrt(ux * ux + uy * uy);
    const double ox = a.x + ux, oy = a.y + uy;
    constexpr double kEps = 1.0 / 9007199254740992.0;
    const double l = std::sqrt(lengths);
    const double margin =
        64 * kEps * ((l * lengths + r * lengths) / std::fabs(d) + std::fabs(a.x) + std::fabs(a.y) + r);
    return ox - r > k.left + margin && ox + r < k.right - margin && oy - r > k.below + margin &&
        oy + r < k.above - margin;
}

// What one block hands on: its final triangles (counter-clockwise, point numbers), its seam points
// (point numbers) and the outer edges of its final triangles as the positions of their ends in the
// seam list, each run the way the sweep's clockwise triangle runs it. With links, each final
// triangle's corner also names the final triangle across its edge (its position among them), or
// for an outer edge the wall's position as -2 - wall.
struct BlockResult {
    std::vector<int32_t> triangles;
    std::vector<int32_t> seam;
    std::vector<std::pair<int32_t, int32_t>> walls;
    std::vector<int32_t> links;
};

// The triangles the sweeps hand back are turned counter-clockwise on the way out, (a, c, b) for
// the sweep's (a, b, c): the corner whose edge is half-edge 3t + j is then corner 2 - j.
inline int32_t turnedCorner(int32_t halfEdge) { return 2 - halfEdge % 3; }

void triangulateBlock(const std::vector<Vec2>& points, const int32_t* ids, size_t count, const Clearance& clear,
                      bool links, BlockResult& out) {
    std::vector<Vec2> given(count);
    for (size_t i = 0; i < count; ++i) given[i] = points[static_cast<size_t>(ids[i])];
    Sweep sweep(given, ids, true);
    // Worked in sweep order, whose neighbours lie close together.
    std::vector<int32_t> tri = sweep.run(true);
    const std::vector<int32_t> half = sweep.takeLinks();
    const size_t triangles = tri.size() / 3;
    if (triangles == 0) { // collinear or repeated: every point goes to the seam
        out.seam.assign(ids, ids + count);
        return;
    }
    std::vector<Vec2>().swap(given);
    const std::vector<Vec2>& local = sweep.sweptPoints();
    const size_t m = local.size();
    std::vector<int32_t> global(m);
    for (size_t k = 0; k < m; ++k) global[k] = ids[sweep.order()[k]];
    std::vector<uint8_t> final(triangles);
    std::vector<int32_t> seamAt(m, kNone);
    for (size_t t = 0; t < triangles; ++t) {
        final[t] = circleClear(local[tri[3 * t]], local[tri[3 * t + 1]], local[tri[3 * t + 2]], clear);
        if (!final[t])
            for (size_t k = 3 * t; k < 3 * t + 3; ++k) seamAt[tri[k]] = 0;
    }
    for (size_t e = 0; e < half.size(); ++e)
        if (half[e] == kNone) seamAt[tri[e]] = seamAt[tri[nextInTriangle(static_cast<int32_t>(e))]] = 0;
    for (size_t k = 0; k < m; ++k)
        if (seamAt[k] == 0) {
            seamAt[k] = static_cast<int32_t>(out.seam.size());
            out.seam.push_back(global[k]);
        }
    // Each final triangle's position among them.
    std::vector<int32_t> keptAt(links ? triangles : 0);
    size_t kept = 0;
    for (size_t t = 0; t < triangles; ++t) {
        if (links) keptAt[t] = static_cast<int32_t>(kept);
        kept += final[t];
    }
    out.triangles.resize(3 * kept);
    if (links) out.links.resize(3 * kept);
    int32_t* at = out.triangles.data();
    int32_t k = 0; // position of the triangle being written
    for (size_t t = 0; t < triangles; ++t) {
        if (!final[t]) continue;
        // Clockwise in the sweep: turned on the way out.
        *at++ = global[tri[3 * t]];
        *at++ = global[tri[3 * t + 2]];
        *at++ = global[tri[3 * t + 1]];
        for (int32_t e = static_cast<int32_t>(3 * t); e < static_cast<int32_t>(3 * t + 3); ++e) {
            const int32_t twin = half[static_cast<size_t>(e)];
            const int32_t corner = 3 * k + turnedCorner(e);
            if (twin == kNone || !final[static_cast<size_t>(twin / 3)]) {
                if (links) out.links[static_cast<size_t>(corner)] = -2 - static_cast<int32_t>(out.walls.size());
                out.walls.push_back({seamAt[tri[e]], seamAt[tri[nextInTriangle(e)]]});
            } else if (links) {
                out.links[static_cast<size_t>(corner)] = keptAt[static_cast<size_t>(twin / 3)];
            }
        }
        ++k;
    }
}

// The blocks: the finite points' numbers block by block, each block's in ascending order, and
// each block's clearance.
struct Partition {
    std::vector<int32_t> ids;
    std::vector<size_t> start; // block b holds ids[start[b]] .. ids[start[b + 1] - 1]
    std::vector<Clearance> clear;
};

// Columns of whole x bins holding about equal counts, each cut into rows of whole y bins the
// same way: a point's block follows from its coordinates alone, so the blocks do not depend on
// the thread count, and equal coordinates always share a block.
Partition partition(const std::vector<Vec2>& points, size_t blockPoints) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const size_t total = points.size();
    const size_t chunks = chunkCount(total);
    std::vector<Box> boxes(chunks);
    std::vector<size_t> finiteIn(chunks);
    forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
        Box b;
        size_t k = 0;
        for (size_t i = first; i < last; ++i)
            if (finite(points[i])) {
                b.add(points[i]);
                ++k;
            }
        boxes[c] = b;
        finiteIn[c] = k;
    });
    Box box;
    size_t n = 0;
    for (size_t c = 0; c < chunks; ++c) {
        box.add(boxes[c]);
        n += finiteIn[c];
    }
    const size_t per = std::max<size_t>(blockPoints, 1);
    const size_t wanted = n < 16 ? 1 : (n + per - 1) / per;
    // At most 255 columns of 255 rows: the bins name theirs in a byte.
    const size_t columns = std::min<size_t>(
        255, std::max<size_t>(1, static_cast<size_t>(std::lround(std::sqrt(static_cast<double>(wanted))))));
    const size_t rows = std::min<size_t>(255, wanted <= 1 ? 1 : (wanted + columns - 1) / columns);
    const size_t blocks = columns * rows;
    constexpr size_t kBins = 4096;
    auto binOf = [](double v, double lo, double hi) {
        if (!(hi > lo)) return size_t{0};
        const double f = (v - lo) / (hi - lo) * static_cast<double>(kBins);
        return f >= static_cast<double>(kBins - 1) ? kBins - 1 : f > 0 ? static_cast<size_t>(f) : size_t{0};
    };
    // Cuts a histogram into `parts` runs of whole bins of about equal counts.
    auto cut = [](const uint32_t* counts, size_t parts, uint8_t* partOfBin) {
        size_t all = 0;
        for (size_t k = 0; k < kBins; ++k) all += counts[k];
        size_t sum = 0, part = 0;
        for (size_t k = 0; k < kBins; ++k) {
            while (part + 1 < parts && sum >= all * (part + 1) / parts) ++part;
            partOfBin[k] = static_cast<uint8_t>(part);
            sum += counts[k];
        }
    };
    std::vector<uint8_t> columnOfBin(kBins, 0);
    if (columns > 1) {
        std::vector<uint32_t> hist(kBins * chunks, 0);
        forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
            uint32_t* h = hist.data() + c * kBins;
            for (size_t i = first; i < last; ++i)
                if (finite(points[i])) ++h[binOf(points[i].x, box.xmin, box.xmax)];
        });
        for (size_t c = 1; c < chunks; ++c)
            for (size_t k = 0; k < kBins; ++k) hist[k] += hist[c * kBins + k];
        cut(hist.data(), columns, columnOfBin.data());
    }
    auto columnOf = [&](Vec2 p) { return static_cast<size_t>(columnOfBin[binOf(p.x, box.xmin, box.xmax)]); };
    std::vector<uint8_t> rowOfBin(kBins * columns, 0);
    if (rows > 1) {
        std::vector<uint32_t> hist(kBins * columns * chunks, 0);
        forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
            uint32_t* h = hist.data() + c * kBins * columns;
            for (size_t i = first; i < last; ++i)
                if (finite(points[i])) ++h[columnOf(points[i]) * kBins + binOf(points[i].y, box.ymin, box.ymax)];
        });
        for (size_t c = 1; c < chunks; ++c)
            for (size_t k = 0; k < kBins * columns; ++k) hist[k] += hist[c * kBins * columns + k];
        for (size_t j = 0; j < columns; ++j) cut(hist.data() + j * kBins, rows, rowOfBin.data() + j * kBins);
    }
    auto blockOf = [&](Vec2 p) {
        const size_t j = columnOf(p);
        return j * rows + rowOfBin[j * kBins + binOf(p.y, box.ymin, box.ymax)];
    };
    // Counts and bounds per piece and block, then each piece scatters after the pieces before it.
    std::vector<size_t> count(blocks * chunks, 0);
    std::vector<Box> bounds(blocks * chunks);
    forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            if (finite(points[i])) {
                const size_t b = blockOf(points[i]);
                ++count[c * blocks + b];
                bounds[c * blocks + b].add(points[i]);
            }
    });
    Partition out;
    out.start.assign(blocks + 1, 0);
    std::vector<Box> blockBox(blocks);
    size_t sum = 0;
    for (size_t b = 0; b < blocks; ++b) {
        out.start[b] = sum;
        for (size_t c = 0; c < chunks; ++c) {
            const size_t v = count[c * blocks + b];
            count[c * blocks + b] = sum;
            sum += v;
            blockBox[b].add(bounds[c * blocks + b]);
        }
    }
    out.start[blocks] = sum;
    out.ids.resize(sum);
    forChunks(total, chunks, [&](size_t c, size_t first, size_t last) {
        size_t* at = count.data() + c * blocks;
        for (size_t i = first; i < last; ++i)
            if (finite(points[i])) out.ids[at[blockOf(points[i])]++] = static_cast<int32_t>(i);
    });
    // Other columns lie at or beyond the nearest x of the columns on either side, other rows of
    // the same column likewise in y; an empty block's box adds nothing.
    out.clear.resize(blocks);
    std::vector<double> columnLo(columns, kInf), columnHi(columns, -kInf);
    for (size_t b = 0; b < blocks; ++b)
        if (blockBox[b].valid()) {
            columnLo[b / rows] = std::min(columnLo[b / rows], blockBox[b].xmin);
            columnHi[b / rows] = std::max(columnHi[b / rows], blockBox[b].xmax);
        }
    for (size_t b = 0; b < blocks; ++b) {
        const size_t j = b / rows, i = b % rows;
        Clearance& k = out.clear[b];
        k = {-kInf, kInf, -kInf, kInf};
        for (size_t o = 0; o < j; ++o) k.left = std::max(k.left, columnHi[o]);
        for (size_t o = j + 1; o < columns; ++o) k.right = std::min(k.right, columnLo[o]);
        for (size_t o = 0; o < rows; ++o) {
            const Box& other = blockBox[j * rows + o];
            if (!other.valid()) continue;
            if (o < i) k.below = std::max(k.below, other.ymax);
            if (o > i) k.above = std::min(k.above, other.ymin);
        }
    }
    return out;
}

// The half-edge from u to v of a linked triangulation, or kNone; out[u] is one half-edge from u.
int32_t findHalfEdge(const std::vector<int32_t>& tri, const std::vector<int32_t>& half,
                     const std::vector<int32_t>& from, int32_t u, int32_t v) {
    const int32_t first = from[static_cast<size_t>(u)];
    if (first == kNone) return kNone;
    int32_t e = first;
    for (size_t guard = 0; guard <= half.size(); ++guard) { // one way round u ...
        if (tri[static_cast<size_t>(nextInTriangle(e))] == v) return e;
        e = half[static_cast<size_t>(prevInTriangle(e))];
        if (e == kNone) break;
        if (e == first) return kNone;
    }
    e = first;
    for (size_t guard = 0; guard <= half.size(); ++guard) { // ... and from the hull the other way
        const int32_t twin = half[static_cast<size_t>(e)];
        if (twin == kNone) return kNone;
        e = nextInTriangle(twin);
        if (e == first) return kNone;
        if (tri[static_cast<size_t>(nextInTriangle(e))] == v) return e;
    }
    return kNone;
}

// The neighbours of the joined triangles: the final ones' within their block as the block's sweep
// linked them, those across a wall and the seam's own from the seam's sweep. A seam half-edge is
// the far side of one wall at most, so the blocks fill theirs side by side.
void linkBlocks(std::vector<BlockResult>& results, const std::vector<size_t>& trianglesBefore,
                const std::vector<size_t>& wallsBefore, const std::vector<int32_t>& wallTwin,
                const std::vector<int32_t>& half, const std::vector<uint8_t>& wall,
                const std::vector<uint8_t>& reached, std::vector<int32_t>& neighbours) {
    const size_t blocks = results.size();
    std::vector<int32_t> seamNumber(reached.size(), kNone);
    int32_t next = static_cast<int32_t>(trianglesBefore[blocks] / 3);
    for (size_t t = 0; t < reached.size(); ++t)
        if (reached[t]) seamNumber[t] = next++;
    neighbours.assign(3 * static_cast<size_t>(next), kNone);
    for (size_t t = 0; t < reached.size(); ++t) {
        if (!reached[t]) continue;
        for (int32_t e = static_cast<int32_t>(3 * t); e < static_cast<int32_t>(3 * t + 3); ++e) {
            const int32_t twin = half[static_cast<size_t>(e)];
            if (wall[static_cast<size_t>(e)] || twin == kNone) continue; // a wall's: filled below
            neighbours[3 * static_cast<size_t>(seamNumber[t]) + static_cast<size_t>(turnedCorner(e))] =
                seamNumber[static_cast<size_t>(twin / 3)];
        }
    }
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            const std::vector<int32_t>& links = results[b].links;
            const int32_t base = static_cast<int32_t>(trianglesBefore[b] / 3);
            int32_t* own = neighbours.data() + trianglesBefore[b];
            for (size_t i = 0; i < links.size(); ++i) {
                if (links[i] >= 0) {
                    own[i] = base + links[i];
                    continue;
                }
                const int32_t twin = wallTwin[wallsBefore[b] + static_cast<size_t>(-2 - links[i])];
                if (twin == kNone) continue; // the whole triangulation's hull
                const int32_t across = seamNumber[static_cast<size_t>(twin / 3)];
                own[i] = across;
                neighbours[3 * static_cast<size_t>(across) + static_cast<size_t>(turnedCorner(twin))] =
                    base + static_cast<int32_t>(i / 3);
            }
            std::vector<int32_t>().swap(results[b].links);
        }
    });
}

} // namespace

std::vector<int32_t> triangulateInBlocks(const std::vector<Vec2>& points, size_t blockPoints,
                                         const TriangulationPoll& poll, std::vector<int32_t>* neighbours) {
    if (neighbours) neighbours->clear();
    if (points.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 6)) return {};
    const size_t total = points.size();

    const Partition part = partition(points, blockPoints);
    const size_t blocks = part.start.size() - 1;
    if (blocks <= 1) {
        const std::vector<int32_t>& ids = part.ids;
        std::vector<Vec2> pts(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) pts[i] = points[static_cast<size_t>(ids[i])];
        Sweep sweep(pts, ids.data());
        std::vector<int32_t> tri = sweep.run(false, neighbours);
        for (int32_t& v : tri) v = ids[static_cast<size_t>(v)];
        return tri;
    }

    // Each block on its own, taken by whichever thread is free; its results go to its own slot.
    // The calling thread asks the poll after each block it did; a stop leaves the blocks not
    // yet begun undone.
    std::vector<BlockResult> results(blocks);
    {
        std::atomic<size_t> nextBlock{0}, done{0};
        std::atomic<bool> stopped{false};
        const std::thread::id caller = std::this_thread::get_id();
        splitRanges(blocks, 1, [&](size_t, size_t) {
            for (size_t b; !stopped.load(std::memory_order_relaxed) && (b = nextBlock.fetch_add(1)) < blocks;) {
                const size_t first = part.start[b], last = part.start[b + 1];
                if (first < last)
                    triangulateBlock(points, part.ids.data() + first, last - first, part.clear[b], neighbours != nullptr,
                                     results[b]);
                const size_t finished = done.fetch_add(1) + 1;
                if (poll && std::this_thread::get_id() == caller &&
                    poll(static_cast<double>(finished) / static_cast<double>(blocks)))
                    stopped.store(true);
            }
        });
        if (stopped.load()) return {};
    }

    // The seam's own triangulation, linked.
    std::vector<size_t> seamBefore(blocks + 1, 0), trianglesBefore(blocks + 1, 0);
    for (size_t b = 0; b < blocks; ++b) {
        seamBefore[b + 1] = seamBefore[b] + results[b].seam.size();
        trianglesBefore[b + 1] = trianglesBefore[b] + results[b].triangles.size();
    }
    std::vector<int32_t> seamIds(seamBefore[blocks]);
    std::vector<Vec2> seamPts(seamIds.size());
    for (size_t b = 0; b < blocks; ++b)
        for (size_t k = 0; k < results[b].seam.size(); ++k) {
            seamIds[seamBefore[b] + k] = results[b].seam[k];
            seamPts[seamBefore[b] + k] = points[static_cast<size_t>(results[b].seam[k])];
        }
    Sweep seamSweep(seamPts, seamIds.data());
    const std::vector<int32_t> tri = seamSweep.run(true);
    const std::vector<int32_t> half = seamSweep.takeLinks();
    std::vector<Vec2>().swap(seamPts);
    // Sweep number of each seam point; a point the sweep left out has none.
    std::vector<int32_t> swept(seamIds.size(), kNone);
    for (size_t k = 0; k < seamSweep.order().size(); ++k)
        swept[static_cast<size_t>(seamSweep.order()[k])] = static_cast<int32_t>(k);

    // Walls: the final triangles' outer edges, found in the seam triangulation; the seam triangles
    // beyond them are those not final.
    std::vector<int32_t> outgoing(seamSweep.order().size(), kNone);
    for (size_t e = 0; e < tri.size(); ++e) outgoing[static_cast<size_t>(tri[e])] = static_cast<int32_t>(e);
    std::vector<uint8_t> wall(half.size(), 0), reached(tri.size() / 3, 0);
    std::vector<int32_t> stack;
    // With neighbours: each wall's half-edge on the seam's side, block after block.
    std::vector<size_t> wallsBefore(blocks + 1, 0);
    for (size_t b = 0; b < blocks; ++b) wallsBefore[b + 1] = wallsBefore[b] + results[b].walls.size();
    std::vector<int32_t> wallTwin(neighbours ? wallsBefore[blocks] : 0);
    bool whole = true, consistent = true;
    for (size_t b = 0; b < blocks && consistent; ++b) {
        const int32_t base = static_cast<int32_t>(seamBefore[b]);
        for (size_t k = 0; k < results[b].walls.size(); ++k) {
            const auto& w = results[b].walls[k];
            whole = false;
            const int32_t u = swept[static_cast<size_t>(base + w.first)],
                          v = swept[static_cast<size_t>(base + w.second)];
            const int32_t e = u == kNone || v == kNone ? kNone : findHalfEdge(tri, half, outgoing, u, v);
            if (e == kNone) {
                consistent = false;
                break;
            }
            wall[static_cast<size_t>(e)] = 1;
            const int32_t twin = half[static_cast<size_t>(e)];
            if (neighbours) wallTwin[wallsBefore[b] + k] = twin;
            if (twin != kNone) {
                wall[static_cast<size_t>(twin)] = 1;
                stack.push_back(twin / 3);
            }
        }
    }
    if (!consistent) {
        // Only near-duplicate points the seam dropped can lead here; the whole sweep then decides.
        std::vector<Vec2> pts;
        std::vector<int32_t> rank;
        for (size_t i = 0; i < total; ++i)
            if (finite(points[i])) {
                pts.push_back(points[i]);
                rank.push_back(static_cast<int32_t>(i));
            }
        Sweep sweep(pts, rank.data());
        std::vector<int32_t> all = sweep.run(false, neighbours);
        for (int32_t& v : all) v = rank[static_cast<size_t>(v)];
        return all;
    }
    if (whole) {
        std::fill(reached.begin(), reached.end(), 1);
    } else {
        while (!stack.empty()) {
            const int32_t t = stack.back();
            stack.pop_back();
            if (reached[static_cast<size_t>(t)]) continue;
            reached[static_cast<size_t>(t)] = 1;
            for (int32_t e = 3 * t; e < 3 * t + 3; ++e) {
                const int32_t twin = half[static_cast<size_t>(e)];
                if (!wall[static_cast<size_t>(e)] && twin != kNone && !reached[static_cast<size_t>(twin / 3)])
                    stack.push_back(twin / 3);
            }
        }
    }

    // The final triangles block by block, then the seam's, counter-clockwise.
    size_t seamKept = 0;
    for (uint8_t r : reached) seamKept += r;
    std::vector<int32_t> out(trianglesBefore[blocks] + 3 * seamKept);
    splitRanges(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b) {
            std::copy(results[b].triangles.begin(), results[b].triangles.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(trianglesBefore[b]));
            std::vector<int32_t>().swap(results[b].triangles);
        }
    });
    size_t at = trianglesBefore[blocks];
    const std::vector<int32_t>& seamOrder = seamSweep.order();
    for (size_t t = 0; t < reached.size(); ++t) {
        if (!reached[t]) continue;
        // Clockwise in the sweep: turned on the way out.
        out[at++] = seamIds[static_cast<size_t>(seamOrder[static_cast<size_t>(tri[3 * t])])];
        out[at++] = seamIds[static_cast<size_t>(seamOrder[static_cast<size_t>(tri[3 * t + 2])])];
        out[at++] = seamIds[static_cast<size_t>(seamOrder[static_cast<size_t>(tri[3 * t + 1])])];
    }
    if (neighbours) linkBlocks(results, trianglesBefore, wallsBefore, wallTwin, half, wall, reached, *neighbours);
    return out;
}

} // namespace kz
