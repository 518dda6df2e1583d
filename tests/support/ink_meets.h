#pragma once
// Whether what an entity draws meets a box, worked out apart from the program's own boxes: for the
// tests of what the program places by itself off what is drawn.
#include <algorithm>
#include <vector>

#include "core/document/model/document.h"
#include "core/document/model/entity_segments.h"
#include "core/document/model/text_place.h"

namespace kztest {

// True when segment ab meets box (its ends or a crossing inside it; touching counts): Liang-Barsky.
inline bool segmentMeets(kz::Vec2 a, kz::Vec2 b, const kz::Box& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.xmin, box.xmax - a.x, a.y - box.ymin, box.ymax - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

// A text its rectangle, a hatch its loops' area, a point its place, anything else its lines.
inline bool entityMeets(const kz::Entity& e, const kz::Box& box) {
    if (e.type == kz::EntText) return kz::textExtents(e).intersects(box);
    if (e.type == kz::EntHatch) {
        for (const std::vector<kz::Vec2>& loop : e.loops) {
            kz::Box b;
            for (kz::Vec2 p : loop) b.add(p);
            if (b.intersects(box)) return true;
        }
        return false;
    }
    if (e.type == kz::EntPoint) return !e.vertices.empty() && box.contains(e.vertices[0].xy());
    for (const kz::Segment& s : kz::entitySegments(e))
        if (segmentMeets(s.a, s.b, box)) return true;
    return false;
}

} // namespace kztest
