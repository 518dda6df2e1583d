#pragma once
// Thin lines drawn in a run where nothing else comes between them: the markers of points (their
// crosses), COGO points and DXF point entities alike. A screen painter sets up every call at a
// cost far above a short line's own (tens of seconds for the million crosses of a close view of
// a ten-million-point drawing under Wine), so a long run in the main view goes to the painter as
// one image of the window, each line the pixels its centre line passes through, in the order the
// lines came; a short run, a view that is printed or a painter that takes no images gets the
// lines one by one with a 1.2-pixel pen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/geometry/base/vec.h"
#include "core/paint/painter.h"

namespace kz {

struct LineRun {
    std::vector<Vec2> ends;       // window pixels, two a line
    std::vector<uint32_t> colors; // 0xAABBGGRR, one a line
    // Where the image of a long run is made (the main view keeps it for the next frame); null:
    // an image of this thread's own.
    std::vector<uint32_t>* keep = nullptr;
    bool drawnAsImage = false; // the last run went to the painter as one image
    size_t expected = 0;       // lines the run may hold: the first growth makes room for all

    void clear() {
        ends.clear();
        colors.clear();
    }
    bool empty() const { return colors.empty(); }
    // Room for more lines, growing by at least twice (or to the expected count at once).
    void reserveFor(size_t more) {
        if (ends.size() + 2 * more <= ends.capacity()) return;
        ends.reserve(std::max({2 * ends.capacity(), 2 * expected, ends.size() + 2 * more}));
        colors.reserve(ends.capacity() / 2);
    }
    // Gives the lines whose ends were appended since colors last matched them this colour.
    void colorNew(uint32_t color) { colors.resize(ends.size() / 2, color); }
    void add(Vec2 a, Vec2 b, uint32_t color) {
        reserveFor(1);
        ends.push_back(a);
        ends.push_back(b);
        colors.push_back(color);
    }
    // An image is worth it from a few lines per thousand pixels, as for dots (dot_run.h).
    static bool imageWorth(size_t lines, int32_t width, int32_t height) {
        return lines * 256 >= size_t(width) * size_t(height);
    }
    // Ends the run: with asImage (the window's own view, whose coordinates are the image's pixels)
    // and lines enough, one image of the window; else the lines one by one.
    void draw(Painter& p, bool asImage, double windowWidth, double windowHeight);
    // The run as one image of width x height pixels handed to the painter; false when it takes none.
    bool image(Painter& p, int32_t width, int32_t height) const;
    // The run's lines in order as image() paints them, into the pixels x0..x1, y0..y1 of an image
    // width pixels wide, writing no others.
    void paintPart(uint32_t* pixels, int32_t width, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
};

} // namespace kz
