/*
 * Traces simple curves into world-space paths and strokes such a path with a repeating dash
 * pattern. traceForLinetype fills the caller's vector, leaving it empty for other entity types,
 * and drawDashed walks the path in world units, converting to screen pixels just before painting,
 * so dashes grow with the zoom. drawDashed needs at least one point, since it starts at path[0];
 * when it returns false, nothing has been painted.
 */
#include <algorithm>
#include <cmath>

#include "core/document/view/draw_entity.h"
#include "core/document/editor/editor.h"
#include "core/document/model/entity_segments.h"
#include "core/geometry/base/geom2d.h"
#include "core/paint/painter.h"
#include "core/document/model/entity.h"

namespace kz {

void traceForLinetype(const Entity& e, double scale, std::vector<Vec2>& out) {
    out.clear();
    switch (e.type) {
    case EntLine:
        for (size_t i = 0; i < e.vertices.size() && i < 2; ++i) out.push_back(e.vertices[i].xy());
        break;
    case EntPolyline:
        for (const Vec3& v : e.vertices) out.push_back(v.xy());
        if (e.closed && !e.vertices.empty()) out.push_back(e.vertices[0].xy());
        break;
    case EntCircle:
    case EntArc: {
        if (e.vertices.empty()) break;
        double start = 0, sweep = kTwoPi;
        if (e.type == EntArc) {
            start = e.angle1;
            sweep = arcSweep(e);
        }
        double raw = e.radius * scale * 0.5;
        // One chord for every two pixels of radius, kept within 24 to 720: radius 100 at scale 2
        // gives 100 chords. The negated test also sends NaN to 24.
        int32_t n = !(raw >= 24) ? 24 : (raw >= 720 ? 720 : int32_t(raw));
        Vec2 c = e.vertices[0].xy();
        out.reserve(size_t(n) + 1);
        for (int32_t i = 0; i <= n; ++i) {
            double a = start + i * sweep / n;
            out.push_back({c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a)});
        }
        break;
    }
    default: break;
    }
}

bool drawDashed(const Editor& ed, Painter& p, const std::vector<Vec2>& path, const std::vector<double>& dashes,
                double patternScale) {
    double pattern = 0;
    for (double d : dashes) pattern += std::fabs(d);
    pattern *= patternScale;
    // An all-zero pattern would never use up any length in the walk below, so it is refused here.
    if (dashes.empty() || !(pattern > 0)) return false;
    double total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += distance(path[i - 1], path[i]);
    if (!(total / pattern <= 20000)) return false;

    thread_local std::vector<Vec2> run;
    run.clear();
    auto flush = [&] {
        if (run.size() >= 2) p.polyline(run, false);
        run.clear();
    };
    size_t k = 0;
    double remaining = 0;
    bool down = false;
    // A dash of 0 is a dot of 0.8 pixel, the first one included.
    auto takeDash = [&](Vec2 at) {
        double d = dashes[k];
        down = d > 0;
        remaining = std::fabs(d) * patternScale;
        if (d == 0) {
            Vec2 s = ed.worldToScreen(at);
            p.line(s.x - 0.4, s.y, s.x + 0.4, s.y);
        }
    };
    takeDash(path[0]);
    for (size_t i = 1; i < path.size(); ++i) {
        Vec2 a = path[i - 1], b = path[i];
        double len = distance(a, b);
        if (!(len > 0)) continue;
        double t = 0;
        while (t < len) {
            // A dash longer than the segment carries its rest into the next one: a dash of 5 over
            // segments of 3 and 4 spends 3, then 2, and reaches the painter as one polyline bent
            // at the corner.
            bool toEnd = remaining >= len - t;
            double step = toEnd ? len - t : remaining;
            Vec2 end = toEnd ? b : a + (b - a) * ((t + step) / len);
            if (down) {
                if (run.empty()) run.push_back(ed.worldToScreen(a + (b - a) * (t / len)));
                run.push_back(ed.worldToScreen(end));
            }
            t = toEnd ? len : t + step;
            remaining -= step;
            if (remaining > 1e-12) continue;
            flush();
            k = (k + 1) % dashes.size();
            takeDash(end);
        }
    }
    // The path can end inside a dash, which is still waiting in run.
    flush();
    return true;
}

} // namespace kz
