#pragma once
// What selecting a drawing changes on the model view, as the frame paints it: the calls of the
// view itself and of the marks on its objects (grips, hover, a command's preview) that a frame
// with the selection draws and the same frame without it does not, and where each of them can
// leave pixels. A stroke reaches past its points by half its pen and, at a join, by the mitre
// of its two sides: w / (2 sin(a / 2)) along the bisector, taken here without the limit an
// engine may or may not keep to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/document/editor/editor.h"
#include "core/geometry/base/fnv_hash.h"
#include "core/paint/null_painter.h"
#include "core/paint/recorded_extents.h"
#include "core/paint/recording_painter.h"
#include "core/paint/stroke_figures.h"

namespace kztest {

// A recording of a whole frame that knows where the model view's calls are: between the view
// cache's begin and end, drawn every frame.
class FrameRecorder : public kz::RecPainter {
public:
    explicit FrameRecorder(kz::Painter& measure) : RecPainter(measure) {}
    bool beginViewCache(uint64_t) override {
        viewFrom = ops().size();
        return false;
    }
    void endViewCache() override { viewTo = ops().size(); }
    size_t viewFrom = 0, viewTo = 0;
};

// One call that leaves pixels, with the pen it was drawn with.
struct DrawnCall {
    kz::RecPainter::Op op;
    double pen = 1;
};

// The mitre tip of the join at `at` for a pen of width w; `at` itself for a side of no length.
inline kz::Vec2 mitreTip(kz::Vec2 prev, kz::Vec2 at, kz::Vec2 next, double w) {
    const double ax = prev.x - at.x, ay = prev.y - at.y, bx = next.x - at.x, by = next.y - at.y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (!(la > 0) || !(lb > 0)) return at;
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    // Half the angle between the sides; the mitre points away from both.
    const double half = 0.5 * std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    double dx = -(ux + vx), dy = -(uy + vy);
    const double l = std::hypot(dx, dy);
    if (!(l > 1e-300)) return at; // straight through: no mitre
    const double reach = w / 2 / std::max(std::sin(half), 1e-300);
    return {at.x + dx / l * reach, at.y + dy / l * reach};
}

// Every point a call can leave pixels at: its points, and a polyline's mitre tips.
inline std::vector<kz::Vec2> reachedPoints(const DrawnCall& c) {
    const kz::RecPainter::Op& op = c.op;
    std::vector<kz::Vec2> out = op.points;
    for (const std::vector<kz::Vec2>& ring : op.rings) out.insert(out.end(), ring.begin(), ring.end());
    if (op.kind == kz::RecPainter::kLine) out = {{op.a, op.b}, {op.c, op.d}};
    if (op.kind == kz::RecPainter::kText || op.kind == kz::RecPainter::kFillRect || op.kind == kz::RecPainter::kImage)
        out = {{op.a, op.b}};
    if (op.kind == kz::RecPainter::kPolyline) {
        const std::vector<kz::Vec2>& p = op.points;
        const size_t n = p.size();
        const bool closed = op.flag && n >= 3;
        for (size_t i = 0; i < n; ++i)
            if (closed || (i > 0 && i + 1 < n))
                out.push_back(mitreTip(p[(i + n - 1) % n], p[i], p[(i + 1) % n], c.pen));
    }
    return out;
}

// The calls of the model view and of the marks on its objects in a frame the editor paints.
inline std::vector<DrawnCall> viewCalls(kz::Editor& ed) {
    kz::NullPainter measure;
    FrameRecorder first(measure), rec(measure);
    ed.paint(first); // a selection made shows its properties from the next frame on
    ed.paint(rec);
    const std::vector<kz::RecPainter::Op>& ops = rec.ops();
    const kz::Box area = ed.drawingArea();
    // The marks are the first part of the overlays: a clip to the drawing area after the view.
    size_t marksFrom = ops.size(), marksTo = ops.size();
    for (size_t i = rec.viewTo; i < ops.size(); ++i)
        if (ops[i].kind == kz::RecPainter::kPushClip && ops[i].a == area.xmin && ops[i].b == area.ymin &&
            ops[i].c == area.xmax - area.xmin && ops[i].d == area.ymax - area.ymin) {
            marksFrom = i;
            for (marksTo = i + 1; marksTo < ops.size() && ops[marksTo].kind != kz::RecPainter::kPopClip;) ++marksTo;
            break;
        }
    std::vector<DrawnCall> out;
    double pen = 1;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == kz::RecPainter::kSetPen) pen = ops[i].a;
        const bool view = (i >= rec.viewFrom && i < rec.viewTo) || (i >= marksFrom && i < marksTo);
        if (view && kz::RecPainter::drawsPixels(ops[i].kind)) out.push_back({ops[i], pen});
    }
    return out;
}

// The calls of `with` that `without` does not draw (as many times as it draws them fewer).
inline std::vector<DrawnCall> addedCalls(const std::vector<DrawnCall>& with, const std::vector<DrawnCall>& without) {
    const auto key = [](const DrawnCall& c) {
        kz::FnvWords h;
        kz::mixRecordedOp(h, c.op);
        h.f64(c.pen);
        return h.value;
    };
    std::map<uint64_t, int> drawn;
    for (const DrawnCall& c : without) ++drawn[key(c)];
    std::vector<DrawnCall> out;
    for (const DrawnCall& c : with)
        if (--drawn[key(c)] < 0) out.push_back(c);
    return out;
}

// How many points the calls reach beyond the screen box from a (top left) to b, grown by each
// call's pen reach and two pixels of smoothing; the first three are reported, after `what`.
inline size_t pointsOffBox(const std::vector<DrawnCall>& calls, kz::Vec2 a, kz::Vec2 b, const std::string& what) {
    size_t off = 0;
    for (const DrawnCall& call : calls) {
        const double m = kz::kJoinReach * call.pen + 2;
        for (kz::Vec2 p : reachedPoints(call))
            if (!(p.x >= a.x - m && p.x <= b.x + m && p.y >= a.y - m && p.y <= b.y + m) && off++ < 3)
                ADD_FAILURE() << what << "a call of kind " << call.op.kind << " reaches " << p.x << ", " << p.y
                              << " off the box " << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
    }
    return off;
}

} // namespace kztest
