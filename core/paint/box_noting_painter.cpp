/*
 * Passes drawing calls on to another painter and collects the boxes they cover in a list owned by
 * the caller. Lines and turned texts are split into pieces, fills and images give one box, and all
 * of them end in note(), which applies the pause and the clip. The target and the list are held by
 * reference, so both must outlive this painter.
 */
#include "core/paint/box_noting_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/geometry/base/free_place.h"

namespace kz {

namespace {

// The box of a rectangle given by a corner and a signed width and height.
Box rectBox(double x, double y, double w, double h) {
    // A negative size extends to the other side: x = 10 with w = -4 covers 6 to 10.
    return {std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

} // namespace

void BoxNotingPainter::note(const Box& b) {
    if (paused_ || !b.valid() || !std::isfinite(b.xmin) || !std::isfinite(b.ymin) || !std::isfinite(b.xmax) ||
        !std::isfinite(b.ymax))
        return;
    if (!clipped_) {
        boxes_.push_back(b);
        return;
    }
    const Box cut{std::max(b.xmin, clip_.xmin), std::max(b.ymin, clip_.ymin), std::min(b.xmax, clip_.xmax),
                  std::min(b.ymax, clip_.ymax)};
    // A box wholly outside the clip ends up with its minimum past its maximum and is dropped: 120
    // to 150 against a clip of 0 to 100 becomes 120 to 100.
    if (cut.valid()) boxes_.push_back(cut);
}

void BoxNotingPainter::noteSegment(Vec2 a, Vec2 b) {
    if (paused_) return;
    // Kept between calls to spare an allocation for each segment, so it must be emptied before
    // use.
    thread_local std::vector<Box> pieces;
    pieces.clear();
    segmentBoxes(a, b, piece_, pieces);
    for (const Box& box : pieces) note(box);
}

void BoxNotingPainter::line(double x1, double y1, double x2, double y2) {
    noteSegment({x1, y1}, {x2, y2});
    target_.line(x1, y1, x2, y2);
}

void BoxNotingPainter::segments(const std::vector<Vec2>& ends) {
    for (size_t i = 0; i + 1 < ends.size(); i += 2) noteSegment(ends[i], ends[i + 1]);
    target_.segments(ends);
}

void BoxNotingPainter::polyline(const std::vector<Vec2>& points, bool closed) {
    for (size_t i = 1; i < points.size(); ++i) noteSegment(points[i - 1], points[i]);
    if (closed && points.size() >= 3) noteSegment(points.back(), points.front());
    // A lone point has no sides, so it is noted as a segment of no length.
    if (points.size() == 1) noteSegment(points[0], points[0]);
    target_.polyline(points, closed);
}

void BoxNotingPainter::fillRect(double x, double y, double w, double h, uint32_t color) {
    note(rectBox(x, y, w, h));
    target_.fillRect(x, y, w, h, color);
}

void BoxNotingPainter::fillPolygon(const std::vector<Vec2>& points, uint32_t color) {
    Box b;
    for (Vec2 p : points) b.add(p);
    note(b);
    target_.fillPolygon(points, color);
}

void BoxNotingPainter::text(double x, double y, const std::string& text, double size, double angle, uint32_t color) {
    // Checking the pause here as well as in note() spares measuring a text that would not be
    // noted.
    if (!paused_ && !text.empty() && size > 0) {
        thread_local std::vector<Box> pieces;
        pieces.clear();
        textNoteBoxes(x, y, target_.textWidth(text, size), size, angle, pieces);
        for (const Box& b : pieces) note(b);
    }
    target_.text(x, y, text, size, angle, color);
}

void textNoteBoxes(double x, double y, double width, double size, double angle, std::vector<Box>& out) {
    // Along the baseline and up from it on a y-down device, turned counter-clockwise; a straight
    // text is one box, a turned one pieces of an em along itself.
    const Vec2 along{std::cos(angle), -std::sin(angle)}, up{-std::sin(angle), -std::cos(angle)};
    // The cosine of a quarter turn comes out near 6e-17 rather than 0, hence the tolerance.
    // Without it an upright text would be cut into pieces.
    const bool straight = std::fabs(along.y) < 1e-9 || std::fabs(along.x) < 1e-9;
    turnedRectBoxes({x, y}, along, up, width, 0.3 * size, 0.9 * size, straight ? 0 : size, out);
}

void BoxNotingPainter::pushClip(double x, double y, double w, double h) {
    clipped_ = true;
    clip_ = rectBox(x, y, w, h);
    target_.pushClip(x, y, w, h);
}

void BoxNotingPainter::popClip() {
    clipped_ = false;
    target_.popClip();
}

bool BoxNotingPainter::image(const uint32_t* pixels, int width, int height, double x, double y, double w, double h) {
    // Drawn first, because an image the target refuses covers nothing and must not be noted.
    const bool drawn = target_.image(pixels, width, height, x, y, w, h);
    if (drawn) note(rectBox(x, y, w, h));
    return drawn;
}

void BoxNotingPainter::fillPolygonWithHoles(const std::vector<std::vector<Vec2>>& rings, uint32_t color) {
    // One box spans all the rings, so the holes count as covered too.
    Box b;
    for (const std::vector<Vec2>& ring : rings)
        for (Vec2 p : ring) b.add(p);
    note(b);
    target_.fillPolygonWithHoles(rings, color);
}

} // namespace kz
