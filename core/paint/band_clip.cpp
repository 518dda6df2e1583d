/*
 * Cuts filled rings and stroked polylines to the band around the target. A ring goes through four
 * cuts, one for each edge, every cut working on the result of the one before; a polyline is taken
 * side by side and gathered into runs. A point that is not finite empties a whole ring, but costs
 * a polyline only the sides that touch it.
 */
#include "core/paint/band_clip.h"

namespace kz {

namespace {

// Keeps the part of the ring on the inner side of one band edge: side(p) >= 0 is inside,
// and the crossing of an edge is found at the parameter where side is 0.
template <class Side> void clipAgainst(const std::vector<Vec2>& in, std::vector<Vec2>& out, Side side) {
    out.clear();
    if (in.empty()) return;
    // Starting from the last point makes the closing side get cut like the others.
    Vec2 prev = in.back();
    double sPrev = side(prev);
    for (const Vec2& cur : in) {
        const double sCur = side(cur);
        if ((sCur >= 0) != (sPrev >= 0)) {
            // The signs differ here, so the divisor cannot be zero: sides of -2 and 6 give t = -2
            // / -8 = 0.25.
            const double t = sPrev / (sPrev - sCur);
            out.push_back(prev + (cur - prev) * t);
        }
        if (sCur >= 0) out.push_back(cur);
        prev = cur;
        sPrev = sCur;
    }
}

} // namespace

std::vector<Vec2> clipRingToBand(const std::vector<Vec2>& ring, double width, double height) {
    for (const Vec2& p : ring)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    const double left = -kLineBand, top = -kLineBand, right = width + kLineBand, bottom = height + kLineBand;
    std::vector<Vec2> a = ring, b;
    b.reserve(ring.size() + 8);
    // The buffers swap roles because the output is cleared before the input is read; after an even
    // number of cuts the result is in a.
    clipAgainst(a, b, [&](Vec2 p) { return p.x - left; });
    clipAgainst(b, a, [&](Vec2 p) { return right - p.x; });
    clipAgainst(a, b, [&](Vec2 p) { return p.y - top; });
    clipAgainst(b, a, [&](Vec2 p) { return bottom - p.y; });
    if (a.size() < 3) a.clear();
    return a;
}

std::vector<std::vector<Vec2>> polylineInBand(const std::vector<Vec2>& points, bool closed, double width,
                                              double height) {
    std::vector<std::vector<Vec2>> runs;
    std::vector<Vec2> run;
    auto end = [&] {
        if (run.size() >= 2) runs.push_back(std::move(run));
        run.clear();
    };
    const size_t n = points.size();
    // A closed polyline of two points counts one side, not the same side twice.
    const size_t sides = n < 2 ? 0 : (closed && n >= 3 ? n : n - 1);
    for (size_t i = 0; i < sides; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const bool aIn = insideLineBand(a.x, a.y, width, height), bIn = insideLineBand(b.x, b.y, width, height);
        if (aIn && bIn) {
            // An end inside the band was the last side's end, kept as it was.
            if (run.empty()) run.push_back(a);
            run.push_back(b);
            continue;
        }
        double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
        if (!clipSegment(x1, y1, x2, y2, width, height)) {
            end();
            continue;
        }
        if (aIn) {
            if (run.empty()) run.push_back(a);
            run.push_back({x2, y2});
            end();
        } else {
            // The side starts outside, so it cannot continue the run before it. If it also ends
            // outside, it forms a run of its own.
            end();
            run.push_back({x1, y1});
            run.push_back(bIn ? b : Vec2{x2, y2});
            if (!bIn) end();
        }
    }
    end();
    return runs;
}

} // namespace kz
