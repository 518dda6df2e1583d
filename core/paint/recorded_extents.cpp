/*
 * Walks a recording in order, carrying the pen width, weight and clip in force, and works out for
 * each call the box its pixels can fall in. Boxes and ops share their index, so replayWithin needs
 * the boxes that recordedExtents made from the same list; it tests them to drop drawing calls that
 * miss a rectangle. Stamping is separate and hashes the contents of the ops, so equal calls
 * recorded in different frames get equal stamps.
 */
#include "core/paint/recorded_extents.h"

#include "core/document/text/text_metrics.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/base/fnv_hash.h"
#include "core/paint/stroke_figures.h"

namespace kz {

namespace {

constexpr double kSmoothing = 2.0;

// An empty box comes back as it is, so a call without points stays marked as drawing nothing.
Box grown(Box b, double d) {
    if (!b.valid()) return b;
    b.xmin -= d;
    b.ymin -= d;
    b.xmax += d;
    b.ymax += d;
    return b;
}

// A box that misses the clip becomes the empty Box{}: x from 0 to 10 against a clip from 20 to 30
// gives xmin 20 and xmax 10, which is not valid.
Box cut(const Box& b, const Box& clip, bool clipped) {
    if (!clipped || !b.valid()) return b;
    Box r{std::max(b.xmin, clip.xmin), std::max(b.ymin, clip.ymin), std::min(b.xmax, clip.xmax),
          std::min(b.ymax, clip.ymax)};
    return r.valid() ? r : Box{};
}

Box pointsBox(const std::vector<Vec2>& points) {
    Box b;
    for (const Vec2& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) b.add(p);
    return b;
}

} // namespace

void recordedExtents(const std::vector<RecPainter::Op>& ops, Painter& measure, std::vector<Box>& boxes) {
    boxes.assign(ops.size(), Box{});
    double pen = 1;
    bool bold = false, clipped = false;
    Box clip;
    for (size_t i = 0; i < ops.size(); ++i) {
        const RecPainter::Op& op = ops[i];
        Box b;
        switch (op.kind) {
        case RecPainter::kSetPen: pen = std::fabs(op.a); break;
        case RecPainter::kSetBold: bold = op.flag; break;
        case RecPainter::kPushClip:
            clipped = true;
            clip = Box{op.a, op.b, op.a + std::max(0.0, op.c), op.b + std::max(0.0, op.d)};
            break;
        case RecPainter::kPopClip: clipped = false; break;
        case RecPainter::kLine:
            b.add(Vec2{op.a, op.b});
            b.add(Vec2{op.c, op.d});
            b = grown(b, kJoinReach * pen + kSmoothing);
            break;
        case RecPainter::kPolyline:
        case RecPainter::kSegments: b = grown(pointsBox(op.points), kJoinReach * pen + kSmoothing); break;
        case RecPainter::kFillPolygon: b = grown(pointsBox(op.points), kSmoothing); break;
        case RecPainter::kFillPolygonWithHoles:
            for (const std::vector<Vec2>& ring : op.rings) b.add(pointsBox(ring));
            b = grown(b, kSmoothing);
            break;
        case RecPainter::kFillRect:
        case RecPainter::kImage: {
            // Width and height may be negative: a = 10 with c = -4 spans 6 to 10.
            const double x0 = std::min(op.a, op.a + op.c), x1 = std::max(op.a, op.a + op.c);
            const double y0 = std::min(op.b, op.b + op.d), y1 = std::max(op.b, op.b + op.d);
            b = grown(Box{x0, y0, x1, y1}, kSmoothing);
            break;
        }
        case RecPainter::kText: {
            if (op.text.empty()) break;
            measure.setBold(bold);
            const double size = std::fabs(op.c);
            // Measured the way the call is drawn: placed text by textAdvance, other text by the
            // painter in the weight just set. With size 12 and a width of 40 the advance is 43,
            // and level text reaches from x - 3 to x + 43 and from y - 15 to y + 6 before
            // smoothing.
            const double advance =
                (op.flag ? textAdvance(op.text, op.c, bold) : measure.textWidth(op.text, op.c)) + 0.25 * size;
            if (std::fabs(op.d) > 1e-9) {
                // The level box's farthest corner from the anchor is its top right one, so a
                // square of that reach holds the text at every angle.
                const double reach = std::hypot(advance, 1.25 * size);
                b = Box{op.a - reach, op.b - reach, op.a + reach, op.b + reach};
            } else {
                b = Box{op.a - 0.25 * size, op.b - 1.25 * size, op.a + advance, op.b + 0.5 * size};
            }
            b = grown(b, kSmoothing);
            break;
        }
        default: break;
        }
        if (!b.valid()) continue;
        // A call whose reach cannot be told may touch any pixel.
        if (!(std::isfinite(b.xmin) && std::isfinite(b.xmax) && std::isfinite(b.ymin) && std::isfinite(b.ymax)))
            b = Box{-1e9, -1e9, 1e9, 1e9};
        boxes[i] = cut(b, clip, clipped);
    }
    if (bold) measure.setBold(false);
}

void mixRecordedOp(FnvWords& h, const RecPainter::Op& op) {
    h.i64(op.kind);
    h.f64(op.a);
    h.f64(op.b);
    h.f64(op.c);
    h.f64(op.d);
    h.u64(op.color);
    h.u64(op.flag);
    h.u64(op.points.size());
    for (const Vec2& p : op.points) {
        h.f64(p.x);
        h.f64(p.y);
    }
    h.u64(op.rings.size());
    for (const std::vector<Vec2>& ring : op.rings) {
        // The count goes in before the points, so that rings of 3 and 5 points do not mix the same
        // as two rings of 4.
        h.u64(ring.size());
        for (const Vec2& p : ring) {
            h.f64(p.x);
            h.f64(p.y);
        }
    }
    if (!op.text.empty()) h.str(op.text);
    if (op.pixels) {
        h.i64(op.pixelWidth);
        h.i64(op.pixelHeight);
        const std::vector<uint32_t>& px = *op.pixels;
        size_t k = 0;
        for (; k + 1 < px.size(); k += 2) h.u64(uint64_t(px[k]) | uint64_t(px[k + 1]) << 32);
        if (k < px.size()) h.u64(px[k]);
    }
}

uint64_t recordedStamp(const std::vector<RecPainter::Op>& ops, size_t from, size_t to) {
    FnvWords h;
    to = std::min(to, ops.size());
    for (size_t i = from; i < to; ++i) {
        mixRecordedOp(h, ops[i]);
    }
    return h.value;
}

void replayWithin(const std::vector<RecPainter::Op>& ops, const std::vector<Box>& boxes, size_t from, size_t to,
                  const Box& within, Painter& target) {
    to = std::min({to, ops.size(), boxes.size()});
    for (size_t i = from; i < to; ++i) {
        const RecPainter::Op& op = ops[i];
        // State calls pass whatever the rectangle, since a later call inside it may depend on
        // their pen or clip.
        if (RecPainter::drawsPixels(op.kind) && (!boxes[i].valid() || !boxes[i].intersects(within))) continue;
        RecPainter::replayOp(op, target);
    }
}

} // namespace kz
