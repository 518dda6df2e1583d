#include "core/paint/dot_run.h"

#include <algorithm>
#include <cmath>

namespace kz {

void DotRun::paint(uint32_t* pixels, int32_t width, int32_t height, int32_t x0, int32_t y0, int32_t x1,
                   int32_t y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    if (x0 > x1 || y0 > y1) return;
    for (const Dot& d : dots) {
        if (!std::isfinite(d.x) || !std::isfinite(d.y) || !(d.size > 0)) continue;
        const uint32_t argb = imagePixelOf(d.color);
        // Centres on the left and top sides are in, those on the right and bottom out, as a
        // fill takes them: squares side by side share no pixel.
        const int32_t c0 = int32_t(std::clamp(std::ceil(d.x - 0.5), double(x0), x1 + 1.0));
        const int32_t c1 = int32_t(std::clamp(std::ceil(d.x + d.size - 0.5) - 1, x0 - 1.0, double(x1)));
        const int32_t r0 = int32_t(std::clamp(std::ceil(d.y - 0.5), double(y0), y1 + 1.0));
        const int32_t r1 = int32_t(std::clamp(std::ceil(d.y + d.size - 0.5) - 1, y0 - 1.0, double(y1)));
        for (int32_t y = r0; y <= r1; ++y) {
            uint32_t* row = pixels + size_t(y) * size_t(width);
            std::fill(row + c0, row + c1 + 1, argb);
        }
    }
}

void DotRun::draw(Painter& p, double windowWidth, double windowHeight, bool asImage) {
    drawnAsImage = false;
    if (dots.empty()) return;
    const int32_t width = int32_t(std::ceil(std::clamp(windowWidth, 0.0, 1e5)));
    const int32_t height = int32_t(std::ceil(std::clamp(windowHeight, 0.0, 1e5)));
    const size_t pixels = size_t(width) * size_t(height);
    // An image is worth it from a few dots per thousand pixels: a screen painter spends on each
    // call what it spends on hundreds of pixels of an image.
    if (asImage && pixels > 0 && dots.size() * 256 >= pixels) {
        thread_local std::vector<uint32_t> own;
        std::vector<uint32_t>& image = keep ? *keep : own;
        image.assign(pixels, 0);
        paint(image.data(), width, height, 0, 0, width - 1, height - 1);
        if (p.image(image.data(), width, height, 0, 0, width, height)) {
            drawnAsImage = true;
            dots.clear();
            return;
        }
    }
    for (const Dot& d : dots) p.fillRect(d.x, d.y, d.size, d.size, d.color);
    dots.clear();
}

} // namespace kz
