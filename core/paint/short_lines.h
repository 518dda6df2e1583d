#pragma once
// Lines too short on the screen for their order to be seen: within a run of them they are
// gathered by pen and each pen's lines go to the painter in one call, which a screen painter
// strokes at a fraction of the cost of one call per line.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/painter.h"

namespace kz {

// Lines shorter than this on the screen (pixels) count as short.
constexpr double kShortLinePx = 2.0;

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
