#pragma once
// Small squares drawn in a run where nothing else comes between them: the marks of points too
// small for a symbol, the dots of objects smaller than a pixel. A screen painter sets up every
// call at a cost far above a few pixels' own (under Wine tens of microseconds a square: tens of
// seconds for the million and a half points of a close view of a ten-million-point drawing), so
// a long run in the main view goes to the painter as one image of the window.
#include <cstdint>
#include <vector>

#include "core/paint/painter.h"

namespace kz {

struct DotRun {
    struct Dot {
        double x = 0, y = 0, size = 0; // the square's top-left corner and side, in window pixels
        uint32_t color = 0;            // 0xAABBGGRR
    };
    std::vector<Dot> dots;
    // Where the image of a long run is made (the main view keeps it for the next frame); null:
    // an image of this thread's own.
    std::vector<uint32_t>* keep = nullptr;
    bool drawnAsImage = false; // the last run went to the painter as one image

    void add(double x, double y, double size, uint32_t color) { dots.push_back({x, y, size, color}); }
    bool empty() const { return dots.empty(); }
    // Ends the run. With asImage (the window's own view, whose coordinates are the image's pixels)
    // and a run of a few dots per thousand pixels and more, one image the size of the window: each
    // dot takes the pixels whose centres its square holds (its left and top sides included, the
    // others not), a later dot over an earlier one. Else,
    // or when the painter takes no images, each dot as a filled square in the order it came.
    void draw(Painter& p, double windowWidth, double windowHeight, bool asImage);
    // The run's dots in order as the image takes them, into the pixels x0..x1, y0..y1 of an image
    // of width x height pixels (0xAARRGGBB), writing no others.
    void paint(uint32_t* pixels, int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
};

} // namespace kz
