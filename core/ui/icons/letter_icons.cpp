/*
 * Draws one of four stroke glyphs picked by a one-letter code. Each glyph is written in box
 * coordinates, which the two local helpers shift to the caller's position without scaling before
 * the painter gets them.
 */
#include "core/ui/icons/letter_icons.h"

#include <vector>

#include "core/paint/painter.h"

namespace kz {

void drawLetterIcon(Painter& p, char code, double x, double y, uint32_t colour) {
    p.setPen(colour, 1.3, false);
    // Takes the points by value, so it can shift them in place and hand them back.
    const auto at = [&](std::vector<Vec2> pts) {
        for (Vec2& q : pts) q = {x + q.x, y + q.y};
        return pts;
    };
    const auto line = [&](double u1, double v1, double u2, double v2) { p.line(x + u1, y + v1, x + u2, y + v2); };
    switch (code) {
    case 'E':
        p.polyline(at({{4, 13}, {4.5, 10.5}, {11.5, 3.5}, {13.5, 5.5}, {6.5, 12.5}}), true);
        line(10, 5, 12, 7);
        break;
    case 'D':
        p.polyline(at({{3.5, 6}, {10, 6}, {10, 13.5}, {3.5, 13.5}}), true);
        // Left open: it ends on the front sheet's top and right edges.
        p.polyline(at({{6.5, 6}, {6.5, 3}, {13.5, 3}, {13.5, 10.5}, {10, 10.5}}), false);
        break;
    case 'X':
        line(3.5, 5, 13.5, 5);
        line(7, 5, 7.5, 3);
        line(10, 5, 9.5, 3);
        line(7.5, 3, 9.5, 3);
        p.polyline(at({{5, 5}, {5.8, 13.5}, {11.2, 13.5}, {12, 5}}), false);
        line(7.5, 7.5, 7.7, 11.5);
        line(9.5, 7.5, 9.3, 11.5);
        break;
    case 'A':
        // Replaces the pen set above with a thicker one.
        p.setPen(colour, 1.8, false);
        p.polyline(at({{3.5, 8.5}, {7, 12}, {13.5, 4.5}}), false);
        break;
    default: break;
    }
}

} // namespace kz
