#include "core/paint/dot_run.h"

#include <algorithm>
#include <cmath>

namespace kz {

void DotRun::draw(Painter& p, double windowWidth, double windowHeight, bool asImage) {
    if (dots.empty()) return;
    const int32_t width = int32_t(std::ceil(std::clamp(windowWidth, 0.0, 1e5)));
    const int32_t height = int32_t(std::ceil(std::clamp(windowHeight, 0.0, 1e5)));
    const size_t pixels = size_t(width) * size_t(height);
    // An image is worth it from a few dots per thousand pixels: a screen painter spends on each
    // call what it spends on hundreds of pixels of an image.
    if (asImage && pixels > 0 && dots.size() * 256 >= pixels) {
        thread_local std::vector<uint32_t> image;
        image.assign(pixels, 0);
        for (const Dot& d : dots) {
            if (!std::isfinite(d.x) || !std::isfinite(d.y) || !(d.size > 0)) continue;
            const uint32_t argb = (d.color & 0xFF00FF00u) | (d.color & 0xFFu) << 16 | (d.color >> 16 & 0xFFu);
            // Centres on the left and top sides are in, those on the right and bottom out, as a
            // fill takes them: squares side by side share no pixel.
            const int32_t x0 = int32_t(std::clamp(std::ceil(d.x - 0.5), 0.0, double(width)));
            const int32_t x1 = int32_t(std::clamp(std::ceil(d.x + d.size - 0.5) - 1, -1.0, width - 1.0));
            const int32_t y0 = int32_t(std::clamp(std::ceil(d.y - 0.5), 0.0, double(height)));
            const int32_t y1 = int32_t(std::clamp(std::ceil(d.y + d.size - 0.5) - 1, -1.0, height - 1.0));
            for (int32_t y = y0; y <= y1; ++y) {
                uint32_t* row = image.data() + size_t(y) * size_t(width);
                std::fill(row + x0, row + x1 + 1, argb);
            }
        }
        if (p.image(image.data(), width, height, 0, 0, width, height)) {
            dots.clear();
            return;
        }
    }
    for (const Dot& d : dots) p.fillRect(d.x, d.y, d.size, d.size, d.color);
    dots.clear();
}

} // namespace kz
