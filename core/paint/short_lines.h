#pragma once
// Lines too short on the screen for their order to be seen: within a run of them they are
// gathered by pen and each pen's lines go to the painter in one call, which a screen painter
// strokes at a fraction of the cost of one call per line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/painter.h"

namespace kz {

// Lines shorter than this on the screen (pixels) count as short.
constexpr double kShortLinePx = 2.0;

// A line shorter than this (pixels) is sent as a speck: a level line one pixel long through the
// middle of the pixel that holds the line's middle, which marks exactly that pixel. The screen
// engines under Wine draw a line much shorter than a pixel only where it happens to cross a
// pixel's centre, so a dense drawing at its extents showed rectangles and bands without its
// lines, in a pattern the zoom set; a unit line at a slant may still miss every centre.
constexpr double kSpeckPx = 1.0;

// The ends of the speck of a line shorter than kSpeckPx; the same line when it is that long or
// has no length.
inline void speckEnds(Vec2& a, Vec2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0) || length >= kSpeckPx) return;
    const double x = std::floor(0.5 * (a.x + b.x)), y = std::floor(0.5 * (a.y + b.y)) + 0.5;
    a = {x, y};
    b = {x + 1, y};
}

// The run of short lines gathered so far, by pen in the order each pen came.
struct ShortLines {
    struct Pen {
        uint32_t color = 0;
        double width = 0;
        std::vector<Vec2> ends;
    };
    std::vector<Pen> pens;
    size_t used = 0;

    void add(uint32_t color, double width, Vec2 a, Vec2 b) {
        size_t k = 0;
        while (k < used && !(pens[k].color == color && pens[k].width == width)) ++k;
        if (k == used) {
            if (used == pens.size()) pens.emplace_back();
            pens[k].color = color;
            pens[k].width = width;
            ++used;
        }
        speckEnds(a, b);
        pens[k].ends.push_back(a);
        pens[k].ends.push_back(b);
    }
    // Ends the run: each pen's lines in one call, in the order the pens came.
    void draw(Painter& p) {
        for (size_t k = 0; k < used; ++k) {
            p.setPen(pens[k].color, pens[k].width, false);
            p.segments(pens[k].ends);
            pens[k].ends.clear();
        }
        used = 0;
    }
};

} // namespace kz
