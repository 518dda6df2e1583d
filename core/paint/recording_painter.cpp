/*
 * Turns painter calls into a list of ops that can be sent to another painter later, in the same
 * order. The fields a to d, flag and points mean something different for each kind, so a recording
 * method and its case in replayOp must agree on them. Widths cannot wait for the replay and are
 * answered at once, from the text metrics or from the measuring painter. Large images may share
 * pixel blocks that outlive one recording.
 */
#include "core/paint/recording_painter.h"

#include "core/document/text/text_metrics.h"

#include <cstddef>

namespace kz {

void RecPainter::setPen(uint32_t color, double width, bool dashed) {
    Op op;
    op.kind = kSetPen;
    op.color = color;
    op.a = width;
    op.flag = dashed;
    add(std::move(op));
}

void RecPainter::line(double x1, double y1, double x2, double y2) {
    Op op;
    op.kind = kLine;
    op.a = x1;
    op.b = y1;
    op.c = x2;
    op.d = y2;
    add(std::move(op));
}

void RecPainter::polyline(const std::vector<Vec2>& points, bool closed) {
    Op op;
    op.kind = kPolyline;
    // Copied, so the caller may change or free its points before the replay.
    op.points = points;
    op.flag = closed;
    add(std::move(op));
}

void RecPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    Op op;
    op.kind = kFillRect;
    op.a = x;
    op.b = y;
    op.c = w;
    op.d = h;
    op.color = color;
    add(std::move(op));
}

void RecPainter::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    Op op;
    op.kind = kFillPolygon;
    op.points = points;
    op.color = color;
    add(std::move(op));
}

void RecPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    Op op;
    op.kind = kText;
    op.a = x;
    op.b = y;
    op.c = size;
    op.d = angle;
    op.text = text;
    op.color = color;
    // Kept with each text, because switching placed texts on or off records no op of its own.
    op.flag = placed_;
    add(std::move(op));
}

// The measuring painter is made bold for this one call and then put back to regular, the weight
// the other branch relies on when it measures without setting any.
double RecPainter::textWidth(const std::string& text, double size) {
    if (placed_) return textAdvance(text, size, bold_);
    if (!bold_) return measure_.textWidth(text, size);
    measure_.setBold(true);
    const double width = measure_.textWidth(text, size);
    measure_.setBold(false);
    return width;
}

void RecPainter::setBold(bool bold) {
    // Remembered as well as recorded: textWidth needs the weight now, the target only at replay.
    bold_ = bold;
    Op op;
    op.kind = kSetBold;
    op.flag = bold;
    add(std::move(op));
}

void RecPainter::setPlacedTexts(bool on) { placed_ = on; }

void RecPainter::pushClip(double x, double y, double w, double h) {
    Op op;
    op.kind = kPushClip;
    op.a = x;
    op.b = y;
    op.c = w;
    op.d = h;
    add(std::move(op));
}

void RecPainter::popClip() {
    Op op;
    op.kind = kPopClip;
    add(std::move(op));
}

namespace {

// Images of at least this many pixels go into kept blocks, at most this many blocks kept: the
// model view records its elevation map and its points, each the size of the view.
constexpr size_t kKeptImagePixels = size_t(1) << 16;
constexpr size_t kKeptImageBlocks = 4;

// Returns a shared copy of the pixels. Without a kept list, or below 65536 pixels (256 by 256), it
// is a fresh block owned by the recording alone. Otherwise a kept block is refilled if nothing
// else holds it; refilling one that an op still points to would change an image waiting to be
// replayed.
std::shared_ptr<const std::vector<uint32_t>> imageBlock(RecordedImageBlocks* kept, const uint32_t* pixels,
                                                        size_t count) {
    if (!kept || count < kKeptImagePixels) return std::make_shared<const std::vector<uint32_t>>(pixels, pixels + count);
    std::shared_ptr<std::vector<uint32_t>>* tooSmall = nullptr;
    for (std::shared_ptr<std::vector<uint32_t>>& block : kept->blocks) {
        // Held by the kept list alone: no recording reads it any longer.
        if (block.use_count() != 1) continue;
        // Capacity counts, not the present size: a block that once held 100000 pixels takes 70000
        // without allocating, and can take 100000 again later.
        if (block->capacity() >= count) {
            block->assign(pixels, pixels + count);
            ++kept->reused;
            return block;
        }
        if (!tooSmall) tooSmall = &block;
    }
    auto block = std::make_shared<std::vector<uint32_t>>(pixels, pixels + count);
    // With every place taken, a free block too small for this image (the window was smaller
    // then) gives its place up: the images of a grown window are kept from then on.
    if (kept->blocks.size() < kKeptImageBlocks) kept->blocks.push_back(block);
    else if (tooSmall) *tooSmall = block;
    // Handed out even when no place was found for it; it is then freed with the last op that holds
    // it.
    return block;
}

} // namespace

