/*
 * Translates icon coordinates by the context's origin and passes them to the painter, setting the
 * pen before each stroke.
 */
#include "core/ui/icons/icon_primitives.h"

#include "core/paint/painter.h"

namespace kz {

namespace {

// Works in place, so passing the same list to a second primitive would move it twice.
void shift(const IconContext& c, std::vector<Vec2>& points) {
    for (Vec2& p : points) {
        p.x += c.ox;
        p.y += c.oy;
    }
}

} // namespace

void iconLine(IconContext& c, double x1, double y1, double x2, double y2, uint32_t color, double width) {
    c.painter.setPen(color, width, false);
    c.painter.line(c.ox + x1, c.oy + y1, c.ox + x2, c.oy + y2);
}

void iconPolyline(IconContext& c, std::vector<Vec2>& points, uint32_t color, bool closed, double width) {
    shift(c, points);
    c.painter.setPen(color, width, false);
    c.painter.polyline(points, closed);
}

void iconFill(IconContext& c, std::vector<Vec2>& points, uint32_t color) {
    shift(c, points);
    c.painter.fillPolygon(points, color);
}

// Size 3 at (8, 8) covers 6.5 to 9.5 both ways.
void iconDot(IconContext& c, double x, double y, double size, uint32_t color) {
    c.painter.fillRect(c.ox + x - size / 2, c.oy + y - size / 2, size, size, color);
}

void iconText(IconContext& c, double x, double y, const std::string& text, double size, uint32_t color) {
    // Bold is painter state and is switched off again for later texts.
    c.painter.setBold(true);
    c.painter.text(c.ox + x, c.oy + y, text, size, 0, color);
    c.painter.setBold(false);
}

} // namespace kz
