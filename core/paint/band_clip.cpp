#include "core/paint/band_clip.h"

namespace kz {

namespace {

// Keeps the part of the ring on the inner side of one band edge: side(p) >= 0 is inside,
// and the crossing of an edge is found at the parameter where side is 0.
template <class Side> void clipAgainst(const std::vector<Vec2>& in, std::vector<Vec2>& out, Side side) {
    out.clear();
    if (in.empty()) return;
    Vec2 prev = in.back();
    double sPrev = side(prev);
    for (const Vec2& cur : in) {
        const double sCur = side(cur);
        if ((sCur >= 0) != (sPrev >= 0)) {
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
    clipAgainst(a, b, [&](Vec2 p) { return p.x - left; });
    clipAgainst(b, a, [&](Vec2 p) { return right - p.x; });
    clipAgainst(a, b, [&](Vec2 p) { return p.y - top; });
    clipAgainst(b, a, [&](Vec2 p) { return bottom - p.y; });
    if (a.size() < 3) a.clear();
    return a;
}

} // namespace kz
