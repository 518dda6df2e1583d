// Hatches and multi-polygons on screen: solid fills, patterns clipped to their loops by the
// even-odd rule, a faint fill where the pattern would be too dense to see, and the outline of
// multi-polygons.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/document/editor/editor.h"
#include "core/document/model/document.h"
#include "core/document/model/entity_fields.h"
#include "core/document/model/hatch/hatch_lines.h"
#include "core/document/model/hatch/hatch_outline.h"
#include "core/document/model/hatch/pattern_library.h"
#include "core/document/view/hatch_draw_cache.h"
#include "core/paint/painter.h"
#include "core/paint/stroke_figures.h"

namespace kz {

namespace {

// Below this many pixels between lines a pattern is a blur: a faint fill stands in.
constexpr double kDensePixels = 2.5;

// Screen points closer than this (|dx| + |dy|, pixels) to the previous one of a loop are left out.
constexpr double kSamePixel = 0.25;

// Editor::worldToScreen with the view's anchor and turn worked out once for the many points of a
// hatch: the same arithmetic, point by point.
struct ScreenMap {
    Vec2 anchor, centre;
    double scale, c = 1, s = 0;
    bool turned;
    explicit ScreenMap(const Editor& ed)
        : anchor(ed.worldToScreen(ed.viewCenter)), centre(ed.viewCenter), scale(ed.viewScale),
          turned(!(ed.planRotation == 0)) {
        if (turned) {
            c = std::cos(ed.planRotation);
            s = std::sin(ed.planRotation);
        }
    }
    Vec2 operator()(Vec2 p) const {
        double dx = (p.x - centre.x) * scale, dy = (p.y - centre.y) * scale;
        if (turned) {
            const double rx = dx * c - dy * s, ry = dx * s + dy * c;
            dx = rx;
            dy = ry;
        }
        return {anchor.x + dx, anchor.y - dy};
    }
};

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    void number(double v) {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
};

// (100 - transparency) x 255 / 100 within 25..255; what is no number counts as opaque.
uint32_t fillAlpha(double transparency) {
    const double a = std::isfinite(transparency) ? (100.0 - transparency) * 255.0 / 100.0 : 255.0;
    return uint32_t(std::clamp(a, 25.0, 255.0));
}

uint32_t withAlpha(uint32_t color, uint32_t alpha) { return (color & 0x00FFFFFFu) | (alpha << 24); }

bool inside(const Box& outer, const Box& inner) {
    return inner.xmin >= outer.xmin && inner.ymin >= outer.ymin && inner.xmax <= outer.xmax && inner.ymax <= outer.ymax;
}

Box grown(const Box& b, double f) {
    const double dx = (b.xmax - b.xmin) * f, dy = (b.ymax - b.ymin) * f;
    return {b.xmin - dx, b.ymin - dy, b.xmax + dx, b.ymax + dy};
}

// The outline of what the hatch fills (a multi-polygon's boundary, the highlight of a selected or
// hovered hatch), never its loops one by one: a cut and fill drawn one loop per step is, on the
// screen, a row of slivers and of loops there and back, and a wide pen's mitre at their joins
// reaches far off the line, at a turn back without end (spikes, and a line across the view).
// What is left is broken where a join would still stick out of the line.
void strokeOutline(Painter& p, const Entity& hatch, const ScreenMap& toScreen, uint32_t color, double width) {
    p.setPen(color, width, false);
    std::vector<Vec2> run;
    for (const OutlineRun& outline : hatchOutline(hatch.loops)) {
        run.clear();
        for (Vec2 q : outline.points) run.push_back(toScreen(q));
        strokeInFigures(p, run, outline.closed, kBreakSharp, kSamePixel);
    }
}

// The new frame's budget, and the entries no frame drew since the last one go.
void startFrame(const HatchDrawCache& c, uint64_t frame) {
    if (c.frame == frame) return;
    if (c.frame != UINT64_MAX) {
        if (c.workRanOut && !c.toldRanOut) c.pendingNotice = true;
        if (!c.workRanOut) c.toldRanOut = false;
    }
    c.frame = frame;
    c.work = HatchWork{kFrameHatchWork, false};
    c.workRanOut = false;
    for (auto it = c.entries.begin(); it != c.entries.end();) {
        if (it->second.usedFrame + 1 < frame) {
            c.heldSegments -= it->second.segments.size();
            it = c.entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

uint64_t hatchContentKey(const Entity& h) {
    Fnv f;
    f.bytes(h.text.data(), h.text.size());
    for (double v : {h.height, h.rotation, h.angle1, h.angle2, h.origin.x, h.origin.y}) f.number(v);
    for (const std::vector<Vec2>& loop : h.loops) {
        f.number(double(loop.size()));
        if (!loop.empty()) f.bytes(loop.data(), loop.size() * sizeof(Vec2));
    }
    return f.h;
}

void reportHatchWork(Editor& ed) {
    HatchDrawCache& c = *ed.hatchDraw;
    if (!c.pendingNotice) return;
    c.pendingNotice = false;
    c.toldRanOut = true;
    ed.warn("; Hachuras demais ou padroes densos demais nesta vista: parte dos padroes nao foi desenhada "
             "(aproxime a vista).");
}

void Editor::drawHatch(Painter& p, const Entity& hatch, uint32_t color, double width) const {
    const ScreenMap toScreen(*this);
    if (width >= 3.0) return strokeOutline(p, hatch, toScreen, color, width);
    std::vector<std::vector<Vec2>> rings;
    rings.reserve(hatch.loops.size());
    for (const std::vector<Vec2>& loop : hatch.loops) {
        rings.emplace_back();
        std::vector<Vec2>& ring = rings.back();
        ring.reserve(loop.size());
        // Points that fall within a fraction of a pixel of the last one kept add nothing seen.
        for (Vec2 q : loop) {
            const Vec2 s = toScreen(q);
            if (ring.empty() || std::fabs(s.x - ring.back().x) + std::fabs(s.y - ring.back().y) >= kSamePixel)
                ring.push_back(s);
        }
    }
    const uint32_t alpha = fillAlpha(hatchTransparency(hatch));
    const uint32_t fill = withAlpha(color, alpha);
    if (isSolidHatch(hatch)) {
        p.fillPolygonWithHoles(rings, fill);
    } else {
        const std::vector<PatLine> families = hatchLines(hatch, &doc);
        if (minPatternSpacing(families) * viewScale < kDensePixels) {
            p.fillPolygonWithHoles(rings, withAlpha(color, uint32_t(alpha * 0.35)));
        } else {
            const HatchDrawCache& c = *hatchDraw;
            startFrame(c, frameState.counter);
            const Box view = viewRect();
            const uint64_t key = hatchContentKey(hatch) ^ (patternRevision(&doc, hatchPattern(hatch)) * 0x9E3779B97F4A7C15ull);
            auto it = c.entries.find(key);
            if (it == c.entries.end() || it->second.scale != viewScale || !inside(it->second.window, view)) {
                if (it != c.entries.end()) c.heldSegments -= it->second.segments.size();
                HatchDrawCache::Entry fresh;
                fresh.window = grown(view, 0.25);
                fresh.scale = viewScale;
                hatchSegmentsIn(families, hatch.loops, hatch.origin, &fresh.window, kScreenHatchSegments, &c.work,
                                fresh.segments);
                if (c.work.exhausted) c.workRanOut = true;
                if (c.heldSegments + fresh.segments.size() > kHatchCacheSegments) {
                    c.entries.clear();
                    c.heldSegments = 0;
                }
                c.heldSegments += fresh.segments.size();
                it = c.entries.insert_or_assign(key, std::move(fresh)).first;
                // What ran out of work is tried again whole on a later frame.
                if (c.work.exhausted) it->second.scale = -1;
            }
            it->second.usedFrame = frameState.counter;
            // Where the frame's work ran out the area still shows, as it does when too dense.
            if (it->second.scale < 0) p.fillPolygonWithHoles(rings, withAlpha(color, uint32_t(alpha * 0.35)));
            p.setPen(fill, std::max(0.9 * width, 1.0), false);
            for (const HatchSeg& s : it->second.segments) {
                if (std::max(s.a.x, s.b.x) < view.xmin || std::min(s.a.x, s.b.x) > view.xmax ||
                    std::max(s.a.y, s.b.y) < view.ymin || std::min(s.a.y, s.b.y) > view.ymax)
                    continue;
                const Vec2 a = toScreen(s.a), b = toScreen(s.b);
                if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 0.6) p.fillRect(a.x - 0.75, a.y - 0.75, 1.5, 1.5, fill);
                else p.line(a.x, a.y, b.x, b.y);
            }
        }
    }
    if (hatchIsMultiPolygon(hatch)) strokeOutline(p, hatch, toScreen, color, width);
}

} // namespace kz
