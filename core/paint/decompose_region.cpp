#include "core/paint/decompose_region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kz {

namespace {

// A non-horizontal ring edge, top end first: x(y) = x0 + (y - y0) * dxdy.
struct Edge {
    double y0, y1, x0, dxdy;
    double xAt(double y) const { return x0 + (y - y0) * dxdy; }
};

struct Crossing {
    double xa, xb; // x at the top and bottom of the band being cut
    int32_t edge;
};

constexpr double kFlat = 1e-12;

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Pairs the edges of one band in which no two edges cross: sorted left to right, the even-odd
// rule fills between the first and second, the third and fourth, and so on.
void emitBand(const std::vector<Edge>& edges, const std::vector<int32_t>& active, double ya, double yb,
              std::vector<Crossing>& work, std::vector<RegionPiece>& out) {
    if (!(yb > ya)) return;
    work.clear();
    for (int32_t e : active) work.push_back({edges[e].xAt(ya), edges[e].xAt(yb), e});
    std::sort(work.begin(), work.end(), [](const Crossing& a, const Crossing& b) { return a.xa + a.xb < b.xa + b.xb; });
    for (size_t i = 0; i + 1 < work.size(); i += 2) {
        const Crossing& l = work[i];
        const Crossing& r = work[i + 1];
        if (r.xa - l.xa <= 0 && r.xb - l.xb <= 0) continue;
        out.push_back({Vec2{l.xa, ya}, Vec2{r.xa, ya}, Vec2{r.xb, yb}, Vec2{l.xb, yb}});
    }
}

} // namespace

std::vector<RegionPiece> decomposeRegion(const std::vector<std::vector<Vec2>>& rings) {
    std::vector<Edge> edges;
    std::vector<double> ys;
    std::vector<Vec2> ring;
    for (const std::vector<Vec2>& given : rings) {
        ring.clear();
        for (Vec2 p : given)
            if (finite(p)) ring.push_back(p);
        if (ring.size() < 3) continue;
        for (size_t i = 0; i < ring.size(); ++i) {
            Vec2 a = ring[i];
            Vec2 b = ring[(i + 1) % ring.size()];
            // Edges flatter than this bound bands but never cross one.
            if (std::fabs(a.y - b.y) < kFlat) continue;
            if (a.y > b.y) std::swap(a, b);
            edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)});
            ys.push_back(a.y);
            ys.push_back(b.y);
        }
    }
    std::vector<RegionPiece> out;
    if (edges.empty()) return out;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::sort(ys.begin(), ys.end());
    // Levels closer than kFlat are one band edge.
    ys.erase(std::unique(ys.begin(), ys.end(), [](double a, double b) { return b - a < kFlat; }), ys.end());

    std::vector<int32_t> active;
    std::vector<Crossing> work;
    std::vector<double> cuts;
    size_t next = 0;
    for (size_t band = 0; band + 1 < ys.size(); ++band) {
        const double ya = ys[band], yb = ys[band + 1], mid = (ya + yb) / 2;
        // Every edge end is a band boundary (within kFlat), so an edge that spans the band's
        // middle spans the whole band.
        active.erase(std::remove_if(active.begin(), active.end(), [&](int32_t e) { return edges[e].y1 <= mid; }),
                     active.end());
        while (next < edges.size() && edges[next].y0 <= mid) active.push_back(int32_t(next++));
        if (active.size() < 2) continue;

        // Edges that swap places inside the band cross there: cut the band at those heights.
        work.clear();
        for (int32_t e : active) work.push_back({edges[e].xAt(ya), edges[e].xAt(yb), e});
        std::sort(work.begin(), work.end(),
                  [](const Crossing& a, const Crossing& b) { return a.xa < b.xa || (a.xa == b.xa && a.xb < b.xb); });
        bool crossed = false;
        for (size_t i = 0; i + 1 < work.size() && !crossed; ++i) crossed = work[i].xb > work[i + 1].xb;
        if (!crossed) {
            emitBand(edges, active, ya, yb, work, out);
            continue;
        }
        cuts.clear();
        for (size_t i = 0; i < work.size(); ++i)
            for (size_t j = i + 1; j < work.size(); ++j) {
                const double di = work[i].xb - work[i].xa, dj = work[j].xb - work[j].xa;
                if (!(work[i].xb > work[j].xb) || di == dj) continue;
                const double t = (work[j].xa - work[i].xa) / (di - dj);
                const double y = ya + t * (yb - ya);
                if (y > ya && y < yb) cuts.push_back(y);
            }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        double top = ya;
        for (double c : cuts) {
            emitBand(edges, active, top, c, work, out);
            top = c;
        }
        emitBand(edges, active, top, yb, work, out);
    }
    return out;
}

} // namespace kz
