/*
 * Keeps drawing calls in a recording until their charged bytes pass a budget, then moves over to a
 * real painter for good. Drawing and state calls other than clear go through to(), which charges
 * them and picks the receiver. The call that passes the budget is not recorded: the earlier ones
 * are replayed first and it follows on the target, so the order holds.
 */
#include "core/paint/bounded_recording.h"

namespace kz {

namespace {

// A flat charge for each call, so that many small calls without points or text also use up the
// budget.
constexpr size_t kCallBytes = sizeof(RecPainter::Op);

size_t ringBytes(const std::vector<std::vector<Vec2>>& rings) {
    size_t n = 0;
    for (const std::vector<Vec2>& ring : rings) n += sizeof(ring) + ring.size() * sizeof(Vec2);
    return n;
}

} // namespace

// Reaching the budget exactly still records: with 1000 allowed and 900 used, a call of 100 is kept
// and one of 120 spills. The flag is set before asking for the target, so a null answer is not
// asked for again and later calls are dropped.
Painter* BoundedRecorder::to(size_t bytes) {
    if (spilled_) return target_;
    used_ += kCallBytes + bytes;
    if (used_ <= budget_) return &rec_;
    spilled_ = true;
    target_ = open_ ? open_() : nullptr;
    if (target_) {
        rec_.replay(*target_);
        // The replay leaves the texts of the drawing off; the call that spilled may be one.
        if (rec_.placedTexts()) target_->setPlacedTexts(true);
    }
    return target_;
}

// While recording, a clear is neither kept nor charged; it reaches only a target already in use.
void BoundedRecorder::clear(uint32_t color) {
    if (spilled_ && target_) target_->clear(color);
}

void BoundedRecorder::setPen(uint32_t color, double width, bool dashed) {
    if (Painter* p = to(0)) p->setPen(color, width, dashed);
}

void BoundedRecorder::line(double x1, double y1, double x2, double y2) {
    if (Painter* p = to(0)) p->line(x1, y1, x2, y2);
}

void BoundedRecorder::polyline(const std::vector<Vec2>& points, bool closed) {
    if (Painter* p = to(points.size() * sizeof(Vec2))) p->polyline(points, closed);
}

void BoundedRecorder::fillRect(double x, double y, double w, double h, uint32_t color) {
    if (Painter* p = to(0)) p->fillRect(x, y, w, h, color);
}

void BoundedRecorder::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    if (Painter* p = to(points.size() * sizeof(Vec2))) p->fillPolygon(points, color);
}

void BoundedRecorder::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    if (Painter* p = to(text.size())) p->text(x, y, text, size, angle, color);
}

double BoundedRecorder::textWidth(const std::string& text, double size) {
    // Past the budget the target holds the weight the replay and the later calls set.
    return spilled_ && target_ ? target_->textWidth(text, size) : rec_.textWidth(text, size);
}

void BoundedRecorder::setBold(bool bold) {
    if (Painter* p = to(0)) p->setBold(bold);
}

void BoundedRecorder::setPlacedTexts(bool on) {
    if (Painter* p = to(0)) p->setPlacedTexts(on);
}

void BoundedRecorder::pushClip(double x, double y, double w, double h) {
    if (Painter* p = to(0)) p->pushClip(x, y, w, h);
}

void BoundedRecorder::popClip() {
    if (Painter* p = to(0)) p->popClip();
}

bool BoundedRecorder::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    // Multiplied as size_t, since the product could overflow an int; sizes of zero or less charge
    // no pixels instead of wrapping to a huge count.
    const size_t bytes = width > 0 && height > 0 ? size_t(width) * size_t(height) * sizeof(uint32_t) : 0;
    Painter* p = to(bytes);
    // With no painter to draw on, the image is reported as drawn, so the caller sees no failure.
    return p ? p->image(pixels, width, height, x, y, w, h) : true;
}

void BoundedRecorder::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    if (Painter* p = to(ringBytes(rings))) p->fillPolygonWithHoles(rings, color);
}

void BoundedRecorder::setAntialias(bool on) {
    if (Painter* p = to(0)) p->setAntialias(on);
}

void BoundedRecorder::segments(const std::vector<Vec2>& ends) {
    if (Painter* p = to(ends.size() * sizeof(Vec2))) p->segments(ends);
}

} // namespace kz