bool RecPainter::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    // A negative size would turn into a huge copy; there is simply nothing to draw.
    if (!pixels || width <= 0 || height <= 0) return true;
    Op op;
    op.kind = kImage;
    // Widened before multiplying: 50000 by 50000 pixels would overflow an int.
    op.pixels = imageBlock(blocks_, pixels, size_t(width) * size_t(height));
    op.pixelWidth = width;
    op.pixelHeight = height;
    op.a = x;
    op.b = y;
    op.c = w;
    op.d = h;
    add(std::move(op));
    return true;
}

void RecPainter::setAntialias(bool on) {
    Op op;
    op.kind = kSetAntialias;
    op.flag = on;
    add(std::move(op));
}

// Without wholeCalls_ the base class splits the shape, and its setAntialias and fillPolygon calls
// come back to this recorder as separate ops. With it the rings stay together and the target fills
// them in its own way at replay.
void RecPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    if (!wholeCalls_) {
        Painter::fillPolygonWithHoles(rings, color);
        return;
    }
    Op op;
    op.kind = kFillPolygonWithHoles;
    op.rings = rings;
    op.color = color;
    add(std::move(op));
}

// The same choice for lines: 5 points become two line ops through the base class, or one op that
// keeps all 5 points.
void RecPainter::segments(const std::vector<Vec2>& ends) {
    if (!wholeCalls_) {
        Painter::segments(ends);
        return;
    }
    Op op;
    op.kind = kSegments;
    op.points = ends;
    add(std::move(op));
}

void RecPainter::replay(Painter& target) const {
    for (const Op& op : ops_) replayOp(op, target);
}

// Needs no recorder, so replayWithin can send single ops. A placed text goes through placedText,
// which leaves the target's placed texts switched off afterwards.
void RecPainter::replayOp(const Op& op, Painter& target) {
    switch (op.kind) {
    case kSetPen: target.setPen(op.color, op.a, op.flag); break;
    case kLine: target.line(op.a, op.b, op.c, op.d); break;
    case kPolyline: target.polyline(op.points, op.flag); break;
    case kFillRect: target.fillRect(op.a, op.b, op.c, op.d, op.color); break;
    case kFillPolygon: target.fillPolygon(op.points, op.color); break;
    case kText:
        if (op.flag) placedText(target, op.a, op.b, op.text, op.c, op.d, op.color);
        else target.text(op.a, op.b, op.text, op.c, op.d, op.color);
        break;
    case kSetBold: target.setBold(op.flag); break;
    case kPushClip: target.pushClip(op.a, op.b, op.c, op.d); break;
    case kPopClip: target.popClip(); break;
    case kImage:
        if (op.pixels) target.image(op.pixels->data(), op.pixelWidth, op.pixelHeight, op.a, op.b, op.c, op.d);
        break;
    case kSetAntialias: target.setAntialias(op.flag); break;
    case kSegments: target.segments(op.points); break;
    case kFillPolygonWithHoles: target.fillPolygonWithHoles(op.rings, op.color); break;
    default: break;
    }
}

} // namespace kz
