// The drawing helpers the icon tables share, all in icon coordinates.
#include "core/ui/icons/icon_shapes.h"

#include <algorithm>
#include <cmath>

#include "core/host/process_state.h"
#include "core/paint/painter.h"

namespace kz::icon {

// Filled by position, so the order must be that of Ink: grey, red, amber, background after the
// caller's two.
Ink colours(uint32_t ink, uint32_t accent) {
    const bool dark = processState().uiPalette.visual == 1;
    return {ink,
            accent,
            dark ? 0xffa59a92u : 0xff62564eu,
            dark ? 0xff3c48e8u : 0xff1e28c8u,
            dark ? 0xff00c4ffu : 0xff008ccdu,
            dark ? 0xff322a25u : 0xfffaf8f7u};
}

void line(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w) {
    iconLine(c, x1, y1, x2, y2, col, w);
}

// Takes the points by value because iconPolyline shifts its list in place; the caller's list stays
// usable for another shape.
void poly(IconContext& c, std::vector<Vec2> pts, uint32_t col, bool closed, double w) {
    iconPolyline(c, pts, col, closed, w);
}

void fill(IconContext& c, std::vector<Vec2> pts, uint32_t col) { iconFill(c, pts, col); }

// Sixteen equal steps whatever the span. With a1 below a0 the arc runs the other way round.
void arc(IconContext& c, double cu, double cv, double r, double a0, double a1, uint32_t col, double w) {
    std::vector<Vec2> pts;
    pts.reserve(17);
    for (int i = 0; i <= 16; ++i) {
        const double a = a0 + i * (a1 - a0) / 16;
        pts.push_back({cu + r * std::cos(a), cv - r * std::sin(a)});
    }
    iconPolyline(c, pts, col, false, w);
}

// Small circles get 12 points; the count grows only above radius 6, so radius 8 gives 16.
void circle(IconContext& c, double cu, double cv, double r, uint32_t col, bool filled) {
    const int n = std::max(12, int(2 * r));
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) pts.push_back({cu + r * std::cos(2 * kPi * i / n), cv + r * std::sin(2 * kPi * i / n)});
    if (filled) iconFill(c, pts, col);
    else iconPolyline(c, pts, col, true, 1.4);
}

void dashed(IconContext& c, double x1, double y1, double x2, double y2, uint32_t col, double w) {
    // Sets the painter directly because iconLine draws solid lines only.
    c.painter.setPen(col, w, true);
    c.painter.line(c.ox + x1, c.oy + y1, c.ox + x2, c.oy + y2);
}

void rect(IconContext& c, double x0, double y0, double x1, double y1, uint32_t col, double w) {
    poly(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, col, true, w);
}

void square(IconContext& c, double x, double y, double w, double h, uint32_t col) {
    c.painter.fillRect(c.ox + x, c.oy + y, w, h, col);
}

void plus(IconContext& c, double u, double v, uint32_t col) {
    line(c, u - 2.5, v, u + 2.5, v, col, 1.6);
    line(c, u, v - 2.5, u, v + 2.5, col, 1.6);
}

void pencil(IconContext& c, double u, double v, uint32_t col) {
    fill(c, {{u, v + 6}, {u + 6, v}, {u + 7, v + 1}, {u + 1, v + 7}}, col);
}

void arrowHead(IconContext& c, double u, double v, double du, double dv, double length, double half, uint32_t col) {
    const double n = std::hypot(du, dv);
    // Without a direction nothing is drawn, which also avoids the division by zero.
    if (n <= 1e-12) return;
    du /= n;
    dv /= n;
    const double bu = u - du * length, bv = v - dv * length;
    fill(c, {{u, v}, {bu - dv * half, bv + du * half}, {bu + dv * half, bv - du * half}}, col);
}

} // namespace kz::icon
